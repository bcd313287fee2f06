// The play scene's interface on a headless runtime: the game controller with a small run of
// three levels, the game service on a client the test answers, the hero, the enemy manager,
// the advertising component on the shipped
// configuration (videos load in one second of real time), and the interface built by
// BuildInGameMenu from the shipped "hud" section, with the four arrow buttons in their holder.
// The scene is registered as scene 2, so a test can load a new play scene.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/AdsService.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/enemies/GhostsManager.h"
#include "game/hero/Nomper.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "localization/LanguageManager.h"
#include "services/MyAdmob.h"
#include "support/FakeGameService.h"
#include "support/GameScene.h"
#include "support/Harness.h"
#include "support/SdlEvents.h"
#include "ui/ingame/ArrowButton.h"
#include "ui/ingame/ConfirmDialog.h"
#include "ui/ingame/InGameMenu.h"
#include "ui/ingame/InGameMenuPrefab.h"

namespace ingame_test {

using namespace engine;
using DialogID = InGameMenu::DialogID;

constexpr int kPlayScene = 2;

struct RunOptions {
    int levels = 3;
    int percentageToWin = 75;
    int initialLives = 3;
    int lifeGainPassLevel = 2;
};

class InGameFixture : public ::testing::Test {
protected:
    testing_support::FakeGameServiceClient gameService;  // outlives the runtime
    testing_support::MemoryStore prefs;
    testing_support::Headless h;
    const ConfigReader& file = testing_support::PlaySceneFile();
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    MyAdmob::Config ads = MyAdmob::Config::Load(std::string(MT_ASSET_DIR) + "/config/ads.json");
    std::shared_ptr<GameplayConfig> gameplay = std::make_shared<GameplayConfig>();
    std::shared_ptr<DifficultyConfig> difficulty = std::make_shared<DifficultyConfig>();
    RunOptions run;

    GameController* gc = nullptr;
    Nomper* hero = nullptr;
    InGameMenu* menu = nullptr;

    void SetUp() override {
        Log::SetEchoToStderr(false);
        ads.sdk.loadSeconds = 1.f;
        ads.sdk.failureProbability = 0.f;
    }
    void TearDown() override { Log::SetEchoToStderr(true); }

    // Builds the scene (its first frame has not run yet).
    void Build() {
        gameplay->percentageToWin = run.percentageToWin;
        gameplay->levels.assign(size_t(run.levels), LevelConfig{});
        difficulty->initialLives = run.initialLives;
        difficulty->lifeGainPassLevel = run.lifeGainPassLevel;
        h.rt.RegisterScene(kPlayScene, [this](Runtime& rt) { BuildScene(rt); });
        h.rt.LoadSceneNow(kPlayScene);
    }
    // A new play scene: everything but the surviving objects is rebuilt.
    void LoadNewPlayScene() { h.rt.LoadSceneNow(kPlayScene); }

    void BuildScene(Runtime& rt) {
        if (!GameController::Instance) {
            gc = &testing_support::AddGameController(rt, gameplay, difficulty, run.initialLives);
            rt.DontDestroyOnLoad(gc->gameObject());
        }
        if (!MyPlayGameServices::Instance) testing_support::AddGameService(rt, gameService);
        if (!MyAdmob::Instance) {
            MyAdmob::Create(rt, ads, nullptr);
            // As in the game: a press that a full-screen advertisement takes reaches nothing
            // below it.
            AdsService& service = rt.Module<AdsService>();
            rt.Module<EventSystem>().SetPointerBlocker(
                [&service](Vec2) { return service.IsShowingFullScreen(); });
        }
        LanguageManager::Create(rt, MT_ASSET_DIR);
        GameObject& heroObj = rt.CreateObject("Nomper");
        heroObj.SetTag("Player");
        hero = &heroObj.AddComponent<Nomper>();
        rt.CreateObject("GhostsManager").AddComponent<GhostsManager>();
        menu = &BuildInGameMenu(rt, file.Object("hud"), *atlas);
        BuildArrowButtons(*menu->m_buttonsControl, file.Object("controls").Object("arrowButtons"),
                          *atlas);
    }

    GameplayStats& Stats() { return gc->_GameplayStats(); }
    float TimeScale() const { return h.rt.Clock().TimeScale(); }
    // The dialog of an identifier, found through the controller's switch.
    GameObject* Dialog(DialogID id) const {
        for (const auto& item : menu->m_dialogDictionary)
            if (item.id == id) return item.obj.Get();
        return nullptr;
    }
    // The identifiers of the open dialogs, in switch order.
    std::vector<DialogID> OpenDialogs() const {
        std::vector<DialogID> open;
        for (const auto& item : menu->m_dialogDictionary)
            if (item.obj.Get() && item.obj->ActiveSelf()) open.push_back(item.id);
        return open;
    }
    // A descendant object by name.
    static GameObject* Find(GameObject& root, const std::string& name) {
        if (root.Name() == name) return &root;
        for (GameObject* child : root.Children())
            if (GameObject* found = Find(*child, name)) return found;
        return nullptr;
    }
    // Clicks the named button under `root` (as a finger would, through the button's click).
    void Click(GameObject& root, const std::string& name) {
        GameObject* o = Find(root, name);
        ASSERT_NE(o, nullptr) << "no button " << name;
        UIButton* b = o->GetComponent<UIButton>();
        ASSERT_NE(b, nullptr) << name << " is no button";
        b->Press();
    }
    const std::string& TextOf(GameObject& root, const std::string& name) {
        static const std::string none = "<missing>";
        GameObject* o = Find(root, name);
        UIText* t = o ? o->GetComponent<UIText>() : nullptr;
        return t ? t->text : none;
    }

    // --- The mouse, through the Input module ----------------------------------------------
    void Mouse(Uint32 type, Vec2 p) {
        h.rt.Module<Input>().InjectEvent(testing_support::MouseEvent(type, int(p.x), int(p.y)));
    }
    void Tap(Vec2 p) {
        Mouse(SDL_MOUSEMOTION, p);
        Mouse(SDL_MOUSEBUTTONDOWN, p);
        h.Run(1);
        Mouse(SDL_MOUSEBUTTONUP, p);
        h.Run(1);
    }
    // Presses the close button of the advertisement on screen.
    void CloseAdvertisement() {
        auto close = h.rt.Module<AdsService>().CloseButtonRect();
        ASSERT_TRUE(close.has_value()) << "no close button to press";
        Tap({close->x + close->w * 0.5f, close->y + close->h * 0.5f});
    }
};

}  // namespace ingame_test
