// The rule that drops in-wall cats into the captured ground during a level: once a capture
// leaves enough captured rectangles of at least containerSize x containerSize cells (the
// "containers"), the level's in-wall cats appear inside them, each after a random delay, and
// are released a moment later.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Random;
}

struct SpawnIWBGhostConfig {
    // A captured rectangle is a container when its width and height are both at least this
    // many cells. At least 3: a cat is placed strictly inside, never on the edge.
    int containerSize = 3;
    // Bounds (min, max), both inclusive, of the number of containers the rule requires.
    engine::Int2 numberContainersRange{1, 1};
    // Bounds (min, max), in seconds, of the delay before each in-wall cat appears.
    engine::Vec2 spawnDelayTimeRange;
    // Seconds between an in-wall cat's appearance and its release.
    float kickoffDelayTime = 0.f;

    // The required number of containers: drawn at the first call, then the same number until
    // SpawnDelayTime asks for a new one.
    int NumberContainers(engine::Random& random);
    // A delay in spawnDelayTimeRange; the next requirement will be drawn afresh.
    float SpawnDelayTime(engine::Random& random);
    // -1 while no requirement is drawn.
    int DrawnNumberContainers() const { return m_numberContainers; }

private:
    int m_numberContainers = -1;
};
