#pragma once

#include "morvantide/position.h"

#include <cstdint>

namespace morvantide {

inline constexpr int kNewGameFrames = 70;

// One animation frame: every piece moves a quarter of the way to its starting point, each
// coordinate to 0.25 * start + 0.75 * current, rounded half to even, stored as 16 bits.
void GlideTowardsInitialPositions(Position& position);

// The position a new game ends with: every piece on its starting point.
[[nodiscard]] constexpr Position InitialPositions() {
    Position position;
    for (Slot slot : AllSlots())
        position[slot] = slot.startingPoint();
    return position;
}

} // namespace morvantide
