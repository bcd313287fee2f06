// The ice cream: eating it freezes every cat on the board for a while; when the time is up
// they move on in their old directions at full speed. It replaces a running slow or stop.
#pragma once

#include "game/powerups/BasePowerUp.h"

class GhostStopper_PU : public BasePowerUp {
public:
    // --- Set by the prefab --------------------------------------------------------------------
    float m_stopDuration = 0.f;  // seconds of scaled time

    // GhostsManager::SlowAllGhosts(0, m_stopDuration): a factor of exactly 0 is a stop.
    void OnUse() override;
};
