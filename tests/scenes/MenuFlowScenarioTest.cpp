// The loop a player goes round, as the program builds it (headless, test configuration), with
// the bot at the controls: the menu starts a Normal run, the bot loses every life, the fail
// dialog leads to the result (the trophy posted, its log line written) and the result back to
// the menu, which then offers no resume and keeps Heroic locked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIButton.h"
#include "game/bot/AutoPlayer.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"
#include "support/FakeGameService.h"
#include "support/GameScene.h"
#include "support/Harness.h"
#include "ui/frontend/MainMenu.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

namespace {

using DialogID = InGameMenu::DialogID;

TEST(MenuFlowScenarioTest, AFailedRunEndsInItsResultAndTheMenuOffersNoResume) {
    testing_support::FakeGameServiceClient service;
    testing_support::TempDir dir;
    std::unique_ptr<Prefs> prefs = Prefs::Open(dir.File("settings.db"));
    GameStorage::UseStore(prefs.get());
    Log::SetEchoToStderr(false);
    std::vector<std::string> lines;
    const auto tap = Log::AddHandler(
        [&](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
    SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    ctx.useTestConfig = true;
    ctx.autoplay = true;
    ctx.ads.sdk.failureProbability = 0.f;
    {
        Runtime rt(4242);
        rt.Module<Input>();
        rt.Module<Audio>().SetOutput(Audio::Output::None);
        testing_support::AddGameService(rt, service);
        RegisterScenes(rt, ctx);
        rt.LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);

        enum class Step { Menu, Playing, Failed, Result, BackInMenu } step = Step::Menu;
        int frame = 0;
        const int kMaxFrames = 60 * 60 * 10;
        for (; frame < kMaxFrames && step != Step::BackInMenu; ++frame) {
            rt.Frame(1.f / 60.f);
            InGameMenu* play = InGameMenu::Instance.Get();
            switch (step) {
                case Step::Menu:
                    if (play) {
                        step = Step::Playing;
                        // A bot that never runs from the cats loses its lives soon.
                        AutoPlayer* bot = rt.FindComponent<AutoPlayer>();
                        ASSERT_NE(bot, nullptr);
                        bot->dangerRadius = 0.f;
                        bot->waitRadius = 0.f;
                        EXPECT_FALSE(GameController::Instance->_GameplayStats().IsHeroicMode());
                    }
                    break;
                case Step::Playing:
                    ASSERT_FALSE(play->IsDialogVisible(DialogID::Victory)) << "the bot won";
                    if (play->IsDialogVisible(DialogID::Fail)) step = Step::Failed;
                    break;
                case Step::Failed:
                    if (play->IsDialogVisible(DialogID::Result)) {
                        step = Step::Result;
                        ASSERT_EQ(service.reportedScores.size(), 1u);
                        service.AnswerReports(true);
                        EXPECT_EQ(lines.back(), "Post score to leaderboard with result=True");
                    }
                    break;
                case Step::Result:
                    if (MainMenu* menu = MainMenu::Instance.Get()) {
                        step = Step::BackInMenu;
                        rt.Frame(1.f / 60.f);  // the menu's first run
                        EXPECT_FALSE(menu->m_resumeButton->gameObject().ActiveSelf());
                        EXPECT_FALSE(GameStorage::IsUnlockHeroicMode());
                    }
                    break;
                case Step::BackInMenu: break;
            }
        }
        ASSERT_EQ(step, Step::BackInMenu) << "stuck after " << frame << " frames";
        EXPECT_EQ(service.reportedScores.size(), 1u);

        // The bot goes round again: a new Normal run.
        for (int i = 0; i < 600 && !InGameMenu::Instance; ++i) rt.Frame(1.f / 60.f);
        EXPECT_TRUE(InGameMenu::Instance.Alive());
        EXPECT_EQ(GameController::Instance->_GameplayStats().CompletedLevels(), 0);
    }
    Log::RemoveHandler(tap);
    Log::SetEchoToStderr(true);
    GameStorage::UseStore(nullptr);
}

// --guide: the first menu opens on the guide, without the banner over it; coming back to the
// menu later opens it as usual.
TEST(MenuFlowScenarioTest, TheGuideOptionOpensTheFirstMenuOnTheGuideOnly) {
    testing_support::FakeGameServiceClient service;
    testing_support::TempDir dir;
    std::unique_ptr<Prefs> prefs = Prefs::Open(dir.File("settings.db"));
    GameStorage::UseStore(prefs.get());
    SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    ctx.useTestConfig = true;
    ctx.openGuide = true;
    {
        Runtime rt(4242);
        rt.Module<Input>();
        rt.Module<Audio>().SetOutput(Audio::Output::None);
        testing_support::AddGameService(rt, service);
        RegisterScenes(rt, ctx);
        for (int pass = 0; pass < 2; ++pass) {
            rt.LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);
            for (int i = 0; i < 3; ++i) rt.Frame(1.f / 60.f);
            MainMenu* menu = MainMenu::Instance.Get();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->m_guidePopup->ActiveSelf(), pass == 0) << "pass " << pass;
        }
    }
    GameStorage::UseStore(nullptr);
}

// The game's scenes drawn off-screen, with a store in memory, as the benchmarks play them.
struct DrawnScenes {
    testing_support::MemoryStore store;
    SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    Runtime rt{7};
    Renderer& renderer = rt.Module<Renderer>();
    DrawnScenes() {
        RenderOptions o;
        o.headless = true;
        EXPECT_TRUE(renderer.Open(o));
        rt.Module<Input>();
        rt.Module<Audio>().SetOutput(Audio::Output::None);
        RegisterScenes(rt, ctx);
    }
};

// While the difficulty popup is up, the play scene's backgrounds not drawn yet are made on
// worker threads at the size that covers the window, so that the first level's first frame
// finds its picture made (the menu's own background is one of them and is not made again).
TEST(MenuFlowScenarioTest, TheDifficultyPopupHasThePlayBackgroundsMadeAhead) {
    DrawnScenes game;
    game.rt.LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);
    game.rt.RunFrames(30, 1.f / 60.f);
    const std::uint64_t before = game.renderer.SpritePrefetches();
    MainMenu::Instance->OnBtnClicked_NewGame();
    game.rt.RunFrames(2, 1.f / 60.f);
    EXPECT_EQ(game.renderer.SpritePrefetches(), before + 2);
}

// Back to the menu from the pause dialog: the menu's background was made while the dialog was
// up, so the menu's first frames rasterise nothing (its other pictures are still made).
TEST(MenuFlowScenarioTest, TheMenuComesBackWithItsBackgroundMadeAhead) {
    DrawnScenes game;
    game.rt.LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);
    game.rt.RunFrames(300, 1.f / 60.f);  // the banner has come up
    game.rt.LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
    game.rt.RunFrames(240, 1.f / 60.f);
    InGameMenu::Instance->OnBtnClicked_Pause();
    for (int i = 0; i < 500 && game.renderer.SpritePrefetchesPending() > 0; ++i) {
        SDL_Delay(2);
        game.rt.RunFrames(1, 1.f / 60.f);
    }
    game.rt.RunFrames(2, 1.f / 60.f);
    const std::uint64_t before = game.renderer.SpriteRasterisations();
    game.rt.LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);
    game.rt.RunFrames(3, 1.f / 60.f);
    EXPECT_EQ(game.renderer.SpriteRasterisations(), before);
}

}  // namespace
