#include "engine/core/Random.h"

#include <cmath>

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Draw in 64 bits so that ranges wider than INT_MAX stay exact.
    std::uniform_int_distribution<std::int64_t> d(a, std::int64_t(b) - 1);
    return static_cast<int>(d(m_gen));
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 random bits over [0, 2^24] so that both ends are reachable.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    float t = float(d(m_gen)) / float(1u << 24);
    float v = a + (b - a) * t;
    return v > b ? b : v;
}

void Random::InsideUnitCircle(float& x, float& y) {
    float angle = Range(0.f, 6.2831853f);
    float r = std::sqrt(Range(0.f, 1.f));
    x = r * std::cos(angle);
    y = r * std::sin(angle);
}

}  // namespace engine
