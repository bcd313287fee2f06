// The frame in which a level starts: a new board, a new background picture, the level dialog.
// "Cold": the play scene's first frame, nothing rasterised yet (the game's first level).
// "AsShown": the next level started from the level-complete dialog after the level was
// played, as the player meets it; "worst_after_ms" is the slowest of the 60 frames after it.
// "rasterised" counts the pictures rasterised on the main thread in the timed frame (on a
// busy machine the times wander; this count does not).
// Drawn in a real window when a display is there (DISPLAY, e.g. under Xvfb with
// SDL_RENDER_VSYNC=0), else headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/board/MyGrid.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"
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
    Runtime& Rt() { return *m_rt; }
    // The slowest of `n` frames, in milliseconds.
    double Frames(int n) {
        double worst = 0.0;
        for (int i = 0; i < n; ++i) {
            auto t0 = Clock::now();
            m_rt->Frame(kFrame);
            worst = std::max(worst, Ms(t0, Clock::now()));
        }
        return worst;
    }

private:
    std::unique_ptr<Prefs> m_prefs = Prefs::OpenInMemory();
    SceneContext m_ctx;
    std::unique_ptr<Runtime> m_rt;
};

void BM_LevelStart_Cold(benchmark::State& state) {
    double rasterised = 0.0;
    for (auto _ : state) {
        Game game;
        auto t0 = Clock::now();
        game.Rt().LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
        game.Rt().Frame(kFrame);
        state.SetIterationTime(Ms(t0, Clock::now()) / 1000.0);
        rasterised = double(game.Rt().Module<Renderer>().SpriteRasterisations());
    }
    state.counters["rasterised"] = rasterised;
}

void BM_LevelStart_AsShown(benchmark::State& state) {
    Game game;
    game.Rt().LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
    game.Frames(600);  // the first level is played for ten seconds
    double worstAfter = 0.0, rasterised = 0.0;
    Renderer& renderer = game.Rt().Module<Renderer>();
    for (auto _ : state) {
        InGameMenu& menu = *InGameMenu::Instance;
        menu.SetDialogVisible(InGameMenu::DialogID::CompleteLevel, true, true);
        game.Frames(120);  // the level-complete dialog is up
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
}

}  // namespace

BENCHMARK(BM_LevelStart_Cold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LevelStart_AsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
