/*
 * Passes factor and time to the cats' manager, if there is one.
 */
#include "game/powerups/GhostSlower_PU.h"

#include "game/enemies/GhostsManager.h"

void GhostSlower_PU::OnUse() {
    if (GhostsManager* ghosts = GhostsManager::Instance.Get())
        ghosts->SlowAllGhosts(m_slowSpeedValue, m_slowSpeedDuration);
}
