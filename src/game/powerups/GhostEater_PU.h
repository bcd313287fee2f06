// The magic ball: eating it makes every cat on the board afraid for a while, so the hero can
// eat them. A second ball restarts the time.
#pragma once

#include "game/powerups/BasePowerUp.h"

class GhostEater_PU : public BasePowerUp {
public:
    // --- Set by the prefab --------------------------------------------------------------------
    float m_afraidDuration = 0.f;  // seconds of scaled time

    // GhostsManager::FrightenAllGhosts(m_afraidDuration).
    void OnUse() override;
};
