/*
 * Turns the cats' configuration into prefabs that build whole cats. Read checks the settings and
 * fills a GhostPrefabsConfig; MakeGhostPrefab captures a copy in a function that adds physics,
 * pictures, behaviour and animator to a root object and then links them; ConfigureGhostsManager
 * hands one such function per kind to the manager. The checks belong to Read: the building steps
 * accept a missing animation or eye sprite silently and produce a cat without that picture.
 */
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
using namespace config_limits;

namespace {

const std::string kGhostTag = "Ghost";
const std::string kAfraidParameter = "Afraid";

// Refuses a name without frames while the configuration is read, because StateFrom would later
// turn it into an empty state without any error.
std::string ReadAnimation(const ConfigReader& c, const std::string& field,
                          const SpriteAtlas& atlas) {
    const std::string name = c.String(field);
    const SpriteAtlas::Animation* anim = atlas.GetAnimation(name);
    if (!anim || anim->frames.empty())
        c.Fail(field, "no animation \"" + name + "\" with frames in the atlas");
    return name;
}

// Reads the raw value because the field may hold either a boolean or the text "random"; anything
// else ends in Fail, which throws, so no value is needed after it.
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
        // States hold frame names, not sprites; the animator's onFrame callback in MakeGhostPrefab
        // looks each name up in the atlas again.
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
    // The two transitions test the same bool in opposite ways, so the body follows it in both
    // directions. GhostLook sets that bool by its literal text "Afraid", so kAfraidParameter must
    // keep the same spelling.
    def.transitions = {
        {"Normal", kAfraidParameter, {{AnimatorCondition::Kind::IsTrue, kAfraidParameter}}},
        {kAfraidParameter, "Normal", {{AnimatorCondition::Kind::IsFalse, kAfraidParameter}}},
    };
    def.defaultState = "Normal";
    def.bools = {{kAfraidParameter, false}};
    return def;
}

