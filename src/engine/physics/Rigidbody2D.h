// A body moved by the physics world: its colliders (on its object and on child objects that
// have no body of their own) move with it, and after every step its position is written back
// to its transform.
//
// A body may also be placed by code: setting its transform's position teleports it at the
// next step (velocity kept), which is how a body steered cell by cell by its own code moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

class Rigidbody2D : public Component {
public:
    enum class BodyType {
        Dynamic,    // moved by velocity and collisions; reports contacts with everything
        Kinematic,  // moved by velocity only, pushes dynamic bodies; touches only those
        Static,     // never moves by itself
    };

    // --- Configuration, read when the body enters the world (OnEnable) ---------------------
    BodyType bodyType = BodyType::Dynamic;
    // Multiplies the world's gravity (which is 0 unless PhysicsWorld::SetGravity says so).
    float gravityScale = 0.f;
    bool fixedRotation = true;
    // A sleeping body stops reporting contacts with colliders that appear on it. The game's
    // bodies are positioned by code, so they never sleep by default.
    bool allowSleep = false;
    // Continuous collision also against other moving bodies (always on against static ones).
    bool bullet = false;

    // World units per second. Kept while the body is out of the world (its object inactive),
    // and given back when it returns.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // The body's world position (its transform's while out of the world).
    Vec2 Position() const;
    // Moves the body to `position` during the next step, keeping its velocity: solid colliders
    // on the way stop it (continuously against static ones), triggers see where it ends. At
    // most 2 units per step (Box2D's limit); a static body, or one out of the world, jumps
    // there at once.
    void MovePosition(Vec2 position);
    bool IsInWorld() const { return m_body != nullptr; }

    // The body enters the world when it becomes active and enabled and leaves it (with its
    // colliders, which fall back to the next body up or become static) when it stops being so.
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
    std::size_t m_index = 0;
    b2Body* m_body = nullptr;
    std::vector<Collider2D*> m_colliders;  // those whose fixture is on m_body
    Vec2 m_velocity;                       // while out of the world
    std::optional<Vec2> m_moveTarget;
    std::uint64_t m_syncedVersion = 0;  // transform version the body was last placed at
};

}  // namespace engine
