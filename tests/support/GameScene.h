// The pieces of a headless play scene that the game's test fixtures share: the settings store,
// the game controller, the hero's stand-in animation, the stand-in interface with its dialogs,
// the board with its collider carriers, and a recording effects source. Only the game's test
// programs include this header (it names game types); engine-only tests never see it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioKey.h"
#include "audio/MyAudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Tilemap.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GameLayers.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/GameplayConfig.h"
#include "ui/ingame/InGameMenu.h"

namespace testing_support {

// The game's art, read once per test program.
inline std::shared_ptr<const engine::SpriteAtlas> GameArt() {
    static const std::shared_ptr<const engine::SpriteAtlas> atlas =
        engine::SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    return atlas;
}

// The play scene's configuration file as shipped, read once per test program.
inline const ConfigReader& PlaySceneFile() {
    static const ConfigReader file =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json");
    return file;
}

// An empty in-memory settings store that the game's storage facade uses while this lives.
// Declare it before the runtime, so that the scene is torn down while the store is still there.
class MemoryStore {
public:
    MemoryStore() { GameStorage::UseStore(m_prefs.get()); }
    ~MemoryStore() { GameStorage::UseStore(nullptr); }
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;

    engine::Prefs* operator->() const { return m_prefs.get(); }
    engine::Prefs& operator*() const { return *m_prefs; }

private:
    std::unique_ptr<engine::Prefs> m_prefs = engine::Prefs::OpenInMemory();
};

// The game controller on its own object, with one gameplay and one difficulty configuration
// for every mode, and the run's lives set to `lives`.
inline GameController& AddGameController(engine::Runtime& rt,
                                         std::shared_ptr<const GameplayConfig> gameplay,
                                         std::shared_ptr<const DifficultyConfig> difficulty,
                                         int lives) {
    GameController& gc =
        rt.CreateObject("GameController").AddComponent<GameController>([&](GameController& c) {
            c.m_gameplayConfig = gameplay;
            c.m_gameplayConfigTest = gameplay;
            c.m_difficultyConfigNormal = difficulty;
            c.m_difficultyConfigHeroic = difficulty;
            c.m_difficultyConfigTest = difficulty;
        });
    gc._GameplayStats().SetLeftLives(lives);
    return gc;
}

// Every cat kind moves at `speed` cells per second.
inline void SetEveryCatSpeed(DifficultyConfig& difficulty, float speed) {
    difficulty.ghostSpeeds.clear();
    for (int i = 0; i < kGhostNameCount; ++i)
        difficulty.ghostSpeeds.push_back({GhostName(i), speed});
}

// The hero without its prefab: an animation controller with only the states the hero
// switches (Idle, and Dead on "Die" and back on "Revive"), and the hero on it, whose dying
// animation lasts half a second. Components already on `heroObj` stay before them.
inline Nomper& AddStandInHero(engine::GameObject& heroObj) {
    using engine::AnimatorCondition;
    using engine::AnimatorTransitionDef;
    engine::Animator& anim = heroObj.AddComponent<engine::Animator>([](engine::Animator& a) {
        a.definition.states = {{"Idle", {}}, {"Dead", {}}};
        a.definition.transitions = {
            {AnimatorTransitionDef::kAnyState, "Dead", {{AnimatorCondition::Kind::Trigger, "Die"}}},
            {AnimatorTransitionDef::kAnyState,
             "Idle",
             {{AnimatorCondition::Kind::Trigger, "Revive"}}},
        };
    });
    return heroObj.AddComponent<Nomper>([&](Nomper& n) {
        n.m_animator = &anim;
        n.m_dieAnimTime = 0.5f;
    });
}

// The interface controller without its real dialogs: one hidden empty object per dialog
// identifier, and, when asked, a hidden extra-life notice shown for one second.
struct StandInMenu {
    InGameMenu* menu = nullptr;
    std::vector<engine::GameObject*> dialogs;  // by DialogID
    engine::GameObject* notice = nullptr;
};
inline StandInMenu AddStandInMenu(engine::Runtime& rt, bool withExtraLifeNotice = false) {
    StandInMenu out;
    engine::GameObject& menuObj = rt.CreateObject("InGameMenu");
    if (withExtraLifeNotice) {
        out.notice = &rt.CreateObject("ExtraLifeNotice", &menuObj);
        out.notice->SetActive(false);
    }
    for (int id = 0; id <= int(InGameMenu::DialogID::Result); ++id) {
        out.dialogs.push_back(&rt.CreateObject("Dialog" + std::to_string(id), &menuObj));
        out.dialogs.back()->SetActive(false);
    }
    out.menu = &menuObj.AddComponent<InGameMenu>([&](InGameMenu& m) {
        for (int id = 0; id < int(out.dialogs.size()); ++id)
            m.m_dialogDictionary.push_back(
                {InGameMenu::DialogID(id), out.dialogs[std::size_t(id)]});
        if (out.notice) {
            m.m_notiExtraLife = out.notice;
            m.m_notiExtraLifeDur = 1.f;
        }
    });
    return out;
}

// The board: its tile map, its three collider carriers (walls, free space, the trail's
// "PlayerTrail") and the grid that fills them.
struct BoardOptions {
    int width = 20;
    int height = 12;
    std::string wallTag = "";   // the wall carrier's tag; empty leaves it untagged
    bool onGameLayers = false;  // each carrier on its physics layer of the play scene
};
struct Board {
    MyGrid* grid = nullptr;
    engine::Tilemap* map = nullptr;
    engine::GameObject* wall = nullptr;
    engine::GameObject* space = nullptr;
    engine::GameObject* trail = nullptr;
};
inline Board AddBoard(engine::Runtime& rt, const BoardOptions& o) {
    engine::Tilemap& map = rt.CreateObject("Tilemap").AddComponent<engine::Tilemap>();
    engine::GameObject& wall = rt.CreateObject("Walls");
    engine::GameObject& space = rt.CreateObject("Space");
    engine::GameObject& trail = rt.CreateObject("Trail");
    if (!o.wallTag.empty()) wall.SetTag(o.wallTag);
    trail.SetTag("PlayerTrail");
    if (o.onGameLayers) {
        wall.SetLayer(kLayerWall);
        space.SetLayer(kLayerSpace);
        trail.SetLayer(kLayerTrail);
    }
    MyGrid& grid = rt.CreateObject("MyGrid").AddComponent<MyGrid>([&](MyGrid& g) {
        g.m_width = o.width;
        g.m_height = o.height;
        g.m_tileMap = &map;
        g.m_wallColliderParent = &wall;
        g.m_spaceColliderParent = &space;
        g.m_capturingColliderParent = &trail;
    });
    return {&grid, &map, &wall, &space, &trail};
}

// An effects source that records what it plays, by clip file name.
class RecordingSource : public engine::AudioSource {
public:
    std::vector<std::string> shots;
    void PlayOneShot(const engine::AudioClip& effect, float scale) override {
        const std::string& p = effect.Path();
        shots.push_back(p.substr(p.rfind('/') + 1));
        engine::AudioSource::PlayOneShot(effect, scale);
    }
    int Count(const std::string& file) const {
        int n = 0;
        for (const std::string& s : shots) n += s == file;
        return n;
    }
};

// The audio manager on the silent output, with the effects given (keys and file names in
// assets/audio), played through a recording source.
inline RecordingSource& AddRecordingAudio(
    engine::Runtime& rt, std::initializer_list<std::pair<AudioKey, const char*>> effects) {
    engine::Audio& audio = rt.Module<engine::Audio>();
    audio.SetOutput(engine::Audio::Output::Dummy);
    const std::string dir = std::string(MT_ASSET_DIR) + "/audio/";
    engine::GameObject& audioObj = rt.CreateObject("Audio");
    RecordingSource& sound = audioObj.AddComponent<RecordingSource>();
    audioObj.AddComponent<MyAudioManager>([&](MyAudioManager& m) {
        for (const auto& [key, file] : effects)
            m.audioDic.push_back({key, audio.LoadClip(dir + file)});
        m.sourceSound = &sound;
    });
    return sound;
}

// The live cats under the cat manager, in child order.
inline std::vector<BaseGhost*> LiveCats(const GhostsManager& ghosts) {
    std::vector<BaseGhost*> out;
    for (engine::GameObject* o : ghosts.gameObject().Children())
        if (BaseGhost* g = o->GetComponent<BaseGhost>(); g && !o->IsDestroyRequested())
            out.push_back(g);
    return out;
}

}  // namespace testing_support
