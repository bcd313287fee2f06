// The power-ups' prefabs, built from the "powerups" section of assets/config/scene_play.json:
//
//   "powerups": {
//     "spawnDelay": [1.5, 4.0],     seconds between reaching a threshold and the appearance
//     "colliderSize": 0.6,          side of the trigger box, cells (above 0, at most 1)
//     "sortingOrder": 15,           the picture; the glow is drawn just below it
//     "halo": "powerup_halo",       the glow under every power-up
//     "look": {"appearTime": 0.35, "bobHeight": 0.08, "bobPeriod": 1.6, "haloPulse": 0.12,
//              "haloPeriod": 1.2, "haloAlpha": [0.55, 0.9], "popTime": 0.3, "popScale": 1.8,
//              "vanishTime": 0.25},
//     "prefabs": [                the manager's prefabs, in order; a spawn draws one
//       {"component": "SpeedBooster_PU", "sprite": "powerup_cherry",
//        "eatSoundKey": "SOUND_EAT_PU_CHERRY", "speedBoostValue": 1.5, "speedBoostDuration": 5},
//       {"component": "GhostSlower_PU", ..., "slowSpeedValue": 0.5, "slowSpeedDuration": 6},
//       {"component": "GhostStopper_PU", ..., "stopDuration": 4},
//       {"component": "GhostEater_PU", ..., "afraidDuration": 6}]
//   }
//
// Listing a kind twice makes it twice as likely. A booster's factor must be above 1 and a
// slower's between 0 and 1 (a factor of 0 is the stopper's); durations are seconds of scaled
// time, above 0.
//
// A power-up's object: tag "PowerUp", layer kLayerPowerUp, a trigger BoxCollider2D, the kind's
// component, a PowerUpLook, and the children "Halo" and "Picture" with their sprite renderers.
#pragma once

#include <vector>

#include "audio/AudioKey.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "game/powerups/PowerUpLook.h"

namespace engine {
class SpriteAtlas;
}
class ConfigReader;
class PowerUpsManager;

struct PowerUpPrefabsConfig {
    enum class Kind { SpeedBooster, GhostSlower, GhostStopper, GhostEater };
    struct PowerUp {
        Kind kind = Kind::SpeedBooster;
        engine::SpritePtr sprite;
        AudioKey eatSoundKey = AudioKey::NONE;
        float value = 1.f;     // the speed factor of a booster or slower; unused by the others
        float duration = 0.f;  // seconds the effect lasts
    };

    std::vector<PowerUp> prefabs;
    engine::Vec2 spawnDelay;  // (min, max) seconds
    engine::SpritePtr halo;
    float colliderSize = 0.6f;
    int sortingOrder = 0;
    PowerUpLook::Settings look;

    // Reads the "powerups" object; sprite names are checked against `atlas`, whose sprites
    // are shared (the atlas need not outlive the result). Throws ConfigError naming the file
    // and the field.
    static PowerUpPrefabsConfig Read(const ConfigReader& powerups,
                                     const engine::SpriteAtlas& atlas);
};

// The component name of a kind as configuration spells it: "SpeedBooster_PU"...
const char* PowerUpKindName(PowerUpPrefabsConfig::Kind kind);

// The prefab of one configured power-up.
engine::Prefab MakePowerUpPrefab(const PowerUpPrefabsConfig::PowerUp& powerUp,
                                 const PowerUpPrefabsConfig& config);

// Gives the manager its prefabs, in the configured order, and the spawn delay; set it
// before the first level.
void ConfigurePowerUpsManager(PowerUpsManager& manager, const PowerUpPrefabsConfig& config);
