/*
 * Checks a WAVE file in three stages and copies out its samples only when all of them pass:
 * ReadChunks finds the fmt and data chunks, FormatProblem demands 16-bit mono PCM at 1000 to
 * 384000 Hz, and DataProblem demands an even-length, non-empty data chunk. Each stage returns its
 * problem as text, empty when it passed, and DecodeWav stops at the first problem.
 */
#include "voice/wav_decoder.h"

#include <QSysInfo>
#include <QtEndian>

namespace morvantide {

namespace {

// Reads a little-endian 16-bit value when size is 2, and a 32-bit one otherwise; each caller has
// already made sure that at + size bytes exist.
quint32 Le(QByteArrayView bytes, qsizetype at, int size) {
    return size == 2 ? qFromLittleEndian<quint16>(bytes.data() + at)
                     : qFromLittleEndian<quint32>(bytes.data() + at);
}

// The fmt and data chunks of a WAVE form, or what is wrong with its header or its chunks.
// Chunks: a four-character id, a 32-bit size, the body, and a pad byte after an odd size; the
// last fmt and data chunk count.
QString ReadChunks(QByteArrayView bytes, QByteArrayView* format, QByteArrayView* data) {
    if (bytes.size() < 12)
        return QStringLiteral("too short for a RIFF header (%1 bytes)").arg(bytes.size());
    if (bytes.first(4) != QByteArrayView("RIFF"))
        return QStringLiteral("not a RIFF file");
    if (bytes.sliced(8, 4) != QByteArrayView("WAVE"))
        return QStringLiteral("a RIFF file, but not a WAVE file");
    // The RIFF size counts from byte 8, so a size of 4 ends right after "WAVE". Bytes past end are
    // ignored.
    const qint64 end = 8 + qint64(Le(bytes, 4, 4));
    if (end > bytes.size())
        return QStringLiteral("cut short: the RIFF header announces %1 bytes, there are %2")
            .arg(end)
            .arg(bytes.size());
    for (qint64 at = 12; at + 8 <= end;) {
        const QByteArrayView id = bytes.sliced(at, 4);
        const qint64 size = Le(bytes, at + 4, 4);
        // A chunk that starts at 12, in a form that ends at 40, may hold at most 20 bytes.
        if (size > end - at - 8)
            return QStringLiteral("a chunk runs past the end of the file");
        if (id == QByteArrayView("fmt "))
            *format = bytes.sliced(at + 8, size);
        else if (id == QByteArrayView("data"))
            *data = bytes.sliced(at + 8, size);
        // An odd size adds a pad byte: a 3-byte chunk at 12 moves the walk on to 24.
        at += 8 + size + (size & 1);
    }
    return {};
}

// What keeps the fmt chunk from describing 16-bit mono PCM at a plausible rate, or nothing.
QString FormatProblem(QByteArrayView format) {
    if (format.isNull())
        return QStringLiteral("no fmt chunk");
    if (format.size() < 16)
        return QStringLiteral("the fmt chunk is too short (%1 bytes)").arg(format.size());
    const quint32 tag = Le(format, 0, 2), channels = Le(format, 2, 2), rate = Le(format, 4, 4);
    const quint32 byteRate = Le(format, 8, 4), align = Le(format, 12, 2), bits = Le(format, 14, 2);
    if (tag != 1 || channels != 1 || bits != 16)
        return QStringLiteral("not 16-bit mono PCM: format tag %1, %2 channels, %3 bits")
            .arg(tag)
            .arg(channels)
            .arg(bits);
    if (rate < 1000 || rate > 384000)
        return QStringLiteral("an implausible sample rate of %1 Hz").arg(rate);
    // At 8000 Hz the byte rate must be 16000, and each frame must take 2 bytes.
    if (align != 2 || byteRate != rate * 2)
        return QStringLiteral("inconsistent fmt chunk (block align %1, byte rate %2)")
            .arg(align)
            .arg(byteRate);
    return {};
}

QString DataProblem(QByteArrayView data) {
    if (data.isNull())
        return QStringLiteral("no data chunk");
    if (data.isEmpty())
        return QStringLiteral("the data chunk holds no samples");
    if (data.size() % 2 != 0)
        return QStringLiteral("the data chunk ends inside a sample");
    return {};
}

} // namespace

std::optional<PcmClip> DecodeWav(QByteArrayView bytes, QString* error) {
    QByteArrayView format;
    QByteArrayView data;
    QString problem = ReadChunks(bytes, &format, &data);
    if (problem.isEmpty())
        problem = FormatProblem(format);
    if (problem.isEmpty())
        problem = DataProblem(data);
    if (!problem.isEmpty()) {
        if (error != nullptr)
            *error = problem;
        return std::nullopt;
    }
    // The views point into `bytes`, so the samples are copied out; the rate is read again from the
    // checked fmt chunk.
    PcmClip clip{int(Le(format, 4, 4)), data.toByteArray()};
    // On a big-endian host the copy is swapped in place into the host order that PcmClip promises.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        auto* samples = reinterpret_cast<qint16*>(clip.samples.data());
        qFromLittleEndian<qint16>(samples, clip.frameCount(), samples);
    }
    return clip;
}

} // namespace morvantide
