// The frame in which a dialog opens, and the slowest of the frames of its opening animation.
// Menu: the guide, the leaderboard, the avatar choice, the difficulty choice, the settings.
// Play: the level-start, level-complete, failure, pause and result dialogs.
// Each iteration loads its scene afresh and stays on it for five seconds of frames (untimed),
// as a player does before opening something: the closed dialogs are made ready meanwhile.
// The first iteration is the player's first opening of the session (its pictures were never
// drawn); "open_ms", the worst iteration, is that one.
// "open_ms" is the opening frame, "worst_ms" the slowest of it and the 60 frames after it,
// "texts" the texts rendered in the opening frame (a best-fit label measures several sizes).
// Drawn in a real window when a display is there (DISPLAY, e.g. under Xvfb with
// SDL_RENDER_VSYNC=0), else headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <unistd.h>

#include "SceneBench.h"
#include "game/state/SceneIdDefine.h"
#include "ui/frontend/MainMenu.h"
#include "ui/ingame/InGameMenu.h"

using bench::SceneGame;

namespace {

// The scene, afresh, five seconds after it was loaded (the level started from its dialog, as
// the player does).
void Load(SceneGame& game, int scene) {
    game.Rt().LoadSceneNow(scene);
    if (scene == SceneIdDefine::PLAY_SCENE_ID) {
        game.Frames(2);
        InGameMenu::Instance->SetDialogVisible(InGameMenu::DialogID::Start, false, true);
    }
    game.Frames(300);
}

void Measure(benchmark::State& state, int scene, const std::function<void()>& open) {
    SceneGame game;
    double openMs = 0.0, worst = 0.0, texts = 0.0;
    for (auto _ : state) {
        Load(game, scene);
        engine::TextCache& textCache = game.Rt().Module<engine::Renderer>().Texts();
        const std::uint64_t textsBefore = textCache.RenderedCount();
        bench::PerfWindow(true);
        open();
        const double first = game.Frame();
        bench::PerfWindow(false);
        texts = std::max(texts, double(textCache.RenderedCount() - textsBefore));
        state.SetIterationTime(first / 1000.0);
        openMs = std::max(openMs, first);
        worst = std::max(worst, first);
        worst = std::max(worst, game.Frames(60));
    }
    state.counters["open_ms"] = openMs;
    state.counters["worst_ms"] = worst;
    state.counters["texts"] = texts;
}

void Menu(benchmark::State& state, void (MainMenu::*click)()) {
    Measure(state, SceneIdDefine::MAIN_MENU_SCENE_ID, [click] { (MainMenu::Instance.Get()->*click)(); });
}

void Play(benchmark::State& state, InGameMenu::DialogID id) {
    Measure(state, SceneIdDefine::PLAY_SCENE_ID, [id] {
        InGameMenu& menu = *InGameMenu::Instance;
        menu.SetDialogVisible(InGameMenu::DialogID::Start, false, true);
        menu.SetDialogVisible(id, true, true);
    });
}

void BM_Menu_Guide(benchmark::State& s) { Menu(s, &MainMenu::OnBtnClicked_Guide); }
void BM_Menu_Leaderboard(benchmark::State& s) { Menu(s, &MainMenu::OnBtnClicked_ShowLeaderboard); }
void BM_Menu_Avatar(benchmark::State& s) { Menu(s, &MainMenu::OnBtnClicked_ChangeAvatar); }
void BM_Menu_Difficulty(benchmark::State& s) { Menu(s, &MainMenu::OnBtnClicked_NewGame); }
void BM_Menu_Settings(benchmark::State& s) { Menu(s, &MainMenu::OnBtnClicked_Settings); }
void BM_Play_LevelStart(benchmark::State& s) { Play(s, InGameMenu::DialogID::Start); }
void BM_Play_LevelComplete(benchmark::State& s) { Play(s, InGameMenu::DialogID::CompleteLevel); }
void BM_Play_Fail(benchmark::State& s) { Play(s, InGameMenu::DialogID::Fail); }
void BM_Play_Pause(benchmark::State& s) { Play(s, InGameMenu::DialogID::Pause); }
void BM_Play_Result(benchmark::State& s) { Play(s, InGameMenu::DialogID::Result); }

}  // namespace

#define MT_DIALOG_BENCH(f) \
    BENCHMARK(f)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)
MT_DIALOG_BENCH(BM_Menu_Guide);
MT_DIALOG_BENCH(BM_Menu_Leaderboard);
MT_DIALOG_BENCH(BM_Menu_Avatar);
MT_DIALOG_BENCH(BM_Menu_Difficulty);
MT_DIALOG_BENCH(BM_Menu_Settings);
MT_DIALOG_BENCH(BM_Play_LevelStart);
MT_DIALOG_BENCH(BM_Play_LevelComplete);
MT_DIALOG_BENCH(BM_Play_Fail);
MT_DIALOG_BENCH(BM_Play_Pause);
MT_DIALOG_BENCH(BM_Play_Result);
BENCHMARK_MAIN();
