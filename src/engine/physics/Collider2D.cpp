/*
 * Ties a collider's lifetime and edits to the PhysicsWorld, yet answers shape queries without it.
 * Enabling registers the collider, and later changes are passed on only while m_world is set.
 * Bounds and OverlapPoint rebuild the world shape from the current transform on each call, so they
 * need no fixture.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

// The shape in world space: centre, rotation and scaled extents.
struct WorldShape {
    Vec2 center;
    float cos = 1.f;
    float sin = 0.f;
    Vec2 half;     // box
    float radius;  // circle
};

WorldShape ToWorld(const Transform& t, Vec2 offset, bool box, Vec2 size, float radius) {
    WorldShape w;
    w.center = t.TransformPoint(offset);
    float a = t.Rotation() * kDegToRad;
    if (a != 0.f) {
        w.cos = std::cos(a);
        w.sin = std::sin(a);
    }
    Vec2 s = t.LossyScale();
    // Mirroring must not make extents negative: a circle of radius 0.5 under scale (2, -3) gets
    // 0.5 * 3 = 1.5.
    s = {std::fabs(s.x), std::fabs(s.y)};
    w.half = box ? Vec2{size.x * s.x * 0.5f, size.y * s.y * 0.5f} : Vec2{};
    w.radius = box ? 0.f : radius * std::max(s.x, s.y);
    return w;
}
}  // namespace

void Collider2D::OnEnable() {
    runtime().Module<PhysicsWorld>().AddCollider(*this);
}

void Collider2D::OnDisable() {
    // Null once the world's destructor has cleared it.
    if (m_world) m_world->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    // If the flag differs from the built one, the world recreates the fixture instead of refitting
    // it.
    if (m_world) m_world->ColliderChanged(*this);
}

void Collider2D::SetOffset(Vec2 localOffset) {
    offset = localOffset;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (m_world) m_world->ColliderChanged(*this);
}

Bounds2D Collider2D::Bounds() const {
    LocalShape shape = Shape();
    bool box = shape.kind == ShapeKind::Box;
    WorldShape w = ToWorld(transform(), offset, box, shape.size, shape.radius);
    // Half extents of the enclosing upright rectangle: (2, 1) turned by 90 degrees gives about (1,
    // 2).
    Vec2 extent = box ? Vec2{std::fabs(w.cos) * w.half.x + std::fabs(w.sin) * w.half.y,
                             std::fabs(w.sin) * w.half.x + std::fabs(w.cos) * w.half.y}
                      : Vec2{w.radius, w.radius};
    return Bounds2D::FromMinMax(w.center - extent, w.center + extent);
}

// PhysicsWorld::SolidAt calls this during the Box2D step, so it must only read.
bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    LocalShape shape = Shape();
    bool box = shape.kind == ShapeKind::Box;
    WorldShape w = ToWorld(transform(), offset, box, shape.size, shape.radius);
    Vec2 d = worldPoint - w.center;
    if (!box) return d.SqrLength() <= w.radius * w.radius;
    // Into the box's own axes.
    Vec2 local{w.cos * d.x + w.sin * d.y, -w.sin * d.x + w.cos * d.y};
    return std::fabs(local.x) <= w.half.x && std::fabs(local.y) <= w.half.y;
}

}  // namespace engine
