// One finger on the screen (or the mouse standing in for one), as seen in one frame.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct Touch {
    enum class Phase { Began, Moved, Stationary, Ended };
    // The finger id the mouse uses when it acts as a touch on desktop.
    static constexpr std::int64_t kMouseFingerId = -1;

    std::int64_t fingerId = 0;
    Vec2 position;       // window coordinates, y down
    Vec2 deltaPosition;  // movement during this frame
    Phase phase = Phase::Began;
};

}  // namespace engine
