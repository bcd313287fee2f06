/*
 * Changes a run's lives and announces each new value. The start lives are looked up through the
 * game controller at the moment of the change, so it must be configured before SetIsHeroicMode or
 * Revive runs.
 */
#include "game/state/GameplayStats.h"

#include "engine/log/Log.h"
#include "game/state/GameController.h"

void GameplayStats::SetLeftLives(int value) {
    m_leftLives = value;
    RaiseLeftLivesChanged();
}

void GameplayStats::RaiseLeftLivesChanged() {
    if (OnLeftLivesChangedEvt.HasSubscribers()) OnLeftLivesChangedEvt.Invoke(m_leftLives);
}

int GameplayStats::StartLivesOfCurrentDifficulty() const {
    GameController* gc = GameController::Instance.Get();
    const DifficultyConfig* d = gc ? gc->_DifficultyConfig() : nullptr;
    if (!d) {
        // The statistics live inside the controller, so this is an assembly mistake.
        engine::Log::Error("run statistics used without a configured game controller");
        // Both callers store this result as the lives, so they stay as they were.
        return m_leftLives;
    }
    return d->initialLives;
}

void GameplayStats::SetIsHeroicMode(bool value) {
    m_isHeroicMode = value;
    m_leftLives = StartLivesOfCurrentDifficulty();
    RaiseLeftLivesChanged();
}

void GameplayStats::Reset() {
    m_leftLives = 0;
    m_completedLevels = 0;
    m_playedTimeInSecs = 0.f;
    m_collectedPowerUps = 0;
    m_killedGhosts = 0;
    m_beingRevived = false;
    RaiseLeftLivesChanged();
    // Set directly, because SetIsHeroicMode would refill the lives just cleared.
    m_isHeroicMode = false;
}

void GameplayStats::Revive() {
    m_beingRevived = true;
    m_leftLives = StartLivesOfCurrentDifficulty();
    RaiseLeftLivesChanged();
}
