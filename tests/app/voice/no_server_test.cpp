// With no sound server and no sound card a clip call returns at once, the program does not print
// a warning for every clip, and the player says that there is no sound output. ALSA's default
// device plays where no server answers: here its file plugin, which writes what it is given into
// a file. Once a sound server is there, the same player finds it and is heard. Run under
// with-pulse.sh for the last part: its server is hidden from the player until then.

#include "message_recorder.h"
#include "sink_capture.h"
#include "voice/audio_clip_player.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using morvantide::AudioClipPlayer;
using morvantide::ClipStore;

namespace {

// The address of with-pulse.sh's server, hidden from the player at first.
QByteArray laterServer;
// ALSA's configuration: no device at all, or a default device that writes into a file.
QString noDevice;
QString fileDevice;
QString fileDeviceOutput;

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class NoServerTest : public QObject {
    Q_OBJECT

private slots:
    void everyCallReturnsWithinASecondQuietly() {
        const MessageRecorder recorder;
        AudioClipPlayer player;
        const QStringList names = {"A",  "A_R",   "CASTLING_R", "NEW",  "MAT_R", "E",
                                   "A8", "TAKES", "CHECK_R",    "A1_R", "NEW_R", "H"};
        QElapsedTimer total;
        total.start();
        for (const QString& name : names) {
            QElapsedTimer timer;
            timer.start();
            player.playClip(name);
            QVERIFY2(timer.elapsed() < 1000,
                     qPrintable(QStringLiteral("%1 took %2 ms").arg(name).arg(timer.elapsed())));
        }
        QCOMPARE(player.unavailableReason().value_or(QString()),
                 QStringLiteral("нет вывода звука"));
        // Qt may say once that it found no server; more than that would be a stream.
        QVERIFY2(recorder.messages().size() <= 1, qPrintable(recorder.messages().join('\n')));
        QVERIFY(total.elapsed() < 2000);
    }

    // Sample for sample, and in the phrase's own time although the file takes the samples at once.
    void withoutAServerAlsasDefaultDevicePlaysThePhrase() {
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(fileDevice));
        AudioClipPlayer player;
        QCOMPARE(player.unavailableReason(), std::nullopt);
        const QStringList move = {"E_R", "A2_R", "E_R", "A4_R"};
        ClipStore clips;
        QByteArray expected;
        for (const QString& name : move)
            expected += clips.clip(name)->samples;
        const qint64 lengthMs = expected.size() / 2 * 1000 / 22050;
        QElapsedTimer timer;
        timer.start();
        player.playPhrase(move);
        const qint64 heldMs = timer.elapsed();
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(noDevice));
        QVERIFY2(heldMs >= lengthMs && heldMs < lengthMs + 300,
                 qPrintable(QStringLiteral("held %1 ms for %2 ms").arg(heldMs).arg(lengthMs)));
        QFile output(fileDeviceOutput);
        QVERIFY(output.open(QIODevice::ReadOnly));
        const QByteArray written = output.readAll();
        QCOMPARE(written.left(expected.size()), expected);
        // The device may round its last period up with silence.
        QCOMPARE(written.mid(expected.size()).count('\0'), written.size() - expected.size());
    }

    // The server comes up (is made visible) after the program has found none: the next question
    // finds it and a clip is heard, without a restart.
    void theVoiceComesBackWhenTheServerDoes() {
        const SinkCapture capture;
        if (!capture.isValid())
            QSKIP("needs a sound server that appears later: run through with-pulse.sh");
        AudioClipPlayer player;
        QCOMPARE(player.unavailableReason().value_or(QString()),
                 QStringLiteral("нет вывода звука"));
        qputenv("PULSE_SERVER", laterServer);
        QCOMPARE(player.unavailableReason(), std::nullopt);
        const qint64 before = capture.frameCount();
        player.playClip("A_R");
        QTest::qWait(40);
        const qint64 clipFrames = ClipStore().clip("A_R")->frameCount();
        QVERIFY2(capture.frameCount() - before >= clipFrames,
                 qPrintable(QStringLiteral("%1 frames heard of %2")
                                .arg(capture.frameCount() - before)
                                .arg(clipFrames)));
    }
};

int main(int argc, char** argv) {
    // A server address where nothing listens, and no autospawn: set before anything talks to
    // PulseAudio.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        return 1;
    }
    const QString config = dir.filePath("client.conf");
    if (!WriteFile(config, "autospawn = no\n"))
        return 1;
    laterServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_CLIENTCONFIG", QFile::encodeName(config));
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(dir.filePath("no-server")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
    noDevice = dir.filePath("no-device.conf");
    fileDevice = dir.filePath("file-device.conf");
    fileDeviceOutput = dir.filePath("alsa.raw");
    const QByteArray device = "pcm.!default { type file; slave.pcm \"null\"; file \"" +
                              QFile::encodeName(fileDeviceOutput) +
                              "\"; format \"raw\" }\npcm.null { type null }\n";
    if (!WriteFile(noDevice, "") || !WriteFile(fileDevice, device))
        return 1;
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(noDevice));

    QCoreApplication app(argc, argv);
    NoServerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "no_server_test.moc"
