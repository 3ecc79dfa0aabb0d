/*
 * Checks the main chess window and the About window against a fixed design: each control's place,
 * size, text, tooltip, font and colours, the stacking and tab order, accessible names, the flipped
 * board margin, and how the windows open, close, minimise and keep their place. Each case builds a
 * fresh WindowDriver and often an AboutWindow, finds widgets by object name and compares them;
 * cases that need a shown, active window call driver.start() first. A blocking modal call is
 * preceded by a WhenModalShown callback, which inspects the modal and closes it so that the call
 * returns. A DarkDesktop object swaps in a dark application palette for its scope and puts the
 * saved one back when destroyed, so it must be created before the windows it should colour. Text
 * contrast is measured on a grab of the control's text area with the WCAG formula, strongest pixel
 * against commonest colour.
 */
#include "about_window.h"
#include "application_title.h"
#include "design_palette.h"
#include "flat_button.h"
#include "program_setup.h"
#include "project_identity.h"
#include "qt_user_dialogs.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

using namespace morvantide;

namespace {

// A control of the About window, by its name.
template <class T> T* Part(const AboutWindow& about, const char* name) {
    // findChild searches every descendant, not only direct children, so controls nested in inner
    // widgets are found too; the assertion checks only in debug builds.
    T* found = about.findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

// The contrast ratio of two colours, as the Web Content Accessibility Guidelines define it.
double Contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            // sRGB linearisation: small components are scaled linearly, the rest follow the 2.4
            // power curve; for example 0.5 becomes ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // The three weights add up to 1, so white has luminance 1 and black 0.
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const auto [darker, lighter] = std::minmax({luminance(a), luminance(b)});
    // The 0.05 added to both keeps black from dividing by zero and caps the range: black on white
    // gives 1.05 / 0.05 = 21, equal colours give exactly 1.
    return (lighter + 0.05) / (darker + 0.05);
}

// A text in a picture of it: its ground is the commonest colour, and it stands out from it as
// far as its pixel of the highest contrast.
std::pair<QColor, double> GroundAndContrast(const QImage& picture) {
    // One count per distinct QRgb value, alpha included, over every pixel of the grab.
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    // max_element over the hash compares the counts; key() then gives a colour with that count,
    // and on a tie which one it returns depends on the hash's order.
    const QColor ground = counts.key(*std::max_element(counts.cbegin(), counts.cend()));
    // Starts at 1, the ratio of the ground with itself, so a grab of a single colour reports 1 :
    // 1.
    double most = 1;
    for (QRgb colour : counts.keys())
        most = std::max(most, Contrast(QColor(colour), ground));
    return {ground, most};
}

// Where a control writes its text: right of a box's indicator, inside a button's bevel.
QRect TextArea(const QWidget* control) {
    // A fixed 16 px is cut from the left of a check box or radio button so that its indicator does
    // not count as text; a push button loses 4 px on each side so that its bevel and frame are
    // left out.
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return control->rect().adjusted(16, 0, 0, 0);
    if (qobject_cast<const QPushButton*>(control))
        return control->rect().adjusted(4, 4, -4, -4);
    return control->rect();
}

// A dark scheme handed to the application before its windows are made, as a desktop's
// platform theme hands it: to the whole application and to kinds of controls of their own.
struct DarkDesktop {
    // The nine-colour palette constructor has no link role, so the link colour is set here; light
    // was already initialised, as members are built in declaration order before this body runs, so
    // it holds the palette in force before the dark one is applied.
    DarkDesktop() {
        dark.setColor(QPalette::Link, QColor(138, 180, 248));
        use(dark);
    }
    // Sets the saved palette back on the application and on each kind below, so the per-class
    // palettes stay set, now to the light colours, rather than being removed.
    ~DarkDesktop() { use(light); }
    static void use(const QPalette& palette) {
        QApplication::setPalette(palette);
        // Per-class palettes take precedence over the application palette for widgets of that
        // class, which is how a platform theme can colour labels or buttons apart from the rest;
        // each kind is given the same palette here.
        for (const char* kind :
             {"QLabel", "QAbstractButton", "QCheckBox", "QRadioButton", "QPlainTextEdit"})
            QApplication::setPalette(palette, kind);
    }
    const QPalette light = QApplication::palette();
    // The constructor's order is window text, button, light, dark, mid, text, bright text, base,
    // window: so window text is near white (238, 238, 236) on a window of (53, 53, 53), and
    // editable text sits on a base of (45, 45, 45).
    QPalette dark{QColor(238, 238, 236), QColor(53, 53, 53), QColor(30, 30, 30),
                  QColor(20, 20, 20),    QColor(40, 40, 40), QColor(238, 238, 236),
                  QColor(Qt::white),     QColor(45, 45, 45), QColor(53, 53, 53)};
};

// Reads the children of the widget that holds the board picture, which Qt keeps in stacking order
// from bottom to top, as raise() and lower() reorder that list.
QStringList LayerStacking(const WindowDriver& driver) {
    QStringList names;
    // Non-widget children such as layouts or timers are skipped, so only the stacked controls are
    // named.
    for (const QObject* child : driver.child("imBoard1")->parentWidget()->children())
        if (child->isWidgetType())
            names << child->objectName();
    return names;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first case; every later case builds its windows on the application as
    // SetUpProgram left it.
    void initTestCase() { SetUpProgram(*qApp); }

    // First, before anything else in this process could load one: the pictures are read by
    // Qt's own PNG reader, which needs no image-format plugin.
    void noImageFormatPluginForThePictures() {
        // start() shows the window, so by the check below its pictures have been read; a plugin
        // loaded once stays mapped for the rest of the process, which is why this case must come
        // first among the slots.
        WindowDriver driver;
        QVERIFY(driver.start());
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        // /proc/self/maps lists every file mapped into the process, so any Qt image-format plugin
        // would show up under this path.
        QVERIFY(!maps.readAll().contains("plugins/imageformats/"));
    }

    void windowFrame() {
        WindowDriver driver;
        MainWindow& frame = *driver.window;
        QCOMPARE(frame.objectName(), QStringLiteral("Frame"));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Шахматы (альфа версия)"));
        // The outer size is fixed by the design and checked exactly: 630 by 386 px.
        QCOMPARE(frame.size(), QSize(630, 386));
        QCOMPARE(frame.font().pixelSize(), 15);
        QVERIFY(frame.font().bold());
        // The board label and the check box are checked before start(), while the frame's own
        // pointer, per the note below, only takes its shape on activation.
        QCOMPARE(driver.child<QLabel>("imBoard1")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(driver.child<QCheckBox>("cbInvert")->cursor().shape(), Qt::ArrowCursor);
        // The window's own pointer is set when it is first activated.
        QVERIFY(driver.start());
        QCOMPARE(frame.cursor().shape(), Qt::PointingHandCursor);
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        // Labels size themselves to their text: only their place is fixed (width -1).
        const struct {
            const char* name;
            QRect geometry;
            const char* text;
            const char* hint;
            int pixelSize;
            bool bold;
        } rows[] = {
            {"sbReset",
             {456, 70, 145, 27},
             "Новая игра",
             "Расставить фигуры на доске в исходное положение",
             17,
             true},
            {"SpeedButton1", {392, 8, 41, 41}, "?", "О программе", 29, true},
            {"cbInvert",
             {440, 8, 177, 17},
             "Перевернуть доску",
             "При игре чёрными лучше перевернуть доску",
             15,
             true},
            {"sound", {440, 40, 137, 17}, "Голос", "Произношение ходов", 15, true},
            {"RadioButton1", {511, 32, 110, 17}, "Английский", "", 15, true},
            {"RadioButton2", {511, 48, 90, 17}, "Русский", "", 15, true},
            {"Label3", {432, 120, -1, -1}, "Белые", "", 17, true},
            {"Label4", {536, 120, -1, -1}, "Черные", "", 17, true},
            {"Label1", {432, 146, -1, -1}, "Ход", "", 16, true},
            {"Label2", {536, 144, -1, -1}, "Ожидание", "", 15, true},
            {"Memo1", {431, 168, 74, 177}, "", "", 16, false},
            {"Memo2", {535, 168, 74, 177}, "", "", 16, false},
            {"Button2", {432, 352, 75, 25}, "Открыть", "", 12, true},
            {"Button1", {536, 352, 79, 25}, "Сохранить", "", 12, true},
            {"imBoard1", {0, 0, 385, 385}, "", "", 15, true},
        };
        // Each control's object name also serves as the row tag, so a failure names the control.
        for (const auto& row : rows)
            QTest::newRow(row.name)
                << QString::fromLatin1(row.name) << row.geometry << QString::fromUtf8(row.text)
                << QString::fromUtf8(row.hint) << row.pixelSize << row.bold;
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        WindowDriver driver;
        // Searched recursively, because the board and pieces sit in an inner layer widget rather
        // than directly in the frame.
        auto* control = driver.window->findChild<QWidget*>(name);
        QVERIFY(control);
        // mapTo gives the place in the frame's coordinates; geometry() would be relative to the
        // direct parent, which differs for controls inside the picture layer.
        const QPoint place = control->mapTo(driver.window.get(), QPoint(0, 0));
        QCOMPARE(place, geometry.topLeft());
        // Rows with width -1 are labels that size themselves, so only their top-left corner is
        // compared.
        if (geometry.width() > 0)
            QCOMPARE(control->size(), geometry.size());
        QString shown;
        // QAbstractButton covers check boxes, radio buttons, push buttons and tool buttons alike;
        // the memos are expected to start empty and the board label to show no text.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            shown = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            shown = memo->toPlainText();
        QCOMPARE(shown, text);
        QCOMPARE(control->toolTip(), hint);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
        // The face shown is the one Qt itself finds for the layout's family.
        const char* family = qobject_cast<QPlainTextEdit*>(control) ? "Bastarda"
                             : qobject_cast<QPushButton*>(control)  ? "Arial"
                                                                    : "Courier";
        QFont layout(QString::fromLatin1(family));
        layout.setPixelSize(pixelSize);
        layout.setBold(bold);
        // QFontInfo reports the face actually matched, so when the named family is not installed
        // both sides resolve to the same substitute and the comparison still holds.
        QCOMPARE(QFontInfo(control->font()).family(), QFontInfo(layout).family());
    }

    void controlStates() {
        WindowDriver driver;
        MainWindow& frame = *driver.window;
        // At start the board is unflipped, the voice is off and Russian is the chosen language.
        QVERIFY(!driver.child<QCheckBox>("cbInvert")->isChecked());
        QVERIFY(!driver.child<QCheckBox>("sound")->isChecked());
        QVERIFY(!driver.child<QRadioButton>("RadioButton1")->isChecked());
        QVERIFY(driver.child<QRadioButton>("RadioButton2")->isChecked());
        // Clicking English must clear Russian, so the two radio buttons behave as one exclusive
        // group.
        driver.child<QRadioButton>("RadioButton1")->click();
        QVERIFY(driver.child<QRadioButton>("RadioButton1")->isChecked());
        QVERIFY(!driver.child<QRadioButton>("RadioButton2")->isChecked());
        for (QPlainTextEdit* memo :
             {driver.child<QPlainTextEdit>("Memo1"), driver.child<QPlainTextEdit>("Memo2")}) {
            QVERIFY(memo->isReadOnly());
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            // Move lists are written in pure blue (0, 0, 255).
            QCOMPARE(memo->palette().color(QPalette::Text), QColor(0, 0, 255));
        }
        // Every tool button of the frame, the "?" button among them, stays out of keyboard focus
        // and is drawn flat until hovered.
        for (QToolButton* flat : frame.findChildren<QToolButton*>()) {
            QCOMPARE(flat->focusPolicy(), Qt::NoFocus);
            QVERIFY(flat->autoRaise());
        }
        QCOMPARE(driver.child<FlatButton>("SpeedButton1")->palette().color(QPalette::ButtonText),
                 QColor(255, 255, 0));
        QCOMPARE(driver.child<QLabel>("Label1")->palette().color(QPalette::WindowText),
                 QColor(0, 128, 0));
        QCOMPARE(driver.child<QLabel>("Label2")->palette().color(QPalette::WindowText),
                 QColor(255, 0, 0));
    }

    void windowsStandOnTheBoardMarginGrey() {
        WindowDriver driver;
        AboutWindow about;
        // The board picture's margin is the same grey: no seam where the picture ends.
        const QLabel* board = driver.child<QLabel>(QStringLiteral("imBoard1"));
        // The board picture's top-left pixel lies in its margin, so it gives the margin's colour.
        const QColor grey = board->pixmap().toImage().pixelColor(0, 0);
        QCOMPARE(grey, QColor(212, 208, 200));
        // The frame, the layer holding the board and pieces, and the About window must all paint
        // their ground in that grey.
        for (const QWidget* window : {static_cast<QWidget*>(driver.window.get()),
                                      board->parentWidget(), static_cast<QWidget*>(&about)})
            QCOMPARE(window->palette().color(QPalette::Window), grey);
    }

    // Each text of both windows against its ground, on a dark desktop: as far from it as in
    // the design, and 4.5 : 1 at least where the design reaches that.
    void textsStandOutOnADarkDesktop_data() {
        QTest::addColumn<bool>("about");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QColor>("designText");
        const QColor black(Qt::black), blue(Qt::blue), red(Qt::red);
        // Each row gives the colour the design draws that control's text in; the design's ground
        // is the margin grey, or white for a memo.
        const std::tuple<bool, const char*, QColor> rows[] = {
            {false, "cbInvert", black},
            {false, "sound", black},
            {false, "RadioButton1", black},
            {false, "RadioButton2", black},
            {false, "sbReset", black},
            {false, "SpeedButton1", QColor(Qt::yellow)},
            {false, "Label3", QColor(Qt::white)},
            {false, "Label4", black},
            {false, "Label1", QColor(0, 128, 0)},
            {false, "Label2", red},
            {false, "Memo1", blue},
            {false, "Memo2", blue},
            {false, "Button2", black},
            {false, "Button1", black},
            {true, "Label1", black},
            {true, "Label6", blue},
            {true, "Label5", red},
            {true, "Label3", black},
            {true, "Button1", black},
            {true, "Label4", blue}};
        // Row tags read like "main cbInvert" or "About Label6", so the same object name in both
        // windows still gives distinct rows.
        for (const auto& [about, control, text] : rows)
            QTest::addRow("%s %s", about ? "About" : "main", control)
                << about << QString::fromLatin1(control) << text;
    }

    void textsStandOutOnADarkDesktop() {
        QFETCH(bool, about);
        QFETCH(QString, control);
        QFETCH(QColor, designText);
        // Made before the driver and the About window, so both are built under the dark palette
        // and are destroyed before it restores the light one.
        const DarkDesktop desktop;
        WindowDriver driver;
        AboutWindow aboutWindow;
        QWidget* window = about ? static_cast<QWidget*>(&aboutWindow) : driver.window.get();
        QWidget* shown = window->findChild<QWidget*>(control);
        QColor designGround = kBoardMarginGrey;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(shown)) {
            // An empty memo has nothing to measure; the text is drawn by the viewport on the white
            // base, so the viewport is what gets grabbed.
            memo->setPlainText(QStringLiteral("e2-e4 "));
            shown = memo->viewport();
            designGround = Qt::white;
        }
        // For black on the margin grey (212, 208, 200) the grey's luminance is about 0.633, so the
        // design gives (0.633 + 0.05) / 0.05, about 13.7 : 1; the check below then asks for
        // min(13.7, 4.5) times 0.95, about 4.3 : 1. For yellow on the grey the design gives only
        // about 1.43 : 1, so about 1.36 : 1 is enough.
        const double design = Contrast(designText, designGround);
        const auto [ground, contrast] = GroundAndContrast(shown->grab(TextArea(shown)).toImage());
        QVERIFY2(contrast >= std::min(design, 4.5) * 0.95,
                 qPrintable(QStringLiteral("%1 : 1, %2 : 1 designed").arg(contrast).arg(design)));
        // The window's own ground; a push button's is its style's shading of the button face.
        if (!qobject_cast<QPushButton*>(shown))
            QCOMPARE(ground, designGround);
    }

    // A box the main window opens keeps the desktop's colours.
    void boxesKeepTheDesktopColours() {
        const DarkDesktop desktop;
        WindowDriver driver;
        QColor ground;
        // The callback runs when the box appears, records its window colour and closes it, so
        // showMessage returns below.
        WhenModalShown([&ground](QWidget* modal) {
            ground = modal->palette().color(QPalette::Window);
            modal->close();
        });
        QtUserDialogs().showMessage(driver.window.get(), QStringLiteral("Я хожу"));
        // The box must use the dark desktop's window colour, (53, 53, 53), not the margin grey of
        // the main window.
        QCOMPARE(ground, desktop.dark.color(QPalette::Window));
    }

    void boxesFitTheirCaption_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("Я хожу") << "message" << ApplicationTitle() << "Я хожу";
        QTest::newRow("Disk full.") << "error" << ApplicationTitle() << "Disk full.";
        QTest::newRow("refusal") << "information"
                                 << "Шахматы (альфа версия)"
                                 << "Программа уже запущена! ";
        QTest::newRow("text wider than caption") << "information"
                                                 << "M"
                                                 << "Партия восстановлена!";
    }

