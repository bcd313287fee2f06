/*
 * Draws a cat's picture between physics steps and switches body and eyes to the afraid look.
 * FixedUpdate stores the position before a step, Update shifts the picture child and passes the
 * tint to the animator, and LateUpdate swaps the eye sprite. The cat's own transform is only read,
 * so game rules never see the shifted position.
 */
#include "game/enemies/GhostLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameClock.h"
#include "game/enemies/BaseGhost.h"

using namespace engine;

namespace {
// A jump longer than this between two steps is a placement by code, not a movement: the
// picture goes straight there.
constexpr float kMaxGlide = 1.f;
}  // namespace

void GhostLook::Start() {
    const BaseGhost* ghost = m_ghost.Get();
    if (Animator* anim = ghost ? ghost->m_animator.Get() : nullptr)
        if (!anim->CurrentState().empty()) anim->Play(anim->CurrentState(), Rand().Value());
}

void GhostLook::FixedUpdate() {
    m_beforeStep = transform().Position().XY();
    m_hasStep = true;
}

void GhostLook::Update() {
    if (GameObject* picture = m_picture.Get()) {
        Vec2 offset;
        const Vec2 now = transform().Position().XY();
        if (m_interpolate && m_hasStep && Vec2::Distance(now, m_beforeStep) <= kMaxGlide) {
            // How far scaled time has run into the next step, 0 .. 1.
            const FrameClock& clock = Time();
            const float into =
                Clamp(float((clock.Time() - clock.FixedTime()) / clock.FixedDeltaTime()), 0.f, 1.f);
            // Points back to the earlier position: for a step from x = 2 to 2.2 with into = 0.25,
            // the offset is -0.2 * 0.75 = -0.15, which draws the cat at 2.05.
            offset = (m_beforeStep - now) * (1.f - into);
        }
        picture->transform.SetLocalPosition({offset.x, offset.y, 0.f});
    }

    const BaseGhost* ghost = m_ghost.Get();
    if (!ghost) return;
    const SpriteRenderer* body = ghost->m_ghostSprite.Get();
    const bool tinted = body && body->color != Color::White();
    if (Animator* anim = ghost->m_animator.Get()) anim->SetBool("Afraid", tinted);
}

void GhostLook::LateUpdate() {
    const BaseGhost* ghost = m_ghost.Get();
    SpriteRenderer* eyes = ghost ? ghost->m_eye.Get() : nullptr;
    if (!eyes || !m_afraidEyes) return;
    const SpriteRenderer* body = ghost->m_ghostSprite.Get();
    const bool tinted = body && body->color != Color::White();
    if (tinted) {
        // Saves only a look other than the afraid one, so repeated afraid frames do not overwrite
        // it, while a look chosen during the fear does replace it.
        if (eyes->sprite != m_afraidEyes) m_eyesUnderAfraid = eyes->sprite;
        eyes->sprite = m_afraidEyes;
        m_showingAfraidEyes = true;
    } else if (m_showingAfraidEyes) {
        eyes->sprite = m_eyesUnderAfraid;
        m_showingAfraidEyes = false;
    }
}
