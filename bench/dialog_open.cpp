// The frame in which a dialog opens, and the slowest of the frames of its opening animation.
// Menu: the guide, the leaderboard, the avatar choice, the difficulty choice, the settings.
// Play: the level-start, level-complete, failure, pause and result dialogs.
// Each iteration loads its scene afresh and lets it settle (untimed), so every opening is the
// player's first one of the session: nothing it shows has been drawn before.
// "open_ms" is the opening frame, "worst_ms" the slowest of it and the 60 frames after it,
// "texts" the texts rendered in the opening frame (a best-fit label measures several sizes).
// Drawn in a real window when a display is there (DISPLAY, e.g. under Xvfb with
// SDL_RENDER_VSYNC=0), else headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"
#include "ui/frontend/MainMenu.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

class Game {
public:
    Game() : m_ctx(LoadSceneContext(MT_ASSET_DIR)) {
        Log::SetQuiet(std::getenv("MT_BENCH_VERBOSE") == nullptr);
        GameStorage::UseStore(m_prefs.get());
        m_rt = std::make_unique<Runtime>(7);
        RenderOptions o;
        o.headless = !(std::getenv("DISPLAY") && *std::getenv("DISPLAY"));
        m_rt->Module<Renderer>().Open(o);
        m_rt->Module<Input>();
        m_rt->Module<Audio>().SetOutput(Audio::Output::Dummy);
        RegisterScenes(*m_rt, m_ctx);
    }
    ~Game() {
        m_rt.reset();
        GameStorage::UseStore(nullptr);
    }
    void Load(int scene) {
        m_rt->LoadSceneNow(scene);
        for (int i = 0; i < 180; ++i) m_rt->Frame(kFrame);  // the scene's own entrance is over
    }
    std::uint64_t TextsRendered() { return m_rt->Module<Renderer>().Texts().RenderedCount(); }
    double Frame() {
        const auto t0 = Clock::now();
        m_rt->Frame(kFrame);
        return Ms(t0, Clock::now());
    }

private:
    std::unique_ptr<Prefs> m_prefs = Prefs::OpenInMemory();
    SceneContext m_ctx;
    std::unique_ptr<Runtime> m_rt;
};

// Profiling only the opening frames: run under `perf record -D -1 --control fd:CTL,ACK` with
// MT_PERF_CTL set to the control descriptor's number (inherited from the shell).
void PerfWindow(bool on) {
    static const int fd = std::getenv("MT_PERF_CTL") ? std::atoi(std::getenv("MT_PERF_CTL")) : -1;
    if (fd < 0) return;
    const char* cmd = on ? "enable\n" : "disable\n";
    if (write(fd, cmd, std::strlen(cmd)) < 0) return;
}

void Measure(benchmark::State& state, int scene, const std::function<void()>& open) {
    Game game;
    double openMs = 0.0, worst = 0.0, texts = 0.0;
    for (auto _ : state) {
        game.Load(scene);
        const std::uint64_t textsBefore = game.TextsRendered();
        PerfWindow(true);
        open();
        const double first = game.Frame();
        PerfWindow(false);
        texts = std::max(texts, double(game.TextsRendered() - textsBefore));
        state.SetIterationTime(first / 1000.0);
        openMs = std::max(openMs, first);
        worst = std::max(worst, first);
        for (int i = 0; i < 60; ++i) worst = std::max(worst, game.Frame());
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
