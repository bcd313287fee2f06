// An axis-aligned rectangle in world units: where a collider is, as the game measures it.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds2D {
    Vec2 center;
    Vec2 size;
    Vec2 min;
    Vec2 max;

    static Bounds2D FromMinMax(Vec2 lo, Vec2 hi) { return {(lo + hi) * 0.5f, hi - lo, lo, hi}; }
    // Points on the edge count as inside.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

}  // namespace engine
