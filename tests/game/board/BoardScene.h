// The play scene around the board, headless: the game controller with a small configuration,
// the hero, the HUD with its dialogs, the enemy and power-up managers, the tile map, the three
// collider carriers and the board itself. Boards are drawn and read as rows of characters.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Tilemap.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "support/BoardText.h"
#include "support/Harness.h"
#include "ui/ingame/InGameMenu.h"
#include "support/Printers.h"


namespace board_test {

using namespace engine;
using CellState = MyGrid::CellState;

struct SceneOptions {
    int width = 20;
    int height = 12;
    int percentageToWin = 75;
    float percentageToBonus = 101.f;  // no extra life unless a test asks for one
    int lives = 3;
    int lifeGainPassLevel = 1;
    int levels = 2;
};

class BoardScene : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    testing_support::Headless h;
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<DifficultyConfig> difficulty = std::make_shared<DifficultyConfig>();

    GameController* gc = nullptr;
    Nomper* hero = nullptr;
    Animator* heroAnim = nullptr;
    InGameMenu* menu = nullptr;
    GhostsManager* ghosts = nullptr;
    PowerUpsManager* powerups = nullptr;
    Tilemap* map = nullptr;
    GameObject* wall = nullptr;
    GameObject* space = nullptr;
    GameObject* trail = nullptr;
    GameObject* notice = nullptr;
    std::vector<GameObject*> dialogs;  // by DialogID
    MyGrid* grid = nullptr;

    void SetUp() override { GameStorage::UseStore(prefs.get()); }
    void TearDown() override { GameStorage::UseStore(nullptr); }

    // Builds the scene and runs its first frame, in which the board starts the first level.
    void Build(const SceneOptions& o = {}) {
        gameplay->percentageToWin = o.percentageToWin;
        gameplay->percentageToBonus = o.percentageToBonus;
        gameplay->levels.assign(std::size_t(o.levels), LevelConfig{});
        difficulty->initialLives = o.lives;
        difficulty->lifeGainPassLevel = o.lifeGainPassLevel;
        for (int i = 0; i < kGhostNameCount; ++i)
            difficulty->ghostSpeeds.push_back({GhostName(i), 4.f});

        Runtime& rt = h.rt;
        gc =
            &rt.CreateObject("GameController").AddComponent<GameController>([&](GameController& c) {
                c.m_gameplayConfig = gameplay;
                c.m_gameplayConfigTest = gameplay;
                c.m_difficultyConfigNormal = difficulty;
                c.m_difficultyConfigHeroic = difficulty;
                c.m_difficultyConfigTest = difficulty;
            });
        gc->_GameplayStats().SetLeftLives(o.lives);

        GameObject& heroObj = rt.CreateObject("Nomper");
        heroObj.SetTag("Player");
        heroAnim = &heroObj.AddComponent<Animator>([](Animator& a) {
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
            n.m_animator = heroAnim;
            n.m_dieAnimTime = 0.5f;
        });

        GameObject& menuObj = rt.CreateObject("InGameMenu");
        notice = &rt.CreateObject("ExtraLifeNotice", &menuObj);
        notice->SetActive(false);
        for (int id = 0; id <= int(InGameMenu::DialogID::Result); ++id) {
            dialogs.push_back(&rt.CreateObject("Dialog" + std::to_string(id), &menuObj));
            dialogs.back()->SetActive(false);
        }
        menu = &menuObj.AddComponent<InGameMenu>([&](InGameMenu& m) {
            for (int id = 0; id < int(dialogs.size()); ++id)
                m.m_dialogDictionary.push_back(
                    {InGameMenu::DialogID(id), dialogs[std::size_t(id)]});
            m.m_notiExtraLife = notice;
            m.m_notiExtraLifeDur = 1.f;
        });

        ghosts = &rt.CreateObject("GhostsManager").AddComponent<GhostsManager>();
        powerups = &rt.CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>();
        map = &rt.CreateObject("Tilemap").AddComponent<Tilemap>();
        wall = &rt.CreateObject("Walls");
        wall->SetTag("Wall");
        space = &rt.CreateObject("Space");
        trail = &rt.CreateObject("Trail");
        trail->SetTag("PlayerTrail");

        grid = &rt.CreateObject("MyGrid").AddComponent<MyGrid>([&](MyGrid& g) {
            g.m_width = o.width;
            g.m_height = o.height;
            g.m_tileMap = map;
            g.m_wallColliderParent = wall;
            g.m_spaceColliderParent = space;
            g.m_capturingColliderParent = trail;
        });
        h.Run(1);
    }

    int Lives() const { return gc->_GameplayStats().LeftLives(); }
    Vec2 Center(int w, int h) const { return grid->CoordToPosition(w, h).XY(); }
    CellState State(int w, int h) const { return grid->CellsState()[h][w]; }
    // The tile drawn for board cell (w, h).
    const Tile* TileAt(int w, int h) const { return map->GetTile({w, grid->m_height - 1 - h}); }

    // Draws a board in the interior rows and columns given: '#' captured, '.' free, 'o' trail
    // (entered in reading order), 'X' an enemy on free ground, 'Y' an enemy on the trail.
    // Rows cover the whole board, border included.
    void Draw(const std::vector<std::string>& rows) {
        ASSERT_EQ(int(rows.size()), grid->m_height);
        for (int y = 0; y < grid->m_height; ++y) {
            ASSERT_EQ(int(rows[std::size_t(y)].size()), grid->m_width) << "row " << y;
            for (int x = 0; x < grid->m_width; ++x) {
                char c = rows[std::size_t(y)][std::size_t(x)];
                if (c == '#')
                    grid->SetCapturedCell(x, y);
                else
                    grid->SetEmptyCell(x, y);
            }
        }
        for (int y = 0; y < grid->m_height; ++y) {
            for (int x = 0; x < grid->m_width; ++x) {
                char c = rows[std::size_t(y)][std::size_t(x)];
                if (c == 'o' || c == 'Y') grid->SetCapturingCell(Center(x, y));
                if (c == 'X' || c == 'Y') AddGhost(Center(x, y));
            }
        }
    }

    // The board as rows: '#' captured, '.' free, 'o' trail.
    std::vector<std::string> Picture() const { return testing_support::BoardPicture(*grid); }

    // An enemy at rest at a world point, as the enemy manager's child.
    GameObject& AddGhost(Vec2 at) {
        GameObject& g = h.rt.CreateObject("Ghost", &ghosts->gameObject());
        g.SetTag("Ghost");
        g.transform.SetPosition(at);
        g.AddComponent<BaseGhost>();
        return g;
    }

    // The cell rectangles of the box colliders a carrier holds (those not being removed).
    std::vector<IntRect> Rects(const GameObject& parent) const {
        std::vector<IntRect> out;
        const float left = -float(grid->m_width) * 0.5f, top = float(grid->m_height) * 0.5f;
        for (const BoxCollider2D* b : parent.GetComponentsInChildren<BoxCollider2D>()) {
            out.push_back({int(std::lround(b->offset.x - b->size.x * 0.5f - left)),
                           int(std::lround(top - (b->offset.y + b->size.y * 0.5f))),
                           int(std::lround(b->size.x)), int(std::lround(b->size.y))});
        }
        return out;
    }
    int CellsWith(CellState s) const { return testing_support::CountCells(*grid, s); }
};

}  // namespace board_test
