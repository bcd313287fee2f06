// Hits on the hero and its trail, the failure spread, and cells broken by the destroyer.
#include <cmath>

#include "BoardScene.h"
#include "game/enemies/ContourerGhost.h"

namespace board_test {
namespace {

using ::testing::ElementsAreArray;

TEST_F(BoardScene, NeighbourAcrossTheNearestEdge) {
    Build();
    struct Case {
        Vec2 offset;  // from the centre of cell (5, 5), y up
        Int2 cell;
    };
    for (const Case& c : {Case{{0.125f, 0.375f}, {5, 4}}, Case{{0.375f, 0.125f}, {6, 5}},
                          Case{{-0.375f, 0.125f}, {4, 5}}, Case{{0.125f, -0.375f}, {5, 6}},
                          Case{{0.25f, 0.25f}, {5, 6}}}) {
        EXPECT_EQ(ContourerGhost::GetNeighborCell({5, 5}, Center(5, 5) + c.offset), c.cell)
            << c.offset.x << ", " << c.offset.y;
    }
}

constexpr float kStep = 0.005f;  // real seconds per frame while the spread runs

class FailureSpread : public BoardScene {
protected:
    struct Record {
        std::vector<std::vector<int>> groups;  // track positions painted together
        std::vector<double> groupTimes;        // seconds after the hit
        double dieAnimAt = -1.0, lifeLostAt = -1.0;
    };

    // A straight trail of `length` cells along row 2 from column 1.
    void LayTrail(int length) {
        for (int i = 0; i < length; ++i) grid->SetCapturingCell(Center(1 + i, 2));
    }

    // Hits at `p` and follows the spread frame by frame for `seconds` of real time.
    Record HitAndWatch(Vec2 p, float seconds) {
        Record r;
        const double t0 = h.rt.Clock().UnscaledTime();
        const auto& track = grid->MoveTrack();
        std::vector<bool> painted(track.size(), false);
        auto collect = [&] {
            std::vector<int> now;
            for (std::size_t i = 0; i < track.size(); ++i) {
                if (!painted[i] && TileAt(track[i].x, track[i].y) == &grid->m_failedCellTile) {
                    painted[i] = true;
                    now.push_back(int(i));
                }
            }
            if (!now.empty()) {
                r.groups.push_back(now);
                r.groupTimes.push_back(h.rt.Clock().UnscaledTime() - t0);
            }
        };
        auto anim = heroAnim->OnStateEntered.Add([&](const std::string& s) {
            if (s == "Dead") r.dieAnimAt = h.rt.Clock().UnscaledTime() - t0;
        });
        auto lives = gc->_GameplayStats().OnLeftLivesChangedEvt.Add([&](int) {
            if (r.lifeLostAt < 0) r.lifeLostAt = h.rt.Clock().UnscaledTime() - t0;
        });
        grid->GhostHitPlayer(p);
        collect();  // the first step runs inside the hit
        EXPECT_EQ(h.rt.Clock().TimeScale(), 0.f);
        for (float t = 0.f; t < seconds && !grid->MoveTrack().empty(); t += kStep) {
            h.Run(1, kStep);
            if (!grid->MoveTrack().empty()) collect();
        }
        heroAnim->OnStateEntered.Remove(anim);
        gc->_GameplayStats().OnLeftLivesChangedEvt.Remove(lives);
        return r;
    }
};

struct SpreadCase {
    int length, hit;
    std::vector<std::vector<int>> groups;
    double animAt;  // when the death animation starts, seconds after the hit
};

class SpreadOrder : public FailureSpread, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SpreadOrder, PaintsBothEndsInTheSameNumberOfRealTimeSteps) {
    const SpreadCase& c = GetParam();
    Build();
    LayTrail(c.length);
    Record r = HitAndWatch(Center(1 + c.hit, 2), 2.f);
    EXPECT_THAT(r.groups, ElementsAreArray(c.groups));
    for (std::size_t k = 0; k < r.groupTimes.size(); ++k)
        EXPECT_NEAR(r.groupTimes[k], 0.07 * double(k), kStep * 1.5) << "step " << k;
    EXPECT_NEAR(r.dieAnimAt, c.animAt, kStep * 1.5);
    EXPECT_NEAR(r.lifeLostAt, c.animAt + 0.5, kStep * 1.5) << "after the death animation";

