// An axis-aligned box in the world, as a centre and a size (world units).
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec2 center;
    Vec2 size;

    constexpr Vec2 Min() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f}; }
    constexpr Vec2 Max() const { return {center.x + size.x * 0.5f, center.y + size.y * 0.5f}; }
    constexpr bool Contains(Vec2 p) const {
        Vec2 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    static constexpr Bounds FromMinMax(Vec2 lo, Vec2 hi) {
        return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, {hi.x - lo.x, hi.y - lo.y}};
    }
};

}  // namespace engine
