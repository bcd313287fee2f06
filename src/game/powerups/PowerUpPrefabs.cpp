/*
 * Checks the "powerups" configuration and turns each entry into a prefab, a function that builds
 * the power-up's object when it is run. Read fills the config, then ConfigurePowerUpsManager wraps
 * every entry with MakePowerUpPrefab and hands the list to the manager, which instantiates from it
 * during play. The settings of each kind travel in the shared fields value and duration:
 * ReadPowerUp fills them and AddBehaviour unpacks them into the kind's component, so the two
 * switches have to agree.
 */
#include "game/powerups/PowerUpPrefabs.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/GameLayers.h"
#include "game/powerups/GhostEater_PU.h"
#include "game/powerups/GhostSlower_PU.h"
#include "game/powerups/GhostStopper_PU.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/powerups/SpeedBooster_PU.h"
#include "game/state/ConfigReader.h"

using namespace engine;
using namespace config_limits;
using Kind = PowerUpPrefabsConfig::Kind;

namespace {

const std::string kPowerUpTag = "PowerUp";
// ReadKind searches only this list, so a new kind must be added here as well as to
// PowerUpKindName, or its name is refused as unknown.
constexpr std::array<Kind, 4> kKinds = {Kind::SpeedBooster, Kind::GhostSlower, Kind::GhostStopper,
                                        Kind::GhostEater};

// Compares the text with PowerUpKindName for each kind, so reading and naming share one spelling;
// case and the "_PU" ending count.
Kind ReadKind(const ConfigReader& c, const std::string& field) {
    const std::string name = c.String(field);
    for (Kind k : kKinds)
        if (name == PowerUpKindName(k)) return k;
    // The names in this message are written by hand and need extending with a new kind. No return
    // follows, so the function relies on Fail throwing.
    c.Fail(field, "unknown power-up \"" + name +
                      "\"; expected SpeedBooster_PU, GhostSlower_PU, GhostStopper_PU or "
                      "GhostEater_PU");
}

AudioKey ReadSound(const ConfigReader& c, const std::string& field) {
    const std::string name = c.String(field);
    const std::optional<AudioKey> key = AudioKeyFromName(name);
    // The empty result is tested first, so the key is read only when there is one. NONE is refused
    // too, because every configured power-up must have an eat sound.
    if (!key || *key == AudioKey::NONE) c.Fail(field, "no sound key \"" + name + "\"");
    return *key;
}

PowerUpPrefabsConfig::PowerUp ReadPowerUp(const ConfigReader& c, const SpriteAtlas& atlas) {
    PowerUpPrefabsConfig::PowerUp t;
    t.kind = ReadKind(c, "component");
    t.sprite = c.Sprite("sprite", atlas);
    t.eatSoundKey = ReadSound(c, "eatSoundKey");
    // The kind decides which fields are required, so it has to be read before this point.
    switch (t.kind) {
        case Kind::SpeedBooster:
            t.value = c.FloatAbove("speedBoostValue", 1.f, 100.f);
            t.duration = c.FloatAbove("speedBoostDuration", 0.f, kMaxSeconds);
            break;
        case Kind::GhostSlower:
            // The limit of 1 is itself accepted here, so the check below refuses it: 0.5 passes, 1
            // fails with its own message, and 0 fails already in this call.
            t.value = c.FloatAbove("slowSpeedValue", 0.f, 1.f);
            if (t.value >= 1.f)
                c.Fail("slowSpeedValue", "expected below 1: a slower makes the cats slower");
            t.duration = c.FloatAbove("slowSpeedDuration", 0.f, kMaxSeconds);
            break;
        case Kind::GhostStopper:
            // AddBehaviour does not pass this value on; GhostStopper_PU supplies the factor of 0
            // itself.
            t.value = 0.f;
            t.duration = c.FloatAbove("stopDuration", 0.f, kMaxSeconds);
            break;
        case Kind::GhostEater:
            // The value keeps its default of 1, which the eater does not use.
            t.duration = c.FloatAbove("afraidDuration", 0.f, kMaxSeconds);
            break;
    }
    return t;
}

PowerUpLook::Settings ReadLook(const ConfigReader& c) {
    PowerUpLook::Settings s;
    s.pictureScale = c.FloatAbove("pictureScale", 0.f, 10.f);
    // Zero is allowed here: PowerUpLook then draws the power-up at full size from its first frame.
    s.appearTime = c.FloatAtLeast("appearTime", 0.f, kMaxSeconds);
    s.bobHeight = c.FloatAtLeast("bobHeight", 0.f, kMaxWorldUnits);
    s.bobPeriod = c.FloatAbove("bobPeriod", 0.f, kMaxSeconds);
    s.haloPulse = c.FloatAtLeast("haloPulse", 0.f, 10.f);
    s.haloPeriod = c.FloatAbove("haloPeriod", 0.f, kMaxSeconds);
    s.haloAlpha = c.Range("haloAlpha", 0.f, 1.f);
    s.popTime = c.FloatAbove("popTime", 0.f, kMaxSeconds);
    // Must not go below 1: the pop tells a burst from a shrink by whether its end scale is at
    // least 1, so at 0.9 an eaten power-up would shrink like one removed by a cat.
    s.popScale = c.FloatAtLeast("popScale", 1.f, 10.f);
    s.vanishTime = c.FloatAbove("vanishTime", 0.f, kMaxSeconds);
    return s;
}

// The kind's component with its configured values.
BasePowerUp& AddBehaviour(GameObject& root, const PowerUpPrefabsConfig::PowerUp& t) {
    switch (t.kind) {
        case Kind::SpeedBooster:
            return root.AddComponent<SpeedBooster_PU>([&](SpeedBooster_PU& p) {
                p.m_speedBoostValue = t.value;
                p.m_speedBoostDuration = t.duration;
            });
        case Kind::GhostSlower:
            return root.AddComponent<GhostSlower_PU>([&](GhostSlower_PU& p) {
                p.m_slowSpeedValue = t.value;
                p.m_slowSpeedDuration = t.duration;
            });
        case Kind::GhostStopper:
            return root.AddComponent<GhostStopper_PU>(
                [&](GhostStopper_PU& p) { p.m_stopDuration = t.duration; });
        // Leaves the switch for the return at the end, which gives every path a result. A kind
        // added without a case of its own would end up there too and become an eater.
        case Kind::GhostEater:
            break;
    }
    return root.AddComponent<GhostEater_PU>(
        [&](GhostEater_PU& p) { p.m_afraidDuration = t.duration; });
}

}  // namespace

