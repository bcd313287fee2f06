// The play scene around the cats, headless: the game controller with a small configuration,
// the hero (a trigger box on the hero layer), the HUD with its dialogs, the cat and power-up
// managers, the board with its three collider carriers on their layers, and the cats'
// templates built from the real "ghosts" section of assets/config/scene_play.json and the
// real sprite atlas.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Tilemap.h"
#include "engine/time/FrameClock.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GameLayers.h"
#include "game/enemies/GhostPrefabs.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "support/Harness.h"
#include "ui/ingame/InGameMenu.h"
#include "support/Printers.h"


namespace cats_test {

using namespace engine;
using CellState = MyGrid::CellState;

struct CatOptions {
    int width = 20;
    int height = 12;
    int bouncers = 0;
    int contourers = 0;
    int destroyers = 0;
    int inWall = 0;
    float speed = 4.f;  // every kind, cells per second
    int lives = 3;
    std::uint32_t seed = 7;
};

// The game's own cat configuration, read once.
inline const GhostPrefabsConfig& RealCatConfig() {
    static const GhostPrefabsConfig config = GhostPrefabsConfig::Read(
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json")
            .Object("ghosts"),
        *SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art"));
    return config;
}
inline std::shared_ptr<const SpriteAtlas> RealAtlas() {
    static const std::shared_ptr<const SpriteAtlas> atlas =
        SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    return atlas;
}

class CatScene : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    std::unique_ptr<testing_support::Headless> h;
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<DifficultyConfig> difficulty = std::make_shared<DifficultyConfig>();
    GhostPrefabsConfig catConfig = RealCatConfig();

    GameController* gc = nullptr;
    Nomper* hero = nullptr;
    BoxCollider2D* heroBox = nullptr;
    InGameMenu* menu = nullptr;
    GhostsManager* ghosts = nullptr;
    GameObject* wall = nullptr;
    GameObject* space = nullptr;
    GameObject* trail = nullptr;
    MyGrid* grid = nullptr;

    void SetUp() override { GameStorage::UseStore(prefs.get()); }
    void TearDown() override {
        h.reset();
        GameStorage::UseStore(nullptr);
    }

    Runtime& rt() { return h->rt; }

    // Builds the scene and runs its first frame, in which the board starts the first level
    // and places that level's bouncers, contourers and destroyers at rest.
    void Build(const CatOptions& o = {}) {
        h = std::make_unique<testing_support::Headless>(o.seed);
        LevelConfig level;
        level.numberBouncerGhosts = o.bouncers;
        level.numberContourerGhosts = o.contourers;
        level.numberDestroyerGhosts = o.destroyers;
        level.numberIWBGhosts = o.inWall;
        gameplay->percentageToWin = 100;
        gameplay->percentageToBonus = 101.f;  // no extra life
        gameplay->levels.assign(2, level);
        difficulty->initialLives = o.lives;
        difficulty->ghostSpeeds.clear();
        for (int i = 0; i < kGhostNameCount; ++i)
            difficulty->ghostSpeeds.push_back({GhostName(i), o.speed});

        ApplyGameLayerCollisions(rt().Module<PhysicsWorld>());
        gc = &rt().CreateObject("GameController").AddComponent<GameController>([&](auto& c) {
            c.m_gameplayConfig = gameplay;
            c.m_gameplayConfigTest = gameplay;
            c.m_difficultyConfigNormal = difficulty;
            c.m_difficultyConfigHeroic = difficulty;
            c.m_difficultyConfigTest = difficulty;
        });
        gc->_GameplayStats().SetLeftLives(o.lives);

        GameObject& heroObj = rt().CreateObject("Nomper");
        heroObj.SetTag("Player");
        heroObj.SetLayer(kLayerHero);
        heroObj.AddComponent<Rigidbody2D>();
        heroBox = &heroObj.AddComponent<BoxCollider2D>([](BoxCollider2D& b) {
            b.isTrigger = true;
            b.size = {0.8f, 0.8f};
        });
        auto& heroAnim = heroObj.AddComponent<Animator>([](Animator& a) {
            a.definition.states = {{"Idle", {}}, {"Dead", {}}};
            a.definition.transitions = {
                {AnimatorTransitionDef::kAnyState,
                 "Dead",
                 {{AnimatorCondition::Kind::Trigger, "Die"}}},
                {AnimatorTransitionDef::kAnyState,
                 "Idle",
                 {{AnimatorCondition::Kind::Trigger, "Revive"}}},
            };
        });
        hero = &heroObj.AddComponent<Nomper>([&](Nomper& n) {
            n.m_animator = &heroAnim;
            n.m_dieAnimTime = 0.5f;
        });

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

        ghosts = &rt().CreateObject("GhostsManager").AddComponent<GhostsManager>([&](auto& m) {
            ConfigureGhostsManager(m, catConfig, RealAtlas());
        });
        rt().CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>();
        auto& map = rt().CreateObject("Tilemap").AddComponent<Tilemap>();
        wall = &rt().CreateObject("Walls");
        wall->SetTag(catConfig.wallTag);
        wall->SetLayer(kLayerWall);
        space = &rt().CreateObject("Space");
        space->SetLayer(kLayerSpace);
        trail = &rt().CreateObject("Trail");
        trail->SetTag("PlayerTrail");
        trail->SetLayer(kLayerTrail);

        grid = &rt().CreateObject("MyGrid").AddComponent<MyGrid>([&](MyGrid& g) {
            g.m_width = o.width;
            g.m_height = o.height;
            g.m_tileMap = &map;
            g.m_wallColliderParent = wall;
            g.m_spaceColliderParent = space;
            g.m_capturingColliderParent = trail;
        });
        h->Run(1);
    }

    // Runs frames of `dt` seconds.
    void Run(int frames, float dt = testing_support::kFrame60) { h->Run(frames, dt); }
    void RunFor(float seconds, float dt = testing_support::kFrame60) { h->RunFor(seconds, dt); }

    Vec2 Center(int w, int row) const { return grid->CoordToPosition(w, row).XY(); }
    CellState State(Int2 c) const { return grid->CellsState().At(c); }
    int Lives() const { return gc->_GameplayStats().LeftLives(); }

    // The live cats, in child order.
    std::vector<BaseGhost*> Cats() const {
        std::vector<BaseGhost*> out;
        for (GameObject* o : ghosts->gameObject().Children())
            if (BaseGhost* g = o->GetComponent<BaseGhost>(); g && !o->IsDestroyRequested())
                out.push_back(g);
        return out;
    }
    const Prefab& PrefabOf(GhostName kind) const {
        switch (kind) {
            case GhostName::Contourer:
                return ghosts->m_contourerGhostPrefab;
            case GhostName::Destroyer:
                return ghosts->m_destroyerGhostPrefab;
            case GhostName::InWallBouncer:
                return ghosts->m_IWBGhostPrefab;
            case GhostName::Bouncer:
                break;
        }
        return ghosts->m_bouncerGhostPrefab;
    }
    // A cat of `kind` cloned at a world point as the manager's child, at rest.
    template <typename T = BaseGhost>
    T& Spawn(GhostName kind, Vec2 at) {
        GameObject& o = rt().Instantiate(PrefabOf(kind), Vec3(at), &ghosts->gameObject());
        T* g = o.GetComponent<T>();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    // The cat's moving body (the contourer's too, which it does not reference).
    static Rigidbody2D& Body(const BaseGhost& g) {
        Rigidbody2D* body = g.gameObject().GetComponent<Rigidbody2D>();
        EXPECT_NE(body, nullptr);
        return *body;
    }
    Vec2 Pos(const BaseGhost& g) const { return g.transform().Position().XY(); }

    // A released bouncer sent straight right from cell (8, 5), after one physics step.
    BaseGhost& RightwardCat(float speed) {
        BaseGhost& cat = Spawn(GhostName::Bouncer, Center(8, 5));
        Run(1, FrameClock::kFixedDeltaTime);
        cat.Kickoff();
        Body(cat).SetVelocity({speed, 0.f});
        Run(1, FrameClock::kFixedDeltaTime);
        return cat;
    }

    // Captures a rectangle of cells at once and rebuilds the walls as a capture does.
    void CaptureRect(IntRect r, bool asCapture = true) {
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) grid->SetCapturedCell(x, y);
        grid->CreateColliders(asCapture);
    }
};

}  // namespace cats_test
