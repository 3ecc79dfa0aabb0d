#pragma once

#include "voice/clip_player.h"
#include "voice/clip_store.h"

namespace morvantide {

// Plays phrases of clips from a clip store, one phrase at a time: playPhrase() joins the
// phrase's clips into one run of samples, plays it in one stream and returns once it has been
// heard to its end, so the speaker's delay is waited for once per phrase.
//
// The sound system is talked to on a thread of its own; the window's thread runs its event loop
// meanwhile and only waits for the outcome: the windows paint, and input made meanwhile is
// dropped, never acted on later. The wait has a bound of its own: a sound system that has not
// answered within two seconds, or has not played the phrase out two seconds after the time it
// gave for its end, is given up on (its thread is left to itself), and from then on every phrase
// is silent until unavailableReason() finds the sound working again. An output may hold a phrase
// longer than it reports (a sink with a fixed latency, as a network speaker has, reports none):
// how much longer it has held a phrase before (at most three seconds, half a second until it has
// played one) is added to the bound. A call made while a phrase
// is playing (from a timer, say) is dropped, so phrases never overlap.
class AudioClipPlayer final : public ClipPlayer {
public:
    // Plays the program's built-in clips.
    AudioClipPlayer() = default;
    explicit AudioClipPlayer(ClipStore store) : store_(std::move(store)) {}

    void playPhrase(const QStringList& names) override;
    // Opens a stream and closes it again at once: "нет вывода звука" when none opens, "звук не
    // отвечает" when the sound system does not answer in time.
    std::optional<QString> unavailableReason() override;

private:
    enum class Outcome { Heard, NoOutput, NoAnswer };

    // The phrase's clips in one run; clips that are not in the store, or of another rate than
    // the first (another language), are left out.
    PcmClip join(const QStringList& names);
    // Plays `pcm` (opens a stream and closes it, when it holds no samples) on a thread of its
    // own, and runs the event loop until that is done or given up.
    Outcome run(PcmClip pcm);

    ClipStore store_;
    // The most the output has held a phrase beyond the end it reported.
    qint64 lateUs_ = 500'000;
    bool busy_ = false;
    bool silenced_ = false;
};

} // namespace morvantide
