// The program's start, headless: the loading scene signs in to the local game service and
// hands over to the main menu when the sign-in ends or its time-out passes, whether
// the service answers at once, late, with a failure or not at all; the keep-alive objects
// exist once however often the menu comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "audio/MyAudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalGameService.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "localization/LanguageManager.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneContext.h"
#include "services/MyAdmob.h"
#include "services/MyPlayGameServices.h"
#include "support/Harness.h"
#include "support/LogRecorder.h"

using namespace engine;

namespace {

const SceneContext& Context() {
    static const SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    return ctx;
}

class LoadingSceneTest : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    SceneContext ctx = Context();
    std::optional<Runtime> rt;

    void SetUp() override { GameStorage::UseStore(prefs.get()); }
    void TearDown() override {
        rt.reset();
        GameStorage::UseStore(nullptr);
    }
    void Start() {
        rt.emplace(7);
        rt->Module<Input>();
        rt->Module<Audio>().SetOutput(Audio::Output::None);
        RegisterScenes(*rt, ctx);
        rt->LoadSceneNow(FirstScene());
    }
    // Runs 60 frames a second until the loading scene is left; answers the real seconds it
    // took, or a negative number when it stayed for `limit` seconds.
    double SecondsToLeave(double limit = 10.0) {
        const double start = rt->Clock().UnscaledTime();
        while (rt->ActiveScene() == SceneIdDefine::LOADING_SCENE_ID) {
            if (rt->Clock().UnscaledTime() - start > limit) return -1.0;
            rt->Frame(testing_support::kFrame60);
        }
        return rt->Clock().UnscaledTime() - start;
    }
};

