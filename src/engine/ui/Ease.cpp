/*
 * Computes each easing curve directly from the clamped elapsed share, with no state kept between
 * calls. EaseValue picks the formula by enumerator, and the bounce alone goes through a helper
 * because it is made of several pieces.
 */
#include "engine/ui/Ease.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the Back curves overshoot: with this value OutBack peaks at about 1.1, near t =
// 0.58.
constexpr float kBack = 1.70158f;

// Four arcs of the same parabola, each moved along t and raised so that neighbours meet. The first
// reaches 7.5625 / 2.75² = 1 at t = 1 / 2.75; the last gives 0.015625 + 0.984375 = 1 at t = 1.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - std::pow(1.f - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) * 0.5f;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InBack:
            return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBack * 1.525f;
            if (t < 0.5f) return (4.f * t * t * ((c + 1.f) * 2.f * t - c)) * 0.5f;
            float u = 2.f * t - 2.f;
            return (u * u * ((c + 1.f) * u + c) + 2.f) * 0.5f;
        }
        case Ease::OutElastic: {
            // The formula gives about 1.0005 at t = 1, so the ends are returned as they are to
            // land exactly.
            if (t <= 0.f || t >= 1.f) return t;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * (2.f * kPi / 3.f)) +
                   1.f;
        }
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // A value outside the enumerators behaves as Linear.
    return t;
}

}  // namespace engine
