// A game for benchmarks that play its scenes: the scene context, a store in memory, the
// renderer (in a real window when a display is there, e.g. Xvfb with SDL_RENDER_VSYNC=0, else
// headless), input and silent audio opened after the first frame, as the game opens it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "game/state/GameStorage.h"
#include "scenes/SceneContext.h"

namespace bench {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

// Profiling only the frames being timed: run under `perf record -D -1 --control fd:CTL,ACK`
// with MT_PERF_CTL set to the control descriptor's number (inherited from the shell).
inline void PerfWindow(bool on) {
    static const int fd = std::getenv("MT_PERF_CTL") ? std::atoi(std::getenv("MT_PERF_CTL")) : -1;
    if (fd < 0) return;
    const char* cmd = on ? "enable\n" : "disable\n";
    if (write(fd, cmd, std::strlen(cmd)) < 0) return;
}

inline double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

class SceneGame {
public:
    struct Options {
        int width = 1280, height = 720;  // the window's (or the headless target's) size
        bool autoplay = false;           // the bot plays the menu and the runs
        bool testConfig = false;         // the short test levels and difficulty
    };
    SceneGame() : SceneGame(Options{}) {}
    explicit SceneGame(const Options& options) : m_ctx(LoadSceneContext(MT_ASSET_DIR)) {
        engine::Log::SetQuiet(std::getenv("MT_BENCH_VERBOSE") == nullptr);
        m_ctx.autoplay = options.autoplay;
        m_ctx.useTestConfig = options.testConfig;
        GameStorage::UseStore(m_prefs.get());
        m_rt = std::make_unique<engine::Runtime>(7);
        engine::RenderOptions o;
        o.width = options.width;
        o.height = options.height;
        o.headless = !(std::getenv("DISPLAY") && *std::getenv("DISPLAY"));
        m_rt->Module<engine::Renderer>().Open(o);
        m_rt->Module<engine::Input>();
        engine::Audio& audio = m_rt->Module<engine::Audio>();
        audio.SetOutput(engine::Audio::Output::Dummy);
        audio.OpenAfterFirstFrame();  // as the game does: sounds are decoded on its thread
        RegisterScenes(*m_rt, m_ctx);
    }
    ~SceneGame() {
        m_rt.reset();
        GameStorage::UseStore(nullptr);
    }
    SceneGame(const SceneGame&) = delete;
    SceneGame& operator=(const SceneGame&) = delete;

    engine::Runtime& Rt() { return *m_rt; }
    // One frame, in milliseconds.
    double Frame() {
        const auto t0 = Clock::now();
        m_rt->Frame(kFrame);
        return Ms(t0, Clock::now());
    }
    // The slowest of `n` frames, in milliseconds.
    double Frames(int n) {
        double worst = 0.0;
        for (int i = 0; i < n; ++i) worst = std::max(worst, Frame());
        return worst;
    }

private:
    std::unique_ptr<engine::Prefs> m_prefs = engine::Prefs::OpenInMemory();
    SceneContext m_ctx;
    std::unique_ptr<engine::Runtime> m_rt;
};

}  // namespace bench
