#include "game/hero/HeroPrefab.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/FrameClock.h"
#include "game/enemies/GameLayers.h"
#include "game/hero/Nomper.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"

using namespace engine;
using namespace config_limits;

namespace {

constexpr float kMaxHeroSize = 10.f;  // cells: the hero is about one

// The four directions as the hero's animation triggers and the states they lead to.
struct Facing {
    const char* trigger;  // set by Nomper while the direction holds control
    const char* run;      // the run cycle
    const char* stand;    // the first frame of the run cycle, held
    const char* field;    // the configuration field naming the run cycle
};
constexpr Facing kFacings[] = {
    {"MoveLeft", "RunLeft", "StandLeft", "moveLeft"},
    {"MoveRight", "RunRight", "StandRight", "moveRight"},
    {"MoveUp", "RunUp", "StandUp", "moveUp"},
    {"MoveDown", "RunDown", "StandDown", "moveDown"},
};
constexpr const char* kMoving = "Moving";  // the look's bool: the hero moved this frame
constexpr const char* kDead = "Dead";

// Keeps the hero's pictures alive around the movement rules: tells the animation whether the
// hero moved this frame (a hero held against the board's edge stands in its direction), runs
// the cycle faster under a speed boost, sways the dizzy body while dead, and drops direction
// triggers the animation did not take (a direction held during the death must not replay
// later).
class HeroLook : public Component {
public:
    Ref<Nomper> hero;
    Ref<Animator> animator;
    Ref<GameObject> body;
    float wobbleDegrees = 0.f;
    float wobbleHz = 0.f;

    void Update() override {
        Animator* anim = animator.Get();
        if (!anim) return;
        // Moving, and not only pressed against the board's edge or put on a cell centre.
        const Vec3 p = transform().Position();
        const Nomper* h = hero.Get();
        const bool moved = h && h->IsMoving() && (p - m_last).Length() > 1e-4f;
        m_last = p;
        anim->SetBool(kMoving, moved);
    }

    // Runs after the animation controller's own update (it was created first).
    void LateUpdate() override {
        Animator* anim = animator.Get();
        if (!anim) return;
        for (const Facing& f : kFacings) anim->ResetTrigger(f.trigger);

        bool running = false;
        for (const Facing& f : kFacings) running = running || anim->IsInState(f.run);
        const Nomper* h = hero.Get();
        anim->speed = running && h ? h->BoostMoveSpeedFactor() : 1.f;

        GameObject* b = body.Get();
        if (!b) return;
        if (anim->IsInState(kDead)) {
            if (!m_dead) m_deadSince = Time().UnscaledTime();
            m_dead = true;
            const double t = Time().UnscaledTime() - m_deadSince;
            const double turn = 2.0 * std::numbers::pi * double(wobbleHz) * t;
            b->transform.SetLocalRotation(wobbleDegrees * float(std::sin(turn)));
        } else if (m_dead) {
            m_dead = false;
            b->transform.SetLocalRotation(0.f);
        }
    }

private:
    Vec3 m_last;
    bool m_dead = false;
    double m_deadSince = 0.0;
};

// One animation state from an atlas animation named by `field` of `names`; its frames also go
// into `frames`, the pictures the body can show.
AnimationStateDef ReadState(const ConfigReader& names, const std::string& field,
                            const SpriteAtlas& atlas, std::string state,
                            std::map<std::string, SpritePtr>& frames) {
    const std::string animName = names.String(field);
    const SpriteAtlas::Animation* anim = atlas.GetAnimation(animName);
    if (!anim || anim->frames.empty())
        names.Fail(field, "no animation \"" + animName + "\" with frames in the atlas");
    AnimationStateDef def;
    def.name = std::move(state);
    def.frameRate = anim->fps;
    def.loop = anim->loop;
    for (const SpritePtr& s : anim->frames) {
        def.frames.push_back(s->Name());
        frames[s->Name()] = s;
    }
    return def;
}

AnimatorDef HeroAnimation(const ConfigReader& names, const SpriteAtlas& atlas,
                          std::map<std::string, SpritePtr>& frames) {
    using Kind = AnimatorCondition::Kind;
    const char* any = AnimatorTransitionDef::kAnyState;
    AnimatorDef def;
    def.defaultState = "Idle";
    def.bools = {{kMoving, false}};
    def.states.push_back(ReadState(names, "idle", atlas, "Idle", frames));
    // The death and the revival play while the game is frozen (the failure spread, the fail
    // dialog), so they run on real time.
    def.states.push_back(ReadState(names, "die", atlas, kDead, frames));
    def.states.back().unscaledTime = true;
    def.states.push_back(ReadState(names, "revive", atlas, "Revive", frames));
    def.states.back().unscaledTime = true;
    def.states.back().loop = false;
    for (const Facing& f : kFacings) {
        AnimationStateDef run = ReadState(names, f.field, atlas, f.run, frames);
        AnimationStateDef stand = run;
        stand.name = f.stand;
        stand.frames.resize(1);
        stand.loop = false;
        def.states.push_back(std::move(run));
        def.states.push_back(std::move(stand));
    }

    def.transitions.push_back({any, kDead, {{Kind::Trigger, "Die"}}});
    def.transitions.push_back({any, "Revive", {{Kind::Trigger, "Revive"}}});
    def.transitions.push_back({"Revive", "Idle", {}, true, 1.f});
    // A direction turns the hero from any living pose; the dead and reviving hero waits.
    std::vector<std::string> living = {"Idle"};
    for (const Facing& f : kFacings) {
        living.push_back(f.run);
        living.push_back(f.stand);
    }
    for (const std::string& from : living)
        for (const Facing& f : kFacings)
            if (from != f.run)
                def.transitions.push_back({from, f.run, {{Kind::Trigger, f.trigger}}});
    for (const Facing& f : kFacings) {
        def.transitions.push_back({f.run, f.stand, {{Kind::IsFalse, kMoving}}});
        def.transitions.push_back({f.stand, f.run, {{Kind::IsTrue, kMoving}}});
    }
    return def;
}

}  // namespace

