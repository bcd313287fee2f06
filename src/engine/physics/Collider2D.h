// The base of the 2D colliders: a shape on a game object that takes part in the physics world.
//
// A collider belongs to the nearest enabled Rigidbody2D on its object or up its parent chain
// and moves with that body; without one it is a static collider, placed where its object is
// (moving the object moves it at the next physics step). Its contacts
// reach every component of its object (and of its body's object) as OnTriggerEnter2D/Exit2D
// when either side is a trigger, else as OnCollisionEnter2D/Exit2D, after the step that found
// them. Its collision layer is its object's Layer() (0..15, read again at every step); see
// PhysicsWorld for the layer matrix.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds2D.h"

class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct StaticBodyGroup;

class Collider2D : public Component {
public:
    // --- Configuration --------------------------------------------------------------------
    // Set these before the collider wakes (in AddComponent's init or a prefab). Afterwards
    // use the setters below; a direct write is picked up at the next physics step.

    // A trigger stops nothing and reports overlaps as trigger contacts.
    bool isTrigger = false;
    // Centre of the shape in the object's local space (scaled and rotated with it).
    Vec2 offset;
    // Mass per square unit. A dynamic body needs mass to be stopped by walls.
    float density = 1.f;
    // Material: 0 friction and bounciness 1 bounce a body off walls at unchanged speed (the
    // threshold under which Box2D would not bounce is 0 here). Read when the collider enters
    // the world.
    float friction = 0.f;
    float bounciness = 0.f;

    // Applied at once (not during the physics step; contact hooks run after it, so they may
    // call these). Turning a collider into a trigger or back ends its contacts and starts them
    // anew as the other kind at the next step.
    void SetIsTrigger(bool trigger);
    void SetOffset(Vec2 localOffset);

    // --- Queries --------------------------------------------------------------------------
    // The world rectangle around the shape, from the object's transform as it is now (the
    // exact box or circle, no physics margin). Also answered while the collider is disabled.
    Bounds2D Bounds() const;
    // Whether a world point lies inside the shape or on its edge.
    bool OverlapPoint(Vec2 worldPoint) const;
    // The body this collider moves with; null for a static collider or one not in the world.
    Rigidbody2D* AttachedRigidbody() const { return m_host; }
    // In the physics world: enabled on an active object.
    bool IsInWorld() const { return m_fixture != nullptr; }

    // The collider enters the world when it becomes active and enabled and leaves it when it
    // stops being so (deactivated, disabled or destroyed).
    void OnEnable() final;
    void OnDisable() final;

protected:
    enum class ShapeKind { Box, Circle };
    // The shape in the object's local units, before the transform's scale.
    struct LocalShape {
        ShapeKind kind = ShapeKind::Box;
        Vec2 size{1.f, 1.f};  // box
        float radius = 0.5f;  // circle
        bool operator==(const LocalShape&) const = default;
    };
    virtual LocalShape Shape() const = 0;
    // A subclass setter changed the shape: rebuild the fixture now.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    // Where the fixture stands relative to its body, as last built.
    struct Built {
        LocalShape shape;
        Vec2 offset;
        bool trigger = false;
        int layer = 0;       // the object's Layer() as read, valid or not
        Vec2 center;         // in the body's frame
        float angle = 0.f;   // radians, relative to the body
        Vec2 half;           // box half extents, world units
        float radius = 0.f;  // circle radius, world units
    };

    PhysicsWorld* m_world = nullptr;  // set while registered with the world
    std::size_t m_index = 0;          // place in the world's collider list
    Rigidbody2D* m_host = nullptr;
    StaticBodyGroup* m_group = nullptr;  // the static body shared with colliders of its object
    b2Fixture* m_fixture = nullptr;
    std::uint64_t m_syncedVersion = 0;  // transform version the collider was placed at
    Built m_built;
};

}  // namespace engine
