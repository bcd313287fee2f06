// The owner of the enemies: every enemy is a child object of the manager's object. Members so
// far: placing a level's enemies, the cells they occupy for the area capture, and the hook
// through which the wall rebuild after a capture reports the captured rectangles.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

class GhostsManager : public engine::Component {
public:
    static engine::Ref<GhostsManager> Instance;

    // Set by the scene: the templates cloned for each kind; each carries a BaseGhost.
    engine::Prefab m_bouncerGhostPrefab;
    engine::Prefab m_contourerGhostPrefab;
    engine::Prefab m_destroyerGhostPrefab;

    // Publishes Instance.
    void Awake() override;

    // Removes every enemy (at the end of the frame) and places the current level's bouncers,
    // contourers and destroyers, in that order, each at a random interior cell, at rest.
    void StartLevel();
    // The cells of the enemies that stand on free ground or on the trail, in child order
    // (duplicates kept). Enemies on captured ground are left out.
    std::vector<engine::Int2> GetGhostCoordsInEmptySpace() const;
    // Called after every capture with the rectangles that cover the captured ground, in the
    // order found; the in-wall enemies will appear inside the large ones.
    void CheckSpawnIWBGhost(const std::vector<engine::IntRect>& colliders);

private:
    bool m_createdIWBGhost = false;  // the in-wall enemies of this level have been started
};
