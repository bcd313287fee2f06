/*
 * Spreads a level's power-ups over its progress. StartLevel draws a progress threshold for each
 * one, and ChangeProgress starts a delayed spawn for every threshold reached and removes it from
 * the list, so it fires once. SpawnPowerup then creates the object as a child of this one, which
 * is how StartLevel and PowerUps find it again.
 */
#include "game/powerups/PowerUpsManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "game/board/MyGrid.h"
#include "game/powerups/BasePowerUp.h"
#include "game/state/GameController.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

InstanceRef<PowerUpsManager> PowerUpsManager::Instance;

void PowerUpsManager::Awake() {
    Instance = this;
}

void PowerUpsManager::StartLevel() {
    for (GameObject* child : gameObject().Children()) runtime().Destroy(*child);
    m_powerupSpawnTimes.clear();
    const GameController* gc = GameController::Instance.Get();
    const GameplayConfig* config = gc ? gc->_GameplayConfig() : nullptr;
    if (!config) return;
    const int count = gc->CurrentLevelConfig().numberPowerups;
    // Draws are independent, so values can repeat and several power-ups then share a threshold.
    for (int i = 0; i < count; ++i)
        m_powerupSpawnTimes.push_back(Rand().Range(0, config->percentageToWin));
}

void PowerUpsManager::ChangeProgress(int percentage) {
    const GameController* gc = GameController::Instance.Get();
    const GameplayConfig* config = gc ? gc->_GameplayConfig() : nullptr;
    if (!config) return;
    // Tested before the thresholds, so the step that reaches the goal starts no further spawns.
    if (percentage >= config->percentageToWin) {
        if (InGameMenu* menu = InGameMenu::Instance.Get()) menu->CompleteLevel();
        return;
    }
    // Runs backwards because erasing shifts only entries already visited. With thresholds 10, 40,
    // 25 at 30 percent, 25 goes, 40 stays, 10 goes.
    for (std::size_t i = m_powerupSpawnTimes.size(); i-- > 0;) {
        if (m_powerupSpawnTimes[i] > percentage) continue;
        const float delay = Rand().Range(m_spawnDelay.x, m_spawnDelay.y);
        const int idx = Rand().Range(0, int(m_powerupPrefabs.size()));
        StartRoutine(SpawnPowerup(delay, idx));
        m_powerupSpawnTimes.erase(m_powerupSpawnTimes.begin() + std::ptrdiff_t(i));
    }
}

Routine PowerUpsManager::SpawnPowerup(float delayTime, int idx) {
    co_await WaitForSeconds{delayTime};
    // With no prefabs set, every index fails here and is logged.
    if (idx < 0 || idx >= int(m_powerupPrefabs.size()) || !m_powerupPrefabs[std::size_t(idx)]) {
        Log::Error("a power-up is due but the scene sets no prefab number " +
                   std::to_string(idx));
        co_return;
    }
    MyGrid* grid = MyGrid::Instance.Get();
    if (!grid) co_return;
    runtime().Instantiate(m_powerupPrefabs[std::size_t(idx)], Vec3(grid->RandomPosition()),
                          &gameObject());
}

std::vector<BasePowerUp*> PowerUpsManager::PowerUps() const {
    std::vector<BasePowerUp*> out;
    // Taken or destroyed power-ups remain children until the frame ends, so they are filtered out.
    for (GameObject* child : gameObject().Children())
        if (BasePowerUp* p = child->GetComponent<BasePowerUp>();
            p && !p->IsTaken() && !child->IsDestroyRequested())
            out.push_back(p);
    return out;
}