const char* PowerUpKindName(Kind kind) {
    switch (kind) {
        case Kind::SpeedBooster:
            return "SpeedBooster_PU";
        case Kind::GhostSlower:
            return "GhostSlower_PU";
        case Kind::GhostStopper:
            return "GhostStopper_PU";
        case Kind::GhostEater:
            return "GhostEater_PU";
    }
    // Reached only by a value outside the enum.
    return "?";
}

PowerUpPrefabsConfig PowerUpPrefabsConfig::Read(const ConfigReader& powerups,
                                                const SpriteAtlas& atlas) {
    PowerUpPrefabsConfig c;
    c.spawnDelay = powerups.Range("spawnDelay", 0.f, kMaxSeconds);
    // Larger than a cell, it would reach cats running along the next row or column.
    c.colliderSize = powerups.FloatAbove("colliderSize", 0.f, 1.f);
    c.sortingOrder = powerups.Int("sortingOrder", -kMaxSortingOrder, kMaxSortingOrder);
    c.halo = powerups.Sprite("halo", atlas);
    c.look = ReadLook(powerups.Object("look"));
    for (const ConfigReader& t : powerups.Array("prefabs"))
        c.prefabs.push_back(ReadPowerUp(t, atlas));
    if (c.prefabs.empty())
        powerups.Fail("prefabs", "expected at least one power-up, or no power-up could appear");
    return c;
}

Prefab MakePowerUpPrefab(const PowerUpPrefabsConfig::PowerUp& powerUp,
                         const PowerUpPrefabsConfig& config) {
    // Both arguments are captured by value, so the prefab stays usable after the configuration it
    // was made from is gone.
    return [powerUp, config](GameObject& root) {
        Runtime& rt = root.GetRuntime();
        root.SetName(PowerUpKindName(powerUp.kind));
        root.SetTag(kPowerUpTag);
        root.SetLayer(kLayerPowerUp);
        root.AddComponent<BoxCollider2D>([&](BoxCollider2D& c) {
            c.isTrigger = true;
            c.size = {config.colliderSize, config.colliderSize};
        });
        BasePowerUp& behaviour = AddBehaviour(root, powerUp);
        // The sound belongs to the base class, so it is set once here for all kinds rather than in
        // each case of AddBehaviour.
        behaviour.eatSoundKey = powerUp.eatSoundKey;

        GameObject& halo = rt.CreateObject("Halo", &root);
        auto& haloRenderer = halo.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = config.halo;
            // One below the picture: with a configured order of 15 the glow gets 14.
            r.sortingOrder = config.sortingOrder - 1;
        });
        GameObject& picture = rt.CreateObject("Picture", &root);
        auto& pictureRenderer = picture.AddComponent<SpriteRenderer>([&](SpriteRenderer& r) {
            r.sprite = powerUp.sprite;
            r.sortingOrder = config.sortingOrder;
        });
        // Added last because it refers to both children and their renderers, which have to exist
        // first.
        root.AddComponent<PowerUpLook>([&](PowerUpLook& look) {
            look.m_picture = &picture;
            look.m_pictureRenderer = &pictureRenderer;
            look.m_halo = &halo;
            look.m_haloRenderer = &haloRenderer;
            look.m_settings = config.look;
        });
    };
}

void ConfigurePowerUpsManager(PowerUpsManager& manager, const PowerUpPrefabsConfig& config) {
    // Clearing first makes a second call replace the prefabs instead of appending to them. Spawns
    // choose by index in this list, so a kind listed twice fills two places.
    manager.m_powerupPrefabs.clear();
    for (const PowerUpPrefabsConfig::PowerUp& t : config.prefabs)
        manager.m_powerupPrefabs.push_back(MakePowerUpPrefab(t, config));
    manager.m_spawnDelay = config.spawnDelay;
}
