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
#include "engine/render/Tilemap.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/GameController.h"
#include "support/BoardText.h"
#include "support/GameScene.h"
#include "support/Harness.h"
#include "support/Printers.h"
#include "ui/ingame/InGameMenu.h"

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
    testing_support::MemoryStore prefs;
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

    // Builds the scene and runs its first frame, in which the board starts the first level.
    void Build(const SceneOptions& o = {}) {
        gameplay->percentageToWin = o.percentageToWin;
        gameplay->percentageToBonus = o.percentageToBonus;
        gameplay->levels.assign(std::size_t(o.levels), LevelConfig{});
        difficulty->initialLives = o.lives;
        difficulty->lifeGainPassLevel = o.lifeGainPassLevel;
        testing_support::SetEveryCatSpeed(*difficulty, 4.f);

        Runtime& rt = h.rt;
        gc = &testing_support::AddGameController(rt, gameplay, difficulty, o.lives);

        GameObject& heroObj = rt.CreateObject("Nomper");
        heroObj.SetTag("Player");
        hero = &testing_support::AddStandInHero(heroObj);
        heroAnim = heroObj.GetComponent<Animator>();

        testing_support::StandInMenu stand = testing_support::AddStandInMenu(rt, true);
        menu = stand.menu;
        dialogs = stand.dialogs;
        notice = stand.notice;

        ghosts = &rt.CreateObject("GhostsManager").AddComponent<GhostsManager>();
        powerups = &rt.CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>();
        testing_support::Board board = testing_support::AddBoard(
            rt, {.width = o.width, .height = o.height, .wallTag = "Wall"});
        grid = board.grid;
        map = board.map;
        wall = board.wall;
        space = board.space;
        trail = board.trail;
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
