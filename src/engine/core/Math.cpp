/*
 * Parses colour strings, reading each pair of hex digits as one channel from 0 to 1.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return White();
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return White();
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float v[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = nib(hex[1 + 2 * i]), lo = nib(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return White();
        // For "#FF8000" the pairs 255, 128 and 0 give 1, about 0.502 and 0, while alpha keeps its
        // initial 1.
        v[i] = float(hi * 16 + lo) / 255.f;
    }
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
