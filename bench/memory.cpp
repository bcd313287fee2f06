// The game's own memory after a level start: the play scene at 1920 x 1080 (and 1280 x 720),
// a few seconds played. "heap_MiB" is the C heap in use (malloc's count: the game's objects,
// the decoded files, and in the headless run the software renderer's textures, which live
// there too); "sprite_textures_MiB", "text_textures_MiB" and "backdrop_MiB" are the pixels
// held in textures, four bytes each, whoever holds them; "rss_MiB" is the whole process as the
// system sees it, the graphics libraries included. In a real window when a display is there
// (DISPLAY), else headless. Each size after the first runs in a process that has already
// played: read its RSS from a run of its own (--benchmark_filter=.../1280/720).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"

using namespace engine;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * 4096.0 / kMiB;
}

void BM_Memory_AfterLevelStart(benchmark::State& state) {
    Log::SetQuiet(std::getenv("MT_BENCH_VERBOSE") == nullptr);
    std::unique_ptr<Prefs> prefs = Prefs::OpenInMemory();
    GameStorage::UseStore(prefs.get());
    SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    double heap = 0, sprites = 0, texts = 0, backdrop = 0, rss = 0;
    for (auto _ : state) {
        Runtime rt(7);
        RenderOptions o;
        o.width = int(state.range(0));
        o.height = int(state.range(1));
        o.headless = !(std::getenv("DISPLAY") && *std::getenv("DISPLAY"));
        Renderer& renderer = rt.Module<Renderer>();
        renderer.Open(o);
        rt.Module<Input>();
        rt.Module<Audio>().SetOutput(Audio::Output::Dummy);
        RegisterScenes(rt, ctx);
        rt.LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
        rt.RunFrames(300, 1.f / 60.f);
        const struct mallinfo2 m = mallinfo2();
        heap = double(m.uordblks + m.hblkhd) / kMiB;  // small blocks and mapped large ones
        sprites = double(renderer.SpriteTextureBytes()) / kMiB;
        texts = double(renderer.Texts().Bytes()) / kMiB;
        backdrop = double(renderer.BackdropBytes()) / kMiB;
        rss = ResidentMiB();
    }
    GameStorage::UseStore(nullptr);
    state.counters["heap_MiB"] = heap;
    state.counters["sprite_textures_MiB"] = sprites;
    state.counters["text_textures_MiB"] = texts;
    state.counters["backdrop_MiB"] = backdrop;
    state.counters["rss_MiB"] = rss;
}

}  // namespace

BENCHMARK(BM_Memory_AfterLevelStart)
    ->Args({1920, 1080})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
