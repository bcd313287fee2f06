// The play scene the frame benchmark measures, on the game's board with every cat kind
// released: bouncers, contourers and destroyers of the run's last level, and in-wall cats
// spawned inside a large captured block. Drawn in a real window with the accelerated renderer
// when a display is there (DISPLAY), else headless with SDL's software renderer; or not drawn.
// Frame() runs one frame, changing the board first as asked. Shared by the benchmark and the
// test that counts a steady frame's allocations.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Tilemap.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GhostsManager.h"
#include "game/state/GameStorage.h"
#include "game/state/GameplayStats.h"
#include "game/state/SceneIdDefine.h"
#include "scenes/SceneContext.h"
#include "ui/ingame/StartLevelDialog.h"

namespace play_bench {

using namespace engine;

class PlayFrame {
public:
    // `window`: draw in a window when a display is there (else headless).
    PlayFrame(const std::string& assetDir, bool draw, bool autoplay = false, bool window = true)
        : m_ctx(LoadSceneContext(assetDir)) {
        m_ctx.autoplay = autoplay;
        GameStorage::UseStore(m_prefs.get());
        // A saved run on its last level: every field cat kind is placed.
        int last = int(m_ctx.configs.gameplay->levels.size()) - 1;
        GameplayStats run;
        run.SetCompletedLevels(last);
        run.SetLeftLivesDirect(3);
        GameStorage::SaveGameplayStats(run);
        m_rt = std::make_unique<Runtime>(7);
        RenderOptions o;
        const bool display = window && std::getenv("DISPLAY") && *std::getenv("DISPLAY");
        o.headless = draw && !display;
        o.noRender = !draw;
        m_rt->Module<engine::Renderer>().Open(o);
        m_rt->Module<engine::Input>();
        m_rt->Module<engine::Audio>().SetOutput(engine::Audio::Output::Dummy);
        RegisterScenes(*m_rt, m_ctx);
        m_rt->LoadSceneNow(SceneIdDefine::PLAY_SCENE_ID);
        m_rt->RunFrames(2, 1.f / 60.f);
        // Captured blocks big enough for in-wall cats, then release everyone.
        MyGrid& grid = *MyGrid::Instance;
        for (int h = 1; h < 9; ++h)
            for (int w = 1; w < 9; ++w) grid.SetCapturedCell(w, h);
        for (int h = 14; h < 23; ++h)
            for (int w = 30; w < 39; ++w) grid.SetCapturedCell(w, h);
        grid.CreateColliders(true);
        // The player presses Start on the level dialog: the cats are released.
        m_rt->FindComponent<StartLevelDialog>()->OnBtnClicked_Start();
        m_rt->RunFrames(60 * 12, 1.f / 60.f);  // spawn delays and kick-offs pass
        Tilemap* map = m_rt->FindComponent<Tilemap>();
        // The map's rows run the other way from the grid's: grid cell (2, 2) is captured.
        const int rows = grid.CellsState().Height();
        m_captured = map->GetTile({2, rows - 1 - 2});
        m_empty = map->GetTile({20, 12});
        if (m_captured == m_empty || !m_captured || !m_empty) {
            std::fprintf(stderr, "bench: the board's captured and empty tiles were not found\n");
            std::abort();
        }
        m_cellsBefore = MyGrid::Instance->CellsState();  // the snapshot's room, made here
    }
    ~PlayFrame() {
        m_rt.reset();
        GameStorage::UseStore(nullptr);
    }
    enum class Change { None, Cell, Whole, Half };
    void Frame(Change change) {
        m_cellsBefore = MyGrid::Instance->CellsState();  // keeps its room: no allocation
        m_hierarchyBefore = m_rt->HierarchyVersion();
        m_timeScaleBefore = m_rt->Clock().TimeScale();
        if (change != Change::None) {
            Tilemap* map = m_rt->FindComponent<Tilemap>();
            if (change == Change::Whole) {
                map->RefreshAllTiles();
            } else if (change == Change::Half) {
                // The right half of the board's inside, captured on one frame, free the next.
                IntRect board = map->CellBounds();
                IntRect half{board.x + board.width / 2, board.y + 1, board.width / 2 - 1,
                             board.height - 2};
                m_half.assign(size_t(half.Area()), m_frames % 2 ? m_empty : m_captured);
                map->SetTilesBlock(half, m_half);
            } else {
                // A cell in the middle of the board alternates between two looks.
                Int2 cell{4 + int(m_frames % 32), 12};
                const Tile* now = map->GetTile(cell);
                map->SetTile(cell, now == m_empty ? m_captured : m_empty);
            }
        }
        m_rt->Frame(1.f / 60.f);
        ++m_frames;
    }
    // Whether the last frame was a steady one: it left the board's cells as they were (no
    // capture, no wall broken by a destroyer), created or destroyed nothing (no power-up
    // appearing, no dialog opening) while the game ran and went on running (not a hit, nor the
    // failure spread that follows it with the game stopped).
    bool Steady() const {
        return MyGrid::Instance->CellsState() == m_cellsBefore &&
               m_rt->HierarchyVersion() == m_hierarchyBefore &&
               m_timeScaleBefore > 0.f && m_rt->Clock().TimeScale() == m_timeScaleBefore;
    }
    int Cats() const {
        return int(GhostsManager::Instance->gameObject().GetComponentsInChildren<BaseGhost>().size());
    }

private:
    std::unique_ptr<Prefs> m_prefs = Prefs::OpenInMemory();
    SceneContext m_ctx;
    std::unique_ptr<Runtime> m_rt;
    const Tile* m_captured = nullptr;
    const Tile* m_empty = nullptr;
    std::uint64_t m_frames = 0;
    std::vector<const Tile*> m_half;
    MyGrid::StateMatrix m_cellsBefore;
    std::uint64_t m_hierarchyBefore = 0;
    float m_timeScaleBefore = 1.f;
};

}  // namespace play_bench
