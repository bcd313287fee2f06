#include "game/enemies/GhostPrefabs.h"

#include <cctype>
#include <sstream>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/ContourerGhost.h"
#include "game/enemies/DestroyerGhost.h"
#include "game/enemies/GameLayers.h"
#include "game/enemies/GhostLook.h"
#include "game/enemies/GhostsManager.h"
#include "game/state/ConfigReader.h"

using namespace engine;

namespace {

const std::string kGhostTag = "Ghost";
const std::string kAfraidParameter = "Afraid";

// [min, max] with min not above max.
Vec2 ReadRange(const ConfigReader& c, const std::string& field, float lowest) {
    const nlohmann::json& v = c.Raw(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        c.Fail(field, "expected [min, max]");
    const Vec2 r{v[0].get<float>(), v[1].get<float>()};
    if (!(r.x >= lowest)) {
        std::ostringstream what;
        what << "expected a minimum of at least " << lowest;
        c.Fail(field, what.str());
    }
    if (!(r.x <= r.y)) c.Fail(field, "the minimum is above the maximum");
    return r;
}

Int2 ReadIntRange(const ConfigReader& c, const std::string& field, int lowest) {
    const nlohmann::json& v = c.Raw(field);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        c.Fail(field, "expected [min, max] as integers");
    const Int2 r{v[0].get<int>(), v[1].get<int>()};
    if (r.x < lowest) c.Fail(field, "expected a minimum of at least " + std::to_string(lowest));
    if (r.x > r.y) c.Fail(field, "the minimum is above the maximum");
    return r;
}

Color ReadColor(const ConfigReader& c, const std::string& field) {
    const std::string hex = c.String(field);
    bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#';
    for (std::size_t i = 1; ok && i < hex.size(); ++i)
        ok = std::isxdigit(static_cast<unsigned char>(hex[i])) != 0;
    if (!ok) c.Fail(field, "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
    return Color::FromHex(hex.c_str());
}

SpritePtr ReadSprite(const ConfigReader& c, const std::string& field, const SpriteAtlas& atlas) {
    const std::string name = c.String(field);
    if (!atlas.Has(name)) c.Fail(field, "no sprite \"" + name + "\" in the atlas");
    return atlas.Get(name);
}

std::string ReadAnimation(const ConfigReader& c, const std::string& field,
                          const SpriteAtlas& atlas) {
    const std::string name = c.String(field);
    const SpriteAtlas::Animation* anim = atlas.GetAnimation(name);
    if (!anim || anim->frames.empty())
        c.Fail(field, "no animation \"" + name + "\" with frames in the atlas");
    return name;
}

GhostPrefabsConfig::Sense ReadSense(const ConfigReader& c, const std::string& field) {
    const nlohmann::json& v = c.Raw(field);
    if (v.is_boolean())
        return v.get<bool>() ? GhostPrefabsConfig::Sense::Clockwise
                             : GhostPrefabsConfig::Sense::CounterClockwise;
    if (v.is_string() && v.get<std::string>() == "random") return GhostPrefabsConfig::Sense::Random;
    c.Fail(field, "expected true (clockwise), false (counter-clockwise) or \"random\"");
}

AnimationStateDef StateFrom(const std::string& state, const std::string& animation,
                            const SpriteAtlas& atlas) {
    AnimationStateDef def;
    def.name = state;
    if (const SpriteAtlas::Animation* anim = atlas.GetAnimation(animation)) {
        for (const SpritePtr& frame : anim->frames) def.frames.push_back(frame->Name());
        def.frameRate = anim->fps;
        def.loop = anim->loop;
    }
    return def;
}

// The body animation: its normal loop, and the afraid loop while the bool "Afraid" holds.
AnimatorDef BodyAnimation(const GhostPrefabsConfig::Kind& kind, const SpriteAtlas& atlas) {
    AnimatorDef def;
    def.states = {StateFrom("Normal", kind.body, atlas),
                  StateFrom(kAfraidParameter, kind.afraidBody, atlas)};
    def.transitions = {
        {"Normal", kAfraidParameter, {{AnimatorCondition::Kind::IsTrue, kAfraidParameter}}},
        {kAfraidParameter, "Normal", {{AnimatorCondition::Kind::IsFalse, kAfraidParameter}}},
    };
    def.defaultState = "Normal";
    def.bools = {{kAfraidParameter, false}};
    return def;
}

BaseGhost& AddBehaviour(GameObject& root, GhostName kind, const GhostPrefabsConfig& config) {
    switch (kind) {
        case GhostName::Contourer:
            return root.AddComponent<ContourerGhost>([&](ContourerGhost& g) {
                const auto sense = config.contourerSense;
                g.m_clockwiseMove = sense == GhostPrefabsConfig::Sense::Random
                                        ? root.GetRuntime().Rand().Range(0, 2) == 1
                                        : sense == GhostPrefabsConfig::Sense::Clockwise;
            });
        case GhostName::Destroyer:
            return root.AddComponent<DestroyerGhost>(
                [&](DestroyerGhost& g) { g.m_wallTag = config.wallTag; });
        case GhostName::Bouncer:
        case GhostName::InWallBouncer:
            break;
    }
    return root.AddComponent<BaseGhost>();
}

}  // namespace

GhostPrefabsConfig GhostPrefabsConfig::Read(const ConfigReader& ghosts, const SpriteAtlas& atlas) {
    GhostPrefabsConfig c;

    const ConfigReader eyes = ghosts.Object("eyeAnimation");
    auto eyeConfig = std::make_shared<GhostEyeAnimConfig>();
    const std::vector<ConfigReader> looks = eyes.Array("sprites");
    if (looks.empty()) eyes.Fail("sprites", "expected at least one eye sprite");
    const nlohmann::json& names = eyes.Raw("sprites");
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string field = "sprites[" + std::to_string(i) + "]";
        if (!names[i].is_string()) eyes.Fail(field, "expected a sprite name");
        const std::string name = names[i].get<std::string>();
        if (!atlas.Has(name)) eyes.Fail(field, "no sprite \"" + name + "\" in the atlas");
        eyeConfig->sprites.push_back(atlas.Get(name));
    }
    eyeConfig->waveLength = ReadIntRange(eyes, "waveLength", 1);
    eyeConfig->inWaveRate = ReadRange(eyes, "inWaveRate", 0.f);
    eyeConfig->waveRate = ReadRange(eyes, "waveRate", 0.f);
    c.eyes = std::move(eyeConfig);

    c.afraidEyes = ReadSprite(ghosts, "afraidEyes", atlas);
    c.afraidColor = ReadColor(ghosts, "afraidColor");
    // The afraid look is picked from the tint: a white tint would never show it.
    if (c.afraidColor == Color::White())
        ghosts.Fail("afraidColor", "must differ from white, which is the tint of a cat at ease");
    c.colliderRadius = ghosts.FloatAbove("colliderRadius", 0.f);
    if (c.colliderRadius >= 0.5f)
        ghosts.Fail("colliderRadius", "expected below 0.5 cells, so a cat fits a one-cell gap");
    c.spriteScale = ghosts.FloatAbove("spriteScale", 0.f);
    c.sortingOrder = ghosts.Int("sortingOrder");
    c.minStartDistance = ghosts.FloatAtLeast("minStartDistance", 0.f);

    const ConfigReader kinds = ghosts.Object("kinds");
    for (int i = 0; i < kGhostNameCount; ++i) {
        const ConfigReader kind = kinds.Object(std::string(GhostNameText(GhostName(i))));
        c.kinds[std::size_t(i)] = {ReadAnimation(kind, "body", atlas),
                                   ReadAnimation(kind, "afraidBody", atlas)};
        if (GhostName(i) == GhostName::Contourer) c.contourerSense = ReadSense(kind, "clockwise");
        if (GhostName(i) == GhostName::Destroyer) {
            c.wallTag = kind.String("wallTag");
            if (c.wallTag.empty()) kind.Fail("wallTag", "expected the wall colliders' tag");
        }
    }

    const ConfigReader spawn = ghosts.Object("inWallSpawn");
    c.inWallSpawn.containerSize = spawn.IntAtLeast("containerSize", 3);
    c.inWallSpawn.numberContainersRange = ReadIntRange(spawn, "numberContainersRange", 0);
    c.inWallSpawn.spawnDelayTimeRange = ReadRange(spawn, "spawnDelayTimeRange", 0.f);
    c.inWallSpawn.kickoffDelayTime = spawn.FloatAtLeast("kickoffDelayTime", 0.f);
    return c;
}

Prefab MakeGhostPrefab(GhostName kind, const GhostPrefabsConfig& config,
                       std::shared_ptr<const SpriteAtlas> atlas) {
    return [kind, config, atlas](GameObject& root) {
        Runtime& rt = root.GetRuntime();
        const bool contourer = kind == GhostName::Contourer;
        const bool inWall = kind == GhostName::InWallBouncer;
        root.SetName("Cat" + std::string(GhostNameText(kind)));
        root.SetTag(kGhostTag);
        root.SetLayer(inWall ? kLayerInWallGhost : kLayerFieldGhost);

        // Every cat has a moving body, also the contourer that places itself: a trigger
        // reports the static trail only to a moving body.
        auto& body = root.AddComponent<Rigidbody2D>();
        if (!contourer) {
            root.AddComponent<CircleCollider2D>([&](CircleCollider2D& c) {
                c.radius = config.colliderRadius;
                c.density = 1.f;
                c.friction = 0.f;
                c.bounciness = 1.f;
            });
        }
        GameObject& sensor = rt.CreateObject("Sensor", &root);
        sensor.SetTag(kGhostTag);
        sensor.SetLayer(kLayerGhostSensor);
        sensor.AddComponent<CircleCollider2D>([&](CircleCollider2D& c) {
            c.isTrigger = true;
            c.radius = config.colliderRadius;
        });

        GameObject& picture = rt.CreateObject("Picture", &root);
        picture.transform.SetLocalScale({config.spriteScale, config.spriteScale});
        auto& bodyRenderer = picture.AddComponent<SpriteRenderer>(
            [&](SpriteRenderer& r) { r.sortingOrder = config.sortingOrder; });
        GameObject& eyesObj = rt.CreateObject("Eyes", &picture);
        auto& eyes = eyesObj.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sortingOrder = config.sortingOrder + 1;
            if (config.eyes && !config.eyes->sprites.empty()) r.sprite = config.eyes->sprites[0];
        });

