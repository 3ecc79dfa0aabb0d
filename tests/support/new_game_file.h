#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvantide {

// The numbers a save writes right after a new game, value by value: x and y of slots 2..32,
// then the spare pair, 64 lines as older files end.
inline const std::vector<int> kNewGameLines = {
    92, 52,  132, 52,  172, 52,  212, 52,  252, 52,  292, 52,  332, 52,  52, 92,
    92, 92,  132, 92,  172, 92,  212, 92,  252, 92,  292, 92,  332, 92,  52, 292,
    92, 292, 132, 292, 172, 292, 212, 292, 252, 292, 292, 292, 332, 292, 52, 332,
    92, 332, 132, 332, 172, 332, 212, 332, 252, 332, 292, 332, 332, 332, 0,  0,
};

// One number a line.
inline std::string Lines(const std::vector<int>& values, std::string_view lineEnd = "\r\n") {
    std::string text;
    for (int value : values) {
        text += std::to_string(value);
        text += lineEnd;
    }
    return text;
}

// The whole file a save writes right after a new game: the 64 lines, then slot 1 on a8.
inline std::string NewGameFile() {
    return Lines(kNewGameLines) + "52\r\n52\r\n";
}

} // namespace morvantide
