// Start-up: from starting the game's program to its first presented frame (the renderer logs
// "first frame presented"), each start with a fresh settings folder; the program is stopped
// once the frame is there. "Window" draws in a real window (needs DISPLAY; under Xvfb set
// SDL_RENDER_VSYNC=0), "Headless" with the software renderer off-screen. Google Benchmark's
// median over 10 starts is the figure to read.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string GameProgram() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "./";
    SDL_free(base);
    return dir + "mousetrail";
}

// Seconds from spawning the game to its first presented frame; negative when it never came.
double TimeToFirstFrame(bool headless) {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("mt-startup-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::string program = GameProgram(), dataDir = data.string();
    std::vector<std::string> args = {program, "--data-dir", dataDir};
    if (headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return -1.0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    double seconds = -1.0;
    if (spawned == 0) {
        std::string seen;
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
            seen.append(buf, size_t(n));
            if (seen.find("first frame presented") != std::string::npos) {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
                              .count();
                break;
            }
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out[0]);
    std::filesystem::remove_all(data);
    return seconds;
}

void Run(benchmark::State& state, bool headless) {
    if (!headless && !(std::getenv("DISPLAY") && *std::getenv("DISPLAY"))) {
        state.SkipWithError("no display (set DISPLAY, e.g. under Xvfb)");
        return;
    }
    for (auto _ : state) {
        double s = TimeToFirstFrame(headless);
        if (s < 0.0) {
            state.SkipWithError("the game showed no frame");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_Startup_Window(benchmark::State& state) { Run(state, false); }
void BM_Startup_Headless(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_Startup_Window)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Startup_Headless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
