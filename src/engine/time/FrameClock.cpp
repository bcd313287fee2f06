#include "engine/time/FrameClock.h"

namespace engine {

void FrameClock::BeginFrame(float realSeconds) {
    if (!(realSeconds >= 0.f)) realSeconds = 0.f;  // also catches NaN
    float real = realSeconds > kMaximumDeltaTime ? kMaximumDeltaTime : realSeconds;
    ++m_frameCount;
    m_unscaledDeltaTime = real;
    m_unscaledTime += real;
    m_deltaTime = real * m_timeScale;
    m_time += m_deltaTime;
    m_accumulator += m_deltaTime;
}

bool FrameClock::ConsumeFixedStep() {
    // A small tolerance keeps frame times that are exact multiples of the step (0.02 s at
    // 50 fps, 0.04 s at 25 fps) from losing a step to rounding.
    constexpr double kEpsilon = 1e-7;
    if (m_accumulator + kEpsilon < kFixedDeltaTime) return false;
    m_accumulator -= kFixedDeltaTime;
    if (m_accumulator < 0.0) m_accumulator = 0.0;
    m_fixedTime += kFixedDeltaTime;
    return true;
}

}  // namespace engine
