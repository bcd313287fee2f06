#include "game/powerups/PowerUpLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Ease.h"

using namespace engine;

namespace {

float Wave(float time, float period) {
    return period > 0.f ? std::sin(2.f * std::numbers::pi_v<float> * time / period) : 0.f;
}

// The pop left by a taken power-up: copies of its picture and glow that grow and fade (a
// burst) or shrink (a vanish), then remove their object, on real time.
class PowerUpPop : public Component {
public:
    Ref<SpriteRenderer> m_picture;
    Ref<SpriteRenderer> m_halo;
    float m_duration = 0.3f;
    float m_endScale = 1.8f;  // of the picture; the glow grows a little further
    float m_pictureAlpha = 1.f;
    float m_haloAlpha = 1.f;

    // The copies start at the size they were drawn at; the pop scales them from there.
    void Awake() override {
        if (SpriteRenderer* r = m_picture.Get()) m_pictureBase = r->transform().LocalScale();
        if (SpriteRenderer* r = m_halo.Get()) m_haloBase = r->transform().LocalScale();
    }

    void Update() override {
        m_age += Time().UnscaledDeltaTime();
        const float t = m_duration > 0.f ? std::min(m_age / m_duration, 1.f) : 1.f;
        const bool burst = m_endScale >= 1.f;
        const float grow = EaseValue(burst ? Ease::OutCubic : Ease::InBack, t);
        const float scale = Lerp(1.f, m_endScale, grow);
        const float fade = 1.f - EaseValue(burst ? Ease::InQuad : Ease::Linear, t);
        if (SpriteRenderer* r = m_picture.Get()) {
            r->transform().SetLocalScale(m_pictureBase * scale);
            r->color.a = m_pictureAlpha * fade;
        }
        if (SpriteRenderer* r = m_halo.Get()) {
            const float haloScale = burst ? Lerp(1.f, m_endScale * 1.25f, grow) : scale;
            r->transform().SetLocalScale(m_haloBase * haloScale);
            r->color.a = m_haloAlpha * (1.f - t);
        }
        if (t >= 1.f) runtime().Destroy(gameObject());
    }

private:
    float m_age = 0.f;
    Vec2 m_pictureBase{1.f, 1.f};
    Vec2 m_haloBase{1.f, 1.f};
};

// A child of `parent` drawing what `source` draws, as it is drawn now.
SpriteRenderer& CopyRenderer(Runtime& rt, GameObject& parent, const SpriteRenderer& source,
                             const char* name) {
    GameObject& o = rt.CreateObject(name, &parent);
    const Vec2 scale = source.transform().LossyScale();
    o.transform.SetLocalScale(scale);
    return o.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
        r.sprite = source.sprite;
        r.color = source.color;
        r.sortingOrder = source.sortingOrder;
    });
}

}  // namespace

void PowerUpLook::Awake() {
    m_phase = Rand().Range(0.f, std::max(m_settings.bobPeriod, m_settings.haloPeriod));
    Apply();
}

void PowerUpLook::Update() {
    m_age += Time().DeltaTime();
    Apply();
}

void PowerUpLook::Apply() {
    const Settings& s = m_settings;
    const float grown =
        s.appearTime > 0.f ? EaseValue(Ease::OutBack, std::min(m_age / s.appearTime, 1.f)) : 1.f;
    const float clock = m_age + m_phase;
    const float size = grown * s.pictureScale;
    if (GameObject* picture = m_picture.Get()) {
        picture->transform.SetLocalPosition({0.f, s.bobHeight * Wave(clock, s.bobPeriod), 0.f});
        picture->transform.SetLocalScale({size, size});
    }
    const float pulse = Wave(clock, s.haloPeriod);
    if (GameObject* halo = m_halo.Get()) {
        const float glowSize = size * (1.f + s.haloPulse * pulse);
        halo->transform.SetLocalScale({glowSize, glowSize});
    }
    if (SpriteRenderer* glow = m_haloRenderer.Get())
        glow->color.a = Lerp(s.haloAlpha.x, s.haloAlpha.y, 0.5f + 0.5f * pulse);
}

void PowerUpLook::Pop(bool eaten) {
    Runtime& rt = runtime();
    const GameObject* picture = m_picture.Get();
    const Vec3 at = picture ? picture->transform.Position() : transform().Position();
    GameObject& pop = rt.CreateObject("PowerUpPop", gameObject().Parent());
    pop.transform.SetPosition(at);
    // The glow first, so that it is created (and drawn, among equal orders) under the picture.
    SpriteRenderer* halo = m_haloRenderer.Get();
    SpriteRenderer* pictureRenderer = m_pictureRenderer.Get();
    if (halo) {
        // The glow is centred on the cell, not on the bobbing picture.
        SpriteRenderer& copy = CopyRenderer(rt, pop, *halo, "Halo");
        copy.transform().SetPosition(halo->transform().Position());
        halo = &copy;
    }
    if (pictureRenderer) pictureRenderer = &CopyRenderer(rt, pop, *pictureRenderer, "Picture");
    pop.AddComponent<PowerUpPop>([&](PowerUpPop& p) {
        p.m_picture = pictureRenderer;
        p.m_halo = halo;
        p.m_duration = eaten ? m_settings.popTime : m_settings.vanishTime;
        p.m_endScale = eaten ? m_settings.popScale : 0.f;
        p.m_pictureAlpha = pictureRenderer ? pictureRenderer->color.a : 1.f;
        p.m_haloAlpha = halo ? halo->color.a : 1.f;
    });
}