void BuildHero(GameObject& root, const ConfigReader& cfg, const SpriteAtlas& atlas) {
    const float moveSpeed = cfg.FloatAbove("moveSpeed", 0.f, kMaxSpeed);
    const float moveSoundRate = cfg.FloatAbove("moveSoundRate", 0.f, kMaxSeconds);
    const float dieAnimTime = cfg.FloatAtLeast("dieAnimTime", 0.f, kMaxSeconds);
    const float spriteSize = cfg.FloatAbove("spriteSize", 0.f, kMaxHeroSize);
    const Vec2 colliderSize = cfg.Size("colliderSize", kMaxHeroSize);
    const int sortingOrder = cfg.Int("sortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
    const ConfigReader wobble = cfg.Object("dizzyWobble");
    const float wobbleDegrees = wobble.FloatAtLeast("degrees", 0.f, 360.f);
    const float wobbleHz = wobble.FloatAtLeast("hz", 0.f, 100.f);
    auto frames = std::make_shared<std::map<std::string, SpritePtr>>();
    AnimatorDef animation = HeroAnimation(cfg.Object("animations"), atlas, *frames);

    root.SetTag("Player");
    root.SetLayer(kLayerHero);

    // The picture sits on a child, so that its scale and its dizzy sway leave the collider be.
    GameObject& body = root.GetRuntime().CreateObject("Body", &root);
    const SpritePtr& first = frames->at(animation.states.front().frames.front());
    if (first->Size().x > 0.f) {
        const float scale = spriteSize / first->Size().x;
        body.transform.SetLocalScale({scale, scale});
    }
    SpriteRenderer& picture = body.AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
        s.sprite = first;
        s.sortingOrder = sortingOrder;
    });

    Ref<SpriteRenderer> pictureRef = &picture;
    Animator& anim = root.AddComponent<Animator>([&](Animator& a) {
        a.definition = std::move(animation);
        a.onFrame = [pictureRef, frames](const std::string& frame) {
            auto it = frames->find(frame);
            if (SpriteRenderer* s = pictureRef.Get(); s && it != frames->end())
                s->sprite = it->second;
        };
    });
    root.AddComponent<Rigidbody2D>([](Rigidbody2D& b) {
        b.bodyType = Rigidbody2D::BodyType::Dynamic;
        b.gravityScale = 0.f;
        b.fixedRotation = true;
        b.allowSleep = false;  // moved by code: a sleeping body stops reporting its contacts
    });
    // A trigger: the hero crosses walls freely and only reports its touches.
    root.AddComponent<BoxCollider2D>([&](BoxCollider2D& c) {
        c.isTrigger = true;
        c.size = colliderSize;
        c.density = 1.f;
    });
    Nomper& hero = root.AddComponent<Nomper>([&](Nomper& n) {
        n.m_moveSpeed = moveSpeed;
        n.m_moveSoundRate = moveSoundRate;
        n.m_dieAnimTime = dieAnimTime;
        n.m_animator = &anim;
        n.m_isAutoRunConfig = GameStorage::GetIsAutoRun();
    });
    root.AddComponent<HeroLook>([&](HeroLook& l) {
        l.hero = &hero;
        l.animator = &anim;
        l.body = &body;
        l.wobbleDegrees = wobbleDegrees;
        l.wobbleHz = wobbleHz;
    });
}
