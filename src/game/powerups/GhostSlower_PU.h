// The banana: eating it slows every cat on the board for a while. It replaces a running slow
// or stop of the cats.
#pragma once

#include "game/powerups/BasePowerUp.h"

class GhostSlower_PU : public BasePowerUp {
public:
    // --- Set by the prefab --------------------------------------------------------------------
    float m_slowSpeedValue = 1.f;     // factor on every cat's speed, between 0 and 1
    float m_slowSpeedDuration = 0.f;  // seconds of scaled time

    // GhostsManager::SlowAllGhosts(m_slowSpeedValue, m_slowSpeedDuration).
    void OnUse() override;
};
