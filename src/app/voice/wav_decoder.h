#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace morvantide {

// A decoded clip, or a phrase of clips: 16-bit mono samples in the host's byte order.
struct PcmClip {
    int sampleRate = 0;
    QByteArray samples;

    qint64 frameCount() const { return samples.size() / 2; }
    qint64 durationUs() const { return sampleRate > 0 ? frameCount() * 1'000'000 / sampleRate : 0; }
};

// Decodes a RIFF WAVE file of uncompressed 16-bit mono PCM, the one format the built-in clips
// use. Anything else (another encoding, more channels, another sample size, a file cut short, a
// chunk that runs past the end, no samples) is rejected: the result is empty and `error`, when
// given, says why.
std::optional<PcmClip> DecodeWav(QByteArrayView bytes, QString* error = nullptr);

} // namespace morvantide
