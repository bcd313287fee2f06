// How a power-up looks on the board, apart from what it does: it grows out of its cell with a
// little overshoot when it appears, then bobs gently above the cell centre over a pulsing
// glow. When it is taken it leaves a short pop in its place: eaten by the hero it bursts
// outwards and fades; removed by a cat it shrinks away.
//
// The picture and its glow are drawn larger than the collider (pictureScale cells), so that a
// power-up reads at a glance on a phone or a 720p window. Only the two picture objects move;
// the power-up's own object, which carries the collider, stays on the cell centre. The
// power-up's motions run on scaled time, so it rests while the game is paused; its pop runs on
// real time, so a taken power-up never stays drawn on a frozen board (a level-complete dialog
// over the capture that took it, a failure spread), and a level start removes it.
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
        float pictureScale = 1.f;             // drawn size of the picture and glow, in cells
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

    // --- Set by the prefab --------------------------------------------------------------------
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
    // shrink. The pop is an object of its own ("PowerUpPop", a sibling of the power-up under
    // the same parent) that removes itself after its real-time duration, so it outlives the
    // power-up's object but not its level.
    void Pop(bool eaten);

private:
    void Apply();

    float m_age = 0.f;    // seconds since the power-up appeared
    float m_phase = 0.f;  // seconds added to the bob and pulse clocks
};