    // With lives left: play resumes with the trail wiped and the hero home.
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(CellsWith(CellState::Capturing), 0);
    EXPECT_EQ(TileAt(1 + c.hit, 2), &grid->m_emptyCellTile);
    EXPECT_TRUE(Rects(*trail).empty());
    EXPECT_EQ(hero->transform().Position(), Vec3(grid->InitialPosition()));
    EXPECT_EQ(h.rt.Clock().TimeScale(), 1.f);
    EXPECT_FALSE(hero->BeHitting());
}

INSTANTIATE_TEST_SUITE_P(
    Trails, SpreadOrder,
    ::testing::Values(SpreadCase{10, 3, {{3}, {2, 4, 5}, {1, 6, 7}, {0, 8, 9}}, 0.28},
                      SpreadCase{10, 0, {{0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, 0.14},
                      SpreadCase{10, 9, {{9}, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, 0.14},
                      SpreadCase{8, 5, {{5}, {2, 3, 4, 6}, {0, 1, 7}}, 0.21},
                      SpreadCase{1, 0, {{0}}, 0.14}));

TEST_F(FailureSpread, HitOnTheLowerEdgeOfTheTrailLandsOnTheTrailCell) {
    Build();
    LayTrail(6);
    // On the border between trail cell (4, 2) and the free cell below, which owns the point.
    Vec2 p = Center(4, 2) + Vec2{0.1f, -0.5f};
    ASSERT_EQ(grid->PositionToCoord(p, false), Int2(4, 3));
    Record r = HitAndWatch(p, 2.f);
    ASSERT_FALSE(r.groups.empty());
    EXPECT_EQ(r.groups[0], std::vector<int>{3});
}

TEST_F(FailureSpread, HitOnCapturedGroundPausesThenTakesALife) {
    Build();
    LayTrail(4);  // an open trail elsewhere is wiped too
    Record r = HitAndWatch(Center(0, 0), 2.f);
    EXPECT_TRUE(r.groups.empty()) << "nothing to paint";
    EXPECT_NEAR(r.dieAnimAt, 0.3, kStep * 1.5);
    EXPECT_NEAR(r.lifeLostAt, 0.8, kStep * 1.5);
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(CellsWith(CellState::Capturing), 0);
    EXPECT_EQ(h.rt.Clock().TimeScale(), 1.f);
}

TEST_F(FailureSpread, LastLifeLeavesTheGameFrozenUnderTheFailDialog) {
    Build({.lives = 1});
    gc->_GameplayStats().SetCompletedLevels(1);
    GameStorage::SaveGameplayStats(gc->_GameplayStats());
    LayTrail(5);
    HitAndWatch(Center(3, 2), 2.f);

    EXPECT_EQ(Lives(), 0);
    EXPECT_TRUE(dialogs[int(InGameMenu::DialogID::Fail)]->ActiveSelf());
    EXPECT_EQ(h.rt.Clock().TimeScale(), 0.f);
    EXPECT_EQ(CellsWith(CellState::Capturing), 5) << "the painted trail stays";
    for (int w = 1; w <= 5; ++w) EXPECT_EQ(TileAt(w, 2), &grid->m_failedCellTile);
    GameplayStats stored;
    GameStorage::LoadGameplayStats(stored);
    EXPECT_EQ(stored.CompletedLevels(), 0) << "the lost run cannot be resumed";
    EXPECT_FALSE(hero->BeHitting());
}

TEST_F(BoardScene, BrokenCellsBecomeFreeGroundButNeverTheBorder) {
    Build();
    grid->SetCapturedCell(5, 5);
    grid->SetCapturedCell(8, 5);
    grid->SetCapturingCell(Center(11, 5));
    grid->CreateColliders(false);
    const float before = grid->PrevPercentage();

    // Every point on and around the border, in the border cells and in the free cells beside.
    for (float x = -10.f; x <= 10.f; x += 0.125f)
        for (float y : {6.f, 5.9f, 5.5f, 5.1f, 5.f, 4.9f, -4.9f, -5.f, -5.1f, -5.5f, -5.9f, -6.f})
            grid->DestroyACell({x, y});
    for (float y = -6.f; y <= 6.f; y += 0.125f)
        for (float x : {-10.f, -9.9f, -9.5f, -9.1f, -9.f, -8.9f, 8.9f, 9.f, 9.1f, 9.5f, 9.9f, 10.f})
            grid->DestroyACell({x, y});
    EXPECT_EQ(CellsWith(CellState::Captured), 2 * 20 + 2 * 12 - 4 + 2) << "the border stands";
    EXPECT_EQ(grid->PrevPercentage(), before);

    // The trail cell beside a free one is left alone.
    grid->DestroyACell(Center(10, 5) + Vec2{0.45f, 0.f});
    EXPECT_EQ(State(11, 5), CellState::Capturing);

    // An interior wall hit from the free cell beside it, and one hit inside.
    grid->DestroyACell(Center(6, 5) + Vec2{-0.45f, 0.f});
    EXPECT_EQ(State(5, 5), CellState::Empty);
    EXPECT_EQ(TileAt(5, 5), &grid->m_emptyCellTile);
    grid->DestroyACell(Center(8, 5));
    EXPECT_EQ(State(8, 5), CellState::Empty);
    EXPECT_EQ(grid->PrevPercentage(), 0.f);
    EXPECT_EQ(menu->ProgressText(), "0/75%");
    for (const IntRect& r : Rects(*wall)) {
        EXPECT_FALSE(r.Contains({5, 5}));
        EXPECT_FALSE(r.Contains({8, 5}));
    }
}

}  // namespace
}  // namespace board_test
