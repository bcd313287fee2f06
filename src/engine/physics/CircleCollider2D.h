// A circle collider: a round body's shape.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    // In the object's local units; scaled by the larger of the transform's two scales.
    float radius = 0.5f;

protected:
    LocalShape Shape() const override { return {ShapeKind::Circle, {}, radius}; }
};

}  // namespace engine
