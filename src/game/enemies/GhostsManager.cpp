/*
 * Places a level's cats as children of the manager's object, passes group commands on to them and
 * answers board queries from where they stand. ForEachGhost is the common walk behind Kickoff, the
 * power-ups, GetProtectedCells and HoldsInWallGhost, so there is no separate list of cats to keep
 * in step. StartLevel comes first; after it, a CheckSpawnIWBGhost call may start delayed
 * SpawnIWBGhost routines, whose handles stay in m_spawnRoutines so that the next StartLevel can
 * stop them. m_createdIWBGhost blocks a second firing until StartLevel clears it.
 */
#include "game/enemies/GhostsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/board/MyGrid.h"
#include "game/enemies/BaseGhost.h"
#include "game/state/GameController.h"

using namespace engine;

InstanceRef<GhostsManager> GhostsManager::Instance;

void GhostsManager::Awake() {
    Instance = this;
}

// The destroy test runs at each visit, so a cat that an earlier call of the same walk removed is
// skipped too.
template <typename Fn>
void GhostsManager::ForEachGhost(Fn fn, bool changesNothing) const {
    auto visit = [&](GameObject* child) {
        if (child->IsDestroyRequested()) return;  // eaten, or removed by a level start
        if (BaseGhost* ghost = child->GetComponent<BaseGhost>()) fn(*ghost);
    };
    if (changesNothing) {
        for (GameObject* child : gameObject().Children()) visit(child);
        return;
    }
    // Copied: a call may add or remove children.
    const std::vector<GameObject*> children = gameObject().Children();
    for (GameObject* child : children) visit(child);
}

void GhostsManager::StartLevel() {
    // Removed cats stay among the children until the frame ends, beside the new ones placed below;
    // ForEachGhost tells them apart by IsDestroyRequested.
    for (GameObject* child : gameObject().Children()) runtime().Destroy(*child);
    for (RoutineHandle& spawn : m_spawnRoutines) StopRoutine(spawn);
    m_spawnRoutines.clear();
    m_createdIWBGhost = false;

    const GameController* gc = GameController::Instance.Get();
    MyGrid* grid = MyGrid::Instance.Get();
    if (!gc || !grid) return;
    const LevelConfig& level = gc->CurrentLevelConfig();
    // A kind with a count but no prefab is logged and skipped, and the other kinds are still
    // placed.
    auto place = [&](const Prefab& prefab, int count, const char* kind) {
        if (count > 0 && !prefab) {
            Log::Error(std::string("the level asks for ") + kind + " cats but the scene " +
                       "sets no prefab for them");
            return;
        }
        for (int i = 0; i < count; ++i) {
            const Vec2 at = DrawStart([&] { return grid->RandomPosition(); }, [](Vec2 p) { return p; });
            runtime().Instantiate(prefab, Vec3(at), &gameObject());
        }
    };
    place(m_bouncerGhostPrefab, level.numberBouncerGhosts, "bouncer");
    place(m_contourerGhostPrefab, level.numberContourerGhosts, "contourer");
    place(m_destroyerGhostPrefab, level.numberDestroyerGhosts, "destroyer");
}

// Without a grid the answer is the largest float, so DrawStart settles for its first draw instead
// of using up its tries.
float GhostsManager::DistanceFromHeroStart(Vec2 p) const {
    const MyGrid* grid = MyGrid::Instance.Get();
    return grid ? (p - grid->InitialPosition()).Length() : kMaxFloat;
}

void GhostsManager::Kickoff() {
    ForEachGhost([](BaseGhost& g) { g.Kickoff(); });
}

void GhostsManager::SlowAllGhosts(float val, float duration) {
    ForEachGhost([&](BaseGhost& g) { g.BoostMoveSpeed(val, duration); });
}

void GhostsManager::FrightenAllGhosts(float duration) {
    ForEachGhost([&](BaseGhost& g) { g.Afraid(duration); });
}

std::vector<Int2> GhostsManager::GetProtectedCells() const {
    std::vector<Int2> cells;
    const MyGrid* grid = MyGrid::Instance.Get();
    if (!grid || !grid->IsBuilt()) return cells;
    const MyGrid::StateMatrix& states = grid->CellsState();
    std::vector<Int2> asked;
    ForEachGhost([&](const BaseGhost& ghost) {
        asked.clear();
        ghost.AddProtectedCells(asked);
        // A cell off the board (a contourer on the border's outer side) holds no free ground.
        for (Int2 c : asked)
            if (states.Contains(c) && states.At(c) != MyGrid::CellState::Captured)
                cells.push_back(c);
    });
    return cells;
}

