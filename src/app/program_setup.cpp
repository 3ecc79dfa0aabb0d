/*
 * Prepares the program before its first window shows: it fixes the locale and Qt's translation to
 * Russian, substitutes layout fonts and sets the window icon built from several sizes. The two
 * ahead-of-time steps start fontconfig and decode resource pictures, leaving out the @2x copies
 * and the flipped board. The remaining functions take the single-instance lock, collect the
 * arguments and decide whether this copy must refuse to start.
 */
#include "program_setup.h"

#include "layout_fonts.h"
#include "morvantide/command_line.h"
#include "morvantide/instance_lock.h"
#include "piece_picture.h"
#include "user_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <fontconfig/fontconfig.h>

namespace morvantide {

namespace {

// The interface is Russian whatever the locale settings say (LANG may be unset or C): Qt's own
// texts, and the numbers, dates and file types its dialogs show.
void InstallRussianTranslation(QApplication& application) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The application owns the translator; it is deleted when loading fails, so only a loaded one
    // is installed.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

// WindowIcon and PreparePicturesAhead share this list, so the icon files decoded ahead are exactly
// the ones the icon loads.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64};

QString IconFile(int size) {
    // For size 16 this gives ":/icons/morvantide-16.png".
    return QStringLiteral(":/icons/morvantide-%1.png").arg(size);
}

QIcon WindowIcon() {
    QIcon icon;
    for (int size : kIconSizes)
        icon.addPixmap(LoadPicture(IconFile(size), false));
    return icon;
}

} // namespace

void PrepareFontsAhead() {
    FcInit();
}

void PreparePicturesAhead() {
    QStringList pictures;
    QDirIterator files(QStringLiteral(":/images"), {QStringLiteral("*.png")}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        // The window starts unflipped; the flipped board is read when it is first flipped.
        if (!path.endsWith(QStringLiteral("@2x.png")) && path != kFlippedBoardPicture)
            pictures.append(path);
    }
    for (int size : kIconSizes)
        pictures.append(IconFile(size));
    DecodePicturesAhead(pictures);
}

void SetUpProgram(QApplication& application) {
    InstallRussianTranslation(application);
    SubstituteLayoutFonts();
    QApplication::setWindowIcon(WindowIcon());
}

std::unique_ptr<InstanceLock> TakeInstanceLock() {
    auto lock = std::make_unique<InstanceLock>(kInstanceLockName);
    // A lock that is not held gives null, which MustRefuseToStart treats as a first start.
    if (!lock->isHeld())
        return nullptr;
    return lock;
}

std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    // Starts at 1 to skip the program name: "prog a b" gives {"a", "b"}.
    for (qsizetype i = 1; i < all.size(); ++i)
        arguments.push_back(all[i].toStdString());
    return arguments;
}

bool MustRefuseToStart(const InstanceLock* lock, const std::vector<std::string>& arguments) {
    // A null lock never refuses, and neither does any start with the "x" switch.
    return lock && lock->alreadyExisted() && !HasCommandLineSwitch(arguments, "x");
}

void ShowRefusal(UserDialogs& dialogs, QWidget& mainWindow) {
    dialogs.showInformation(&mainWindow, mainWindow.windowTitle(),
                            QStringLiteral("Программа уже запущена! "));
}

} // namespace morvantide
