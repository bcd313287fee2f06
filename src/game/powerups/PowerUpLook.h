// How a power-up looks on the board, apart from what it does: it grows out of its cell with a
// little overshoot when it appears, then bobs gently above the cell centre over a pulsing
// glow. When it is taken it leaves a short pop in its place: eaten by the hero it bursts
// outwards and fades; removed by a cat it shrinks away.
//
// Only the two picture objects move; the power-up's own object, which carries the collider,
// stays on the cell centre. Every motion runs on scaled time, so it rests while the game is
// paused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class PowerUpLook : public engine::Component {
public:
    struct Settings {
        float appearTime = 0.35f;             // seconds to grow to full size
        float bobHeight = 0.08f;              // cells above and below the rest position
        float bobPeriod = 1.6f;               // seconds per bob
        float haloPulse = 0.12f;              // share of its size the glow grows and shrinks by
        float haloPeriod = 1.2f;              // seconds per pulse
        engine::Vec2 haloAlpha{0.55f, 0.9f};  // opacity of the glow, low and high
        float popTime = 0.3f;                 // seconds the burst of an eaten power-up lasts
        float popScale = 1.8f;                // size the burst grows to
        float vanishTime = 0.25f;             // seconds a power-up removed by a cat takes to go
    };

    // --- Set by the template ------------------------------------------------------------------
    engine::Ref<engine::GameObject> m_picture;  // child drawing the power-up; bobs
    engine::Ref<engine::SpriteRenderer> m_pictureRenderer;
    engine::Ref<engine::GameObject> m_halo;  // child drawing the glow; pulses
    engine::Ref<engine::SpriteRenderer> m_haloRenderer;
    Settings m_settings;

    // Picks a random phase, so that power-ups side by side do not bob in step, and starts
    // from nothing.
    void Awake() override;
    void Update() override;

    // Leaves the pop where the power-up is drawn now: a burst if `eaten` by the hero, else a
    // shrink. The pop is an object of its own (a root, named "PowerUpPop") that removes
    // itself when it is done, so it outlives the power-up's object.
    void Pop(bool eaten);

private:
    void Apply();

    float m_age = 0.f;    // seconds since the power-up appeared
    float m_phase = 0.f;  // seconds added to the bob and pulse clocks
};
