// The play scene around the cats, headless: the game controller with a small configuration,
// the hero (a trigger box on the hero layer), the HUD with its dialogs, the cat and power-up
// managers, the board with its three collider carriers on their layers, and the cats'
// prefabs built from the real "ghosts" section of assets/config/scene_play.json and the
// real sprite atlas.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/time/FrameClock.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GameLayers.h"
#include "game/enemies/GhostPrefabs.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/GameController.h"
#include "support/GameScene.h"
#include "support/Harness.h"
#include "support/Printers.h"
#include "ui/ingame/InGameMenu.h"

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
        testing_support::PlaySceneFile().Object("ghosts"), *testing_support::GameArt());
    return config;
}
inline std::shared_ptr<const SpriteAtlas> RealAtlas() {
    return testing_support::GameArt();
}

class CatScene : public ::testing::Test {
protected:
    testing_support::MemoryStore prefs;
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
        testing_support::SetEveryCatSpeed(*difficulty, o.speed);

        ApplyGameLayerCollisions(rt().Module<PhysicsWorld>());
        gc = &testing_support::AddGameController(rt(), gameplay, difficulty, o.lives);

        // The hero is a trigger box on its layer, so that the cats' sensors report it.
        GameObject& heroObj = rt().CreateObject("Nomper");
        heroObj.SetTag("Player");
        heroObj.SetLayer(kLayerHero);
        heroObj.AddComponent<Rigidbody2D>();
        heroBox = &heroObj.AddComponent<BoxCollider2D>([](BoxCollider2D& b) {
            b.isTrigger = true;
            b.size = {0.8f, 0.8f};
        });
        hero = &testing_support::AddStandInHero(heroObj);

        menu = testing_support::AddStandInMenu(rt()).menu;

        ghosts = &rt().CreateObject("GhostsManager").AddComponent<GhostsManager>([&](auto& m) {
            ConfigureGhostsManager(m, catConfig, RealAtlas());
        });
        rt().CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>();
        testing_support::Board board =
            testing_support::AddBoard(rt(), {.width = o.width,
                                             .height = o.height,
                                             .wallTag = catConfig.wallTag,
                                             .onGameLayers = true});
        grid = board.grid;
        wall = board.wall;
        space = board.space;
        trail = board.trail;
        h->Run(1);
    }

    // Runs frames of `dt` seconds.
    void Run(int frames, float dt = testing_support::kFrame60) { h->Run(frames, dt); }
    void RunFor(float seconds, float dt = testing_support::kFrame60) { h->RunFor(seconds, dt); }

    Vec2 Center(int w, int row) const { return grid->CoordToPosition(w, row).XY(); }
    CellState State(Int2 c) const { return grid->CellsState().At(c); }
    int Lives() const { return gc->_GameplayStats().LeftLives(); }

    // The live cats, in child order.
    std::vector<BaseGhost*> Cats() const { return testing_support::LiveCats(*ghosts); }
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
