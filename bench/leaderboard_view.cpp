// The leaderboard popup's list with 10,000 rows (a whole board on one page), on a headless
// runtime without drawing: showing a new page of 10,000 rows, one frame scrolled by a screen,
// and the pinned row's jump deep into the list and back. Only the rows in view are alive, so
// a frame costs the same for 10,000 rows as for 20.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "game/state/ConfigReader.h"
#include "localization/LanguageManager.h"
#include "ui/frontend/LeaderboardListView.h"
#include "ui/frontend/LeaderboardPrefabs.h"

namespace {

constexpr int kRows = 10000;
constexpr float kFrame = 1.f / 60.f;

struct View {
    engine::Runtime rt{1};
    LeaderboardListView* list = nullptr;
    std::shared_ptr<LeaderboardListView::Models> rows =
        std::make_shared<LeaderboardListView::Models>();

    View() {
        engine::Log::SetEchoToStderr(false);
        engine::RenderOptions o;
        o.noRender = true;
        rt.Module<engine::Renderer>().Open(o);
        engine::Canvas& canvas = engine::CreateCanvas(rt);
        LanguageManager::Create(rt, MT_ASSET_DIR);
        auto atlas = engine::SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
        const ConfigReader file =
            ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/leaderboard.json");
        list = &BuildLeaderboardPopup(canvas.gameObject(), file, *atlas);
        list->m_leaderboardPopup->SetActive(true);
        rt.RunFrames(2, kFrame);  // no game service: the fetch fails at once
        for (int i = 0; i < kRows; ++i)
            rows->push_back(
                {i + 1, "Player " + std::to_string(i + 1), i == kRows / 2, 1000000 - 10 * i});
        list->SetListViewData(rows);
        rt.RunFrames(1, kFrame);
    }
};

View& TheView() {
    static View view;
    return view;
}

void BM_ShowPageOf10000Rows(benchmark::State& state) {
    View& v = TheView();
    for (auto _ : state) {
        v.list->SetListViewData(v.rows);
        benchmark::DoNotOptimize(v.list->ItemCount());
    }
}
BENCHMARK(BM_ShowPageOf10000Rows)->Unit(benchmark::kMicrosecond);

void BM_FrameScrolledByAScreen(benchmark::State& state) {
    View& v = TheView();
    float at = 0.f;
    for (auto _ : state) {
        at += v.list->ViewportSize();
        if (at > v.list->MaxScroll()) at = 0.f;
        v.list->SetScrollPosition(at);
        v.rt.RunFrames(1, kFrame);
    }
    state.counters["rowsAlive"] = v.list->HolderCount();
}
BENCHMARK(BM_FrameScrolledByAScreen)->Unit(benchmark::kMicrosecond);

void BM_JumpToTheMiddleAndBack(benchmark::State& state) {
    View& v = TheView();
    for (auto _ : state) {
        v.list->ScrollTo(kRows / 2);
        v.rt.RunFrames(1, kFrame);
        v.list->ScrollTo(0);
        v.rt.RunFrames(1, kFrame);
    }
    state.counters["rowsAlive"] = v.list->HolderCount();
}
BENCHMARK(BM_JumpToTheMiddleAndBack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
