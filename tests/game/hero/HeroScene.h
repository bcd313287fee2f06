// The play scene around the hero, headless: the game controller, the audio manager with a
// recording effects source, the HUD's dialog switch, the enemy and power-up managers, the board
// with its tile map and collider carriers, and the hero built from its template. The hero is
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
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/prefs/Prefs.h"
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
#include "support/Harness.h"
#include "ui/ingame/InGameMenu.h"
#include "support/Printers.h"

namespace hero_test {

using namespace engine;
using CellState = MyGrid::CellState;

// Records the effects the audio manager plays, by clip file name.
class RecordingSource : public AudioSource {
public:
    std::vector<std::string> shots;
    void PlayOneShot(const AudioClip& effect, float scale) override {
        const std::string& p = effect.Path();
        shots.push_back(p.substr(p.rfind('/') + 1));
        AudioSource::PlayOneShot(effect, scale);
    }
    int Count(const std::string& file) const {
        int n = 0;
        for (const std::string& s : shots) n += s == file;
        return n;
    }
};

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
    static std::shared_ptr<SpriteAtlas> atlas =
        SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    return *atlas;
}

// The "hero" section of the game's scene file, with some values replaced.
inline nlohmann::json HeroSection(const HeroOptions& o) {
    ConfigReader file =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json");
    nlohmann::json hero = file.Object("hero").Json();
    hero["moveSpeed"] = o.moveSpeed;
    hero["moveSoundRate"] = o.moveSoundRate;
    hero["dieAnimTime"] = 0.5f;
    return hero;
}

class HeroScene : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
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

    void SetUp() override { GameStorage::UseStore(prefs.get()); }
    void TearDown() override {
        MyInput::Unlock();
        GameStorage::UseStore(nullptr);
    }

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
        gc =
            &rt.CreateObject("GameController").AddComponent<GameController>([&](GameController& c) {
                c.m_gameplayConfig = gameplay;
                c.m_gameplayConfigTest = gameplay;
                c.m_difficultyConfigNormal = difficulty;
                c.m_difficultyConfigHeroic = difficulty;
                c.m_difficultyConfigTest = difficulty;
            });
        gc->_GameplayStats().SetLeftLives(o.lives);

        Audio& audio = rt.Module<Audio>();
        audio.SetOutput(Audio::Output::Dummy);
        const std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
        GameObject& audioObj = rt.CreateObject("Audio");
        sound = &audioObj.AddComponent<RecordingSource>();
        audioObj.AddComponent<MyAudioManager>([&](MyAudioManager& m) {
            m.audioDic = {{AudioKey::SOUND_NOMPER_MOVE, audio.LoadClip(dir + kMoveSound)},
                          {AudioKey::SOUND_NOMPER_HIT_WALL, audio.LoadClip(dir + kHitWallSound)},
                          {AudioKey::SOUND_NOMPER_DEAD, audio.LoadClip(dir + kDeadSound)}};
            m.sourceSound = sound;
        });

        heroObj = &rt.CreateObject("Nomper");
        BuildHero(*heroObj, ConfigReader("scene_play.json", "hero", HeroSection(o)), GameAtlas());
        hero = heroObj->GetComponent<Nomper>();
        heroAnim = heroObj->GetComponent<Animator>();

        GameObject& menuObj = rt.CreateObject("InGameMenu");
        for (int id = 0; id <= int(InGameMenu::DialogID::Result); ++id) {
            dialogs.push_back(&rt.CreateObject("Dialog" + std::to_string(id), &menuObj));
            dialogs.back()->SetActive(false);
        }
        menu = &menuObj.AddComponent<InGameMenu>([&](InGameMenu& m) {
            for (int id = 0; id < int(dialogs.size()); ++id)
                m.m_dialogDictionary.push_back({InGameMenu::DialogID(id), dialogs[size_t(id)]});
        });
        rt.CreateObject("GhostsManager").AddComponent<GhostsManager>();
        rt.CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>();
        map = &rt.CreateObject("Tilemap").AddComponent<Tilemap>();
        GameObject& wall = rt.CreateObject("Walls");
        GameObject& space = rt.CreateObject("Space");
        GameObject& trail = rt.CreateObject("Trail");
        trail.SetTag("PlayerTrail");
        grid = &rt.CreateObject("MyGrid").AddComponent<MyGrid>([&](MyGrid& g) {
            g.m_width = o.width;
            g.m_height = o.height;
            g.m_tileMap = map;
            g.m_wallColliderParent = &wall;
            g.m_spaceColliderParent = &space;
            g.m_capturingColliderParent = &trail;
        });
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

