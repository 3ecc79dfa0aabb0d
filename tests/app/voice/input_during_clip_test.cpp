// While a clip plays, or the voice checks the sound output, the window takes no input, and input
// made meanwhile is dropped, not handed over once the clip has ended; painting goes on. A sound
// server that stops answering holds the window no longer than the player's bound. Run under
// with-pulse.sh, so that clips really play and block, and the server can be stopped.

#include "sink_capture.h"
#include "voice/audio_clip_player.h"

#include <QElapsedTimer>
#include <QShortcut>
#include <QWidget>
#include <QtTest>
#include <csignal>

using morvantide::AudioClipPlayer;
using morvantide::ClipStore;

namespace {

// Counts the input it receives, and its paints.
class InputCounter : public QWidget {
public:
    InputCounter() {
        resize(200, 200);
        setFocusPolicy(Qt::StrongFocus);
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
        QObject::connect(shortcut, &QShortcut::activated, this, [this] { ++inputs; });
    }

    int inputs = 0;
    int paints = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++inputs; }
    void mouseReleaseEvent(QMouseEvent*) override { ++inputs; }
    void wheelEvent(QWheelEvent*) override { ++inputs; }
    void keyPressEvent(QKeyEvent*) override { ++inputs; }
    void paintEvent(QPaintEvent*) override { ++paints; }
};

enum class Input {
    PostedMouse,
    PostedKey,
    PostedWheel,
    WindowMouseClick,
    WindowKeyClick,
    Shortcut
};

