// One frame of the play scene on the game's board, with every cat kind released: bouncers,
// contourers and destroyers of the run's last level, and in-wall cats spawned inside a large
// captured block. "Simulation" runs the frame with nothing drawn; "Rendered" draws it too: in
// a real window with the accelerated renderer when a display is there (DISPLAY, e.g. under
// Xvfb, where Mesa renders on the CPU; set SDL_RENDER_VSYNC=0 so that presenting does not
// wait for the display), else headless with SDL's software renderer.
//
// The background and the board are kept in the renderer's backdrop, so how much of it is
// redrawn matters: "Rendered" is a frame where the board did not change, "Rendered_TrailCell"
// one where a cell changed (the mouse stepping on, every few frames in play), and
// "Rendered_WholeBoard" one where every cell of the board is redrawn (a level start), and
// "Rendered_HalfBoardCapture" one where half the board turns captured or back (a capture).
// "Rendered_Autoplay" averages frames of real play: the bot runs, captures, dies and clears
// levels, with every redraw that brings.
//
// "allocs/frame" counts the heap allocations of a frame, "allocs/steady" those of the steady
// frames (no capture, no wall broken, nothing created or destroyed): a steady frame makes none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "AllocationCounter.h"
#include "PlayFrame.h"
#include "engine/log/Log.h"

using play_bench::PlayFrame;

namespace {

using Change = PlayFrame::Change;

void Run(benchmark::State& state, bool draw, Change change, bool autoplay = false) {
    engine::Log::SetQuiet(std::getenv("MT_BENCH_VERBOSE") == nullptr);
    PlayFrame scene(MT_ASSET_DIR, draw, autoplay);
    std::uint64_t all = 0, steady = 0, steadyFrames = 0;
    for (auto _ : state) {
        alloc_count::CountAllocations allocations;
        scene.Frame(change);
        all += allocations.Count();
        if (scene.Steady()) {
            steady += allocations.Count();
            ++steadyFrames;
        }
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(all), benchmark::Counter::kAvgIterations);
    state.counters["allocs/steady"] = double(steady) / double(std::max<std::uint64_t>(steadyFrames, 1));
    state.counters["cats"] = scene.Cats();
}

void BM_PlayFrame_Simulation(benchmark::State& state) { Run(state, false, Change::None); }
void BM_PlayFrame_Rendered(benchmark::State& state) { Run(state, true, Change::None); }
void BM_PlayFrame_Rendered_TrailCell(benchmark::State& state) { Run(state, true, Change::Cell); }
void BM_PlayFrame_Rendered_WholeBoard(benchmark::State& state) {
    Run(state, true, Change::Whole);
}
void BM_PlayFrame_Rendered_HalfBoardCapture(benchmark::State& state) {
    Run(state, true, Change::Half);
}
void BM_PlayFrame_Rendered_Autoplay(benchmark::State& state) {
    Run(state, true, Change::None, true);
}

}  // namespace

BENCHMARK(BM_PlayFrame_Simulation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame_Rendered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame_Rendered_TrailCell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame_Rendered_WholeBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame_Rendered_HalfBoardCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayFrame_Rendered_Autoplay)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK_MAIN();
