// A whole session as the bot plays it, from the loading screen: the menu, runs of the short
// test levels with their dialogs and interstitials, the results, back to the menu, and again.
// Each frame is timed on the main thread (drawn in a real window when a display is there, e.g.
// under Xvfb with SDL_RENDER_VSYNC=0, so that presenting does not wait; else headless), at a
// landscape and a portrait size. Frames are paced at 60 a second, as the game paces them, so
// that what worker threads make between two moments of play has the time it has in a game.
// "worst_ms" is the slowest frame after the first (the first is start-up: bench_startup),
// "worst_at_s" when it came, in seconds of play; "over_16_7" counts the frames slower than one
// 60 Hz frame, "p99_ms" is the 99th percentile of the frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "SceneBench.h"

using bench::SceneGame;

namespace {

constexpr int kSeconds = 60;

void BM_Session_Autoplay(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    std::vector<double> frames;
    frames.reserve(size_t(kSeconds) * 60);
    double worst = 0.0;
    size_t worstAt = 0;
    for (auto _ : state) {
        SceneGame game({width, height, true, true});
        game.Rt().LoadSceneNow(FirstScene());
        game.Frame();  // start-up
        frames.clear();
        auto next = bench::Clock::now();
        for (int i = 0; i < kSeconds * 60; ++i) {
            next += std::chrono::microseconds(16667);
            const double ms = game.Frame();
            std::this_thread::sleep_until(next);
            if (ms > worst) {
                worst = ms;
                worstAt = frames.size();
            }
            frames.push_back(ms);
        }
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["worst_ms"] = worst;
    state.counters["worst_at_s"] = double(worstAt) / 60.0;
    state.counters["over_16_7"] =
        double(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; }));
    state.counters["p99_ms"] = sorted.empty() ? 0.0 : sorted[sorted.size() * 99 / 100];
}

}  // namespace

BENCHMARK(BM_Session_Autoplay)
    ->Args({1280, 720})
    ->Args({720, 1280})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
