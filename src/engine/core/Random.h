// The engine's one seedable random generator.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0x4d6f7573u) : m_gen(seed) {}

    // An integer in [a, b): includes a, excludes b. Answers a when the range is empty.
    int Range(int a, int b);
    // A float in [a, b]: both bounds included. The bounds may come in either order.
    float Range(float a, float b);
    // A float in [0, 1].
    float Value() { return Range(0.f, 1.f); }
    // A point inside the unit circle (uniform over its area).
    void InsideUnitCircle(float& x, float& y);

private:
    std::mt19937 m_gen;
};

}  // namespace engine
