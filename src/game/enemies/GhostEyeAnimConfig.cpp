/*
 * Draws the eye animation's random picks from the configured bounds; the caller supplies the
 * generator.
 */
#include "game/enemies/GhostEyeAnimConfig.h"

#include "engine/core/Random.h"

using namespace engine;

SpritePtr GhostEyeAnimConfig::Sprite(Random& random) const {
    if (sprites.empty()) return nullptr;
    return sprites[std::size_t(random.Range(0, int(sprites.size())))];
}

int GhostEyeAnimConfig::WaveLength(Random& random) const {
    // The integer Range leaves out its upper end, hence the + 1: bounds (2, 4) give 2, 3 or 4.
    return random.Range(waveLength.x, waveLength.y + 1);
}

float GhostEyeAnimConfig::InWaveRate(Random& random) const {
    return random.Range(inWaveRate.x, inWaveRate.y);
}

float GhostEyeAnimConfig::WaveRate(Random& random) const {
    return random.Range(waveRate.x, waveRate.y);
}
