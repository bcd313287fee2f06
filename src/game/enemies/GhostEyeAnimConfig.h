// How a cat's eyes look around while it waits to be released: looks come in waves, with short
// pauses between the looks of a wave and a longer pause between waves. Shared by the cats'
// prefabs; read from configuration.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class Random;
}

struct GhostEyeAnimConfig {
    // The eye images; element 0 is the one a released (moving) cat keeps.
    std::vector<engine::SpritePtr> sprites;
    // Bounds (min, max), both inclusive, of the number of looks in one wave.
    engine::Int2 waveLength{1, 1};
    // Bounds (min, max), in seconds, of the pause between two looks of a wave.
    engine::Vec2 inWaveRate;
    // Bounds (min, max), in seconds, of the pause before the first look of a new wave.
    engine::Vec2 waveRate;

    // Each draws a fresh value from `random` at every call.
    // A uniformly chosen element of `sprites` (nullptr when there is none).
    engine::SpritePtr Sprite(engine::Random& random) const;
    // An integer in [waveLength.x, waveLength.y].
    int WaveLength(engine::Random& random) const;
    // A float in [inWaveRate.x, inWaveRate.y] and in [waveRate.x, waveRate.y].
    float InWaveRate(engine::Random& random) const;
    float WaveRate(engine::Random& random) const;
};
