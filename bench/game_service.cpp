// The local game service's leaderboard queries on a board of 100,000 players, in a real file:
// the top page and the page around a player at the top, in the middle and at the bottom
// (20 rows each, as the game asks for), a player's rank, and a score report that moves a
// player up.
//
// Two boards: "trophies", scores of 0..199 like the game's trophy scores (about 500 players
// share each score, so most of the work is ordering ties), and "wide", scores of 0..999,999.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/GameServiceStore.h"

using engine::GameServiceStore;

namespace {

// "p12", "new7"... (built with snprintf: GCC 12 at -O3 warns falsely on "p" + to_string).
std::string Id(const char* prefix, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%d", prefix, n);
    return buf;
}

constexpr int kPlayers = 100000;
constexpr int kRows = 20;

struct Board {
    std::unique_ptr<GameServiceStore> store;
    std::vector<std::string> byRank;  // player ids, best first
};

std::map<std::string, Board> boards;

std::filesystem::path FileOf(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("mousetrail_bench_" + name + ".db");
}

void RemoveFile(const std::string& name) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-journal"})
        std::filesystem::remove(FileOf(name).string() + suffix, ec);
}

// Built once per board, in a file under the system's temporary folder.
Board& TheBoard(const std::string& name, std::int64_t scoreRange) {
    auto it = boards.find(name);
    if (it != boards.end()) return it->second;
    RemoveFile(name);
    Board board;
    board.store = GameServiceStore::Open(FileOf(name).string());
    std::mt19937_64 random(12345);
    std::vector<std::pair<std::string, std::int64_t>> scores;
    for (int i = 0; i < kPlayers; ++i)
        scores.push_back({Id("p", i), std::int64_t(random() % scoreRange)});
    board.store->SubmitScores(name, scores);
    for (const auto& e : board.store->TopPage(name, kPlayers)) board.byRank.push_back(e.playerId);
    return boards.emplace(name, std::move(board)).first->second;
}

const char* BoardName(int index) {
    return index == 0 ? "trophies" : "wide";
}
std::int64_t Range(int index) {
    return index == 0 ? 200 : 1000000;
}

void BM_TopPage(benchmark::State& state) {
    const std::string name = BoardName(int(state.range(0)));
    Board& b = TheBoard(name, Range(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(b.store->TopPage(name, kRows));
}

// range(1): where the player stands, in thousandths of the board (0 the top, 1000 the bottom).
void BM_PageAroundPlayer(benchmark::State& state) {
    const std::string name = BoardName(int(state.range(0)));
    Board& b = TheBoard(name, Range(int(state.range(0))));
    size_t at = std::min(b.byRank.size() - 1, size_t(state.range(1)) * b.byRank.size() / 1000);
    const std::string& player = b.byRank[at];
    for (auto _ : state) benchmark::DoNotOptimize(b.store->PageAround(name, player, kRows));
}

void BM_Rank(benchmark::State& state) {
    const std::string name = BoardName(int(state.range(0)));
    Board& b = TheBoard(name, Range(int(state.range(0))));
    size_t at = std::min(b.byRank.size() - 1, size_t(state.range(1)) * b.byRank.size() / 1000);
    const std::string& player = b.byRank[at];
    for (auto _ : state) benchmark::DoNotOptimize(b.store->Rank(name, player));
}

// A new player's first score, committed to the file: the report's own cost.
void BM_ReportScore(benchmark::State& state) {
    const std::string name = BoardName(int(state.range(0)));
    Board& b = TheBoard(name, Range(int(state.range(0))));
    std::mt19937_64 random(99);
    int n = 0;
    for (auto _ : state)
        b.store->SubmitScore(name, Id("new", n++),
                             std::int64_t(random() % Range(int(state.range(0)))));
}

void Positions(benchmark::internal::Benchmark* b) {
    for (int board : {0, 1})
        for (int at : {0, 1, 500, 1000}) b->Args({board, at});
}

BENCHMARK(BM_TopPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageAroundPlayer)->Apply(Positions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rank)->Apply(Positions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReportScore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (auto& [name, board] : boards) board.store.reset();
    for (int i : {0, 1}) RemoveFile(BoardName(i));
    return 0;
}
