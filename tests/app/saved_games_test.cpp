/*
 * Qt Test suite that drives the main window through WindowDriver to check saving and opening
 * games. Each test queues a file name in the scripted dialogs, clicks Button1 to save or Button2
 * to open, then checks the written bytes, piece places and visibility, memo text and the recorded
 * messages, errors and filters. init gives every test a fresh started driver and an empty
 * temporary folder, and cleanup releases both. The last tests use the real QtUserDialogs, watching
 * each modal box through WhenModalShown, and also check Russian size text and ApplicationTitle.
 */
#include "application_title.h"
#include "flat_button.h"
#include "morvantide/new_game.h"
#include "new_game_file.h"
#include "qt_user_dialogs.h"
#include "russian_file_columns.h"
#include "window_driver.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace morvantide;

namespace {

// Yields an empty array when the file cannot be opened, so a missing file never matches a
// non-empty expected content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On failure QVERIFY and QCOMPARE record the failure but return only from this helper, so the
// calling test goes on running.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Bytes of a new game's save, used as the baseline. Tests edit it line by line after splitting on
// '\n', which leaves each line ending in '\r'.
const QByteArray kNewGameFile = QByteArray::fromStdString(NewGameFile());

} // namespace

class SavedGamesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowDriver> driver_;
    // Non-owning pointer to the window held by driver_. It is valid only between init and cleanup.
    MainWindow* frame_ = nullptr;
    std::unique_ptr<QTemporaryDir> folder_;

    QPlainTextEdit* memo(const char* name) const { return driver_->child<QPlainTextEdit>(name); }
    QString path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }
    // The name is queued before the click so that the dialog the click opens can take it; tests
    // pass an empty QString to stand for a cancelled dialog.
    void save(const QString& name) {
        driver_->dialogs.fileNames.push_back(name);
        driver_->child<QPushButton>("Button1")->click();
    }
    void open(const QString& name) {
        driver_->dialogs.fileNames.push_back(name);
        driver_->child<QPushButton>("Button2")->click();
    }

