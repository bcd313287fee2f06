// The physics layers of the play scene, in one place: which objects stop which, and which
// contacts are reported. A layer is a game object's Layer(); its colliders use it.
//
//   wall set (captured cells) ....... stops the field cats (bouncers, destroyers)
//   space set (free cells + frame) .. stops the in-wall cats
//   cat sensors ..................... report the hero, the trail and the power-ups
//   cats ............................ pass through each other, the hero and the trail
//
// Every cat carries a solid circle for bouncing (on its object, layer kLayerFieldGhost or
// kLayerInWallGhost; the contourer, which places itself, has none) and a trigger circle on a
// child object (kLayerGhostSensor, tag "Ghost") that reports its contacts to the cat. So a hit
// is reported as a trigger contact whatever the hero's own collider is, and only once.
#pragma once

namespace engine {
class PhysicsWorld;
}

// Layer 0 is everything not listed here (collides as the engine's default).
constexpr int kLayerWall = 8;          // the board's wall colliders (captured cells)
constexpr int kLayerSpace = 9;         // the board's space colliders (free cells, outer frame)
constexpr int kLayerTrail = 10;        // the trail's trigger colliders
constexpr int kLayerHero = 11;         // the hero
constexpr int kLayerPowerUp = 12;      // the power-ups
constexpr int kLayerFieldGhost = 13;   // solid body of a cat on free ground
constexpr int kLayerInWallGhost = 14;  // solid body of a cat inside captured ground
constexpr int kLayerGhostSensor = 15;  // a cat's trigger circle

// Sets the collision matrix of the game's layers. Call once when the play scene is built,
// before or after its colliders exist (the world applies it at once).
void ApplyGameLayerCollisions(engine::PhysicsWorld& world);
