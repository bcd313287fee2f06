// The power-up schedule: at each level start it draws the progress thresholds at which
// power-ups appear; every progress report spawns one for each threshold reached, or completes
// the level at the target. Power-ups are child objects of the manager's object. Members so
// far: the schedule and the spawning.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"

class PowerUpsManager : public engine::Component {
public:
    static engine::Ref<PowerUpsManager> Instance;

    // Set by the scene: the power-up templates, and the bounds (min, max) of the delay in
    // seconds of scaled time between reaching a threshold and the power-up's appearance.
    std::vector<engine::Prefab> m_powerupPrefabs;
    engine::Vec2 m_spawnDelay;

    // Publishes Instance.
    void Awake() override;

    // Removes the previous level's power-ups (at the end of the frame) and draws the level's
    // thresholds, each in 0 .. percentageToWin - 1, in draw order.
    void StartLevel();
    // Called with the truncated captured percentage after every collider rebuild: at or above
    // the target the level is completed; otherwise every threshold at or below `percentage`
    // starts one spawn of a random kind after a random delay, and is used up.
    void ChangeProgress(int percentage);
    // Waits `delayTime` seconds, then clones template `idx` at a random interior cell.
    engine::Routine SpawnPowerup(float delayTime, int idx);

    // The thresholds not reached yet, in percent.
    const std::vector<int>& PowerupSpawnTimes() const { return m_powerupSpawnTimes; }

private:
    std::vector<int> m_powerupSpawnTimes;
};