        BaseGhost& ghost = AddBehaviour(root, kind, config);
        auto& look = root.AddComponent<GhostLook>();
        const Ref<SpriteRenderer> bodyRef = &bodyRenderer;
        auto& anim = root.AddComponent<Animator>([&](Animator& a) {
            if (atlas) a.definition = BodyAnimation(config.kinds[std::size_t(kind)], *atlas);
            a.onFrame = [bodyRef, atlas](const std::string& frame) {
                if (SpriteRenderer* r = bodyRef.Get(); r && atlas) r->sprite = atlas->Get(frame);
            };
        });

        ghost.m_eyeAnimConfig = config.eyes;
        ghost.m_eye = &eyes;
        ghost.m_ghostSprite = &bodyRenderer;
        ghost.m_afraidColor = config.afraidColor;
        ghost.m_rigidbody = contourer ? Ref<Rigidbody2D>() : Ref<Rigidbody2D>(&body);
        ghost.m_animator = &anim;
        ghost.m_ghostName = kind;
        look.m_ghost = &ghost;
        look.m_picture = &picture;
        look.m_afraidEyes = config.afraidEyes;
        look.m_interpolate = !contourer;
    };
}

void ConfigureGhostsManager(GhostsManager& manager, const GhostPrefabsConfig& config,
                            std::shared_ptr<const SpriteAtlas> atlas) {
    manager.m_bouncerGhostPrefab = MakeGhostPrefab(GhostName::Bouncer, config, atlas);
    manager.m_contourerGhostPrefab = MakeGhostPrefab(GhostName::Contourer, config, atlas);
    manager.m_destroyerGhostPrefab = MakeGhostPrefab(GhostName::Destroyer, config, atlas);
    manager.m_IWBGhostPrefab = MakeGhostPrefab(GhostName::InWallBouncer, config, atlas);
    manager.m_spawnIWBGhostConfig = config.inWallSpawn;
    manager.m_minStartDistance = config.minStartDistance;
}
