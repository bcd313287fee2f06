// The power-up schedule of the play scene. At each level start it draws the level's thresholds,
// percentages of captured ground at which a power-up appears; every progress report spawns a
// power-up of a random kind for each threshold reached, after a random delay, on a random
// interior cell. The same report ends the level: at the target percentage it completes the
// level through the HUD instead. Power-ups are child objects of the manager's object.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"
#include "engine/routine/Routine.h"

class BasePowerUp;

class PowerUpsManager : public engine::Component {
public:
    static engine::InstanceRef<PowerUpsManager> Instance;

    // --- Set by the scene (ConfigurePowerUpsManager) -------------------------------------------
    // The power-up prefabs; each carries one of the four kinds. A spawn draws one uniformly.
    std::vector<engine::Prefab> m_powerupPrefabs;
    // Bounds (min, max) of the delay, in seconds of scaled time, between reaching a threshold
    // and the power-up's appearance.
    engine::Vec2 m_spawnDelay;

    // Publishes Instance.
    void Awake() override;

    // Removes the previous level's power-ups and the pops of taken ones (at the end of the
    // frame) and draws the current level's numberPowerups thresholds, each in
    // 0 .. percentageToWin - 1, kept in draw order (repeats allowed). Called by the board's level start before the empty board is built.
    void StartLevel();
    // Called by the board with the truncated captured percentage after every collider rebuild.
    // At or above percentageToWin the level is completed and nothing spawns. Otherwise every
    // threshold at or below `percentage` is used up and starts one spawn with its own delay
    // and kind.
    void ChangeProgress(int percentage);
    // Waits `delayTime` seconds of scaled time, then clones prefab `idx` on a random interior
    // cell (drawn then, whatever its state), as a child of the manager. A spawn still waiting
    // when its level ends places its power-up in the next level.
    engine::Routine SpawnPowerup(float delayTime, int idx);

    // The thresholds not reached yet, in percent, in draw order.
    const std::vector<int>& PowerupSpawnTimes() const { return m_powerupSpawnTimes; }
    // The power-ups on the board now, in child order (taken ones are left out).
    std::vector<BasePowerUp*> PowerUps() const;

private:
    std::vector<int> m_powerupSpawnTimes;
};
