/*
 * Passes the configured time to the cats' manager, if there is one.
 */
#include "game/powerups/GhostEater_PU.h"

#include "game/enemies/GhostsManager.h"

void GhostEater_PU::OnUse() {
    if (GhostsManager* ghosts = GhostsManager::Instance.Get())
        ghosts->FrightenAllGhosts(m_afraidDuration);
}
