// The play scene around the hero, headless: the game controller, the audio manager with a
// recording effects source, the HUD's dialog switch, the enemy and power-up managers, the board
// with its tile map and collider carriers, and the hero built from its prefab. The hero is
// steered only through the virtual-input registry (as the arrow buttons and keys report) or
// through key events injected into the Input module.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/MyAudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/board/MyGrid.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/HeroPrefab.h"
#include "game/hero/MyInput.h"
#include "game/hero/Nomper.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "support/BoardText.h"
#include "support/GameScene.h"
#include "support/Harness.h"
#include "support/Printers.h"
#include "ui/ingame/InGameMenu.h"

namespace hero_test {

using namespace engine;
using CellState = MyGrid::CellState;

using testing_support::RecordingSource;

constexpr const char* kMoveSound = "sfx_nomper_move.ogg";
constexpr const char* kHitWallSound = "sfx_nomper_hit_wall.ogg";
constexpr const char* kDeadSound = "sfx_nomper_dead.ogg";

struct HeroOptions {
    int width = 20;
    int height = 12;
    float moveSpeed = 6.f;  // 0.1 cell per frame at 60 frames per second
    float moveSoundRate = 0.1f;
    bool autoRun = false;
    int lives = 3;
    int percentageToWin = 101;
    float percentageToBonus = 101.f;
};

// The atlas of the game's art, read once for all tests.
inline const SpriteAtlas& GameAtlas() {
    return *testing_support::GameArt();
}

// The "hero" section of the game's scene file, with some values replaced.
inline nlohmann::json HeroSection(const HeroOptions& o) {
    nlohmann::json hero = testing_support::PlaySceneFile().Object("hero").Json();
    hero["moveSpeed"] = o.moveSpeed;
    hero["moveSoundRate"] = o.moveSoundRate;
    hero["dieAnimTime"] = 0.5f;
    return hero;
}

class HeroScene : public ::testing::Test {
protected:
    testing_support::MemoryStore prefs;
    testing_support::Headless h;
    float dt = testing_support::kFrame60;

    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<DifficultyConfig> difficulty = std::make_shared<DifficultyConfig>();
    GameController* gc = nullptr;
    RecordingSource* sound = nullptr;
    GameObject* heroObj = nullptr;
    Nomper* hero = nullptr;
    Animator* heroAnim = nullptr;
    InGameMenu* menu = nullptr;
    std::vector<GameObject*> dialogs;  // by DialogID
    Tilemap* map = nullptr;
    MyGrid* grid = nullptr;

    void TearDown() override { MyInput::Unlock(); }

    VirtualInput& Registry() { return h.rt.Module<VirtualInput>(); }
    Input& Keys() { return h.rt.Module<Input>(); }

    // Builds the scene and runs its first frame, in which the board starts the first level.
    void Build(const HeroOptions& o = {}) {
        Runtime& rt = h.rt;
        Keys();  // the input modules exist before the first frame, as in the game
        Registry();
        GameStorage::SetIsAutoRun(o.autoRun);
        // No extra life and no level completion unless a test asks for them: a trail that
        // splits nothing captures the whole free interior.
        gameplay->percentageToBonus = o.percentageToBonus;
        gameplay->percentageToWin = o.percentageToWin;
        gameplay->levels.assign(2, LevelConfig{});
        difficulty->initialLives = o.lives;
        gc = &testing_support::AddGameController(rt, gameplay, difficulty, o.lives);
        sound = &testing_support::AddRecordingAudio(
            rt, {{AudioKey::SOUND_NOMPER_MOVE, kMoveSound},
                 {AudioKey::SOUND_NOMPER_HIT_WALL, kHitWallSound},
                 {AudioKey::SOUND_NOMPER_DEAD, kDeadSound}});

        heroObj = &rt.CreateObject("Nomper");
        BuildHero(*heroObj, ConfigReader("scene_play.json", "hero", HeroSection(o)), GameAtlas());
        hero = heroObj->GetComponent<Nomper>();
        heroAnim = heroObj->GetComponent<Animator>();

        testing_support::StandInMenu stand = testing_support::AddStandInMenu(rt);
        menu = stand.menu;
        dialogs = stand.dialogs;
        rt.CreateObject("GhostsManager").AddComponent<GhostsManager>();
        rt.CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>();
        // The hero reads the board's cells, not the carriers' tags or layers: they stay plain.
        testing_support::Board board =
            testing_support::AddBoard(rt, {.width = o.width, .height = o.height});
        map = board.map;
        grid = board.grid;
        Frames(1);
        sound->shots.clear();
    }

    void Frames(int n) { h.Run(n, dt); }
    // Runs frames for `seconds` of real time at the fixture's frame time.
    void RunFor(float seconds) { h.RunFor(seconds, dt); }

    // Reports a press or release as an arrow button does; seen from the next frame on.
    void Press(const char* name) { Registry().SetButtonDown(name); }
    void Release(const char* name) { Registry().SetButtonUp(name); }

    // The hero's position in cells: x the column, y the row (downward), from cell (0, 0).
    Vec2 At() const {
        const Vec2 p0 = grid->InitialPosition();
        const Vec3 p = hero->transform().Position();
        return {p.x - p0.x, p0.y - p.y};
    }
    // Puts the hero on the centre of a cell by walking there from the start cell along the
    // top border (captured ground): right to `column`, then with a release on its centre.
    void WalkTopRowTo(int column) {
        Press(MyInput::kRight);
        while (At().x < float(column) - 0.5f) Frames(1);
        Release(MyInput::kRight);
        Frames(1);
        ASSERT_EQ(At(), Vec2(float(column), 0.f));
    }

    CellState State(int w, int row) const { return grid->CellsState()[row][w]; }
    int CellsWith(CellState s) const { return testing_support::CountCells(*grid, s); }
    // The board as rows: '#' captured, '.' free, 'o' trail.
    std::vector<std::string> Picture() const { return testing_support::BoardPicture(*grid); }
    const std::string& BodySprite() const {
        const auto* s = heroObj->FindChild("Body")->GetComponent<SpriteRenderer>();
        static const std::string none;
        return s && s->sprite ? s->sprite->Name() : none;
    }
};

}  // namespace hero_test
