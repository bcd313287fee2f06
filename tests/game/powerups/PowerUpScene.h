// The play scene around the power-ups, headless: the game controller with a small
// configuration, the audio manager with a recording effects source, the HUD with its dialogs,
// the hero and the cats built from their real prefabs, the power-up manager with the real
// "powerups" section of assets/config/scene_play.json, and the board with its collider
// carriers on the game's layers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/MyAudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GameLayers.h"
#include "game/enemies/GhostPrefabs.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/HeroPrefab.h"
#include "game/hero/Nomper.h"
#include "game/powerups/BasePowerUp.h"
#include "game/powerups/PowerUpPrefabs.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameController.h"
#include "support/GameScene.h"
#include "support/Harness.h"
#include "support/Printers.h"
#include "ui/ingame/InGameMenu.h"

namespace powerups_test {

using namespace engine;
using Kind = PowerUpPrefabsConfig::Kind;

using testing_support::RecordingSource;

// The game's art and its play-scene file, read once.
inline std::shared_ptr<const SpriteAtlas> GameAtlas() {
    return testing_support::GameArt();
}
inline const ConfigReader& SceneFile() {
    return testing_support::PlaySceneFile();
}

// The game's own power-up configuration, read once.
inline const PowerUpPrefabsConfig& RealConfig() {
    static const PowerUpPrefabsConfig config =
        PowerUpPrefabsConfig::Read(SceneFile().Object("powerups"), *GameAtlas());
    return config;
}
// The first configured prefab of a kind.
inline const PowerUpPrefabsConfig::PowerUp& PowerUpOf(Kind kind) {
    for (const auto& t : RealConfig().prefabs)
        if (t.kind == kind) return t;
    ADD_FAILURE() << "no prefab of " << PowerUpKindName(kind);
    return RealConfig().prefabs.front();
}

struct SceneOptions {
    int percentageToWin = 75;
    int numberPowerups = 0;  // the first level's; the board draws them when it starts
    int bouncers = 0;
    float catSpeed = 4.f;
    std::uint32_t seed = 11;
};

class PowerUpScene : public ::testing::Test {
protected:
    testing_support::MemoryStore prefs;
    std::unique_ptr<testing_support::Headless> h;
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<DifficultyConfig> difficulty = std::make_shared<DifficultyConfig>();

    GameController* gc = nullptr;
    RecordingSource* sound = nullptr;
    Nomper* hero = nullptr;
    InGameMenu* menu = nullptr;
    GhostsManager* ghosts = nullptr;
    PowerUpsManager* powerups = nullptr;
    MyGrid* grid = nullptr;

    Runtime& rt() { return h->rt; }

    // Builds the scene and runs its first frame, in which the board starts the first level.
    void Build(const SceneOptions& o = {}) {
        h = std::make_unique<testing_support::Headless>(o.seed);
        LevelConfig level;
        level.numberBouncerGhosts = o.bouncers;
        level.numberPowerups = o.numberPowerups;
        gameplay->percentageToWin = o.percentageToWin;
        gameplay->percentageToBonus = 101.f;  // no extra life
        gameplay->levels.assign(3, level);
        difficulty->initialLives = 3;
        testing_support::SetEveryCatSpeed(*difficulty, o.catSpeed);

        ApplyGameLayerCollisions(rt().Module<PhysicsWorld>());
        gc = &testing_support::AddGameController(rt(), gameplay, difficulty, 3);
        sound = &testing_support::AddRecordingAudio(
            rt(), {{AudioKey::SOUND_EAT_PU_BALL, "sfx_eat_pu_ball.ogg"},
                   {AudioKey::SOUND_EAT_PU_BANANA, "sfx_eat_pu_banana.ogg"},
                   {AudioKey::SOUND_EAT_PU_CHERRY, "sfx_eat_pu_cherry.ogg"},
                   {AudioKey::SOUND_EAT_PU_ICE_CREAM, "sfx_eat_pu_ice_cream.ogg"},
                   {AudioKey::SOUND_END_LEVEL, "sfx_end_level.ogg"}});

        GameObject& heroObj = rt().CreateObject("Nomper");
        BuildHero(heroObj, SceneFile().Object("hero"), *GameAtlas());
        hero = heroObj.GetComponent<Nomper>();

        menu = testing_support::AddStandInMenu(rt()).menu;

        static const GhostPrefabsConfig cats =
            GhostPrefabsConfig::Read(SceneFile().Object("ghosts"), *GameAtlas());
        ghosts = &rt().CreateObject("GhostsManager").AddComponent<GhostsManager>([&](auto& m) {
            ConfigureGhostsManager(m, cats, GameAtlas());
        });
        powerups = &rt().CreateObject("PowerUpsManager")
                        .AddComponent<PowerUpsManager>(
                            [&](PowerUpsManager& m) { ConfigurePowerUpsManager(m, RealConfig()); });

        grid =
            testing_support::AddBoard(rt(), {.wallTag = cats.wallTag, .onGameLayers = true}).grid;
        Run(1);
        sound->shots.clear();
    }

    void Run(int frames) { h->Run(frames); }
    void RunFor(float seconds) { h->RunFor(seconds); }

    Vec2 Center(int w, int row) const { return grid->CoordToPosition(w, row).XY(); }
    Vec2 HeroAt() const { return hero->transform().Position().XY(); }
    int Collected() const { return gc->_GameplayStats().CollectedPowerUps(); }

    // A power-up of the first prefab of `kind`, cloned at a world point as the manager's
    // child, as a spawn places it.
    BasePowerUp& Place(Kind kind, Vec2 at) {
        const Prefab prefab = MakePowerUpPrefab(PowerUpOf(kind), RealConfig());
        GameObject& o = rt().Instantiate(prefab, Vec3(at), &powerups->gameObject());
        return *o.GetComponent<BasePowerUp>();
    }
    // The live cats, in child order.
    std::vector<BaseGhost*> Cats() const { return testing_support::LiveCats(*ghosts); }
    static float Speed(const BaseGhost& cat) { return cat.m_rigidbody->Velocity().Length(); }
};

}  // namespace powerups_test
