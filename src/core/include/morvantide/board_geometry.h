#pragma once

#include "morvantide/board_point.h"
#include "morvantide/square.h"

namespace morvantide {

// The main window's client area as it is designed; the pictures are drawn in it.
constexpr int kClientWidth = 630;
constexpr int kClientHeight = 386;

// Where the board picture sits in the window, and the size of the client area.
struct BoardMetrics {
    int left = 0;
    int width = kBoardSize;
    int windowWidth = kClientWidth;
    int windowHeight = kClientHeight;
};

// Top-left corner of a piece picture in the window's client area.
struct PicturePlace {
    int left = 0;
    int top = 0;
    constexpr bool operator==(const PicturePlace&) const = default;
};

// Where the picture of a piece at `point` goes, flipped or not. A picture is centred on its
// point, except that a point far right of the board (only a loaded file can hold one) is drawn
// x - width - 30 instead, further left by the board's width and 10; and a picture that would
// then stand wholly outside the window is pulled back in as a dropped one is, so that it can
// be seen and dragged. The point itself is not changed.
PicturePlace PicturePlaceFor(BoardPoint point, bool flipped, BoardMetrics board);

// The point a picture's place stands for (16-bit arithmetic), mirrored back when the view is
// flipped: the inverse of PicturePlaceFor, except for a point the far-right rule moved, which
// reads back as the point its picture is drawn at.
BoardPoint PointOfPicture(PicturePlace place, bool flipped, BoardMetrics board);

// A dropped picture is pulled back so that part of it stays inside the client area.
PicturePlace ClampDroppedPicture(PicturePlace place, int clientWidth, int clientHeight);

} // namespace morvantide