void GhostsManager::CheckSpawnIWBGhost(const std::vector<IntRect>& colliders) {
    if (m_createdIWBGhost) return;
    SpawnIWBGhostConfig& rule = m_spawnIWBGhostConfig;
    // A container needs a cell strictly inside it.
    const int size = std::max(rule.containerSize, 3);
    std::vector<IntRect> containers;
    // Both sides must reach the size: with 3, a 3 by 5 rectangle counts and a 2 by 9 one does not.
    for (const IntRect& r : colliders)
        if (r.width >= size && r.height >= size) containers.push_back(r);
    // The requirement is kept between calls, so successive captures are measured against the same
    // number until a spawn draws its delay.
    if (int(containers.size()) < rule.NumberContainers(Rand())) return;

    const GameController* gc = GameController::Instance.Get();
    const int count = gc ? gc->CurrentLevelConfig().numberIWBGhosts : 0;
    if (count > 0 && !m_IWBGhostPrefab)
        Log::Error("the level asks for in-wall cats but the scene sets no prefab for them");
    for (int i = 0; i < count; ++i) {
        RoutineHandle spawn = StartRoutine(SpawnIWBGhost(containers));
        if (spawn) m_spawnRoutines.push_back(spawn);
    }
    m_createdIWBGhost = true;  // also with no in-wall cat: the rule fires once per level
}

// The containers are taken by value because the routine goes on after the call that started it has
// returned; a reference to the caller's local vector would dangle after the first wait. The grid
// is looked up after the delay, not before, so that the checks see the board as it is then.
Routine GhostsManager::SpawnIWBGhost(std::vector<IntRect> containers) {
    co_await WaitForSeconds{m_spawnIWBGhostConfig.SpawnDelayTime(Rand())};
    MyGrid* grid = MyGrid::Instance.Get();
    if (containers.empty() || !m_IWBGhostPrefab || !grid || !grid->IsBuilt()) co_return;

    auto centre = [&](Int2 c) { return grid->CoordToPosition(c.x, c.y).XY(); };
    Int2 cell = DrawStart(
        [&] {
            const IntRect box = containers[std::size_t(Rand().Range(0, int(containers.size())))];
            // The upper bound is exclusive and the edge cells are left out: a box with x 4 and
            // width 3 draws from Range(5, 6), so x is 5.
            return Int2{Rand().Range(box.x + 1, box.x + box.width - 1),
                        Rand().Range(box.y + 1, box.y + box.height - 1)};
        },
        centre);
    // A destroyer may have broken cells of the containers since the rule fired: then one of
    // the inner cells still captured is taken, and none at all means no cat.
    const MyGrid::StateMatrix& states = grid->CellsState();
    auto captured = [&](Int2 c) {
        return states.Contains(c) && states.At(c) == MyGrid::CellState::Captured;
    };
    // The whole area is scanned only when the drawn cell is no longer captured. The second draw
    // goes through DrawStart as well, so the distance from the hero's start still counts.
    if (!captured(cell)) {
        std::vector<Int2> inner;
        for (const IntRect& r : containers)
            for (int y = r.y + 1; y < r.y + r.height - 1; ++y)
                for (int x = r.x + 1; x < r.x + r.width - 1; ++x)
                    if (captured({x, y})) inner.push_back({x, y});
        if (inner.empty()) co_return;
        cell = DrawStart([&] { return inner[std::size_t(Rand().Range(0, int(inner.size())))]; },
                         centre);
    }

    GameObject& clone = runtime().Instantiate(m_IWBGhostPrefab,
                                              grid->CoordToPosition(cell.x, cell.y), &gameObject());
    // Held as a Ref across the wait, since the cat may be gone by then; the destroy test below
    // covers one whose removal is still pending.
    const Ref<BaseGhost> ghost = clone.GetComponent<BaseGhost>();
    co_await WaitForSeconds{m_spawnIWBGhostConfig.kickoffDelayTime};
    if (BaseGhost* g = ghost.Get(); g && !g->gameObject().IsDestroyRequested()) g->Kickoff();
}

// Tests the cat's circle against the cell's unit square, touching included. With radius 0.4, a cat
// at (5.8, 5) and a cell centred on (5, 5), the nearest point is (5.5, 5), 0.3 away, and 0.09 <=
// 0.16 means held. A cat without a circle counts as a point, with radius 0, so its position itself
// must lie in the square.
bool GhostsManager::HoldsInWallGhost(Int2 cell) const {
    const MyGrid* grid = MyGrid::Instance.Get();
    if (!grid) return false;
    const Vec2 centre = grid->CoordToPosition(cell.x, cell.y).XY();
    bool held = false;
    ForEachGhost([&](const BaseGhost& ghost) {
        if (held || ghost.m_ghostName != GhostName::InWallBouncer) return;
        const auto* circle = ghost.gameObject().GetComponentInChildren<CircleCollider2D>(true);
        const Bounds2D b = circle ? circle->Bounds()
                                  : Bounds2D::FromMinMax(ghost.transform().Position().XY(),
                                                         ghost.transform().Position().XY());
        const float radius = b.size.x * 0.5f;
        // Distance from the circle's centre to the nearest point of the cell's square.
        const Vec2 nearest{std::clamp(b.center.x, centre.x - 0.5f, centre.x + 0.5f),
                           std::clamp(b.center.y, centre.y - 0.5f, centre.y + 0.5f)};
        held = (b.center - nearest).SqrLength() <= radius * radius;
    }, true);
    return held;
}
