// A game for benchmarks that play its scenes: the scene context, a store in memory, the
// renderer (in a real window when a display is there, e.g. Xvfb with SDL_RENDER_VSYNC=0, else
// headless), input and silent audio.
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
    SceneGame() : m_ctx(LoadSceneContext(MT_ASSET_DIR)) {
        engine::Log::SetQuiet(std::getenv("MT_BENCH_VERBOSE") == nullptr);
        GameStorage::UseStore(m_prefs.get());
        m_rt = std::make_unique<engine::Runtime>(7);
        engine::RenderOptions o;
        o.headless = !(std::getenv("DISPLAY") && *std::getenv("DISPLAY"));
        m_rt->Module<engine::Renderer>().Open(o);
        m_rt->Module<engine::Input>();
        m_rt->Module<engine::Audio>().SetOutput(engine::Audio::Output::Dummy);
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
