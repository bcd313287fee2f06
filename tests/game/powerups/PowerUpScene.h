// The play scene around the power-ups, headless: the game controller with a small
// configuration, the audio manager with a recording effects source, the HUD with its dialogs,
// the hero and the cats built from their real templates, the power-up manager with the real
// "powerups" section of assets/config/scene_play.json, and the board with its collider
// carriers on the game's layers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/MyAudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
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
#include "game/state/GameStorage.h"
#include "support/Harness.h"
#include "ui/ingame/InGameMenu.h"
#include "support/Printers.h"

namespace powerups_test {

using namespace engine;
using Kind = PowerUpPrefabsConfig::Kind;

// Records the effects the audio manager plays, by clip file name.
class RecordingSource : public AudioSource {
public:
    std::vector<std::string> shots;
    void PlayOneShot(const AudioClip& effect, float scale) override {
        const std::string& p = effect.Path();
        shots.push_back(p.substr(p.rfind('/') + 1));
        AudioSource::PlayOneShot(effect, scale);
    }
};

inline std::shared_ptr<const SpriteAtlas> GameAtlas() {
    static const std::shared_ptr<const SpriteAtlas> atlas =
        SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    return atlas;
}
inline const ConfigReader& SceneFile() {
    static const ConfigReader file =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json");
    return file;
}
// The game's own power-up configuration, read once.
inline const PowerUpPrefabsConfig& RealConfig() {
    static const PowerUpPrefabsConfig config =
        PowerUpPrefabsConfig::Read(SceneFile().Object("powerups"), *GameAtlas());
    return config;
}
// The first configured template of a kind.
inline const PowerUpPrefabsConfig::Template& TemplateOf(Kind kind) {
    for (const auto& t : RealConfig().templates)
        if (t.kind == kind) return t;
    ADD_FAILURE() << "no template of " << PowerUpKindName(kind);
    return RealConfig().templates.front();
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
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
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

    void SetUp() override { GameStorage::UseStore(prefs.get()); }
    void TearDown() override {
        h.reset();
        GameStorage::UseStore(nullptr);
    }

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
        for (int i = 0; i < kGhostNameCount; ++i)
            difficulty->ghostSpeeds.push_back({GhostName(i), o.catSpeed});

        ApplyGameLayerCollisions(rt().Module<PhysicsWorld>());
        gc = &rt().CreateObject("GameController").AddComponent<GameController>([&](auto& c) {
            c.m_gameplayConfig = gameplay;
            c.m_gameplayConfigTest = gameplay;
            c.m_difficultyConfigNormal = difficulty;
            c.m_difficultyConfigHeroic = difficulty;
            c.m_difficultyConfigTest = difficulty;
        });
        gc->_GameplayStats().SetLeftLives(3);

        Audio& audio = rt().Module<Audio>();
        audio.SetOutput(Audio::Output::Dummy);
        const std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
        GameObject& audioObj = rt().CreateObject("Audio");
        sound = &audioObj.AddComponent<RecordingSource>();
        audioObj.AddComponent<MyAudioManager>([&](MyAudioManager& m) {
            m.audioDic = {
                {AudioKey::SOUND_EAT_PU_BALL, audio.LoadClip(dir + "sfx_eat_pu_ball.ogg")},
                {AudioKey::SOUND_EAT_PU_BANANA, audio.LoadClip(dir + "sfx_eat_pu_banana.ogg")},
                {AudioKey::SOUND_EAT_PU_CHERRY, audio.LoadClip(dir + "sfx_eat_pu_cherry.ogg")},
                {AudioKey::SOUND_EAT_PU_ICE_CREAM,
                 audio.LoadClip(dir + "sfx_eat_pu_ice_cream.ogg")},
                {AudioKey::SOUND_END_LEVEL, audio.LoadClip(dir + "sfx_end_level.ogg")}};
            m.sourceSound = sound;
        });

        GameObject& heroObj = rt().CreateObject("Nomper");
        BuildHero(heroObj, SceneFile().Object("hero"), *GameAtlas());
        hero = heroObj.GetComponent<Nomper>();

        GameObject& menuObj = rt().CreateObject("InGameMenu");
        std::vector<GameObject*> dialogs;
        for (int id = 0; id <= int(InGameMenu::DialogID::Result); ++id) {
            dialogs.push_back(&rt().CreateObject("Dialog" + std::to_string(id), &menuObj));
            dialogs.back()->SetActive(false);
        }
        menu = &menuObj.AddComponent<InGameMenu>([&](InGameMenu& m) {
            for (int id = 0; id < int(dialogs.size()); ++id)
                m.m_dialogDictionary.push_back(
                    {InGameMenu::DialogID(id), dialogs[std::size_t(id)]});
        });

        static const GhostPrefabsConfig cats =
            GhostPrefabsConfig::Read(SceneFile().Object("ghosts"), *GameAtlas());
        ghosts = &rt().CreateObject("GhostsManager").AddComponent<GhostsManager>([&](auto& m) {
            ConfigureGhostsManager(m, cats, GameAtlas());
        });
        powerups = &rt().CreateObject("PowerUpsManager")
                        .AddComponent<PowerUpsManager>(
                            [&](PowerUpsManager& m) { ConfigurePowerUpsManager(m, RealConfig()); });

        auto& map = rt().CreateObject("Tilemap").AddComponent<Tilemap>();
        GameObject& wall = rt().CreateObject("Walls");
        wall.SetTag(cats.wallTag);
        wall.SetLayer(kLayerWall);
        GameObject& space = rt().CreateObject("Space");
        space.SetLayer(kLayerSpace);
        GameObject& trail = rt().CreateObject("Trail");
        trail.SetTag("PlayerTrail");
        trail.SetLayer(kLayerTrail);
        grid = &rt().CreateObject("MyGrid").AddComponent<MyGrid>([&](MyGrid& g) {
            g.m_width = 20;
            g.m_height = 12;
            g.m_tileMap = &map;
            g.m_wallColliderParent = &wall;
            g.m_spaceColliderParent = &space;
            g.m_capturingColliderParent = &trail;
        });
        Run(1);
        sound->shots.clear();
    }

    void Run(int frames) { h->Run(frames); }
    void RunFor(float seconds) { h->RunFor(seconds); }

    Vec2 Center(int w, int row) const { return grid->CoordToPosition(w, row).XY(); }
    Vec2 HeroAt() const { return hero->transform().Position().XY(); }
    int Collected() const { return gc->_GameplayStats().CollectedPowerUps(); }

    // A power-up of the first template of `kind`, cloned at a world point as the manager's
    // child, as a spawn places it.
    BasePowerUp& Place(Kind kind, Vec2 at) {
        const Prefab prefab = MakePowerUpPrefab(TemplateOf(kind), RealConfig());
        GameObject& o = rt().Instantiate(prefab, Vec3(at), &powerups->gameObject());
        return *o.GetComponent<BasePowerUp>();
    }
    // The live cats, in child order.
    std::vector<BaseGhost*> Cats() const {
        std::vector<BaseGhost*> out;
        for (GameObject* o : ghosts->gameObject().Children())
            if (BaseGhost* g = o->GetComponent<BaseGhost>(); g && !o->IsDestroyRequested())
                out.push_back(g);
        return out;
    }
    static float Speed(const BaseGhost& cat) { return cat.m_rigidbody->Velocity().Length(); }
};

}  // namespace powerups_test

