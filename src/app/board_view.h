#pragma once

#include "morvantide/board_geometry.h"
#include "morvantide/game.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;

namespace morvantide {

class PiecePicture;

// The board picture and the 32 piece pictures, in one layer that covers the window's client
// area, so a piece dragged anywhere in the window stays visible. The window lays its flat
// buttons and labels into the same layer, above the pieces.
//
// The view draws the game's position and lets the game's side to move drag its pieces: each
// step moves the picture only, and the release reports the drop; the game alone changes the
// position, and the window tells the view when to draw it again.
class BoardView : public QWidget {
    Q_OBJECT
public:
    BoardView(const Game& game, QWidget* parent);

    // Where the pictures stand as the window is laid out, before the first new game.
    Position layoutPosition() const;

    // Draws every piece where the game's position puts it, flipped or not, and names each
    // picture for a screen reader. Whether a picture is shown is not changed.
    void showPosition();
    // Draws one piece at its place, as showPosition() does.
    void showPiece(Slot slot);
    // A hidden picture's piece has been taken.
    void setPieceShown(Slot slot, bool shown);
    void showAllPieces();

    // The board as Black sees it, its margin too; the next showPosition() draws the pieces so.
    void setFlipped(bool flipped);

signals:
    // A piece has been pressed and its drag is about to begin.
    void pressReceived();
    // A pressed piece has been let go over `dropped`, the point its picture was last dragged to
    // (its place in the game when it never moved).
    void pieceDropped(morvantide::Slot slot, morvantide::BoardPoint dropped);

private:
    struct Drag {
        Slot slot;
        QPoint grab;                  // where the picture was pressed, in its own coordinates
        std::optional<BoardPoint> at; // where the picture has been dragged to, once it moved
    };

    void buildPictures();
    void press(PiecePicture* pressed, QPoint pos);
    void dragStep(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint pos);
    void release();
    void keepInside(PiecePicture* dropped);
    void namePiece(Slot slot, BoardPoint place);
    BoardMetrics metrics() const;

    QLabel* boardPicture_ = nullptr;
    PiecePicture* picture(Slot slot) const { return pictures_[std::size_t(slot.entry())]; }

    const Game& game_;
    std::array<PiecePicture*, kSlotCount> pictures_{}; // slot 1 first
    bool flipped_ = false;
    std::optional<Drag> drag_;
};

} // namespace morvantide
