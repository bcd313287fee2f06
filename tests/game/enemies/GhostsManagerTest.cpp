// The manager: placing a level's cats (away from the hero's start), releasing and commanding
// them, the cells they hold for the area capture, and the in-wall rule with its spawns.
#include <gmock/gmock.h>

#include "game/enemies/CatScene.h"
#include "game/enemies/ContourerGhost.h"
#include "game/enemies/DestroyerGhost.h"

namespace cats_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<GhostName> Kinds(const std::vector<BaseGhost*>& cats) {
    std::vector<GhostName> out;
    for (const BaseGhost* g : cats) out.push_back(g->m_ghostName);
    return out;
}

class Manager : public CatScene {
protected:
    // The in-wall rule: containers of `size`, exactly `required` of them, a spawn delay of
    // `delay` s and a release `kickoff` s after the appearance.
    void SetRule(int size, int required, float delay = 1.f, float kickoff = 0.5f) {
        catConfig.inWallSpawn.containerSize = size;
        catConfig.inWallSpawn.numberContainersRange = {required, required};
        catConfig.inWallSpawn.spawnDelayTimeRange = {delay, delay};
        catConfig.inWallSpawn.kickoffDelayTime = kickoff;
    }
    std::vector<BaseGhost*> InWallCats() const {
        std::vector<BaseGhost*> out;
        for (BaseGhost* g : Cats())
            if (g->m_ghostName == GhostName::InWallBouncer) out.push_back(g);
        return out;
    }
};

struct Placement {
    int bouncers, contourers, destroyers;
    std::vector<GhostName> kinds;
};
class Placements : public Manager, public ::testing::WithParamInterface<Placement> {};

TEST_P(Placements, LevelStartPlacesTheLevelsCatsKindByKindAtRest) {
    const Placement& p = GetParam();
    Build({.bouncers = p.bouncers, .contourers = p.contourers, .destroyers = p.destroyers});
    const std::vector<BaseGhost*> cats = Cats();
    EXPECT_THAT(Kinds(cats), ElementsAreArray(p.kinds));
    for (const BaseGhost* g : cats) {
        EXPECT_FALSE(g->IsKickedOff());
        EXPECT_EQ(dynamic_cast<const ContourerGhost*>(g) != nullptr,
                  g->m_ghostName == GhostName::Contourer);
        EXPECT_EQ(dynamic_cast<const DestroyerGhost*>(g) != nullptr,
                  g->m_ghostName == GhostName::Destroyer);
        if (g->m_ghostName == GhostName::Contourer) continue;  // it went to the border's edge
        const Int2 c = grid->PositionToCoord(Pos(*g));
        EXPECT_EQ(Pos(*g), Center(c.x, c.y)) << "on a cell centre";
        EXPECT_TRUE(c.x >= 1 && c.x <= 18 && c.y >= 1 && c.y <= 10) << "an interior cell";
    }
    RunFor(1.f);
    for (const BaseGhost* g : cats) EXPECT_EQ(Body(*g).Velocity(), Vec2{}) << "at rest";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, Placements,
    ::testing::Values(
        Placement{2, 1, 0, {GhostName::Bouncer, GhostName::Bouncer, GhostName::Contourer}},
        Placement{
            1,
            1,
            2,
            {GhostName::Bouncer, GhostName::Contourer, GhostName::Destroyer, GhostName::Destroyer}},
        Placement{0, 0, 0, {}}));

TEST_F(Manager, ReleasesAndCommandsTheCatsThatExistAtTheCall) {
    SetRule(4, 1, 1.f, 100.f);  // the in-wall cat appears after 1 s and waits long
    Build({.bouncers = 2, .destroyers = 1, .inWall = 1});
    CaptureRect({8, 3, 5, 5});
    ghosts->Kickoff();
    ghosts->SlowAllGhosts(0.5f, 30.f);
    ghosts->FrightenAllGhosts(30.f);
    for (const BaseGhost* g : Cats()) {
        EXPECT_TRUE(g->IsKickedOff());
        EXPECT_EQ(g->SpeedFactor(), 0.5f);
        EXPECT_TRUE(g->IsAfraid());
    }
    RunFor(1.5f);
    const std::vector<BaseGhost*> late = InWallCats();
    ASSERT_EQ(late.size(), 1u);
    EXPECT_FALSE(late[0]->IsKickedOff());
    EXPECT_EQ(late[0]->SpeedFactor(), 1.f);
    EXPECT_FALSE(late[0]->IsAfraid());
}

