// Where a game object is: position, rotation and scale relative to its parent.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 p);
    // World position: the parent's transform applied to the local position.
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    void Translate(Vec3 d) { SetPosition(Position() + d); }

    void SetLocalRotation(float degrees);
    float Rotation() const;

    Vec2 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec2 s);
    Vec2 LossyScale() const;

    // Maps a point from this transform's space to the world and back.
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    // Grows each time this transform or one of its parents is moved by code; the physics
    // layer compares it to know when a body was placed by hand.
    std::uint64_t Version() const;

private:
    friend class GameObject;
    GameObject& m_owner;
    Vec3 m_localPosition;
    float m_localRotation = 0.f;
    Vec2 m_localScale{1.f, 1.f};
    std::uint64_t m_version = 0;
};

}  // namespace engine
