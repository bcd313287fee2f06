/*
 * Hands the prefab's factor and duration to the live hero, if any.
 */
#include "game/powerups/SpeedBooster_PU.h"

#include "game/hero/Nomper.h"

void SpeedBooster_PU::OnUse() {
    if (Nomper* hero = Nomper::Instance.Get())
        hero->BoostMoveSpeed(m_speedBoostValue, m_speedBoostDuration);
}
