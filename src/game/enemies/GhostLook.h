// How a cat looks on screen, apart from its behaviour:
//   - its picture (body and eyes, on a child object) is drawn where the cat was between the
//     last two physics steps, by how far the frame is into the next step, so a cat that the
//     physics moves glides smoothly at any frame rate instead of jumping by whole steps;
//   - while its body is tinted (BaseGhost tints it while afraid) the body animation shows the
//     afraid frames (bool "Afraid" of the animator) and the eyes show the afraid look; the
//     look the eye animation chose comes back when the tint goes.
// The component sits on the cat's object after its BaseGhost, so it reads the tint of the
// same frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
}
class BaseGhost;

class GhostLook : public engine::Component {
public:
    // --- Set by the prefab --------------------------------------------------------------------
    engine::Ref<BaseGhost> m_ghost;
    // The child object that carries the body and eye renderers.
    engine::Ref<engine::GameObject> m_picture;
    // The eyes shown while afraid; none keeps the eye animation's look.
    engine::SpritePtr m_afraidEyes;
    // Draw between physics steps (cats moved by the physics world; a contourer places itself
    // every frame and needs none).
    bool m_interpolate = true;

    // The body animation starts at a random point, so that cats do not breathe in step.
    void Start() override;
    // Remembers where the cat stands before each physics step.
    void FixedUpdate() override;
    // Places the picture and picks the body frames from the tint.
    void Update() override;
    // Picks the eyes after the eye animation has had its say this frame.
    void LateUpdate() override;

private:
    engine::Vec2 m_beforeStep;
    bool m_hasStep = false;
    bool m_showingAfraidEyes = false;
    engine::SpritePtr m_eyesUnderAfraid;  // the look to give back when the fear ends
};
