#include "voice/sound_stream.h"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <chrono>
#include <pulse/simple.h>
#include <thread>

namespace morvantide {

namespace {

// The most a speaker is believed to hold after the server has played a stream out.
constexpr qint64 kMostHeldUs = 3'000'000;
// What ALSA's device is asked to buffer.
constexpr unsigned kAlsaLatencyUs = 100'000;

class PulseStream final : public SoundStream {
public:
    explicit PulseStream(pa_simple* stream) : stream_(stream) {}
    ~PulseStream() override { pa_simple_free(stream_); }
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    bool write(const QByteArray& samples) override {
        return pa_simple_write(stream_, samples.constData(), size_t(samples.size()), nullptr) == 0;
    }
    // Then for what the speaker still holds once the server has played the samples out.
    void drain() override {
        if (pa_simple_drain(stream_, nullptr) == 0)
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::min(latencyUs(), kMostHeldUs)));
    }
    qint64 latencyUs() override {
        const pa_usec_t latency = pa_simple_get_latency(stream_, nullptr);
        return latency == static_cast<pa_usec_t>(-1) ? 0 : qint64(latency);
    }

private:
    pa_simple* stream_;
};

class AlsaStream final : public SoundStream {
public:
    AlsaStream(snd_pcm_t* pcm, int sampleRate) : pcm_(pcm), sampleRate_(sampleRate) {}
    ~AlsaStream() override { snd_pcm_close(pcm_); }
    AlsaStream(const AlsaStream&) = delete;
    AlsaStream& operator=(const AlsaStream&) = delete;

    bool write(const QByteArray& samples) override {
        const auto* frames = reinterpret_cast<const qint16*>(samples.constData());
        snd_pcm_uframes_t left = samples.size() / 2;
        while (left > 0) {
            snd_pcm_sframes_t written = snd_pcm_writei(pcm_, frames, left);
            if (written < 0)
                written = snd_pcm_recover(pcm_, int(written), 1);
            if (written < 0)
                return false;
            frames += written;
            left -= snd_pcm_uframes_t(written);
        }
        return true;
    }
    void drain() override { snd_pcm_drain(pcm_); }
    qint64 latencyUs() override {
        snd_pcm_sframes_t delay = 0;
        return snd_pcm_delay(pcm_, &delay) == 0 ? qint64(delay) * 1'000'000 / sampleRate_ : 0;
    }

private:
    snd_pcm_t* pcm_;
    int sampleRate_;
};

std::unique_ptr<SoundStream> OpenPulse(int sampleRate, qint64 bytes) {
    const pa_sample_spec format = {PA_SAMPLE_S16NE, quint32(sampleRate), 1};
    // The whole phrase goes to the server before it plays, so that nothing is left to hand over
    // while it plays, however busy the machine; playback starts when it is drained.
    const auto unset = static_cast<quint32>(-1);
    const pa_buffer_attr buffer = {unset, quint32(std::max<qint64>(bytes, 1)), unset, unset, unset};
    pa_simple* stream = pa_simple_new(nullptr, "Morvantide", PA_STREAM_PLAYBACK, nullptr, "voice",
                                      &format, nullptr, &buffer, nullptr);
    return stream != nullptr ? std::make_unique<PulseStream>(stream) : nullptr;
}

void Quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
           const char* /*format*/, ...) {}

std::unique_ptr<SoundStream> OpenAlsa(int sampleRate) {
    // A missing device is an answer, not a message for every phrase.
    static const int kQuiet = snd_lib_error_set_handler(Quiet);
    Q_UNUSED(kQuiet);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) != 0)
        return nullptr;
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           unsigned(sampleRate), 1, kAlsaLatencyUs) != 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaStream>(pcm, sampleRate);
}

} // namespace

std::unique_ptr<SoundStream> OpenSoundStream(int sampleRate, qint64 bytes) {
    std::unique_ptr<SoundStream> stream = OpenPulse(sampleRate, bytes);
    return stream != nullptr ? std::move(stream) : OpenAlsa(sampleRate);
}

} // namespace morvantide
