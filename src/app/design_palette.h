#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace morvantide {

// The grey margin around the board picture: the button face the windows were drawn for.
inline const QColor kBoardMarginGrey{212, 208, 200};

// The colours the main window and the About window were designed in: black text on the
// board's grey, white text boxes, the classic bevel and selection colours. Every role is set,
// in every colour group, so no colour of the desktop's scheme is left to mix with them.
QPalette DesignPalette();

// Gives a window and all its controls the design's colours, whatever the desktop's scheme,
// style or platform theme. Done before the controls are made, so that those that change a
// colour of their own start from the design's. Windows it opens (message boxes, file
// dialogs) keep the desktop's colours.
void UseDesignPalette(QWidget& window);

} // namespace morvantide
