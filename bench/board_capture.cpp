// A whole capture on the board: the region search, the captured cells and tiles, the wall and
// space collider rebuild in the physics world, the progress and the trail clean-up.
//
// Boards, each with its one-cell captured border and an open trail, a straight column at a
// third of the width that closes when the hero reaches the bottom border:
//   plain       the trail splits the free ground into a third and two thirds, with the enemies
//               on the larger side: the third is captured;
//   fragmented  many small captured islands besides: free ground broken into pockets, many
//               wall and space rectangles; the smallest enemy-free pocket is captured.
// Sizes: the game's board (assets/config/scene_play.json), 256 x 256 and 1024 x 1024.
//
// Only the CaptureArea call is timed ("capture"); the removed colliders leave the physics world
// at the end of the frame, which the "frame_end" figure times separately. Between iterations
// the board is put back as it was, untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Tilemap.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/enemies/GhostsManager.h"
#include "game/powerups/PowerUpsManager.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;
using CellState = MyGrid::CellState;

namespace {

enum class Kind { Plain, Fragmented };
constexpr int kEnemies = 8;

struct GameBoardSize {
    int width = 0, height = 0;
};

GameBoardSize ReadGameBoardSize() {
    ConfigReader board =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/scene_play.json")
            .Object("board");
    return {board.IntAtLeast("width", 3), board.IntAtLeast("height", 3)};
}

// The play scene's objects that a capture reaches, with a board of the given size and kind.
class CaptureScene {
public:
    CaptureScene(Kind kind, int width, int height) : m_width(width), m_height(height) {
        GameStorage::UseStore(m_prefs.get());
        auto gameplay = std::make_shared<GameplayConfig>();
        gameplay->percentageToWin = 101;    // the level never completes here
        gameplay->percentageToBonus = 101;  // and no capture earns a life
        gameplay->levels.resize(1);
        auto difficulty = std::make_shared<DifficultyConfig>();
        m_rt.CreateObject("GameController").AddComponent<GameController>([&](GameController& c) {
            c.m_gameplayConfig = gameplay;
            c.m_difficultyConfigNormal = difficulty;
            c.m_difficultyConfigHeroic = difficulty;
        });
        m_rt.CreateObject("InGameMenu").AddComponent<InGameMenu>();
        m_ghosts = &m_rt.CreateObject("GhostsManager").AddComponent<GhostsManager>();
        m_rt.CreateObject("PowerUpsManager").AddComponent<PowerUpsManager>();
        auto& map = m_rt.CreateObject("Tilemap").AddComponent<Tilemap>();
        GameObject& wall = m_rt.CreateObject("Walls");
        GameObject& space = m_rt.CreateObject("Space");
        GameObject& trail = m_rt.CreateObject("Trail");
        m_grid = &m_rt.CreateObject("MyGrid").AddComponent<MyGrid>([&](MyGrid& g) {
            g.m_width = width;
            g.m_height = height;
            g.m_tileMap = &map;
            g.m_wallColliderParent = &wall;
            g.m_spaceColliderParent = &space;
            g.m_capturingColliderParent = &trail;
        });
        m_rt.Frame(1.f / 60.f);  // the first level starts: the empty board

        m_trailColumn = width / 3;
        m_start.assign(std::size_t(width) * std::size_t(height), CellState::Empty);
        std::mt19937 rng(20240611u);
        auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        for (int h = 0; h < height; ++h)
            for (int w = 0; w < width; ++w)
                if (h == 0 || w == 0 || h == height - 1 || w == width - 1)
                    At(w, h) = CellState::Captured;
        if (kind == Kind::Fragmented) {
            for (int n = width * height / 12; n > 0; --n) {
                const int size = 1 + below(3);
                const int x = below(width - size + 1), y = below(height - size + 1);
                for (int h = y; h < y + size; ++h)
                    for (int w = x; w < x + size; ++w)
                        if (w != m_trailColumn) At(w, h) = CellState::Captured;
            }
        }
        // The enemies stand on free ground right of the trail.
        while (int(m_enemies.size()) < kEnemies) {
            const int w = m_trailColumn + 1 + below(width - m_trailColumn - 2);
            const int h = 1 + below(height - 2);
            if (At(w, h) == CellState::Empty) m_enemies.push_back({w, h});
        }
        for (Int2 c : m_enemies) {
            GameObject& g = m_rt.CreateObject("Ghost", &m_ghosts->gameObject());
            g.transform.SetPosition(m_grid->CoordToPosition(c.x, c.y));
            g.AddComponent<BaseGhost>();
        }
        Restore();
    }
    ~CaptureScene() { GameStorage::UseStore(nullptr); }

