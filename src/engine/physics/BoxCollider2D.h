// A rectangle collider: an axis-aligned box in its object's space (walls, sensors, bodies).
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    // Width and height in the object's local units (scaled with it).
    Vec2 size{1.f, 1.f};

    // Applied at once, like the base setters.
    void SetSize(Vec2 localSize) {
        size = localSize;
        ShapeChanged();
    }
    // Both at once: the fixture is refitted once (a wall moved over another rectangle).
    void SetOffsetAndSize(Vec2 localOffset, Vec2 localSize) {
        offset = localOffset;
        size = localSize;
        ShapeChanged();
    }

protected:
    LocalShape Shape() const override { return {ShapeKind::Box, size, 0.f}; }
};

}  // namespace engine
