// The cherry: eating it makes the hero faster for a while. A second cherry restarts the boost
// with its own factor and time.
#pragma once

#include "game/powerups/BasePowerUp.h"

class SpeedBooster_PU : public BasePowerUp {
public:
    // --- Set by the prefab --------------------------------------------------------------------
    float m_speedBoostValue = 1.f;     // factor on the hero's speed
    float m_speedBoostDuration = 0.f;  // seconds of scaled time

    // Nomper::BoostMoveSpeed(m_speedBoostValue, m_speedBoostDuration).
    void OnUse() override;
};
