#include "about_window.h"

#include "design_palette.h"
#include "layout_fonts.h"
#include "minimise_together.h"
#include "project_identity.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace morvantide {

namespace {

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QPoint place,
                 const QColor& colour = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(place);
    if (colour.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Link, colour);
        label->setPalette(palette);
    }
    label->adjustSize();
    return label;
}

// A label whose address opens in the desktop's viewer for it when clicked. Only OK takes the
// focus, so the link follows the mouse alone.
QLabel* AddAddress(QWidget* parent, const char* name, const QStringList& around,
                   const char* address, QPoint place, const QColor& colour) {
    const QString link = QString::fromUtf8(address).toHtmlEscaped();
    QLabel* label = AddLabel(
        parent, name,
        around.value(0).toHtmlEscaped() +
            QStringLiteral("<a href=\"%1\" style=\"color: %2\">%1</a>").arg(link, colour.name()) +
            around.value(1).toHtmlEscaped(),
        place, colour);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setOpenExternalLinks(true);
    label->adjustSize();
    return label;
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form1"));
    UseDesignPalette(*this);
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Minimising it minimises the program with it; restoring either brings both back.
    new MinimiseTogether(this);
    setFont(LayoutFont("MS Sans Serif", 11));
    resize(255, 125);

    QLabel* title = AddLabel(this, "Label1", QStringLiteral("ШАХМАТЫ"), {80, 0});
    title->setFont(LayoutFont("MS Sans Serif", 20));
    title->adjustSize();
    const QColor blue(0, 0, 255);
    AddAddress(this, "Label6", {}, kProductPage, {72, 24}, blue);
    AddAddress(this, "Label5", {QStringLiteral("(баги, замечания направлять на "), ")"},
               kProblemReports, {0, 40}, QColor(255, 0, 0));
    AddLabel(this, "Label3", QStringLiteral("(кодовое имя Morvantide)"), {64, 56});
    AddAddress(this, "Label4", {QStringLiteral("Программирование: ")}, kMakerPage, {40, 112}, blue);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Button1"));
    okButton_->setGeometry(96, 80, 75, 25);
    okButton_->setDefault(true);
    okButton_->setAutoDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);

    // The labels may have grown a little with the installed font; keep them all in view.
    resize(childrenRect().united(QRect(0, 0, 255, 125)).size());
}

void AboutWindow::showModal() {
    if (!shownBefore_) {
        shownBefore_ = true;
        move(kFirstPlace);
    }
    okButton_->setFocus();
    exec();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing here; Enter reaches the default button OK.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace morvantide