private slots:
    // The driver is started before the folder exists, so a failure to start is reported before any
    // file work is set up.
    void init() {
        driver_ = std::make_unique<WindowDriver>();
        frame_ = driver_->window.get();
        QVERIFY(driver_->start());
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }
    // The driver goes first, so the window is closed before the temporary folder and its files are
    // deleted.
    void cleanup() {
        driver_.reset();
        folder_.reset();
    }

    void saveAfterNewGame() {
        save(path("game.sav"));
        QCOMPARE(ReadAll(path("game.sav")), kNewGameFile);
        QCOMPARE(driver_->dialogs.messages, QStringList{"Партия сохранена!"});
        QCOMPARE(driver_->dialogs.filters, QStringList{"(*.sav)"});
        // A second, cancelled save shows which name the dialog is offered: the last file saved.
        save(QString());
        QCOMPARE(driver_->dialogs.offeredNames.last(), path("game.sav"));
    }

    // Only the exact lower-case ".sav" is kept. "x.SAV" counts as another extension, so ".sav" is
    // appended, giving "x.SAV.sav".
    void saveNameRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "game"
                                      << "game.sav";
        QTest::newRow(".sav kept") << "game.sav"
                                   << "game.sav";
        QTest::newRow("upper case is another extension") << "x.SAV"
                                                         << "x.SAV.sav";
        QTest::newRow("other extension") << "game.txt"
                                         << "game.txt.sav";
    }

    void saveNameRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        save(folder_->filePath(chosen));
        QVERIFY(QFile::exists(folder_->filePath(written)));
        // Listing the whole folder also proves that no second or temporary file was left beside
        // the written one.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{written});
    }

    void saveReplacesAnExistingFileWithoutAsking() {
        // No answer is queued for a confirmation, and the old bytes must be fully replaced by the
        // new save.
        WriteAll(path("game.sav"), "old\r\n");
        save(path("game.sav"));
        QCOMPARE(ReadAll(path("game.sav")), kNewGameFile);
    }

    void cancelledDialogsChangeNothing() {
        driver_->move(21, "e4");
        const auto before = driver_->places();
        save(QString());
        open(QString());
        QVERIFY(QDir(folder_->path()).isEmpty());
        QCOMPARE(driver_->places(), before);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("e2-e4 "));
        // The only message expected is the one the e2-e4 move produced; neither cancelled dialog
        // may add one.
        QCOMPARE(driver_->dialogs.messages, QStringList{"Я хожу"});
    }

    void openRestoresEveryPieceIncludingSlot1() {
        arrangeMiddleGame();
        const auto places = driver_->places();
        const auto shown = driver_->shown();
        QVERIFY(!driver_->blackToMove());
        save(path("middle.sav"));
        // Reset and a new move change the board and the side to move, so the open below has
        // something to undo.
        driver_->child<FlatButton>("sbReset")->click();
        driver_->move(21, "e4");
        QVERIFY(driver_->blackToMove());
        driver_->dialogs.messages.clear();

        open(path("middle.sav"));
        QCOMPARE(driver_->places(), places);
        QCOMPARE(driver_->shown(), shown);
        QCOMPARE(driver_->picture(1)->pos(), QPoint(32, 72)); // the rook back on a7
        QVERIFY(memo("Memo1")->toPlainText().isEmpty());
        QVERIFY(memo("Memo2")->toPlainText().isEmpty());
        QCOMPARE(driver_->dialogs.messages, QStringList{"Партия восстановлена!"});
        // Open keeps the side to move: Black, after White's e2-e4 in the new game.
        QVERIFY(driver_->blackToMove());
        QCOMPARE(driver_->dialogs.filters.last(), QStringLiteral("Сохраненная игра (*.sav)"));
        // The table holds what the file held: saved again, it gives the same file.
        save(path("again.sav"));
        QCOMPARE(ReadAll(path("again.sav")), ReadAll(path("middle.sav")));
    }

    void anOlderFileLeavesSlot1WhereItIs() {
        QByteArray text = kNewGameFile;
        // Slot 1's pair is the last two lines of the file, so chopping 8 bytes removes exactly
        // "52\r\n52\r\n".
        text.chop(8); // drop the "52\r\n52\r\n" of slot 1
        WriteAll(path("old.sav"), text);
        Position table = InitialPositions();
        // Slot 1 is set up at a point other than the file's, so only the value already in the
        // table can decide where picture 1 ends up.
        table[Slot(1)] = {92, 92};
        driver_->setUp(table);
        open(path("old.sav"));
        QCOMPARE(driver_->picture(1)->pos(), driver_->placeOf("b7"));
        QCOMPARE(driver_->picture(2)->pos(), driver_->placeOf("b8"));
    }

    void theSpareEntryIsNeverLoaded() {
        QByteArray text = kNewGameFile;
        // The first "0 0" pair, which sits just before slot 1's pair, is the spare entry. Giving
        // it a point would block e4 if that entry were loaded.
        text.replace("0\r\n0\r\n52\r\n52\r\n", "212\r\n212\r\n52\r\n52\r\n");
        WriteAll(path("blocker.sav"), text);
        open(path("blocker.sav"));
        driver_->move(21, "e4"); // e4 is not blocked by an invisible piece
        QCOMPARE(driver_->picture(21)->pos(), driver_->placeOf("e4"));
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("e2-e4 "));
    }

    // A point right of the board is drawn off the left edge, one so far right that its picture
    // would be out of the window at the right edge; moving other pieces does not change them,
    // and a save writes them back as the file had them.
    void aPointRightOfTheBoardStaysAsLoaded() {
        QByteArray text = kNewGameFile;
        // The last 8 bytes are slot 1's x and y. Only the x is replaced, so slot 1 lies far right
        // while its y stays 52.
        text.replace(text.size() - 8, 8, "447\r\n52\r\n"); // slot 1, far right
        QList<QByteArray> far = text.split('\n');
        // Slot n's x is at line index 2·(n−2), because slot 1 is stored last. For the king that
        // gives 2·27 = 54, and the y follows at 55.
        far[54] = "2000\r"; // slot 29's x: the white king
        text = far.join('\n');
        WriteAll(path("far.sav"), text);
        open(path("far.sav"));
        // The king's picture is expected at this fixed window point, not at its far x.
        QCOMPARE(driver_->picture(29)->pos(), QPoint(600, 312));
        driver_->move(21, "e4");
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("e2-e4 "));
        save(path("again.sav"));
        QList<QByteArray> lines = text.split('\n');
        // By the same rule slot 21's y is at 2·19 + 1 = 39. The expected file is the loaded text
        // with only that line changed, so the far points are written back as read.
        lines[39] = "212\r"; // slot 21's y: the pawn on e4
        QCOMPARE(ReadAll(path("again.sav")), lines.join('\n'));
    }

    void openShowsCapturedPiecesOnlyWhenTheFilePlacesThem() {
        driver_->move(21, "e4");
        driver_->move(12, "d5");
        driver_->move(21, "d5"); // the d7 pawn is taken and hidden
        QVERIFY(driver_->picture(12)->isHidden());
        QByteArray text = kNewGameFile;
        // Slot 13's pair (entry 12, lines 23 and 24) says "taken".
        QList<QByteArray> lines = text.split('\n');
        // Indices 22 and 23 are slot 13's pair: 2·(13−2) = 22. A 0,0 pair marks a captured piece.
        lines[22] = "0\r";
        lines[23] = "0\r";
        WriteAll(path("mixed.sav"), lines.join('\n'));
        open(path("mixed.sav"));
        // Picture 12, hidden by the capture, reappears because the file gives it a place, while
        // picture 13 is hidden because its pair is 0,0.
        QVERIFY(driver_->picture(12)->isVisible());
        QVERIFY(driver_->picture(13)->isHidden());
    }

    void readErrorsChangeNothing_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("error");
        QByteArray joined = kNewGameFile;
        // Text is glued right after a number, with no separator, inside an otherwise valid file.
        joined.replace("132\r\n52\r\n", "132\r\n52abc\r\n");
        QTest::newRow("number joined to text") << joined << "Invalid numeric input.";
        // 2147483648 is one more than the largest signed 32-bit value.
        QTest::newRow("too large")
            << QByteArray("92\r\n2147483648\r\n") << "Invalid numeric input.";
    }

    // Each bad file must be refused as a whole: one error, no message, and the board and move list
    // exactly as they were after e2-e4.
    void readErrorsChangeNothing() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, error);
        driver_->move(21, "e4");
        const auto before = driver_->places();
        WriteAll(path("bad.sav"), contents);
        driver_->dialogs.messages.clear();
        open(path("bad.sav"));
        QCOMPARE(driver_->dialogs.errors, QStringList{error});
        QCOMPARE(driver_->places(), before);
        QCOMPARE(memo("Memo1")->toPlainText(), QStringLiteral("e2-e4 "));
        QVERIFY(driver_->dialogs.messages.isEmpty());
    }

    void openRefusesWhatIsNotAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error");
        QTest::newRow("missing") << "missing"
                                 << "File not found.";
        QTest::newRow("folder") << "folder"
                                << "File access denied.";
        QTest::newRow("pipe") << "pipe"
                              << "File access denied.";
        QTest::newRow("device") << "device"
                                << "File access denied.";
    }

    // A missing file is never created. The folder sits under the queued name, the pipe is made
    // with mkfifo (mode 0600), and the device case opens /dev/zero.
    void openRefusesWhatIsNotAFile() {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QString target = path("thing.sav");
        if (kind == "folder")
            QVERIFY(QDir(folder_->path()).mkdir("thing.sav"));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(qPrintable(target), 0600), 0);
        else if (kind == "device")
            target = QStringLiteral("/dev/zero");
        const auto before = driver_->places();
        open(target);
        QCOMPARE(driver_->dialogs.errors, QStringList{error});
        QCOMPARE(driver_->places(), before);
    }

    void aFailedWriteKeepsTheOldFile() {
        const QByteArray old = "92\r\n52\r\n";
        WriteAll(path("keep.sav"), old);
        // Files may not grow past 100 bytes: the save's write really fails part way.
        rlimit previous{};
        // The current limit is saved so it can be restored after the save.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous;
        small.rlim_cur = 100;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        save(path("keep.sav"));
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(driver_->dialogs.errors, QStringList{"Disk full."});
        QVERIFY(driver_->dialogs.messages.isEmpty());
        // The old bytes survive and no other file remains, so a failed save neither truncates the
        // target nor leaves a partial file behind.
        QCOMPARE(ReadAll(path("keep.sav")), old);
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"keep.sav"});
    }

    void saveIntoAMissingFolder() {
        save(path("no-such-folder/game.sav"));
        // A path whose folder does not exist is reported as a bad name, and no success message
        // follows.
        QCOMPARE(driver_->dialogs.errors, QStringList{"Invalid filename."});
        QVERIFY(driver_->dialogs.messages.isEmpty());
    }

    void theErrorBoxShowsAStopIconAndTheTitle() {
        QtUserDialogs real;
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The callback runs while the box is modal. It records what is shown, then accepts the box
        // so that showFileError returns.
        WhenModalShown([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            box->accept();
        });
        real.showFileError(frame_, QStringLiteral("File not found."));
        QCOMPARE(text, QStringLiteral("File not found."));
        QCOMPARE(title, ApplicationTitle());
        QCOMPARE(icon, QMessageBox::Critical);
    }

    // Each row names the focused control, the key and the dialog filters expected. An empty list
    // means no dialog was opened.
    void keysPressTheFocusedButton_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("dialogs");
        const QStringList open{"Сохраненная игра (*.sav)"}, save{"(*.sav)"};
        QTest::newRow("Открыть, Return") << "Button2" << int(Qt::Key_Return) << open;
        QTest::newRow("Открыть, keypad Enter") << "Button2" << int(Qt::Key_Enter) << open;
        QTest::newRow("Открыть, Space") << "Button2" << int(Qt::Key_Space) << open;
        QTest::newRow("Сохранить, Return") << "Button1" << int(Qt::Key_Return) << save;
        QTest::newRow("Сохранить, keypad Enter") << "Button1" << int(Qt::Key_Enter) << save;
        QTest::newRow("check box, Return") << "cbInvert" << int(Qt::Key_Return) << QStringList();
    }

    void keysPressTheFocusedButton() {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QStringList, dialogs);
        auto* widget = frame_->findChild<QWidget*>(control);
        widget->setFocus();
        // QTRY_VERIFY waits for the focus to arrive, since setFocus may take effect only after
        // events are processed.
        QTRY_VERIFY(widget->hasFocus());
        // Key_Enter is the keypad key, so it is sent with KeypadModifier as a real keypad press
        // would be.
        const auto keypad = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(widget, Qt::Key(key), keypad);
        QCOMPARE(driver_->dialogs.filters, dialogs);
        // Return must not toggle the check box, nor do any of the buttons' keys.
        QVERIFY(!frame_->findChild<QCheckBox*>(QStringLiteral("cbInvert"))->isChecked());
    }

    void sizesInRussian() {
        // The rows cover the Russian plural forms (1, 2, 5, 12, 22). 1536 is 1.5·1024, shown as
        // "1,5 кБ", and 5 << 20 = 5242880 bytes, shown as "5,0 МБ".
        const std::pair<qint64, const char*> rows[] = {
            {1, "1 байт"},    {2, "2 байта"},        {5, "5 байт"},    {12, "12 байт"},
            {22, "22 байта"}, {1023, "1 023 байта"}, {1536, "1,5 кБ"}, {5 << 20, "5,0 МБ"}};
        for (const auto& [bytes, text] : rows) // thousands grouped with a no-break space
            QCOMPARE(RussianFileColumns::sizeText(bytes).replace(QChar(0xA0), u' '),
                     QString::fromUtf8(text));
    }

    void theFileDialogListsEveryColumnInRussianAndWhole() {
        // The folder holds a 305-byte save, a .txt file that the filter must hide, and a
        // subfolder, so the list should show exactly two rows.
        WriteAll(path("game.sav"), QByteArray(305, '7'));
        WriteAll(path("notes.txt"), "not a saved game");
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("партии")));
        QMap<QString, QStringList> rows; // name: size, type, date
        QStringList cut;
        QString filter;
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QAbstractItemModel* model = view->model();
            // Rows appear only once the folder has been read in the background, so the test waits
            // for two rows before reading them.
            QVERIFY(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; }));
            QTest::qWait(50); // the columns are fitted once the folder has been read
            filter = dialog->selectedNameFilter();
            for (int row = 0; row < 2; ++row) {
                QStringList texts;
                for (int column = 0; column < 4; ++column) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    texts << index.data().toString();
                    // Column 0, the name, is skipped. Any other cell narrower than its text's
                    // width counts as cut.
                    if (column > 0 && view->visualRect(index).width() <
                                          view->fontMetrics().horizontalAdvance(texts.last()))
                        cut << texts.last();
                }
                // The name is taken off the front, so each map entry holds size, type and date, in
                // that order.
                rows[texts.takeFirst()] = texts;
            }
            // Columns that are together wider than the viewport would need horizontal scrolling,
            // which also fails the test.
            if (view->header()->length() > view->viewport()->width())
                cut << QStringLiteral("the columns are wider than the list");
            // Rejecting the dialog lets chooseOpenFile return to the test.
            dialog->reject();
        });
        QtUserDialogs real;
        real.chooseOpenFile(frame_, QStringLiteral("Сохраненная игра (*.sav)"), path("game.sav"));
        QCOMPARE(filter, QStringLiteral("Сохраненная игра (*.sav)"));
        // QMap keys come out sorted, so the order here does not depend on how the view sorted its
        // rows.
        QCOMPARE(rows.keys(), (QStringList{"game.sav", "партии"}));
        QCOMPARE(rows["game.sav"][0], QStringLiteral("305 байт"));
        QCOMPARE(rows["game.sav"][1], QStringLiteral("Сохраненная игра"));
        QCOMPARE(rows["партии"][1], QStringLiteral("Папка"));
        // Dates must look like dd.MM.yyyy hh:mm.
        const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
        for (const QStringList& columns : rows)
            QVERIFY2(date.match(columns[2]).hasMatch(), qPrintable(columns[2]));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    // The title is the file name cut at its first dot. An all-capitals name is expected with only
    // its first letter capital, while a lower-case name stays as it is.
    void applicationTitleFromTheExecutable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/morvantide"
                               << "morvantide";
        QTest::newRow("extension") << "/opt/Chess.EXE"
                                   << "Chess";
        QTest::newRow("first dot cuts") << "/x/MORV.tar.gz"
                                        << "Morv";
    }

    void applicationTitleFromTheExecutable() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }

private:
    // A few moves by both sides, slot 1's rook among them.
    void arrangeMiddleGame() {
        // Eight alternating moves, so White is to move again, as
        // openRestoresEveryPieceIncludingSlot1 checks. The d5 capture hides a piece, and slot 1
        // ends on a7.
        driver_->move(17, "a4");
        driver_->move(9, "a5");
        driver_->move(25, "a3");
        driver_->move(1, "a6");
        driver_->move(21, "e4");
        driver_->move(12, "d5");
        driver_->move(21, "d5");
        driver_->move(1, "a7");
    }
};

// QTEST_MAIN makes the application object and runs every private slot, calling init before each
// test and cleanup after it.
QTEST_MAIN(SavedGamesTest)
#include "saved_games_test.moc"
