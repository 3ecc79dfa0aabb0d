#pragma once

#include <QByteArray>
#include <memory>

namespace morvantide {

// A playback stream of 16-bit mono samples. Every call blocks until the sound system has done
// it, so streams are used on a thread beside the event loop, never on the window's.
class SoundStream {
public:
    virtual ~SoundStream() = default;

    // Hands all of `samples` over; false when the stream failed on the way.
    virtual bool write(const QByteArray& samples) = 0;
    // Waits until what has been handed over has been heard to its end.
    virtual void drain() = 0;
    // How long it takes from now until what has been handed over has been heard, in
    // microseconds, as the sound system reports it (0 when it cannot tell).
    virtual qint64 latencyUs() = 0;
};

// A stream at `sampleRate` through the sound server (PulseAudio's simple API, which PipeWire
// serves too), or where no server takes it, through ALSA's default device; nothing when neither
// opens. Connects afresh each time, so a sound server that has come up since is found. A server
// that has stopped answering may hold this call and every call of the stream.
std::unique_ptr<SoundStream> OpenSoundStream(int sampleRate, qint64 bytes);

} // namespace morvantide