void MakeInput(InputCounter& widget, Input input) {
    const QPointF inside(50, 50);
    switch (input) {
    case Input::PostedMouse:
        QCoreApplication::postEvent(
            &widget, new QMouseEvent(QEvent::MouseButtonPress, inside, widget.mapToGlobal(inside),
                                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            &widget, new QMouseEvent(QEvent::MouseButtonRelease, inside, widget.mapToGlobal(inside),
                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        break;
    case Input::PostedKey:
        QCoreApplication::postEvent(&widget,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
        break;
    case Input::PostedWheel:
        QCoreApplication::postEvent(
            &widget, new QWheelEvent(inside, widget.mapToGlobal(inside), QPoint(), QPoint(0, 120),
                                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
        break;
    case Input::WindowMouseClick:
        QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, inside.toPoint());
        break;
    case Input::WindowKeyClick:
        QTest::keyClick(&widget, Qt::Key_A);
        break;
    case Input::Shortcut:
        QTest::keyClick(&widget, Qt::Key_N, Qt::ControlModifier);
        break;
    }
}

// Stops the sound server of with-pulse.sh, as a hung one is, and continues it when it goes.
class StoppedServer {
public:
    StoppedServer() : pid_(qEnvironmentVariableIntValue("MORVANTIDE_PULSE_PID")) {}
    ~StoppedServer() { resume(); }
    StoppedServer(const StoppedServer&) = delete;
    StoppedServer& operator=(const StoppedServer&) = delete;

    bool stop() { return pid_ > 0 && ::kill(pid_, SIGSTOP) == 0; }
    void resume() {
        if (pid_ > 0)
            ::kill(pid_, SIGCONT);
    }

private:
    pid_t pid_;
};

const QStringList kMove = {"E_R", "A2_R", "E_R", "A4_R"};

} // namespace

Q_DECLARE_METATYPE(Input)

class InputDuringClipTest : public QObject {
    Q_OBJECT

private:
    AudioClipPlayer player_;

private slots:
    void initTestCase() {
        QVERIFY2(!player_.unavailableReason(),
                 "no sound output: run this test through with-pulse.sh");
    }

    void inputDuringAClipIsDropped_data() {
        QTest::addColumn<Input>("input");
        QTest::newRow("posted mouse click") << Input::PostedMouse;
        QTest::newRow("posted key") << Input::PostedKey;
        QTest::newRow("posted wheel") << Input::PostedWheel;
        QTest::newRow("window mouse click") << Input::WindowMouseClick;
        QTest::newRow("window key") << Input::WindowKeyClick;
        QTest::newRow("shortcut") << Input::Shortcut;
    }

    void inputDuringAClipIsDropped() {
        QFETCH(Input, input);
        InputCounter widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        widget.activateWindow();
        widget.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&widget));

        bool made = false;
        QTimer::singleShot(150, &widget, [&] {
            MakeInput(widget, input);
            made = true;
        });
        player_.playClip("CASTLING_R");
        QVERIFY2(made, "the clip ended before the input was made");
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(widget.inputs, 0);

        // The same input once the clip has ended arrives: the test's input is real, and the
        // window takes input again.
        MakeInput(widget, input);
        QTest::qWait(50);
        QVERIFY(widget.inputs > 0);
    }

    // A check or a phrase against a server that stops answering, before it connects or in the
    // middle of the phrase, gives up within its bound: two seconds to answer, two seconds and a
    // half beyond the end the server gave (a player that has not played a phrase yet allows the
    // output half a second that it does not report). Meanwhile the window paints and drops
    // input; afterwards it takes input, phrases are silent at once, and a check that finds the
    // server again brings the voice back.
    void aStoppedServerHoldsTheWindowOnlyForTheBound_data() {
        QTest::addColumn<bool>("check");
        QTest::addColumn<int>("stopAtMs");
        QTest::addColumn<int>("boundMs");
        const int moveMs = int(ClipStore().clip("E_R")->durationUs() * 2 / 1000 +
                               ClipStore().clip("A2_R")->durationUs() / 1000 +
                               ClipStore().clip("A4_R")->durationUs() / 1000);
        QTest::newRow("check, server stopped") << true << 0 << 2000;
        QTest::newRow("phrase, server stopped") << false << 0 << 2000;
        QTest::newRow("phrase, server stops during it") << false << 300 << moveMs + 2500;
    }

    void aStoppedServerHoldsTheWindowOnlyForTheBound() {
        QFETCH(bool, check);
        QFETCH(int, stopAtMs);
        QFETCH(int, boundMs);
        AudioClipPlayer player;
        InputCounter widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        StoppedServer server;
        if (stopAtMs == 0)
            QVERIFY(server.stop());
        else
            QTimer::singleShot(stopAtMs, &widget, [&server] { server.stop(); });
        int paintsAt = -1;
        QTimer::singleShot(stopAtMs + 500, &widget, [&] {
            paintsAt = widget.paints;
            widget.update();
            MakeInput(widget, Input::PostedMouse);
        });
        QTimer::singleShot(stopAtMs + 1000, &widget, [&] { paintsAt = widget.paints - paintsAt; });
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> reason =
            check ? player.unavailableReason() : (player.playPhrase(kMove), std::nullopt);
        const qint64 heldMs = timer.elapsed();
        QVERIFY2(heldMs >= boundMs - 100 && heldMs < boundMs + 400,
                 qPrintable(QStringLiteral("held %1 ms, bound %2 ms").arg(heldMs).arg(boundMs)));
        QCOMPARE(reason, check ? std::optional(QStringLiteral("звук не отвечает")) : std::nullopt);
        QVERIFY2(paintsAt > 0, "no paint while the server was stopped");
        QTest::qWait(50);
        QCOMPARE(widget.inputs, 0);
        MakeInput(widget, Input::PostedMouse);
        QTest::qWait(50);
        QVERIFY(widget.inputs > 0);

        timer.restart();
        player.playPhrase(kMove);
        QVERIFY2(timer.elapsed() < 50, "a phrase waited for a server that does not answer");
        const SinkCapture capture;
        const qint64 resumedAt = capture.frameCount();
        server.resume();
        QCOMPARE(player.unavailableReason(), std::nullopt);
        QTest::qWait(300);
        // A phrase given up on before the server took it is not played when the server is back.
        const QVector<qint16> late = capture.samplesFrom(resumedAt);
        if (stopAtMs == 0)
            QVERIFY(std::all_of(late.begin(), late.end(), [](qint16 s) { return s == 0; }));
        timer.restart();
        player.playClip("A_R");
        QVERIFY2(timer.elapsed() > 300, "the voice did not come back with the server");
    }

    void paintingGoesOnDuringAClip() {
        InputCounter widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        int paintsBefore = -1;
        int paintsDuring = -1;
        QTimer::singleShot(100, &widget, [&] {
            paintsBefore = widget.paints;
            widget.update();
        });
        QTimer::singleShot(400, &widget, [&] { paintsDuring = widget.paints; });
        player_.playClip("CASTLING_R");
        QVERIFY(paintsBefore >= 0);
        QVERIFY2(paintsDuring > paintsBefore, "no paint while the clip played");
    }
};

QTEST_MAIN(InputDuringClipTest)
#include "input_during_clip_test.moc"
