// The cats' prefabs, built from the "ghosts" section of assets/config/scene_play.json:
//
//   "ghosts": {
//     "eyeAnimation": {"sprites": ["cat_eyes_center", ...], "waveLength": [2, 4],
//                      "inWaveRate": [0.3, 0.8], "waveRate": [1.2, 3.0]},
//     "afraidEyes": "cat_eyes_afraid",     eyes shown while afraid
//     "afraidColor": "#E6ECFF",            body tint while afraid (not white)
//     "colliderRadius": 0.4,               cells; below 0.5 so a cat fits a one-cell corridor
//     "spriteScale": 1.0,                  drawn size of the pictures
//     "sortingOrder": 20,                  body; the eyes are drawn just above
//     "minStartDistance": 8,               cells: no cat starts nearer the hero's start cell
//     "kinds": {
//       "Bouncer":       {"body": "cat_bouncer_idle", "afraidBody": "cat_bouncer_afraid"},
//       "Contourer":     {..., "clockwise": true | false | "random"},
//       "Destroyer":     {..., "wallTag": "Wall"},
//       "InWallBouncer": {...}},
//     "inWallSpawn": {"containerSize": 4, "numberContainersRange": [2, 3],
//                     "spawnDelayTimeRange": [3.0, 6.0], "kickoffDelayTime": 1.5}
//   }
//
// "body" and "afraidBody" name animations of the sprite atlas.
//
// A cat's object: tag "Ghost", a dynamic Rigidbody2D, a solid bouncing circle on the layer of
// its ground (none for the contourer), its behaviour (BaseGhost or the kind's class), a
// GhostLook and the body Animator; children "Sensor" (a trigger circle on kLayerGhostSensor,
// tag "Ghost") and "Picture" (the body renderer, with a child "Eyes" for the eye renderer).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "game/enemies/GhostEyeAnimConfig.h"
#include "game/enemies/GhostName.h"
#include "game/enemies/SpawnIWBGhostConfig.h"

namespace engine {
class SpriteAtlas;
}
class ConfigReader;
class GhostsManager;

struct GhostPrefabsConfig {
    enum class Sense { Clockwise, CounterClockwise, Random };
    struct Kind {
        std::string body;        // atlas animation while not afraid
        std::string afraidBody;  // atlas animation while afraid
    };

    std::shared_ptr<const GhostEyeAnimConfig> eyes;
    engine::SpritePtr afraidEyes;
    engine::Color afraidColor;
    float colliderRadius = 0.4f;
    float spriteScale = 1.f;
    int sortingOrder = 0;
    float minStartDistance = 0.f;
    std::array<Kind, kGhostNameCount> kinds;  // by GhostName
    Sense contourerSense = Sense::Random;
    std::string wallTag;
    SpawnIWBGhostConfig inWallSpawn;

    // Reads the "ghosts" object; sprite and animation names are checked against `atlas`.
    // Throws ConfigError naming the file and the field.
    static GhostPrefabsConfig Read(const ConfigReader& ghosts, const engine::SpriteAtlas& atlas);
};

// The prefab of one kind. It keeps `atlas` alive and reads its pictures from it.
engine::Prefab MakeGhostPrefab(GhostName kind, const GhostPrefabsConfig& config,
                               std::shared_ptr<const engine::SpriteAtlas> atlas);

// Gives the manager the four prefabs and the in-wall rule; set it before the first level.
void ConfigureGhostsManager(GhostsManager& manager, const GhostPrefabsConfig& config,
                            std::shared_ptr<const engine::SpriteAtlas> atlas);
