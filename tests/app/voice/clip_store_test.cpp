// The built-in clip set and the clip store: the set, formats, lookup, the report of a broken file,
// and the WAV reader's rejection of anything but 16-bit mono PCM.

#include "message_recorder.h"
#include "voice/clip_store.h"
#include "voice/wav_decoder.h"
#include "wav_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using morvantide::ClipStore;
using morvantide::DecodeWav;
using morvantide::PcmClip;

namespace {

const QStringList kWords = {"A",  "B",  "C",     "D",     "E",   "F",        "G",
                            "H",  "A8", "A7",    "A6",    "A5",  "A4",       "A3",
                            "A2", "A1", "TAKES", "CHECK", "MAT", "CASTLING", "NEW"};

// Packs each value as two little-endian bytes in order, so {0, 1, -1} gives 00 00 01 00 FF FF; the
// cast to quint16 keeps the bit pattern of negative values.
QByteArray Samples(std::initializer_list<qint16> values) {
    QByteArray bytes;
    for (qint16 value : values) {
        bytes += LittleEndian16(quint16(value));
    }
    return bytes;
}

// Six samples, 12 bytes, including -1 and both extremes 32767 and -32768, so a reader that mistook
// the sign or the byte order would return different values in the comparisons below.
const QByteArray kSamples = Samples({0, 1, -1, 32767, -32768, 1234});

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot of
// the same name without it.
class ClipStoreTest : public QObject {
    Q_OBJECT

private slots:
    // Each of them is looked up and decoded by the table below; no other file comes with them.
    void theBuiltInSetHoldsThe42ClipsAndNoOthers() {
        // Each of the 21 words gives two files, WORD.wav and WORD_R.wav, 42 in all; sorting makes
        // the comparison independent of the order of kWords.
        QStringList expected;
        for (const QString& word : kWords) {
            expected << word + ".wav" << word + "_R.wav";
        }
        expected.sort();
        QCOMPARE(QDir(QStringLiteral(":/clips")).entryList(QDir::AllEntries, QDir::Name), expected);
    }

    // One row per clip: plain names are expected at 11025 Hz and their _R forms at 22050 Hz.
    void eachBuiltInClipHasItsFormatAndLength_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        for (const QString& word : kWords) {
            QTest::newRow(qPrintable(word)) << word << 11025;
            QTest::newRow(qPrintable(word + "_R")) << word + "_R" << 22050;
        }
    }

    void eachBuiltInClipHasItsFormatAndLength() {
        QFETCH(QString, name);
        QFETCH(int, rate);
        ClipStore store;
        const PcmClip* clip = store.clip(name);
        QVERIFY2(clip != nullptr, qPrintable(name));
        QCOMPARE(clip->sampleRate, rate);
        // durationUs is in microseconds, so each clip must last from 0.3 to 1.4 seconds.
        QVERIFY2(clip->durationUs() >= 300'000 && clip->durationUs() <= 1'400'000,
                 qPrintable(QString::number(clip->durationUs()) + " us"));
        // Not silence: a trimmed, normalised recording peaks well above the noise.
        const auto* pcm = reinterpret_cast<const qint16*>(clip->samples.constData());
        // Compares magnitudes, so a peak that swings negative counts as much as a positive one;
        // 3000 is under a tenth of full scale.
        const qint16 peak = *std::max_element(pcm, pcm + clip->frameCount(),
                                              [](qint16 a, qint16 b) { return qAbs(a) < qAbs(b); });
        QVERIFY(qAbs(peak) > 3000);
    }