TEST_F(LoadingSceneTest, TheMenuOpensWhenTheSignInEndsOrAtTheTimeOut) {
    struct Case {
        const char* label;
        float answerSeconds;
        bool fails, offline;
        float timeScale;
        double leavesAt;  // seconds of real time
        SignInState state;
    };
    const Case cases[] = {
        {"prompt answer", 0.6f, false, false, 1.f, 0.6, SignInState::Signed},
        {"late answer, still in time", 1.5f, false, false, 1.f, 1.5, SignInState::Signed},
        {"refused sign-in", 0.6f, true, false, 1.f, 0.6, SignInState::NotSigned},
        {"no answer in time", 8.f, false, false, 1.f, 2.0, SignInState::Signing},
        {"no answer, game paused", 8.f, false, false, 0.f, 2.0, SignInState::Signing},
        {"offline", 0.6f, false, true, 1.f, 2.0, SignInState::Signing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::LogRecorder quiet;
        ctx.gameService.service.answerSeconds = c.answerSeconds;
        ctx.gameService.service.failureProbability = c.fails ? 1.f : 0.f;
        ctx.offline = c.offline;
        Start();
        rt->Clock().SetTimeScale(c.timeScale);
        double leftAfter = SecondsToLeave();
        EXPECT_NEAR(leftAfter, c.leavesAt, 0.05);
        EXPECT_EQ(rt->ActiveScene(), SceneIdDefine::MAIN_MENU_SCENE_ID);
        ASSERT_TRUE(MyPlayGameServices::Instance.Alive());
        EXPECT_EQ(MyPlayGameServices::Instance->State(), c.state);
        rt->Frame(testing_support::kFrame60);  // the loading screen is gone with its scene
        // Only the menu's own listener is left.
        EXPECT_EQ(MyPlayGameServices::Instance->DoneSigning.Count(), 1u);
        rt.reset();
    }
}

TEST_F(LoadingSceneTest, KeptObjectsExistOnceWhenTheMenuComesBackTwice) {
    ctx.gameService.service.answerSeconds = 0.1f;
    Start();
    ASSERT_GT(SecondsToLeave(), 0.0);
    ASSERT_EQ(rt->ActiveScene(), SceneIdDefine::MAIN_MENU_SCENE_ID);
    GameController* controller = GameController::Instance.Get();
    MyPlayGameServices* services = MyPlayGameServices::Instance.Get();
    ASSERT_TRUE(controller && services);
    // A run under way, stored at its first completed level.
    controller->_GameplayStats().SetCompletedLevels(1);
    controller->_GameplayStats().SetLeftLives(2);
    controller->_GameplayStats().SetKilledGhosts(5);
    GameStorage::SaveGameplayStats(controller->_GameplayStats());
    for (int round = 0; round < 2; ++round) {
        rt->LoadScene(SceneIdDefine::PLAY_SCENE_ID);
        rt->RunFrames(3, testing_support::kFrame60);
        rt->LoadScene(SceneIdDefine::MAIN_MENU_SCENE_ID);
        rt->RunFrames(3, testing_support::kFrame60);
        ASSERT_EQ(rt->ActiveScene(), SceneIdDefine::MAIN_MENU_SCENE_ID);
        int counts[5] = {};
        for (GameObject* o : rt->Objects()) {
            counts[0] += o->GetComponent<GameController>() != nullptr;
            counts[1] += o->GetComponent<MyPlayGameServices>() != nullptr;
            counts[2] += o->GetComponent<MyAudioManager>() != nullptr;
            counts[3] += o->GetComponent<MyAdmob>() != nullptr;
            counts[4] += o->GetComponent<LanguageManager>() != nullptr;
        }
        for (int k = 0; k < 5; ++k) EXPECT_EQ(counts[k], 1) << "kind " << k;
        EXPECT_EQ(GameController::Instance.Get(), controller);
        EXPECT_EQ(MyPlayGameServices::Instance.Get(), services);
        EXPECT_EQ(controller->_GameplayStats().KilledGhosts(), 5);
        EXPECT_EQ(services->State(), SignInState::Signed);
    }
}

// The scene's background and title, made ahead while the renderer opens, are drawn by its
// first frame without being rasterised there, whatever the window's shape: that frame then
// rasterises nothing on the main thread (the interface's other pictures are made on workers).
// The background fills the window to its edges.
TEST_F(LoadingSceneTest, ItsLargestPicturesAreMadeWhileTheRendererOpens) {
    for (Int2 size : {Int2{1280, 720}, Int2{1920, 1080}, Int2{1000, 900}, Int2{640, 1000}}) {
        std::uint64_t rasterised[2] = {0, 0};
        for (bool ahead : {false, true}) {
            rt.reset();
            rt.emplace(7);
            Renderer& renderer = rt->Module<Renderer>();
            if (ahead) PrefetchLoadingScene(renderer, ctx, size);
            RenderOptions o;
            o.headless = true;
            o.width = size.x;
            o.height = size.y;
            ASSERT_TRUE(renderer.Open(o));
            rt->Module<Input>();
            rt->Module<Audio>().SetOutput(Audio::Output::None);
            RegisterScenes(*rt, ctx);
            rt->LoadSceneNow(FirstScene());
            rt->Frame(testing_support::kFrame60);
            rasterised[ahead] = renderer.SpriteRasterisations();
            // The meadow fills the window to its edges, whatever its shape: no bars of the
            // clear colour above and below it, or at its sides.
            const Color clear = ctx.loadingScene->Object("camera").Colour("clearColor");
            for (Int2 at : {Int2{size.x / 2, 1}, Int2{size.x / 2, size.y - 2}, Int2{1, size.y / 2},
                            Int2{size.x - 2, size.y / 2}}) {
                const Color seen = renderer.ReadPixel(at.x, at.y);
                const float off = std::fabs(seen.r - clear.r) + std::fabs(seen.g - clear.g) +
                                  std::fabs(seen.b - clear.b);
                EXPECT_GT(off, 0.05f) << size.x << "x" << size.y << " at " << at.x << "," << at.y;
            }
        }
        EXPECT_EQ(rasterised[1], 0u) << size.x << "x" << size.y;
        EXPECT_GT(rasterised[0], 0u) << size.x << "x" << size.y;
    }
}

}  // namespace
