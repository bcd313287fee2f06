/*
 * Passes calls on to the Box2D body while one exists, and otherwise works from the stored velocity
 * and the transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody2D::OnEnable() {
    runtime().Module<PhysicsWorld>().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // m_world is null unless a world has taken this body in.
    if (m_world) m_world->RemoveBody(*this);
}

Vec2 Rigidbody2D::Velocity() const {
    if (!m_body) return m_velocity;
    b2Vec2 v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    m_velocity = velocity;
    if (m_body) m_body->SetLinearVelocity({velocity.x, velocity.y});
}

Vec2 Rigidbody2D::Position() const {
    if (!m_body) return transform().Position().XY();
    b2Vec2 p = m_body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!m_body || bodyType == BodyType::Static) {
        // The target is 2D, so the transform's own z is carried over.
        transform().SetPosition({position.x, position.y, transform().Position().z});
        return;
    }
    // Nothing moves yet; a second call before the step replaces this target.
    m_moveTarget = position;
}

}  // namespace engine