struct StartCase {
    const char* name;
    float minDistance;  // cells from the hero's start cell
    float nearest;      // the least distance every cat must keep
};
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}
class StartDistance : public Manager, public ::testing::WithParamInterface<StartCase> {};

// On a 20 x 12 board a fair share of the interior and of the border's inner edge lies within
// 8 cells of cell (0, 0). Thirty cats of each moving kind, under three seeds, and the in-wall
// cats of a container in the start corner and one far from it, all keep away. A distance no
// cell of the board reaches still places every cat, as far as it can.
TEST_P(StartDistance, NoCatStartsNearTheHerosStartCell) {
    const StartCase& c = GetParam();
    catConfig.minStartDistance = c.minDistance;
    SetRule(3, 2, 1.f, 0.5f);
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        Build({.width = 20, .height = 12, .bouncers = 10, .contourers = 10, .destroyers = 10,
               .inWall = 10, .seed = seed});
        Run(1);  // the contourers have gone to their corners of the border's inner edge
        CaptureRect({1, 1, 5, 5});
        CaptureRect({12, 6, 5, 5});
        RunFor(1.1f);  // the in-wall cats have appeared
        ASSERT_EQ(Cats().size(), 40u);
        for (const BaseGhost* g : Cats())
            EXPECT_GE((Pos(*g) - Center(0, 0)).Length(), c.nearest)
                << GhostNameText(g->m_ghostName) << " at " << Pos(*g).x << ", " << Pos(*g).y
                << ", seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, StartDistance,
                         ::testing::Values(StartCase{"Configured", 8.f, 8.f},
                                           StartCase{"BeyondTheBoard", 100.f, 10.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Manager, ProtectedCellsIncludeCatsOnTheTrailAndLeaveOutInWallCats) {
    Build({.width = 12, .height = 8});
    CaptureRect({6, 2, 4, 4}, false);
    grid->SetCapturingCell(Center(3, 3));
    Spawn(GhostName::Bouncer, Center(2, 5));                                  // free ground
    Spawn(GhostName::Bouncer, Center(3, 3) + Vec2{0.2f, 0.f}).Afraid(100.f);  // on the trail
    Spawn(GhostName::InWallBouncer, Center(7, 3));                            // captured ground
    auto& contourer = Spawn<ContourerGhost>(GhostName::Contourer, Center(1, 1));
    Spawn(GhostName::Bouncer, Center(2, 5));  // the same cell again
    Run(1);
    contourer.m_clockwiseMove = true;
    contourer.StartAt({10, 3});  // on the right side of the border's inner edge, going down
    contourer.Kickoff();
    Run(6);  // in row 4, on the left edge of the border cell (11, 4)
    EXPECT_THAT(ghosts->GetProtectedCells(),
                ElementsAre(Int2{2, 5}, Int2{3, 3}, Int2{10, 4}, Int2{2, 5}));
}

TEST_F(Manager, InWallRuleFiresOnceWhenEnoughContainersExist) {
    SetRule(4, 2);
    Build({.width = 24, .height = 14, .inWall = 3});
    CaptureRect({2, 2, 4, 3});  // 4 x 3: too low to be a container
    CaptureRect({8, 2, 4, 4});  // the first container
    EXPECT_FALSE(ghosts->CreatedIWBGhost());
    EXPECT_EQ(ghosts->m_spawnIWBGhostConfig.DrawnNumberContainers(), 2) << "drawn once, kept";
    CaptureRect({14, 2, 5, 6});  // the second
    EXPECT_TRUE(ghosts->CreatedIWBGhost());
    CaptureRect({2, 9, 6, 4});  // later captures start no more
    RunFor(3.f);
    EXPECT_EQ(InWallCats().size(), 3u);

    // The next level clears them and arms the rule again.
    grid->StartLevel();
    EXPECT_FALSE(ghosts->CreatedIWBGhost());
    Run(1);
    EXPECT_TRUE(InWallCats().empty());
    CaptureRect({2, 2, 4, 4});
    CaptureRect({8, 2, 4, 4});
    EXPECT_TRUE(ghosts->CreatedIWBGhost());
}

TEST_F(Manager, InWallRuleWithNoInWallCatsFiresWithoutSpawning) {
    SetRule(4, 1);
    Build({.inWall = 0});
    CaptureRect({4, 3, 5, 5});
    EXPECT_TRUE(ghosts->CreatedIWBGhost());
    RunFor(3.f);
    EXPECT_TRUE(InWallCats().empty());
}

TEST_F(Manager, InWallCatsAppearStrictlyInsideTheirContainersAndAreReleasedAfterTheDelay) {
    SetRule(3, 2, 1.f, 0.5f);
    Build({.width = 24, .height = 14, .inWall = 12});
    // Both far from the hero's start cell, where no cat may start.
    const IntRect small{3, 8, 3, 3}, large{10, 3, 6, 5};
    CaptureRect(small);
    CaptureRect(large);
    RunFor(0.9f);
    EXPECT_TRUE(InWallCats().empty());
    RunFor(0.2f);  // 1.1 s: all have appeared, none is released
    const std::vector<BaseGhost*> cats = InWallCats();
    ASSERT_EQ(cats.size(), 12u);
    int inSmall = 0;
    for (const BaseGhost* g : cats) {
        const Int2 c = grid->PositionToCoord(Pos(*g));
        EXPECT_EQ(Pos(*g), Center(c.x, c.y));
        EXPECT_FALSE(g->IsKickedOff());
        if (small.Contains(c)) {
            EXPECT_EQ(c, (Int2{4, 9})) << "the centre of a 3 x 3 container";
            ++inSmall;
        } else {
            EXPECT_TRUE(c.x > large.x && c.x < large.x + large.width - 1 && c.y > large.y &&
                        c.y < large.y + large.height - 1)
                << c.x << ", " << c.y;
        }
    }
    EXPECT_GT(inSmall, 0);
    EXPECT_LT(inSmall, 12);
    RunFor(0.3f);  // 1.4 s
    for (const BaseGhost* g : cats) EXPECT_FALSE(g->IsKickedOff());
    RunFor(0.2f);  // 1.6 s
    for (const BaseGhost* g : cats) EXPECT_TRUE(g->IsKickedOff());
    RunFor(5.f);
    for (const BaseGhost* g : cats)
        EXPECT_EQ(State(grid->PositionToCoord(Pos(*g))), CellState::Captured);
}

TEST_F(Manager, AnInWallCatAvoidsCellsBrokenSinceTheRuleFiredAndNeverOutlivesItsLevel) {
    SetRule(3, 1, 1.f, 0.5f);
    Build({.width = 12, .height = 10, .inWall = 2});
    CaptureRect({3, 3, 3, 3});
    grid->DestroyACell(Center(4, 4));  // the only inner cell of the container
    RunFor(1.2f);
    EXPECT_TRUE(InWallCats().empty()) << "no captured cell is left inside the container";

    CaptureRect({3, 3, 3, 3});  // too late: the rule has fired in this level
    grid->StartLevel();
    CaptureRect({3, 3, 3, 3});
    RunFor(0.5f);
    grid->StartLevel();  // the spawns of the level before are waiting
    RunFor(2.f);
    EXPECT_TRUE(InWallCats().empty()) << "a spawn ends with its level";
}

}  // namespace
}  // namespace cats_test