    // Each row asks in some mix of cases and names the stored upper-case form, with the _R suffix
    // upper-cased too.
    void namesAreFoundWithoutRegardToCase_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower rank") << "a8_r"
                                    << "A8_R";
        QTest::newRow("mixed rank") << "A8_r"
                                    << "A8_R";
        QTest::newRow("lower letter") << "h"
                                      << "H";
        QTest::newRow("lower word") << "takes"
                                    << "TAKES";
        QTest::newRow("mixed word") << "Castling_R"
                                    << "CASTLING_R";
        QTest::newRow("as the window asks") << "MAT_r"
                                            << "MAT_R";
    }

    void namesAreFoundWithoutRegardToCase() {
        QFETCH(QString, asked);
        QFETCH(QString, stored);
        ClipStore store;
        const PcmClip* clip = store.clip(asked);
        QVERIFY(clip != nullptr);
        // The same decoded clip, kept from the first lookup.
        QCOMPARE(store.clip(stored), clip);
    }

    // Each row must give nullptr: names outside the set, the suffix repeated or alone, and names
    // carrying an extension, a folder, a parent path or a leading space, so lookup accepts whole
    // clip names only.
    void unknownNamesAreNotFound_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("no such letter") << "I";
        QTest::newRow("no such rank") << "A9";
        QTest::newRow("suffix twice") << "A8_R_R";
        QTest::newRow("suffix alone") << "_R";
        QTest::newRow("with extension") << "A.wav";
        QTest::newRow("with folder") << "clips/A";
        QTest::newRow("path escape") << "../clips/A";
        QTest::newRow("padded") << " A";
    }

    void unknownNamesAreNotFound() {
        QFETCH(QString, name);
        QVERIFY(ClipStore().clip(name) == nullptr);
    }

    // Every row carries kSamples, so the test expects six frames whatever chunks surround the
    // data.
    void wellFormedWavIsDecoded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("rate");
        QTest::newRow("plain") << MonoWav(11025, kSamples) << 11025;
        QTest::newRow("other chunks between")
            << Riff(Chunk("LIST", "INFOISFT" + LittleEndian32(4) + QByteArray("sox", 4)) +
                    FmtChunk(1, 1, 22050) + Chunk("fact", LittleEndian32(6)) +
                    Chunk("data", kSamples))
            << 22050;
        // The three-byte junk chunk is odd-sized, so the reader must step over it and its pad byte
        // to reach the data chunk.
        QTest::newRow("odd chunk padded")
            << Riff(FmtChunk() + Chunk("junk", "abc") + Chunk("data", kSamples)) << 11025;
        QTest::newRow("data before fmt") << Riff(Chunk("data", kSamples) + FmtChunk()) << 11025;
        QTest::newRow("trailing bytes after the RIFF")
            << Riff(FmtChunk() + Chunk("data", kSamples)) + "tail" << 11025;
        // mid(8) keeps the fmt body without its 8-byte id and size, then two zero bytes are
        // appended, giving a longer fmt chunk that must still be accepted.
        QTest::newRow("fmt with extension bytes")
            << Riff(Chunk("fmt ", FmtChunk().mid(8) + LittleEndian16(0)) + Chunk("data", kSamples))
            << 11025;
    }

    // Checks the rate from the row and that the six samples come back unchanged and in order.
    void wellFormedWavIsDecoded() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, rate);
        QString error;
        const std::optional<PcmClip> clip = DecodeWav(bytes, &error);
        QVERIFY2(clip.has_value(), qPrintable(error));
        QCOMPARE(clip->sampleRate, rate);
        QCOMPARE(clip->frameCount(), 6);
        const auto* pcm = reinterpret_cast<const qint16*>(clip->samples.constData());
        QCOMPARE(QList<qint16>(pcm, pcm + 6), QList<qint16>({0, 1, -1, 32767, -32768, 1234}));
    }

    // Each row names a substring that the error text must contain, not the whole message.
    void malformedWavIsRejected_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray data = Chunk("data", kSamples);
        const QByteArray good = Riff(FmtChunk() + data);

        QTest::newRow("empty") << QByteArray() << "too short";
        // The RIFF id, size and WAVE tag take 12 bytes, so 11 bytes end inside the header.
        QTest::newRow("header cut") << good.left(11) << "too short";
        QTest::newRow("not RIFF") << "RIFX" + good.mid(4) << "not a RIFF file";
        QTest::newRow("not WAVE") << Riff(FmtChunk() + data, "AVI ") << "not a WAVE file";
        // Dropping the last three bytes leaves the RIFF size claiming more than the file holds.
        QTest::newRow("file cut short") << good.left(good.size() - 3) << "cut short";
        // The data chunk declares 1000 bytes while only the 12 bytes of kSamples follow.
        QTest::newRow("chunk past the end")
            << Riff(FmtChunk() + "data" + LittleEndian32(1000) + kSamples) << "runs past the end";
        QTest::newRow("no fmt") << Riff(data) << "no fmt chunk";
        // Fourteen bytes of fmt body, fewer than the sixteen a PCM fmt chunk holds.
        QTest::newRow("fmt too short")
            << Riff(Chunk("fmt ", FmtChunk().mid(8, 14)) + data) << "fmt chunk is too short";
        QTest::newRow("float samples") << Riff(FmtChunk(3, 1, 11025, 32) + data) << "format tag 3";
        QTest::newRow("extensible") << Riff(FmtChunk(0xFFFE) + data) << "format tag 65534";
        QTest::newRow("stereo") << Riff(FmtChunk(1, 2) + data) << "2 channels";
        QTest::newRow("8-bit") << Riff(FmtChunk(1, 1, 11025, 8) + data) << "8 bits";
        QTest::newRow("24-bit") << Riff(FmtChunk(1, 1, 11025, 24) + data) << "24 bits";
        QTest::newRow("rate zero") << Riff(FmtChunk(1, 1, 0) + data) << "sample rate of 0";
        // Offset 16 is the 8-byte chunk header plus format tag, channel count and sample rate, so
        // this overwrites the byte rate and leaves it disagreeing with the other fields.
        QByteArray wrongByteRate = FmtChunk();
        wrongByteRate.replace(16, 4, LittleEndian32(12345));
        QTest::newRow("byte rate wrong") << Riff(wrongByteRate + data) << "inconsistent";
        QTest::newRow("no data") << Riff(FmtChunk()) << "no data chunk";
        QTest::newRow("empty data") << Riff(FmtChunk() + Chunk("data", {})) << "no samples";
        // One extra byte makes 13 bytes of data, leaving half of a two-byte sample.
        QTest::newRow("half a sample")
            << Riff(FmtChunk() + Chunk("data", kSamples + 'x')) << "inside a sample";
    }

    // Each malformed input must give no clip and an error containing the row's reason.
    void malformedWavIsRejected() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString error;
        QVERIFY(!DecodeWav(bytes, &error).has_value());
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    // The broken file is named once with the reason; the store still serves the others.
    void aMalformedFileIsRejectedAndTheOthersStillLoad() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto write = [&dir](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        write("good.wav", MonoWav(11025, kSamples));
        // A .wav name with text content, so it is read and fails the RIFF check.
        write("bad.wav", "this is no wave file");
        // Not a .wav file, so the store is expected to ignore it without a message.
        write("notes.txt", "not a clip");

        const MessageRecorder recorder;
        ClipStore store(dir.path());
        // Asking twice, in two cases, lets the single-message check below show that the failure is
        // reported once, not on every lookup.
        const bool badRejected = store.clip("bad") == nullptr && store.clip("BAD") == nullptr;
        const PcmClip* good = store.clip("good");
        const bool notesIgnored = store.clip("notes") == nullptr;
        // The messages are copied while the recorder still holds Qt's handler, and the checks come
        // afterwards.
        const QStringList messages = recorder.messages();
        QVERIFY(badRejected);
        QVERIFY(notesIgnored);
        QVERIFY(good != nullptr);
        QCOMPARE(good->frameCount(), 6);
        // Exactly one message: from bad.wav, with its full path and the reason, and none from
        // notes.txt.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(dir.filePath("bad.wav") + ": not a RIFF file"),
                 qPrintable(messages[0]));
    }
};

// These tests use no widgets, so they run under a core application without a display.
QTEST_GUILESS_MAIN(ClipStoreTest)
#include "clip_store_test.moc"
