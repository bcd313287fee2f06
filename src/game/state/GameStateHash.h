// One number for the state of a world of the game: where every object stands, the board's cells,
// the run's figures and the world's clock. Two runs with equal hashes ended alike; replays and
// the guide's clips compare it with the hash they recorded.
#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}

// The board's cells, the hero, the cats and power-ups (positions), the run's figures and the
// world's scaled time.
std::uint64_t GameStateHash(const engine::Runtime& runtime);
