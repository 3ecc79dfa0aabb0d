#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace morvantide {

// The key's value in the text of a settings file as an integer, by the profile rules; nothing
// when the key is missing, empty or not an integer. SettingsFile reads its file with it.
[[nodiscard]] std::optional<std::int32_t>
ReadSettingsInteger(std::string_view text, std::string_view section, std::string_view key);

} // namespace morvantide
