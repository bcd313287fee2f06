// The play scene as the program builds it, headless, with the bot at the controls on the test
// configuration: it plays until a level is completed and a life is lost, and the stored run
// then reads back as the game saved it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"
#include "support/Harness.h"

using namespace engine;

namespace {

struct Snapshot {
    int completed = 0, lives = 0, powerUps = 0, ghosts = 0;
    bool revived = false, heroic = false;
    bool operator==(const Snapshot&) const = default;
    static Snapshot Of(const GameplayStats& s) {
        return {s.CompletedLevels(), s.LeftLives(),    s.CollectedPowerUps(),
                s.KilledGhosts(),    s.BeingRevived(), s.IsHeroicMode()};
    }
};

TEST(AutoplayScenarioTest, TheBotCompletesALevelLosesALifeAndTheSavedRunReadsBack) {
    testing_support::TempDir dir;
    std::unique_ptr<Prefs> prefs = Prefs::Open(dir.File("settings.db"));
    GameStorage::UseStore(prefs.get());
    SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    ctx.useTestConfig = true;
    ctx.autoplay = true;
    {
        Runtime rt(12345);
        rt.Module<Input>();
        rt.Module<Audio>().SetOutput(Audio::Output::None);
        RegisterScenes(rt, ctx);
        rt.LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
        GameplayStats& stats = GameController::Instance->_GameplayStats();
        const int startLives = stats.LeftLives();
        ASSERT_GT(startLives, 0);

        Snapshot saved;
        bool completed = false, lostALife = false;
        int lastCompleted = stats.CompletedLevels();
        int lastLives = startLives;
        const int kMaxFrames = 60 * 60 * 20;  // twenty minutes of play at most
        int frame = 0;
        for (; frame < kMaxFrames && !(completed && lostALife); ++frame) {
            rt.Frame(1.f / 60.f);
            if (stats.CompletedLevels() < lastCompleted) completed = lostALife = false;  // new run
            if (stats.CompletedLevels() > lastCompleted) {
                // A completion before the last level saves the run in this frame; the last
                // one clears it.
                completed = !GameController::Instance->IsFinalLevel();
                lostALife = false;
                saved = Snapshot::Of(stats);
            } else if (completed && stats.LeftLives() < lastLives) {
                lostALife = true;
            }
            lastCompleted = stats.CompletedLevels();
            lastLives = stats.LeftLives();
        }
        ASSERT_TRUE(completed) << "no level completed in " << frame << " frames";
        ASSERT_TRUE(lostALife) << "no life lost in " << frame << " frames";

        GameplayStats reread;
        GameStorage::LoadGameplayStats(reread);
        EXPECT_EQ(Snapshot::Of(reread), saved);
    }
    GameStorage::UseStore(nullptr);
}

}  // namespace
