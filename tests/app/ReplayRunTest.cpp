// A run of the bot on the play scene, recorded and replayed in fresh worlds: the replay ends in
// the recorded state after the recorded number of frames, at 60 and at 30 frames per second,
// and a replay whose input was changed ends elsewhere.
#include <gtest/gtest.h>

#include <memory>

#include "app/ReplayRun.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIButton.h"
#include "game/state/GameController.h"
#include "game/state/GameStateHash.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"

using namespace engine;

namespace {

struct Outcome {
    ReplayFile file;  // what was recorded, or played
    std::uint64_t hash = 0;
    int frames = 0;
    int completedLevels = 0, leftLives = 0;
};

// Plays the play scene for `frames` frames of `dt` with the bot (recording), or plays `replay`
// back to its end, in a world of its own on a store of its own.
Outcome Play(const RunSetup& setup, const ReplayFile* replay, int frames, float dt) {
    std::unique_ptr<Prefs> store = replay ? StoreOf(*replay) : Prefs::OpenInMemory();
    GameStorage::UseStore(store.get());
    SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    ctx.useTestConfig = setup.testConfig;
    ctx.autoplay = !replay;
    Outcome out;
    {
        Runtime rt(setup.seed);
        rt.Module<Input>().SetDevicesIgnored(replay != nullptr);
        rt.Module<Audio>().SetOutput(Audio::Output::None);
        InputRecording& rec = rt.Module<InputRecording>();
        if (replay) {
            rec.StartPlaying(*replay, &UIButton::PressAtPath);
        } else {
            rec.Recorded() = NewRecording(setup, store.get());
            rec.StartRecording();
        }
        RegisterScenes(rt, ctx);
        rt.LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
        for (int f = 0; replay ? !rec.PlaybackFinished() : f < frames; ++f) rt.Frame(rec.FrameTime(dt));
        out.file = rec.Recorded();
        out.hash = GameStateHash(rt);
        out.frames = rec.FramesDone();
        const GameplayStats& s = GameController::Instance->_GameplayStats();
        out.completedLevels = s.CompletedLevels();
        out.leftLives = s.LeftLives();
        out.file.finalHash = out.hash;
    }
    GameStorage::UseStore(nullptr);
    return out;
}

TEST(ReplayRunTest, ARecordedBotRunReplaysToTheSameStateAtSixtyAndThirtyFramesPerSecond) {
    for (float dt : {1.f / 60.f, 1.f / 30.f}) {
        SCOPED_TRACE(dt);
        RunSetup setup{.seed = 99, .testConfig = true, .autoplay = true, .assetDir = MT_ASSET_DIR};
        const int frames = int(150.f / dt);  // two and a half minutes of play
        const Outcome recorded = Play(setup, nullptr, frames, dt);
        // The run got somewhere: a level done, a life lost.
        EXPECT_GE(recorded.completedLevels, 1);
        EXPECT_LT(recorded.leftLives, 3);

        std::string error;
        auto file = ReadReplay(WriteReplay(recorded.file), error);
        ASSERT_TRUE(file) << error;
        const Outcome replayed = Play(SetupOf(*file, MT_ASSET_DIR), &*file, 0, 0.f);
        EXPECT_EQ(replayed.frames, frames);
        EXPECT_EQ(replayed.hash, recorded.hash);
        EXPECT_EQ(replayed.completedLevels, recorded.completedLevels);
        EXPECT_EQ(replayed.leftLives, recorded.leftLives);
    }
}

TEST(ReplayRunTest, AReplayWhoseInputChangedEndsInAnotherState) {
    RunSetup setup{.seed = 5, .testConfig = true, .autoplay = true, .assetDir = MT_ASSET_DIR};
    const Outcome recorded = Play(setup, nullptr, 1800, 1.f / 60.f);
    ReplayFile changed = recorded.file;
    for (ReplayFrame& f : changed.frames)
        if (f.held == std::vector<std::string>{"Down"}) f.held = {"Up"};
    const Outcome replayed = Play(SetupOf(changed, MT_ASSET_DIR), &changed, 0, 0.f);
    EXPECT_EQ(replayed.frames, 1800);
    EXPECT_NE(replayed.hash, recorded.hash);
}

TEST(ReplayRunTest, TheRecordingNamesTheConfigurationFilesThatChangedSince) {
    RunSetup setup{.seed = 1, .testConfig = false, .autoplay = false, .assetDir = MT_ASSET_DIR};
    ReplayFile file = NewRecording(setup, nullptr);
    EXPECT_TRUE(ChangedConfigFiles(file, MT_ASSET_DIR).empty());
    for (auto& [name, value] : file.settings)
        if (name == "config:gameplay.json") value = "0000000000000000";
    file.settings.emplace_back("config:gone.json", "1");
    EXPECT_EQ(ChangedConfigFiles(file, MT_ASSET_DIR),
              (std::vector<std::string>{"gameplay.json", "gone.json"}));
}

TEST(ReplayRunTest, TheRunStartsFromTheRecordedStoredSettings) {
    std::unique_ptr<Prefs> store = Prefs::OpenInMemory();
    store->SetInt("KEY_LEFT_LIVES", 2);
    store->SetFloat("KEY_TIME", 12.5f);
    store->SetString("KEY_NAME", "a b%c");
    std::string error;
    auto file = ReadReplay(WriteReplay(NewRecording({}, store.get())), error);
    ASSERT_TRUE(file) << error;
    std::unique_ptr<Prefs> copy = StoreOf(*file);
    EXPECT_EQ(copy->GetInt("KEY_LEFT_LIVES"), 2);
    EXPECT_EQ(copy->GetFloat("KEY_TIME"), 12.5f);
    EXPECT_EQ(copy->GetString("KEY_NAME"), "a b%c");
    EXPECT_EQ(copy->Keys().size(), 3u);
}

}  // namespace
