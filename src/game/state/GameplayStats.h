// The in-memory record of one run: what is saved to resume it, shown on the result and turned
// into a leaderboard score. Owned by the game controller; every change of the lives is
// announced through OnLeftLivesChangedEvt.
#pragma once

#include "engine/core/Event.h"

class GameplayStats {
public:
    // The bounds of a saved run's figures: beyond what any run reaches, far enough from the
    // int limits that a run's own additions cannot overflow.
    static constexpr int kMaxLives = 1'000'000;
    static constexpr int kMaxCount = 1'000'000'000;  // completed levels, power-ups, enemies
    static constexpr float kMaxPlayedTimeInSecs = 1e9f;

    // Called with the lives value just stored, also when it did not change.
    using OnLeftLivesChangedDel = engine::Event<int>;
    OnLeftLivesChangedDel OnLeftLivesChangedEvt;

    int CompletedLevels() const { return m_completedLevels; }
    void SetCompletedLevels(int v) { m_completedLevels = v; }
    float PlayedTimeInSecs() const { return m_playedTimeInSecs; }
    void SetPlayedTimeInSecs(float v) { m_playedTimeInSecs = v; }
    int CollectedPowerUps() const { return m_collectedPowerUps; }
    void SetCollectedPowerUps(int v) { m_collectedPowerUps = v; }
    int KilledGhosts() const { return m_killedGhosts; }
    void SetKilledGhosts(int v) { m_killedGhosts = v; }
    bool BeingRevived() const { return m_beingRevived; }
    void SetBeingRevived(bool v) { m_beingRevived = v; }

    int LeftLives() const { return m_leftLives; }
    // Stores the lives and announces them.
    void SetLeftLives(int value);
    // Stores the lives without announcing them; the loader announces once it is done.
    void SetLeftLivesDirect(int value) { m_leftLives = value; }
    void RaiseLeftLivesChanged();

    bool IsHeroicMode() const { return m_isHeroicMode; }
    // Stores the difficulty, then restarts the lives at the start lives of the difficulty now
    // in force (the game controller's) and announces them.
    void SetIsHeroicMode(bool value);

    // Clears the run: lives and counters 0, not revived, Normal (the lives stay 0).
    void Reset();
    // Uses the run's revive: the lives restart at the current difficulty's start lives.
    void Revive();

private:
    int StartLivesOfCurrentDifficulty() const;

    int m_completedLevels = 0;
    float m_playedTimeInSecs = 0.f;
    int m_collectedPowerUps = 0;
    int m_killedGhosts = 0;
    bool m_beingRevived = false;
    int m_leftLives = 0;
    bool m_isHeroicMode = false;
};
