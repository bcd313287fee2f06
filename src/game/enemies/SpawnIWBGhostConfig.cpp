/*
 * Draws the in-wall rule's random values; drawing a delay also discards the kept container
 * requirement.
 */
#include "game/enemies/SpawnIWBGhostConfig.h"

#include "engine/core/Random.h"

using namespace engine;

int SpawnIWBGhostConfig::NumberContainers(Random& random) {
    if (m_numberContainers < 0)
        m_numberContainers = random.Range(numberContainersRange.x, numberContainersRange.y + 1);
    return m_numberContainers;
}

float SpawnIWBGhostConfig::SpawnDelayTime(Random& random) {
    m_numberContainers = -1;
    return random.Range(spawnDelayTimeRange.x, spawnDelayTimeRange.y);
}
