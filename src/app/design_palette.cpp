/*
 * Builds the one palette the program's windows use: the classic bevelled button look on the board
 * margin's grey, with fixed colours for selection, links, tooltips and placeholders, and grey text
 * on disabled controls. UseDesignPalette sets it on a window, and its child widgets take it from
 * there.
 */
#include "design_palette.h"

#include <QWidget>

namespace morvantide {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGreyText(128, 128, 128);

} // namespace

QPalette DesignPalette() {
    // Button face, its highlight and shadows as the classic bevel draws them.
    const QColor light = kWhite;
    const QColor dark(128, 128, 128);
    const QColor mid(160, 160, 160);
    // In the constructor's order (window text, button, light, dark, mid, text, bright text, base,
    // window), buttons and window grounds get the margin grey and text fields a white base.
    QPalette palette(kBlack, kBoardMarginGrey, light, dark, mid, kBlack, kWhite, kWhite,
                     kBoardMarginGrey);
    // Every group gets the same colours, so a window looks no different when it loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Midlight, kBoardMarginGrey);
        palette.setColor(group, QPalette::Shadow, QColor(64, 64, 64));
        palette.setColor(group, QPalette::AlternateBase, kBoardMarginGrey);
        palette.setColor(group, QPalette::Highlight, QColor(10, 36, 106));
        palette.setColor(group, QPalette::HighlightedText, kWhite);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 255));
        palette.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, kBlack);
        palette.setColor(group, QPalette::PlaceholderText, kGreyText);
    }
    // Disabled controls are written in grey on the unchanged grounds.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kGreyText);
    return palette;
}

// Labels that set their own colours, as the about window's do, override only those roles.
void UseDesignPalette(QWidget& window) {
    window.setPalette(DesignPalette());
}

} // namespace morvantide
