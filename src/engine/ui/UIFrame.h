// Where an interface object sits on the screen: a mapping from its own local space to render
// pixels (an offset and a scale, no rotation), and its rectangle in that local space.
//
// Interface space runs like the screen: x to the right, y DOWN. A canvas's own space has its
// origin at the canvas's top-left corner in canvas units (reference pixels); every other
// object's local space has its origin at the object's pivot.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct UIFrame {
    Vec2 offset;                               // render pixels of the local origin
    Vec2 scale{1.f, 1.f};                      // render pixels per local unit
    RectF local{0.f, 0.f, 1280.f, 720.f};      // the object's rectangle, local units
    float rotation = 0.f;                      // degrees counter-clockwise, summed down the tree

    Vec2 ToScreen(Vec2 local) const {
        return {offset.x + scale.x * local.x, offset.y + scale.y * local.y};
    }
    // A zero scale maps every screen point to the local origin.
    Vec2 ToLocal(Vec2 screen) const {
        return {scale.x != 0.f ? (screen.x - offset.x) / scale.x : 0.f,
                scale.y != 0.f ? (screen.y - offset.y) / scale.y : 0.f};
    }
    // The rectangle on the screen, in render pixels (a negative scale flips it back to a
    // rectangle with positive sides).
    RectF Screen() const {
        Vec2 a = ToScreen({local.x, local.y});
        Vec2 b = ToScreen({local.x + local.w, local.y + local.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

// Helpers on screen rectangles shared by the interface code.
inline bool RectContains(const RectF& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}
inline RectF RectIntersection(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace engine
