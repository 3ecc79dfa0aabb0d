#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace morvantide {

// A decoded clip, or a phrase of clips: 16-bit mono samples in the host's byte order.
struct PcmClip {
    int sampleRate = 0;
    QByteArray samples;

    qint64 frameCount() const { return samples.size() / 2; }
    qint64 durationUs() const { return sampleRate > 0 ? frameCount() * 1'000'000 / sampleRate : 0; }
};

} // namespace morvantide
