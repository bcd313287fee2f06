#include "game/state/GameController.h"

#include <string>

#include "engine/log/Log.h"
#include "game/state/GameStorage.h"

engine::InstanceRef<GameController> GameController::Instance;

void GameController::Awake() {
    // A copy that comes with a reloaded scene leaves the live controller alone.
    if (Instance.Alive()) return;
    Instance = this;
    m_stats = std::make_unique<GameplayStats>();
    LoadStoredRun();
}

void GameController::LoadStoredRun() {
    GameStorage::LoadGameplayStats(*m_stats);
    // A saved run past the end of the level list (the list was shortened by an update, or
    // the store was edited) resumes at the last level instead of offering a run that cannot
    // be played. The stored value itself is only replaced at the next save.
    const GameplayConfig* gp = _GameplayConfig();
    int levels = gp ? int(gp->levels.size()) : 0;
    int done = m_stats->CompletedLevels();
    if (done < 0 || (levels > 0 && done >= levels)) {
        int fixed = done < 0 ? 0 : levels - 1;
        engine::Log::Warning("saved run has " + std::to_string(done) +
                             " completed levels but the run has " + std::to_string(levels) +
                             "; resuming at level " + std::to_string(fixed + 1));
        m_stats->SetCompletedLevels(fixed);
    }
}

const GameplayConfig* GameController::_GameplayConfig() const {
    return m_useTestConfig ? m_gameplayConfigTest.get() : m_gameplayConfig.get();
}

const DifficultyConfig* GameController::_DifficultyConfig() const {
    if (m_useTestConfig) return m_difficultyConfigTest.get();
    if (m_stats && m_stats->IsHeroicMode()) return m_difficultyConfigHeroic.get();
    return m_difficultyConfigNormal.get();
}

const LevelConfig& GameController::CurrentLevelConfig() const {
    static const LevelConfig kNoLevel{};
    const GameplayConfig* gp = _GameplayConfig();
    if (!gp || gp->levels.empty() || !m_stats) return kNoLevel;
    int i = m_stats->CompletedLevels();
    if (i < 0) i = 0;
    if (i >= int(gp->levels.size())) i = int(gp->levels.size()) - 1;
    return gp->levels[size_t(i)];
}

bool GameController::IsFinalLevel() const {
    const GameplayConfig* gp = _GameplayConfig();
    int levels = gp ? int(gp->levels.size()) : 0;
    return m_stats && m_stats->CompletedLevels() >= levels;
}

void GameController::ResetStatsData(bool isHeroic) {
    GameStorage::Batch batch;  // the old run is gone and the new difficulty stored, or neither
    GameStorage::ClearGameplayStats();
    GameStorage::SetDifficulty(isHeroic);
    GameStorage::LoadGameplayStats(*m_stats);
    m_stats->SetIsHeroicMode(isHeroic);
}
