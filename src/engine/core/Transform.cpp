/*
 * Works out world position, rotation and scale afresh on each call by climbing the parent chain,
 * so a moved parent shows at once in its children. Setters store local values and raise m_version;
 * SetPosition first turns the world point into the parent's space. Rotation and scale act on x and
 * y, while z only adds up.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
Vec2 Rotate(Vec2 v, float degrees) {
    // Keeps unrotated points free of rounding. Otherwise positive degrees turn x towards y: {1, 0}
    // by 90 gives about {0, 1}.
    if (degrees == 0.f) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
    m_localPosition = p;
    ++m_version;
}

Vec3 Transform::Position() const {
    const GameObject* parent = m_owner.Parent();
    if (!parent) return m_localPosition;
    Vec2 xy = parent->transform.TransformPoint(m_localPosition.XY());
    return {xy.x, xy.y, parent->transform.Position().z + m_localPosition.z};
}

void Transform::SetPosition(Vec3 p) {
    const GameObject* parent = m_owner.Parent();
    if (!parent) {
        SetLocalPosition(p);
        return;
    }
    Vec2 xy = parent->transform.InverseTransformPoint(p.XY());
    SetLocalPosition({xy.x, xy.y, p.z - parent->transform.Position().z});
}

void Transform::SetLocalRotation(float degrees) {
    m_localRotation = degrees;
    ++m_version;
}

float Transform::Rotation() const {
    const GameObject* parent = m_owner.Parent();
    return m_localRotation + (parent ? parent->transform.Rotation() : 0.f);
}

void Transform::SetLocalScale(Vec2 s) {
    m_localScale = s;
    ++m_version;
}

Vec2 Transform::LossyScale() const {
    const GameObject* parent = m_owner.Parent();
    if (!parent) return m_localScale;
    Vec2 ps = parent->transform.LossyScale();
    return {ps.x * m_localScale.x, ps.y * m_localScale.y};
}

Vec2 Transform::TransformPoint(Vec2 local) const {
    Vec2 s = LossyScale();
    // Scale, rotate, then move; InverseTransformPoint undoes these in the opposite order.
    return Position().XY() + Rotate({local.x * s.x, local.y * s.y}, Rotation());
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
    Vec2 s = LossyScale();
    Vec2 v = Rotate(world - Position().XY(), -Rotation());
    // An axis scaled to 0 cannot be inverted, so it answers 0 instead of dividing.
    return {s.x != 0.f ? v.x / s.x : 0.f, s.y != 0.f ? v.y / s.y : 0.f};
}

std::uint64_t Transform::Version() const {
    const GameObject* parent = m_owner.Parent();
    // The sum changes when a setter runs on any ancestor: 2 here and 3 above give 5.
    return m_version + (parent ? parent->transform.Version() : 0);
}

}  // namespace engine