// Adds the behaviour class of the kind and returns it as a BaseGhost, so the caller can fill the
// shared fields in the same way for every kind.
BaseGhost& AddBehaviour(GameObject& root, GhostName kind, const GhostPrefabsConfig& config) {
    switch (kind) {
        case GhostName::Contourer:
            return root.AddComponent<ContourerGhost>([&](ContourerGhost& g) {
                const auto sense = config.contourerSense;
                // A random sense is drawn when the prefab runs, not when it is made, so each
                // contourer gets its own: Range(0, 2) yields 0 or 1, and 1 means clockwise.
                g.m_clockwiseMove = sense == GhostPrefabsConfig::Sense::Random
                                        ? root.GetRuntime().Rand().Range(0, 2) == 1
                                        : sense == GhostPrefabsConfig::Sense::Clockwise;
            });
        case GhostName::Destroyer:
            return root.AddComponent<DestroyerGhost>(
                [&](DestroyerGhost& g) { g.m_wallTag = config.wallTag; });
        // Both bouncers use plain BaseGhost; MakeGhostPrefab tells them apart by layer and by
        // m_ghostName.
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
    // Held by a shared pointer so that all cats read one copy; it becomes const once stored in the
    // config.
    auto eyeConfig = std::make_shared<GhostEyeAnimConfig>();
    eyeConfig->sprites = eyes.Sprites("sprites", atlas);
    eyeConfig->waveLength = eyes.IntRange("waveLength", 1, 1000);
    eyeConfig->inWaveRate = eyes.Range("inWaveRate", 0.f, kMaxSeconds);
    eyeConfig->waveRate = eyes.Range("waveRate", 0.f, kMaxSeconds);
    c.eyes = std::move(eyeConfig);

    c.afraidEyes = ghosts.Sprite("afraidEyes", atlas);
    c.afraidColor = ghosts.Colour("afraidColor");
    // The afraid look is picked from the tint: a white tint would never show it.
    if (c.afraidColor == Color::White())
        ghosts.Fail("afraidColor", "must differ from white, which is the tint of a cat at ease");
    c.colliderRadius = ghosts.FloatAbove("colliderRadius", 0.f, 0.5f);
    // A radius of 0.5 would make the circle exactly one cell wide; 0.4 makes it 0.8 wide and
    // leaves 0.1 free on each side.
    if (c.colliderRadius >= 0.5f)
        ghosts.Fail("colliderRadius", "expected below 0.5 cells, so a cat fits a one-cell gap");
    c.spriteScale = ghosts.FloatAbove("spriteScale", 0.f, 10.f);
    c.sortingOrder = ghosts.Int("sortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
    c.minStartDistance = ghosts.FloatAtLeast("minStartDistance", 0.f, kMaxWorldUnits);

    const ConfigReader kinds = ghosts.Object("kinds");
    // Walks the enum values so that each entry of c.kinds lands at the index MakeGhostPrefab later
    // uses. The extra fields are read only for the kind that needs them.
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
    c.inWallSpawn.containerSize = spawn.Int("containerSize", 3, kMaxBoardSide);
    c.inWallSpawn.numberContainersRange =
        spawn.IntRange("numberContainersRange", 0, kMaxSpawnCount);
    c.inWallSpawn.spawnDelayTimeRange = spawn.Range("spawnDelayTimeRange", 0.f, kMaxSeconds);
    c.inWallSpawn.kickoffDelayTime = spawn.FloatAtLeast("kickoffDelayTime", 0.f, kMaxSeconds);
    return c;
}

Prefab MakeGhostPrefab(GhostName kind, const GhostPrefabsConfig& config,
                       std::shared_ptr<const SpriteAtlas> atlas) {
    // Captures the config by value, so the prefab stays usable after the caller's config is gone
    // and does not notice later changes to it.
    return [kind, config, atlas](GameObject& root) {
        Runtime& rt = root.GetRuntime();
        const bool contourer = kind == GhostName::Contourer;
        const bool inWall = kind == GhostName::InWallBouncer;
        root.SetName("Cat" + std::string(GhostNameText(kind)));
        root.SetTag(kGhostTag);
        // The layer decides what the solid circle bounces off: captured cells for field cats, free
        // cells and the frame for in-wall cats.
        root.SetLayer(inWall ? kLayerInWallGhost : kLayerFieldGhost);

        // Every cat has a moving body, also the contourer that places itself: a trigger
        // reports the static trail only to a moving body.
        auto& body = root.AddComponent<Rigidbody2D>();
        if (!contourer) {
            root.AddComponent<CircleCollider2D>([&](CircleCollider2D& c) {
                c.radius = config.colliderRadius;
                c.density = 1.f;
                // No friction and full bounciness let the circle rebound without losing speed to
                // the contact.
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
        // The scale sits on the picture child alone, so changing the drawn size leaves both
        // circles at colliderRadius.
        picture.transform.SetLocalScale({config.spriteScale, config.spriteScale});
        auto& bodyRenderer = picture.AddComponent<SpriteRenderer>(
            [&](SpriteRenderer& r) { r.sortingOrder = config.sortingOrder; });
        // As a child of the picture, the eyes take on its scale and the offset GhostLook gives it,
        // and so stay on the body.
        GameObject& eyesObj = rt.CreateObject("Eyes", &picture);
        auto& eyes = eyesObj.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sortingOrder = config.sortingOrder + 1;
            if (config.eyes && !config.eyes->sprites.empty()) r.sprite = config.eyes->sprites[0];
        });

        // Must stay ahead of GhostLook, which reads the tint this component sets in the same
        // frame.
        BaseGhost& ghost = AddBehaviour(root, kind, config);
        auto& look = root.AddComponent<GhostLook>();
        // The callback holds a Ref and tests it at each frame change, so it does nothing once the
        // renderer is gone.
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
        // The contourer gets an empty reference although its object has a body, since it places
        // itself and is not to be driven through physics.
        ghost.m_rigidbody = contourer ? Ref<Rigidbody2D>() : Ref<Rigidbody2D>(&body);
        ghost.m_animator = &anim;
        ghost.m_ghostName = kind;
        look.m_ghost = &ghost;
        look.m_picture = &picture;
        look.m_afraidEyes = config.afraidEyes;
        // A contourer moves every frame, not in physics steps, so shifting its picture towards an
        // older position would only make it trail behind.
        look.m_interpolate = !contourer;
    };
}

// Each prefab keeps its own copy of the config and shares the atlas; to apply changed settings,
// call this again, as editing the config afterwards has no effect on the manager.
void ConfigureGhostsManager(GhostsManager& manager, const GhostPrefabsConfig& config,
                            std::shared_ptr<const SpriteAtlas> atlas) {
    manager.m_bouncerGhostPrefab = MakeGhostPrefab(GhostName::Bouncer, config, atlas);
    manager.m_contourerGhostPrefab = MakeGhostPrefab(GhostName::Contourer, config, atlas);
    manager.m_destroyerGhostPrefab = MakeGhostPrefab(GhostName::Destroyer, config, atlas);
    manager.m_IWBGhostPrefab = MakeGhostPrefab(GhostName::InWallBouncer, config, atlas);
    manager.m_spawnIWBGhostConfig = config.inWallSpawn;
    manager.m_minStartDistance = config.minStartDistance;
}
