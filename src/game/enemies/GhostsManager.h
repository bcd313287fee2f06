// The owner of the cats: every cat is a child object of the manager's object, found by
// walking the children. At each level start it removes the previous cats and places the
// level's bouncers, contourers and destroyers at rest; the start dialog releases them; the
// power-ups slow, stop and frighten them all at once through it; the area capture asks it
// where the cats on free ground stand; and after every capture it checks whether the captured
// ground is large enough to drop the level's in-wall cats into it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/WorldLocal.h"
#include "engine/routine/Routine.h"
#include "game/enemies/SpawnIWBGhostConfig.h"

class BaseGhost;

class GhostsManager : public engine::Component {
public:
    static engine::InstanceRef<GhostsManager> Instance;

    // --- Set by the scene ---------------------------------------------------------------------
    // The prefabs cloned for each kind; each carries a BaseGhost (or a kind derived from it).
    engine::Prefab m_bouncerGhostPrefab;
    engine::Prefab m_contourerGhostPrefab;
    engine::Prefab m_destroyerGhostPrefab;
    engine::Prefab m_IWBGhostPrefab;
    SpawnIWBGhostConfig m_spawnIWBGhostConfig;
    // No cat starts nearer than this many cells to the hero's start cell (cell (0, 0)), so no
    // life is lost before the player has moved. 0: anywhere.
    float m_minStartDistance = 0.f;

    // Publishes Instance.
    void Awake() override;

    // --- Level ---------------------------------------------------------------------------------
    // Removes every cat (at the end of the frame), in-wall ones included, stops the in-wall
    // cats still waiting to appear (their containers belong to the level that ended), re-arms
    // the in-wall rule, and places the current level's bouncers, contourers and destroyers, in
    // that order, each at a random interior cell away from the hero's start, at rest.
    void StartLevel();
    // A cat's start: draws with `draw` until what it gives lies at least m_minStartDistance
    // cells from the hero's start cell (`where` answers its world point), and answers that;
    // after kStartDraws draws that all fall short (a board too small), the farthest of them.
    template <typename Draw, typename Where>
    auto DrawStart(Draw draw, Where where) const;
    static constexpr int kStartDraws = 64;
    // Releases every cat that exists now.
    void Kickoff();

    // --- Power-ups: act on the cats that exist at the moment of the call ------------------------
    // Speed factor `val` (0: stopped) for `duration` seconds.
    void SlowAllGhosts(float val, float duration);
    // Afraid for `duration` seconds.
    void FrightenAllGhosts(float duration);

    // --- Board -----------------------------------------------------------------------------------
    // The cells an area capture must keep in free regions: those the cats protect (a cat's
    // own cell; a contourer's every cell at the point where it stands) that are free ground or
    // trail, in child order (two cats in one cell give it twice). Cats on captured ground
    // (in-wall cats) protect nothing.
    std::vector<engine::Int2> GetProtectedCells() const;
    // Called after every capture with the rectangles that cover the captured ground, in the
    // order found. Fires at most once per level: when at least the required number of
    // rectangles are containers, one SpawnIWBGhost per in-wall cat of the level starts.
    void CheckSpawnIWBGhost(const std::vector<engine::IntRect>& colliders);
    // Waits a random delay, places an in-wall cat on a captured cell strictly inside one of
    // `containers` (chosen at random), waits kickoffDelayTime and releases it.
    engine::Routine SpawnIWBGhost(std::vector<engine::IntRect> containers);
    // Whether an in-wall cat overlaps board cell `cell` (breaking it would open its ground).
    bool HoldsInWallGhost(engine::Int2 cell) const;

    // The in-wall rule has fired in this level.
    bool CreatedIWBGhost() const { return m_createdIWBGhost; }

private:
    // `changesNothing`: the calls add, remove and move no object, so the children need no copy.
    template <typename Fn>
    void ForEachGhost(Fn fn, bool changesNothing = false) const;
    float DistanceFromHeroStart(engine::Vec2 p) const;

    bool m_createdIWBGhost = false;
    std::vector<engine::RoutineHandle> m_spawnRoutines;  // this level's in-wall spawns
};

template <typename Draw, typename Where>
auto GhostsManager::DrawStart(Draw draw, Where where) const {
    auto best = draw();
    float bestDistance = DistanceFromHeroStart(where(best));
    for (int i = 1; i < kStartDraws && bestDistance < m_minStartDistance; ++i) {
        auto drawn = draw();
        const float distance = DistanceFromHeroStart(where(drawn));
        if (distance > bestDistance) best = drawn, bestDistance = distance;
    }
    return best;
}
