// What a collision hook receives: the two colliders, the other side's object and body, the
// contact points and the relative velocity when the contact began.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    // World position on the touching surfaces (midway between them; within a hundredth of a
    // unit of either surface).
    Vec2 point;
    // Unit normal of the surface, pointing from the other collider towards ours: for a ball
    // resting on a floor it points up in the ball's hook and down in the floor's.
    Vec2 normal;
};

// Valid only during the hook that receives it; the pointers are not handles, so copy what you
// need to keep into a Ref.
struct Collision2D {
    // Note the sides: `collider` is ours (the hook owner's), `otherCollider` the one we hit.
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    // The other collider's object, and the body it belongs to (null for a static collider).
    GameObject* gameObject = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    // One or two points when the contact begins; empty on exit.
    std::vector<ContactPoint2D> contacts;
    // The other body's velocity minus ours at the first contact point, in units per second,
    // taken when the contact began (before the bounce). Zero on exit.
    Vec2 relativeVelocity;
};

}  // namespace engine
