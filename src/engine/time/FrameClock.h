// The frame clock: scaled and real time, the global time scale and the fixed physics step.
#pragma once

#include <cstdint>

namespace engine {

class FrameClock {
public:
    static constexpr float kFixedDeltaTime = 0.02f;   // seconds of scaled time per physics step
    static constexpr float kMaximumDeltaTime = 0.1f;  // a longer real frame is cut to this

    // Starts a new frame that took `realSeconds` of real time.
    void BeginFrame(float realSeconds);
    // True while a whole fixed step of scaled time is waiting; consumes it. With a time scale
    // of 0 nothing accumulates, so no step runs and physics stands still.
    bool ConsumeFixedStep();
    // The fixed-step phase answers the fixed step as its delta time, like the per-frame phase
    // answers the frame's.
    void SetInFixedStep(bool on) { m_inFixedStep = on; }

    // Scaled seconds of this frame (or of the fixed step while one runs).
    float DeltaTime() const { return m_inFixedStep ? kFixedDeltaTime : m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float FixedDeltaTime() const { return kFixedDeltaTime; }
    // Scaled seconds since the clock started (the fixed-step phase sees the fixed time).
    double Time() const { return m_inFixedStep ? m_fixedTime : m_time; }
    double FixedTime() const { return m_fixedTime; }
    // Real seconds since the clock started, whatever the time scale.
    double UnscaledTime() const { return m_unscaledTime; }
    std::int64_t FrameCount() const { return m_frameCount; }

    float TimeScale() const { return m_timeScale; }
    // Negative scales are treated as 0.
    void SetTimeScale(float scale) { m_timeScale = scale < 0.f ? 0.f : scale; }

private:
    float m_timeScale = 1.f;
    float m_deltaTime = 0.f;
    float m_unscaledDeltaTime = 0.f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    double m_accumulator = 0.0;
    std::int64_t m_frameCount = 0;
    bool m_inFixedStep = false;
};

}  // namespace engine
