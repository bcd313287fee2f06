// The board's region algorithms on boards of growing size: the smallest-region search of a
// capture and the two rectangle covers of a collider rebuild (walls and space).
//
// Boards, each with its one-cell captured border:
//   plain       a closed straight trail splits the free ground into a third and two thirds,
//               with the enemies on the larger side;
//   fragmented  many small captured islands: free ground broken into pockets, many rectangles;
//   stairs      a captured triangle with a stepped diagonal edge: the rectangles of the cover
//               overlap in long stacks.
// Each iteration starts from a copy of the matrix the board would hand over (the copy is timed
// too: about a byte per cell).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/board/MyAlgorithm.h"

using engine::Int2;
using CellType = MyAlgorithm::CellType;
using CellStatus = MyAlgorithm::CellStatus;
template <typename T>
using Matrix = MyAlgorithm::Matrix<T>;

namespace {

// The size of the game's own board, in cells, border included.
constexpr int kGameBoardWidth = 40;
constexpr int kGameBoardHeight = 24;
constexpr int kEnemies = 8;

enum class Kind { Plain, Fragmented, Stairs };

struct Board {
    Matrix<std::uint8_t> captured;  // 1 where the ground is captured
    std::vector<Int2> enemies;      // on free ground
};

Board MakeBoard(Kind kind, int width, int height) {
    Board b{Matrix<std::uint8_t>(width, height, 0), {}};
    std::mt19937 rng(20240611u);
    auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int h = 0; h < height; ++h) {
        for (int w = 0; w < width; ++w) {
            bool wall = h == 0 || w == 0 || h == height - 1 || w == width - 1;
            if (kind == Kind::Plain) wall = wall || w == width / 3;
            if (kind == Kind::Stairs) wall = wall || (width - 1 - w) * height < h * width;
            b.captured[h][w] = wall;
        }
    }
    if (kind == Kind::Fragmented) {
        for (int n = width * height / 12; n > 0; --n) {
            const int size = 1 + below(3);
            const int x = below(width - size + 1), y = below(height - size + 1);
            for (int h = y; h < y + size; ++h) {
                for (int w = x; w < x + size; ++w) b.captured[h][w] = 1;
            }
        }
    }
    while (int(b.enemies.size()) < kEnemies) {
        const Int2 at{width / 3 + below(width - width / 3), below(height)};
        if (!b.captured.At(at)) b.enemies.push_back(at);
    }
    return b;
}

// The matrix a capture hands over: free ground, with the enemies' cells forbidden.
Matrix<CellType> CaptureFlags(const Board& board) {
    Matrix<CellType> flags(board.captured.Width(), board.captured.Height());
    for (std::size_t i = 0; i < flags.Size(); ++i) {
        flags.Data()[i] = board.captured.Data()[i] ? CellType::Background : CellType::Foreground;
    }
    for (Int2 e : board.enemies) flags.At(e) = CellType::Forbidden;
    return flags;
}

// The matrix of one rectangle cover: the captured cells (`walls`, the wall colliders) or the
// others (the space colliders). A collider rebuild covers both.
Matrix<CellStatus> CoverFlags(const Board& board, bool walls) {
    Matrix<CellStatus> flags(board.captured.Width(), board.captured.Height());
    for (std::size_t i = 0; i < flags.Size(); ++i) {
        flags.Data()[i] =
            (board.captured.Data()[i] != 0) == walls ? CellStatus::Unvisited : CellStatus::Empty;
    }
    return flags;
}

void SmallestArea(benchmark::State& state, Kind kind, int width, int height) {
    const Matrix<CellType> input = CaptureFlags(MakeBoard(kind, width, height));
    Matrix<CellType> flags = input;
    std::size_t cells = 0;
    for (auto _ : state) {
        flags = input;  // the algorithm overwrites its matrix
        const auto area = MyAlgorithm::FindTheSmallestArea(flags);
        cells = area ? area->size() : 0;
        benchmark::DoNotOptimize(area);
    }
    state.counters["captured"] = double(cells);
}

void Colliders(benchmark::State& state, Kind kind, int width, int height, bool walls) {
    const Matrix<CellStatus> input = CoverFlags(MakeBoard(kind, width, height), walls);
    Matrix<CellStatus> flags = input;
    std::size_t rects = 0;
    for (auto _ : state) {
        flags = input;
        const auto found = MyAlgorithm::FindColliders(flags);
        rects = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["rects"] = double(rects);
}

}  // namespace

// With --benchmark_repetitions, the fastest run shows the cost best on a busy machine.
double Fastest(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}

int main(int argc, char** argv) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{kGameBoardWidth, kGameBoardHeight}, {256, 256}, {1024, 1024}};
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Plain, "plain"}, {Kind::Fragmented, "fragmented"}, {Kind::Stairs, "stairs"}};
    for (const Size& s : sizes) {
        for (const auto& [kind, kindName] : kinds) {
            const std::string board = std::string(kindName) + "/" + std::to_string(s.width) + "x" +
                                      std::to_string(s.height);
            benchmark::RegisterBenchmark(("FindTheSmallestArea/" + board).c_str(), SmallestArea,
                                         kind, s.width, s.height)
                ->Unit(benchmark::kMicrosecond)
                ->ComputeStatistics("min", Fastest);
            for (const bool walls : {true, false}) {
                const std::string name =
                    std::string("FindColliders/") + (walls ? "walls/" : "space/") + board;
                benchmark::RegisterBenchmark(name.c_str(), Colliders, kind, s.width, s.height,
                                             walls)
                    ->Unit(benchmark::kMicrosecond)
                    ->ComputeStatistics("min", Fastest);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
