// What every cat (enemy) shares: its kind and speed, constant-speed bouncing driven by the
// physics world, the timed speed factor of the slowing and stopping power-ups, the timed
// afraid state in which the hero can eat it, the reaction to touching the hero or the trail,
// and the eyes that look around while it waits to be released.
//
// Bouncers and in-wall bouncers are plain BaseGhost components; ContourerGhost and
// DestroyerGhost derive from it. Cats are created, released, slowed and frightened only by
// GhostsManager, whose children they are.
//
// Every timer counts scaled time: at time scale 0 (open dialogs, a hit being processed) speed
// periods, the afraid period and the eye waits stand still, and the physics does not step.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/enemies/GhostEyeAnimConfig.h"
#include "game/enemies/GhostName.h"

namespace engine {
class Animator;
class BoxCollider2D;
class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

class BaseGhost : public engine::Component {
public:
    // --- Set by the prefab --------------------------------------------------------------------
    // Any of these may be left unset: the part of the behaviour that needs it is skipped.
    std::shared_ptr<const GhostEyeAnimConfig> m_eyeAnimConfig;
    engine::Ref<engine::SpriteRenderer> m_eye;          // draws the eyes
    engine::Ref<engine::SpriteRenderer> m_ghostSprite;  // draws the body; tinted while afraid
    engine::Color m_afraidColor;                        // body tint while afraid
    // The body the physics world moves. The contourer, which places itself, references none.
    engine::Ref<engine::Rigidbody2D> m_rigidbody;
    // The body's animation; this class never drives it (GhostLook does).
    engine::Ref<engine::Animator> m_animator;
    GhostName m_ghostName = GhostName::Bouncer;

    ~BaseGhost() override = default;

    // The board cell that contains the cat's position (clamped to the board); the area
    // capture keeps the region of this cell free while it is free ground or trail.
    virtual engine::Int2 Coordinate() const;
    // Adds the cells whose regions the cat keeps free in an area capture, before the board
    // leaves out those that are captured or off the board: its Coordinate.
    virtual void AddProtectedCells(std::vector<engine::Int2>& cells) const;

    // Starts the eye animation. The cat stays still until it is released.
    void Start() override;
    // Ends the speed and afraid periods whose time is up, counts them down by the frame's
    // scaled time and tints the body: the afraid colour while afraid, else white.
    void Update() override;
    // Gives the body back its exact speed (kind speed x factor) in the direction the physics
    // left it: bounces come from the physics world, the speed never drifts.
    void FixedUpdate() override;
    // The hero or the trail touched the cat: an afraid cat is eaten by the hero (and crosses
    // the trail harmlessly); any other cat registers one hit on the board, unless a hit is
    // already being processed.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Releases the cat: a moving kind starts in a random direction at its speed.
    virtual void Kickoff();
    // Applies the speed factor `val` (1 normal, 0 stopped) for `duration` seconds, replacing
    // any running period. A stopped cat keeps the velocity it had and gets it back when a
    // later period lets it move again, so overlapping stops and slows always end with the
    // cat moving on in its old direction at full speed.
    void BoostMoveSpeed(float val, float duration);
    // Makes the cat afraid for `duration` seconds (a new call restarts the time).
    void Afraid(float duration);

    // The point of `box` nearest to the centre of `circle`, from their world bounds: the
    // centre itself when it lies inside the box.
    static engine::Vec2 FindContactPoint(const engine::BoxCollider2D& box,
                                         const engine::CircleCollider2D& circle);

    // --- State, for the look of the cat, the HUD and tests -------------------------------------
    bool IsKickedOff() const { return m_kickedOff; }
    bool IsAfraid() const { return m_beingAfraid; }
    float SpeedFactor() const { return m_boostMoveSpeed; }

protected:
    // The kind's speed in the current difficulty, read afresh at every use (cells/second).
    float MoveSpeed() const;

    bool m_kickedOff = false;
    float m_boostMoveSpeed = 1.f;

private:
    engine::Routine AnimateEye();

    int m_nEyeLooks = 1;
    float m_boostMoveSpeedTime = engine::kMaxFloat;
    engine::Vec2 m_velBeforeStop;  // non-zero while a stop holds the cat
    float m_afraidTime = engine::kMaxFloat;
    bool m_beingAfraid = false;
};
