#pragma once

#include "morvantide/settings_file.h"

#include <string>
#include <utility>

namespace morvantide {

// The tests' one way into the platform library besides its public face: settings read from a
// text.
class PlatformTestSeam {
public:
    static SettingsFile settingsFromText(std::string text) {
        return {SettingsFile::FromText{}, std::move(text)};
    }
};

} // namespace morvantide
