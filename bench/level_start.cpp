// The frame in which a level starts: a new board, a new background picture, the level dialog.
// "Cold": the play scene's first frame, nothing rasterised yet (the game's first level).
// "FromMenu": the first level started from the difficulty popup after it was up for half a
// second of real time, as the player meets it: the slowest of the first three frames after the
// choice (the play scene's first frame, with the interstitial that may come with it).
// "AsShown": the next level started from the level-complete dialog after the level was
// played, as the player meets it; "worst_after_ms" is the slowest of the 60 frames after it.
// "rasterised" counts the pictures rasterised on the main thread in the timed frame (on a
// busy machine the times wander; this count does not); "ahead_ready_ms" is the slowest time,
// from the dialog's opening, until the next level's possible pictures were all made ahead (a
// player takes longer than that to press its button).
// Drawn in a real window when a display is there (DISPLAY, e.g. under Xvfb with
// SDL_RENDER_VSYNC=0), else headless.
#include <benchmark/benchmark.h>

#include <thread>

#include "SceneBench.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/board/MyGrid.h"
#include "game/state/SceneIdDefine.h"
#include "ui/frontend/ChooseDifficultyDialog.h"
#include "ui/frontend/MainMenu.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;
using namespace bench;

namespace {

using Game = SceneGame;

void BM_LevelStart_Cold(benchmark::State& state) {
    double rasterised = 0.0;
    for (auto _ : state) {
        Game game;
        auto t0 = Clock::now();
        PerfWindow(true);
        game.Rt().LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
        game.Rt().Frame(kFrame);
        PerfWindow(false);
        state.SetIterationTime(Ms(t0, Clock::now()) / 1000.0);
        rasterised = double(game.Rt().Module<Renderer>().SpriteRasterisations());
    }
    state.counters["rasterised"] = rasterised;
}

void BM_LevelStart_FromMenu(benchmark::State& state) {
    double rasterised = 0.0;
    for (auto _ : state) {
        Game game;
        game.Rt().LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);
        game.Frames(120);
        MainMenu& menu = *MainMenu::Instance;
        menu.OnBtnClicked_NewGame();
        for (int frame = 0; frame < 30; ++frame) {  // the popup is up for half a second
            game.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        Renderer& renderer = game.Rt().Module<Renderer>();
        const std::uint64_t before = renderer.SpriteRasterisations();
        auto* dialog = menu.m_chooseModePopup->GetComponent<ChooseDifficultyDialog>();
        PerfWindow(true);
        dialog->StartNewGame(false);
        const double worst = game.Frames(3);
        PerfWindow(false);
        state.SetIterationTime(worst / 1000.0);
        rasterised = std::max(rasterised, double(renderer.SpriteRasterisations() - before));
    }
    state.counters["rasterised"] = rasterised;
}

void BM_LevelStart_AsShown(benchmark::State& state) {
    Game game;
    game.Rt().LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
    game.Frames(600);  // the first level is played for ten seconds
    double worstAfter = 0.0, rasterised = 0.0, ready = 0.0;
    Renderer& renderer = game.Rt().Module<Renderer>();
    for (auto _ : state) {
        InGameMenu& menu = *InGameMenu::Instance;
        const auto shown = Clock::now();
        menu.SetDialogVisible(InGameMenu::DialogID::CompleteLevel, true, true);
        for (int frame = 0; frame < 120; ++frame) {  // the level-complete dialog is up
            const bool wasPending = renderer.SpritePrefetchesPending() > 0;
            game.Frames(1);
            if (wasPending && renderer.SpritePrefetchesPending() == 0)
                ready = std::max(ready, Ms(shown, Clock::now()));
        }
        std::uint64_t before = renderer.SpriteRasterisations();
        auto t0 = Clock::now();
        // The dialog's "next level" button.
        menu.SetDialogVisible(InGameMenu::DialogID::CompleteLevel, false, true);
        MyGrid::Instance->StartLevel();
        game.Rt().Frame(kFrame);
        state.SetIterationTime(Ms(t0, Clock::now()) / 1000.0);
        rasterised = std::max(rasterised, double(renderer.SpriteRasterisations() - before));
        worstAfter = std::max(worstAfter, game.Frames(60));
    }
    state.counters["worst_after_ms"] = worstAfter;
    state.counters["rasterised"] = rasterised;
    state.counters["ahead_ready_ms"] = ready;
}

}  // namespace

BENCHMARK(BM_LevelStart_Cold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelStart_FromMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelStart_AsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