    void boxesFitTheirCaption() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QRect shown;
        int textWidth = 0;
        Qt::WindowFlags flags;
        // Records the box's outer frame and flags; the text width is taken only when the caption
        // matches, so a box shown under another caption leaves it at 0 and the check below fails.
        WhenModalShown([&](QWidget* modal) {
            shown = modal->frameGeometry();
            flags = modal->windowFlags();
            if (modal->windowTitle() == caption)
                if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    textWidth = label->fontMetrics().horizontalAdvance(label->text());
            modal->close();
        });
        QtUserDialogs real;
        if (kind == "message")
            real.showMessage(nullptr, text);
        else if (kind == "error")
            real.showFileError(nullptr, text);
        else
            real.showInformation(nullptr, caption, text);
        // The box's text label was found and measured, which also proves the caption matched.
        QVERIFY(textWidth > 0); // the box showed the text under the caption
        // A dialog with a caption and a close button, without minimise or maximise buttons.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The caption in the bold title font, with room for four frame buttons at least as
        // wide as a line of that font; the text whole.
        const QFontMetrics title(CaptionFont());
        // For a caption 100 px wide in a font 20 px high, the box must be at least 100 + 4 × 20 =
        // 180 px wide.
        QVERIFY2(shown.width() >= title.horizontalAdvance(caption) + 4 * title.height(),
                 qPrintable(QStringLiteral("%1 px").arg(shown.width())));
        QVERIFY(shown.width() > textWidth);
        // Centred on the screen, give or take the frame's border.
        const QPoint off =
            shown.center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        // The box's centre may lie up to 3 px from the centre of the screen's available area in
        // either direction.
        QVERIFY(std::abs(off.x()) <= 3 && std::abs(off.y()) <= 3);
    }

    // A modal window and its owner are minimised and restored together.
    void modalWindowsMinimiseWithTheirOwner_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("minimiseOwner");
        QTest::addColumn<bool>("restoreOwner");
        QTest::newRow("About minimised, program restored") << "about" << false << true;
        QTest::newRow("About minimised and restored") << "about" << false << false;
        QTest::newRow("program minimised under About") << "about" << true << true;
        QTest::newRow("box minimised, program restored") << "box" << false << true;
        QTest::newRow("file dialog minimised, program restored") << "file" << false << true;
    }
    void modalWindowsMinimiseWithTheirOwner() {
        QFETCH(QString, kind);
        QFETCH(bool, minimiseOwner);
        QFETCH(bool, restoreOwner);
        // A plain window stands in as the owner; each row chooses which of the two is minimised
        // and which is restored.
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        bool bothMinimised = false;
        bool bothBack = false;
        WhenModalShown([&](QWidget* modal) {
            (minimiseOwner ? &owner : modal)->showMinimized();
            bothMinimised = owner.isMinimized() && modal->isMinimized();
            QWidget* restored = restoreOwner ? &owner : modal;
            // Only the minimised bit is cleared, so any other window state is kept.
            restored->setWindowState(restored->windowState() & ~Qt::WindowMinimized);
            bothBack = !owner.isMinimized() && !modal->isMinimized();
            modal->close();
        });
        if (kind == "about")
            AboutWindow(&owner).showModal();
        else if (kind == "box")
            QtUserDialogs().showMessage(&owner, QStringLiteral("Я хожу"));
        else
            QtUserDialogs().chooseOpenFile(&owner, QStringLiteral("(*.sav)"), QString());
        QVERIFY(bothMinimised);
        QVERIFY(bothBack);
    }

    void piecesAtTheirDesignPlaces() {
        WindowDriver driver; // not shown: no new game has run yet
        // Sample pieces: their sizes differ by a pixel (40 or 41), so each is checked against its
        // exact rectangle.
        QCOMPARE(driver.picture(1)->geometry(), QRect(30, 30, 40, 40));
        QCOMPARE(driver.picture(18)->geometry(), QRect(76, 273, 41, 40));
        QCOMPARE(driver.picture(30)->geometry(), QRect(235, 311, 41, 41));
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            PiecePicture* picture = driver.picture(slot);
            QCOMPARE(picture->slot().number(), slot);
            // Slots 1 to 8 and 25 to 32 are the two back ranks; only those pieces carry a name as
            // tooltip, the pawns in slots 9 to 24 have none.
            const bool backRank = slot <= 8 || slot >= 25;
            QCOMPARE(picture->toolTip().isEmpty(), !backRank);
            QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(driver.picture(5)->toolTip(), QStringLiteral("Король"));
        QCOMPARE(driver.picture(26)->toolTip(), QStringLiteral("Лошадь"));
    }

    // What a screen reader says of the controls whose text alone does not tell what they are.
    void accessibleNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("White's column") << "Memo1"
                                        << "Ходы белых"
                                        << "";
        QTest::newRow("Black's column") << "Memo2"
                                        << "Ходы черных"
                                        << "";
        QTest::newRow("?") << "SpeedButton1"
                           << "О программе"
                           << "";
        QTest::newRow("White's turn") << "Label1"
                                      << ""
                                      << "Метка белых";
        QTest::newRow("Black's turn") << "Label2"
                                      << ""
                                      << "Метка черных";
    }

    void accessibleNames() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(QString, description);
        WindowDriver driver;
        QWidget* widget = driver.child(control);
        // Where a control's text already says what it is, the design leaves the name empty, and
        // the move labels get a description instead of a name.
        QCOMPARE(widget->accessibleName(), name);
        QCOMPARE(widget->accessibleDescription(), description);
    }

    // Flipped, the margin names the files h ... a and the ranks 1 ... 8: the letter above the
    // first column is the unflipped one above the last, and so on.
    void theFlippedMarginNamesTheSquaresAsTheyStand_data() {
        QTest::addColumn<QRect>("flipped");
        QTest::addColumn<QRect>("unflipped");
        QTest::newRow("letter above the first column")
            << QRect(46, 8, 12, 16) << QRect(326, 8, 12, 16);
        QTest::newRow("letter below the last column")
            << QRect(326, 361, 12, 16) << QRect(46, 361, 12, 16);
        QTest::newRow("digit beside the top row")
            << QRect(11, 46, 10, 12) << QRect(11, 326, 10, 12);
        QTest::newRow("digit right of the bottom row")
            << QRect(364, 326, 10, 12) << QRect(364, 46, 10, 12);
    }

    void theFlippedMarginNamesTheSquaresAsTheyStand() {
        QFETCH(QRect, flipped);
        QFETCH(QRect, unflipped);
        WindowDriver driver;
        auto* board = driver.child<QLabel>("imBoard1");
        // The board picture is compared before flipping, after flipping and after flipping back.
        const QImage before = board->pixmap().toImage();
        driver.child<QCheckBox>("cbInvert")->setChecked(true);
        const QImage after = board->pixmap().toImage();
        // The margin must change where it is flipped, and show there what the unflipped picture
        // had in the mirrored place.
        QVERIFY(after.copy(flipped) != before.copy(flipped));
        QCOMPARE(after.copy(flipped), before.copy(unflipped));
        // The squares stay as they are.
        QCOMPARE(after.copy(32, 32, 320, 320), before.copy(32, 32, 320, 320));
        driver.child<QCheckBox>("cbInvert")->setChecked(false);
        // Unchecking must give back the very same picture, pixel for pixel.
        QCOMPARE(board->pixmap().toImage(), before);
    }

    void tooltipsOnlyWhereListed() {
        WindowDriver driver;
        QStringList withHints;
        // Every descendant of the frame is searched, so a tooltip anywhere else would show up in
        // the list.
        for (const QWidget* widget : driver.window->findChildren<QWidget*>())
            if (!widget->toolTip().isEmpty())
                withHints << widget->objectName();
        withHints.sort();
        QStringList expected = {"sbReset", "SpeedButton1", "cbInvert", "sound"};
        // The same back-rank slots that carry tooltips in piecesAtTheirDesignPlaces; both lists
        // are sorted so that only their contents are compared.
        for (int slot : {1, 2, 3, 4, 5, 6, 7, 8, 25, 26, 27, 28, 29, 30, 31, 32})
            expected << QStringLiteral("im%1").arg(slot);
        expected.sort();
        QCOMPARE(withHints, expected);
    }

    void stackingAtStart() {
        WindowDriver driver;
        QStringList expected = {"imBoard1"};
        // The pieces' stacking from bottom to top, above the board picture; the text controls come
        // after them, so they lie above every piece.
        for (int slot : {9,  7,  5,  4,  6,  3,  8,  17, 31, 29, 28, 30, 32, 18, 19, 20,
                         21, 22, 23, 24, 25, 26, 27, 1,  2,  10, 12, 11, 16, 15, 14, 13})
            expected << QStringLiteral("im%1").arg(slot);
        expected << "sbReset"
                 << "Label1"
                 << "Label2"
                 << "Label3"
                 << "Label4"
                 << "SpeedButton1";
        QCOMPARE(LayerStacking(driver), expected);
        // The standard controls lie above the whole picture layer; the radio buttons above
        // the voice box they overlap.
        const QObjectList top = driver.window->children();
        // The frame's children are also in stacking order, bottom to top, so a lower index means
        // lower in the stack.
        const auto indexOf = [&top](const QObject* o) { return top.indexOf(o); };
        QVERIFY(indexOf(driver.child<QLabel>("imBoard1")->parentWidget()) <
                indexOf(driver.child<QCheckBox>("cbInvert")));
        QVERIFY(indexOf(driver.child<QCheckBox>("sound")) <
                indexOf(driver.child<QRadioButton>("RadioButton1")));
    }

    void tabOrder_data() {
        QTest::addColumn<bool>("englishSelected");
        QTest::newRow("Russian selected") << false;
        QTest::newRow("English selected") << true;
    }

    void tabOrder() {
        QFETCH(bool, englishSelected);
        WindowDriver driver;
        if (englishSelected)
            driver.child<QRadioButton>("RadioButton1")->setChecked(true);
        // start() activates the window, which puts the first focus on the flip box.
        QVERIFY(driver.start());
        QCOMPARE(QApplication::focusWidget(), driver.child<QCheckBox>("cbInvert"));
        QStringList visited;
        // Eight Tab presses visit seven controls and come back to the first, which shows that the
        // chain closes there.
        for (int i = 0; i < 8; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Of the two radio buttons only the checked one takes part in the tab chain, so the
        // expected name depends on the row.
        const QString radio = englishSelected ? "RadioButton1" : "RadioButton2";
        QCOMPARE(visited, (QStringList{"cbInvert", "Memo1", "Memo2", "sound", radio, "Button2",
                                       "Button1", "cbInvert"}));
    }

    void newGameOnlyAtFirstActivation() {
        WindowDriver driver;
        // Each new game says "NEW" first.
        driver.child<QCheckBox>("sound")->setChecked(true);
        // filter() matches by substring, so every recorded clip name containing NEW counts as one
        // new game.
        const auto newGames = [&driver] { return driver.voice.clips.filter("NEW").count(); };
        QVERIFY(driver.start());
        QCOMPARE(newGames(), 1);

        // The About window, opened and closed.
        WhenModalShown([](QWidget* modal) { modal->close(); });
        // Opening the About window through "?" and closing it takes the focus away from the main
        // window and back.
        driver.child<FlatButton>("SpeedButton1")->click();
        driver.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));

        // A real message box, closed with Enter.
        QtUserDialogs realDialogs;
        // Enter in the message box presses its default button, which closes it.
        WhenModalShown([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
        realDialogs.showMessage(driver.window.get(), QStringLiteral("Я хожу"));
        driver.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));

        // Another application's window takes the focus and gives it back.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        driver.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));

        // Minimised and restored.
        driver.window->showMinimized();
        // A short wait lets the minimised state take effect before the window is restored.
        QTest::qWait(20);
        driver.window->showNormal();
        driver.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(driver.window.get()));

        // Still one: none of the four reactivations above started another game.
        QCOMPARE(newGames(), 1);
    }

    void maximiseKeepsControlsInPlace() {
        WindowDriver driver;
        QVERIFY(driver.start());
        driver.window->showMaximized();
        QTRY_VERIFY(driver.window->isMaximized());
        // After maximising, a control and the board keep the design's places and sizes; nothing
        // stretches with the window.
        QCOMPARE(driver.child<QPushButton>("Button1")->geometry(), QRect(536, 352, 79, 25));
        QCOMPARE(driver.child<QLabel>("imBoard1")->geometry(), QRect(0, 0, 385, 385));
    }

    // "?" makes the About window the first time, as a child of the main window, and shows
    // that same window every later time.
    void aboutWindowMadeOnFirstUse() {
        WindowDriver driver;
        QVERIFY(driver.start());
        // No About window exists before "?" is first clicked.
        QVERIFY(!driver.window->findChild<AboutWindow*>());
        QList<QWidget*> shown;
        for (int i = 0; i < 2; ++i) {
            // A callback is registered anew before each click; each records the modal window it
            // sees and closes it.
            WhenModalShown([&shown](QWidget* modal) {
                shown << modal;
                modal->close();
            });
            driver.child<QToolButton>(QStringLiteral("SpeedButton1"))->click();
        }
        QCOMPARE(shown.size(), 2);
        // Both clicks showed the same window, and it is the one now found among the frame's
        // children.
        QCOMPARE(shown[0], shown[1]);
        QCOMPARE(shown[0], driver.window->findChild<AboutWindow*>());
    }

    void aboutWindowTexts() {
        AboutWindow about;
        QCOMPARE(about.objectName(), QStringLiteral("Form1"));
        QCOMPARE(about.windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(Part<QLabel>(about, "Label1")->text(), QStringLiteral("ШАХМАТЫ"));
        QCOMPARE(Part<QLabel>(about, "Label1")->font().pixelSize(), 20);
        QCOMPARE(Part<QLabel>(about, "Label3")->text(), QStringLiteral("(кодовое имя Morvantide)"));
        // Each address is a link to itself, which the desktop opens; only the mouse follows it.
        const std::tuple<const char*, QString, const char*> addresses[] = {
            {"Label6", "%1", kProductPage},
            {"Label5", "(баги, замечания направлять на %1)", kProblemReports},
            {"Label4", "Программирование: %1", kMakerPage}};
        for (const auto& [name, text, address] : addresses) {
            QLabel* label = Part<QLabel>(about, name);
            QTextDocument shown;
            // The label holds HTML; a QTextDocument turns it into the text a user sees, without
            // markup.
            shown.setHtml(label->text());
            QCOMPARE(shown.toPlainText(), text.arg(QString::fromUtf8(address)));
            // The link's target must be exactly the address shown.
            QVERIFY(label->text().contains(QStringLiteral("href=\"%1\"").arg(address)));
            QVERIFY(label->openExternalLinks());
            // With no focus, the links cannot be reached or followed from the keyboard.
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(Part<QLabel>(about, "Label6")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
        QCOMPARE(Part<QLabel>(about, "Label5")->palette().color(QPalette::WindowText),
                 QColor(255, 0, 0));
        QCOMPARE(Part<QPushButton>(about, "Button1")->geometry(), QRect(96, 80, 75, 25));
        QCOMPARE(about.font().pixelSize(), 11);
        // Every text fits the designed size.
        QCOMPARE(about.size(), QSize(255, 125));
    }

    void aboutWindowClosing_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"click OK", "Enter", "Space on OK", "title-bar close"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void aboutWindowClosing() {
        QFETCH(QString, how);
        AboutWindow about;
        QPointer<AboutWindow> alive(&about);
        bool wasModal = false;
        bool escapeIgnored = false;
        QPoint shownAt;
        // Escape is pressed first and must leave the window open; then it is closed in the way the
        // row names.
        WhenModalShown([&](QWidget* modal) {
            wasModal = modal == &about && about.isModal();
            shownAt = about.pos();
            QTest::keyClick(&about, Qt::Key_Escape);
            escapeIgnored = about.isVisible();
            if (how == "click OK")
                QTest::mouseClick(Part<QPushButton>(about, "Button1"), Qt::LeftButton);
            else if (how == "Enter")
                QTest::keyClick(Part<QPushButton>(about, "Button1"), Qt::Key_Return);
            else if (how == "Space on OK")
                QTest::keyClick(Part<QPushButton>(about, "Button1"), Qt::Key_Space);
            else
                about.close();
        });
        about.showModal();
        QVERIFY(wasModal);
        QVERIFY(escapeIgnored);
        // A first showing puts the window at its fixed first place.
        QCOMPARE(shownAt, AboutWindow::kFirstPlace);
        QVERIFY(!about.isVisible());
        // The guarded pointer is still set, so closing only hid the window and did not delete it.
        QVERIFY(alive);
    }

    void aboutWindowKeepsWhereItWasLeft() {
        AboutWindow about;
        // The first showing moves the window to (400, 300) before closing it; the second showing
        // must open it there again, with the same caption.
        WhenModalShown([&](QWidget*) {
            about.move(400, 300);
            about.close();
        });
        about.showModal();
        QPoint secondPlace;
        QString secondTitle;
        WhenModalShown([&](QWidget*) {
            secondPlace = about.pos();
            secondTitle = about.windowTitle();
            about.close();
        });
        about.showModal();
        QCOMPARE(secondPlace, QPoint(400, 300));
        QCOMPARE(secondTitle, QStringLiteral("О программе"));
    }
};

// QTEST_MAIN builds a full QApplication here, which the windows of these cases need.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