    // Puts the board back as it was before the capture, with its open trail.
    void Restore() {
        for (int h = 0; h < m_height; ++h) {
            for (int w = 0; w < m_width; ++w) {
                if (At(w, h) == CellState::Captured)
                    m_grid->SetCapturedCell(w, h);
                else
                    m_grid->SetEmptyCell(w, h);
            }
        }
        m_grid->CreateColliders(false);
        for (int h = 1; h < m_height - 1; ++h)
            m_grid->SetCapturingCell(m_grid->CoordToPosition(m_trailColumn, h).XY());
        m_rt.Frame(1.f / 60.f);  // replaced colliders leave the world
    }

    MyGrid& Grid() { return *m_grid; }
    Runtime& Rt() { return m_rt; }
    std::size_t Colliders() { return m_rt.Module<PhysicsWorld>().ColliderCount(); }

private:
    CellState& At(int w, int h) { return m_start[std::size_t(h) * std::size_t(m_width) + w]; }

    std::unique_ptr<Prefs> m_prefs = Prefs::OpenInMemory();
    Runtime m_rt{7};
    int m_width, m_height;
    int m_trailColumn = 0;
    MyGrid* m_grid = nullptr;
    GhostsManager* m_ghosts = nullptr;
    std::vector<CellState> m_start;
    std::vector<Int2> m_enemies;
};

void BM_CaptureArea(benchmark::State& state, Kind kind, int width, int height) {
    CaptureScene scene(kind, width, height);
    double frameEnd = 0.0;
    std::size_t before = 0, after = 0;
    float progress = 0.f;
    for (auto _ : state) {
        before = scene.Colliders();
        auto t0 = std::chrono::steady_clock::now();
        scene.Grid().CaptureArea();
        auto t1 = std::chrono::steady_clock::now();
        scene.Rt().Frame(1.f / 60.f);  // the old colliders are destroyed at the frame's end
        auto t2 = std::chrono::steady_clock::now();
        after = scene.Colliders();
        progress = scene.Grid().PrevPercentage();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        frameEnd += std::chrono::duration<double>(t2 - t1).count();
        scene.Restore();
    }
    state.counters["frame_end_us"] =
        benchmark::Counter(frameEnd * 1e6 / double(state.iterations()));
    state.counters["colliders_before"] = double(before);
    state.counters["colliders_after"] = double(after);
    state.counters["progress_pct"] = progress;
}

void Register() {
    const GameBoardSize game = ReadGameBoardSize();
    struct Size {
        std::string name;
        int width, height;
    };
    const std::vector<Size> sizes = {
        {"game_" + std::to_string(game.width) + "x" + std::to_string(game.height), game.width,
         game.height},
        {"256x256", 256, 256},
        {"1024x1024", 1024, 1024},
    };
    for (const Size& s : sizes) {
        for (Kind kind : {Kind::Plain, Kind::Fragmented}) {
            const std::string name = std::string("CaptureArea/") + s.name +
                                     (kind == Kind::Plain ? "/plain" : "/fragmented");
            auto* b =
                benchmark::RegisterBenchmark(name.c_str(), BM_CaptureArea, kind, s.width, s.height);
            b->UseManualTime()->Unit(benchmark::kMicrosecond);
            if (s.width >= 1024) b->Iterations(3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
