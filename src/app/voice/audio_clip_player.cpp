#include "voice/audio_clip_player.h"

#include "voice/sound_stream.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace morvantide {

namespace {

using Clock = std::chrono::steady_clock;

// How late the sound system may be: to answer at all, and beyond the time it gave for the end.
constexpr auto kMargin = std::chrono::seconds(2);
// The most an output is believed to hold beyond the end it reports.
constexpr qint64 kMostLateUs = 3'000'000;
// How often the window's thread looks at the outcome while it waits.
constexpr int kLookMs = 5;
// The rate of the stream that a check opens: the Russian clips'.
constexpr int kCheckRate = 22050;

// While it exists, the application takes no input: mouse, wheel, key, touch, tablet, gesture and
// context-menu events, shortcuts and input-method text are swallowed, not queued, so input made
// meanwhile is lost rather than acted on later. Painting and timers go on.
class InputBlocker final : public QObject {
public:
    InputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool input = event->isInputEvent() || event->type() == QEvent::Shortcut ||
                           event->type() == QEvent::InputMethod;
        return input || QObject::eventFilter(watched, event);
    }
};

// One phrase, or one check, on a thread of its own. The window's thread may give up on it and
// leave it running: whatever the two share lives here, kept alive by whichever ends last.
struct Job {
    explicit Job(PcmClip pcm) : phrase(std::move(pcm)) {}

    void expectHeardBy(Clock::time_point end) {
        const std::lock_guard lock(mutex);
        heardBy = end;
    }

    bool isAbandoned() {
        const std::lock_guard lock(mutex);
        return abandoned;
    }

    const PcmClip phrase;
    std::mutex mutex;
    bool finished = false;
    bool abandoned = false; // the window's thread has given up: a late answer plays nothing
    bool opened = false;
    // When the sound system says the phrase will have been heard; unknown until it answers.
    std::optional<Clock::time_point> heardBy;
    qint64 lateUs = 0; // how much later it was heard out
};

void Run(Job& job) {
    using std::chrono::microseconds;
    std::unique_ptr<SoundStream> stream =
        OpenSoundStream(job.phrase.sampleRate, job.phrase.samples.size());
    // A device that takes samples faster than they sound (ALSA's null device) still gets the
    // phrase's own time, so the window keeps the same pace.
    const Clock::time_point soonest = Clock::now() + microseconds(job.phrase.durationUs());
    if (stream != nullptr) {
        job.opened = true; // read only once `finished` is set
        job.expectHeardBy(soonest + microseconds(stream->latencyUs()));
    }
    if (stream != nullptr && !job.phrase.samples.isEmpty() && !job.isAbandoned() &&
        stream->write(job.phrase.samples)) {
        job.expectHeardBy(std::max(soonest, Clock::now() + microseconds(stream->latencyUs())));
        stream->drain();
        std::this_thread::sleep_until(soonest);
    }
    stream.reset();
    const std::lock_guard lock(job.mutex);
    job.finished = true;
    if (job.heardBy)
        job.lateUs = std::chrono::duration_cast<microseconds>(Clock::now() - *job.heardBy).count();
}

} // namespace

PcmClip AudioClipPlayer::join(const QStringList& names) {
    PcmClip phrase;
    for (const QString& name : names) {
        const PcmClip* clip = store_.clip(name);
        if (clip == nullptr || (phrase.sampleRate != 0 && clip->sampleRate != phrase.sampleRate))
            continue;
        phrase.sampleRate = clip->sampleRate;
        phrase.samples += clip->samples;
    }
    return phrase;
}

AudioClipPlayer::Outcome AudioClipPlayer::run(PcmClip pcm) {
    const QScopedValueRollback busy(busy_, true);
    const InputBlocker blocker;
    auto job = std::make_shared<Job>(std::move(pcm));
    const Clock::time_point start = Clock::now();
    try {
        // Never joined: a thread that the sound system holds is not waited for, not even when
        // the program ends.
        std::thread([job] { Run(*job); }).detach();
    } catch (const std::system_error&) {
        return Outcome::NoOutput;
    }
    Outcome outcome = Outcome::NoAnswer;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    const auto late = std::chrono::microseconds(lateUs_);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        const std::lock_guard lock(job->mutex);
        if (job->finished) {
            outcome = job->opened ? Outcome::Heard : Outcome::NoOutput;
            lateUs_ = std::clamp(job->lateUs, lateUs_, kMostLateUs);
        } else if (Clock::now() < (job->heardBy ? *job->heardBy + late : start) + kMargin) {
            return;
        } else {
            job->abandoned = true;
        }
        loop.quit();
    });
    look.start(kLookMs);
    loop.exec();
    // Input that reached the application meanwhile but has not been delivered yet is dropped
    // here too, not handed to the window afterwards.
    QCoreApplication::processEvents();
    return outcome;
}

void AudioClipPlayer::playPhrase(const QStringList& names) {
    if (busy_ || silenced_)
        return;
    PcmClip phrase = join(names);
    if (!phrase.samples.isEmpty() && run(std::move(phrase)) == Outcome::NoAnswer)
        silenced_ = true;
}

std::optional<QString> AudioClipPlayer::unavailableReason() {
    const Outcome outcome = run(PcmClip{kCheckRate, {}});
    silenced_ = outcome == Outcome::NoAnswer;
    if (outcome == Outcome::Heard)
        return std::nullopt;
    return outcome == Outcome::NoOutput ? QStringLiteral("нет вывода звука")
                                        : QStringLiteral("звук не отвечает");
}

} // namespace morvantide
