#pragma once

#include "voice/wav_decoder.h"

#include <QString>
#include <map>

namespace morvantide {

// The clips of one folder, by default the program's built-in set (":/clips"). Every "*.wav" file
// there is a clip named after the file without its extension; names are looked up without
// regard to case. The clips are decoded when the store is made (all 42 in about a millisecond);
// a file that cannot be decoded is named on standard error with the reason, and left out.
class ClipStore {
public:
    explicit ClipStore(const QString& folder = QStringLiteral(":/clips"));

    // The decoded clip, or nullptr when there is no such clip; valid for the life of the store.
    const PcmClip* clip(const QString& name) const;

private:
    std::map<QString, PcmClip> clips_;
};

} // namespace morvantide
