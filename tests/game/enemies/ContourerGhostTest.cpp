// The contourer: its step at every kind of corner, its tour of a fresh board, its turns at
// saddles, the overshoot at corners, following a boundary that changed, staying on the board
// when it wanders through captured ground, the free ground it keeps from a capture while it
// stands on a corner, and the neighbour-cell rule.
#include <gmock/gmock.h>

#include <set>

#include "game/enemies/CatScene.h"
#include "game/enemies/ContourerGhost.h"

namespace cats_test {
namespace {

constexpr Int2 kRight{1, 0}, kLeft{-1, 0}, kUp{0, 1}, kDown{0, -1};  // world orientation

class Contourer : public CatScene {
protected:
    // A contourer of the given sense, started (its first frame has run) but not released.
    ContourerGhost& Make(bool clockwise) {
        auto& cat = Spawn<ContourerGhost>(GhostName::Contourer, Center(3, 3));
        cat.m_clockwiseMove = clockwise;
        Run(1);
        return cat;
    }
    Vec2 Corner(Int2 c) const { return Center(c.x, c.y) + Vec2{0.5f, -0.5f}; }
    // Runs frames until the cat heads for a new corner; answers false if none came in time.
    bool RunToNextCorner(const ContourerGhost& cat, float dt = testing_support::kFrame60) {
        const Int2 dest = cat.DestCoord();
        for (int i = 0; i < 1000 && cat.DestCoord() == dest; ++i) Run(1, dt);
        return cat.DestCoord() != dest;
    }
};

// The first step at a corner, for every corner that has a boundary, checked against the rule
// itself: it runs along an edge between a captured and a free cell, the captured one on the
// cat's left when clockwise and on its right when counter-clockwise.
TEST_F(Contourer, EveryStepRunsAlongTheBoundaryWithTheCapturedSideAsItsSenseSays) {
    Build({.width = 8, .height = 7});
    const Int2 at{3, 3};
    const Int2 ul = at, ur = at + Int2{1, 0}, ll = at + Int2{0, 1}, lr = at + Int2{1, 1};
    for (bool clockwise : {true, false}) {
        for (int bits = 1; bits < 15; ++bits) {
            for (Int2 c : {ul, ur, ll, lr}) grid->SetEmptyCell(c.x, c.y);
            if (bits & 8) grid->SetCapturedCell(ul.x, ul.y);
            if (bits & 4) grid->SetCapturedCell(ur.x, ur.y);
            if (bits & 2) grid->SetCapturedCell(ll.x, ll.y);
            if (bits & 1) grid->SetCapturedCell(lr.x, lr.y);
            ContourerGhost& cat = Make(clockwise);
            cat.StartAt(at);
            const Int2 dir = cat.Direction();
            EXPECT_EQ(cat.DestCoord(), (at + Int2{dir.x, -dir.y}));
            // The cells on the cat's left and right hand along its first edge.
            Int2 leftHand, rightHand;
            if (dir == kRight)
                leftHand = ur, rightHand = lr;
            else if (dir == kLeft)
                leftHand = ll, rightHand = ul;
            else if (dir == kUp)
                leftHand = ul, rightHand = ur;
            else
                leftHand = lr, rightHand = ll;
            const bool leftCaptured = State(leftHand) == CellState::Captured;
            const bool rightCaptured = State(rightHand) == CellState::Captured;
            EXPECT_TRUE(clockwise ? leftCaptured && !rightCaptured : rightCaptured && !leftCaptured)
                << "cells " << bits << (clockwise ? " clockwise" : " counter-clockwise")
                << ", direction (" << dir.x << ", " << dir.y << ")";
            rt().Destroy(cat.gameObject());
        }
    }
}

struct Saddle {
    const char* name;
    bool clockwise;
    Int2 start;          // one corner before the saddle at corner (3, 2)
    Int2 arrival, turn;  // directions
};
class Saddles : public Contourer, public ::testing::WithParamInterface<Saddle> {};

// Corner (3, 2) with its upper-right cell (4, 2) and lower-left cell (3, 3) captured.
TEST_P(Saddles, TurnToStayOnTheBoundaryTheCatArrivedOn) {
    const Saddle& s = GetParam();
    Build({.width = 10, .height = 7});
    grid->SetCapturedCell(4, 2);
    grid->SetCapturedCell(3, 3);
    ContourerGhost& cat = Make(s.clockwise);
    cat.StartAt(s.start);
    ASSERT_EQ(cat.DestCoord(), (Int2{3, 2}));
    ASSERT_EQ(cat.Direction(), s.arrival);
    cat.Kickoff();
    ASSERT_TRUE(RunToNextCorner(cat));
    EXPECT_EQ(cat.Direction(), s.turn);
    EXPECT_EQ(Pos(cat), Corner({3, 2})) << "a turn starts exactly on the corner";
}

INSTANTIATE_TEST_SUITE_P(
    Turns, Saddles,
    ::testing::Values(Saddle{"CounterClockwiseArrivingRight", false, {2, 2}, kRight, kUp},
                      Saddle{"CounterClockwiseArrivingLeft", false, {4, 2}, kLeft, kDown},
                      Saddle{"ClockwiseArrivingDown", true, {3, 1}, kDown, kLeft},
                      Saddle{"ClockwiseArrivingUp", true, {3, 3}, kUp, kRight}),
    [](const auto& info) { return std::string(info.param.name); });

class Tours : public Contourer, public ::testing::WithParamInterface<bool> {};

TEST_P(Tours, GoRoundTheFreshBoardAlongTheBorderInTheirSense) {
    const bool clockwise = GetParam();
    Build({.width = 14, .height = 8});
    ContourerGhost& cat = Make(clockwise);
    cat.StartAt({5, 0});  // on the top side
    EXPECT_EQ(cat.Direction(), clockwise ? kRight : kLeft);
    cat.Kickoff();
    // Its direction on each side of the ring's inner edge.
    const Vec2 topLeft = Corner({0, 0}), bottomRight = Corner({12, 6});
    std::vector<Int2> turns;
    Int2 dir = cat.Direction();
    for (int i = 0; i < 60 * 10; ++i) {  // 36 cells round at 4 cells/s: one lap and more
        Run(1);
        const Vec2 p = Pos(cat);
        const bool top = p.y == topLeft.y, bottom = p.y == bottomRight.y;
        const bool left = p.x == topLeft.x, right = p.x == bottomRight.x;
        ASSERT_TRUE(top || bottom || left || right) << "off the border's inner edge, frame " << i;
        ASSERT_TRUE(p.x >= topLeft.x && p.x <= bottomRight.x && p.y <= topLeft.y &&
                    p.y >= bottomRight.y);
        const Int2 d = cat.Direction();
        if (!(left || right)) {
            ASSERT_EQ(d, top == clockwise ? kRight : kLeft) << i;
        }
        if (!(top || bottom)) {
            ASSERT_EQ(d, right == clockwise ? kDown : kUp) << i;
        }
        if (d != dir) turns.push_back(cat.DestCoord() - Int2{d.x, -d.y});
        dir = d;
    }
    const std::vector<Int2> order = clockwise ? std::vector<Int2>{{12, 0}, {12, 6}, {0, 6}, {0, 0}}
                                              : std::vector<Int2>{{0, 0}, {0, 6}, {12, 6}, {12, 0}};
    ASSERT_GE(turns.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(turns[k], order[k]) << "turn " << k;
}

INSTANTIATE_TEST_SUITE_P(Senses, Tours, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Clockwise" : "Counter"; });

TEST_F(Contourer, KeepsTheOvershootOnStraightRunsAndStartsTurnsOnTheCorner) {
    Build({.width = 14, .height = 8, .speed = 4.f});
    ContourerGhost& cat = Make(true);
    cat.StartAt({2, 0});
    cat.Kickoff();
    const float dt = 0.03f;  // 0.12 cells a frame: corners fall between frames
    int straight = 0, turnsSeen = 0;
    while (turnsSeen < 2) {
        const Vec2 before = Pos(cat);
        const Int2 dest = cat.DestCoord(), dir = cat.Direction();
        Run(1, dt);
        const Vec2 moved = before + Vec2{float(dir.x), float(dir.y)} * (4.f * dt);
        if (cat.Direction() != dir) {
            EXPECT_EQ(Pos(cat), Corner(dest));
            ++turnsSeen;
        } else {
            EXPECT_NEAR(Pos(cat).x, moved.x, 1e-5f);
            EXPECT_NEAR(Pos(cat).y, moved.y, 1e-5f);
            straight += cat.DestCoord() != dest;
        }
        ASSERT_LT(rt().Clock().Time(), 20.0);
    }
    EXPECT_GE(straight, 10) << "corners passed going straight on";
}

TEST_F(Contourer, FollowsTheNewBoundaryAfterACapture) {
    Build({.width = 16, .height = 10});
    ContourerGhost& cat = Make(true);
    cat.StartAt({1, 0});
    cat.Kickoff();
    Run(1);
    CaptureRect({6, 1, 3, 3});  // a block hanging from the top border, ahead of the cat
    std::vector<std::pair<Int2, Int2>> turns;  // corner, new direction
    Int2 dir = cat.Direction();
    for (int i = 0; i < 60 * 5; ++i) {
        Run(1);
        if (cat.Direction() != dir) {
            dir = cat.Direction();
            turns.push_back({cat.DestCoord() - Int2{dir.x, -dir.y}, dir});
        }
        // Never inside the block: its cells span from corner (5, 0) to corner (8, 3).
        const Vec2 p = Pos(cat), a = Corner({5, 0}), b = Corner({8, 3});
        ASSERT_FALSE(p.x > a.x && p.x < b.x && p.y < a.y && p.y > b.y) << "frame " << i;
    }
    const std::vector<std::pair<Int2, Int2>> expected = {
        {{5, 0}, kDown}, {{5, 3}, kRight}, {{8, 3}, kUp}, {{8, 0}, kRight}};
    ASSERT_GE(turns.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(turns[k].first, expected[k].first) << "turn " << k;
        EXPECT_EQ(turns[k].second, expected[k].second) << "turn " << k;
    }
}

struct CornerCase {
    const char* name;
    bool clockwise;
    Int2 start;  // one corner before the turn
    Int2 turn;   // the corner it turns on: its containing cell (lower right) is captured
};
void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << c.name;
}
class CornerCapture : public Contourer, public ::testing::WithParamInterface<CornerCase> {};

// A trail down the middle column splits the free ground into a left side of 20 cells and a
// right side of 15. The cat has just turned on a corner of the right side: it stands on the
// corner, and the capture must leave its side free and take the left one.
TEST_P(CornerCapture, ACatStandingOnACornerKeepsItsSideFree) {
    const CornerCase& c = GetParam();
    Build({.width = 10, .height = 7});
    for (int row = 1; row <= 5; ++row) grid->SetCapturingCell(Center(5, row));
    ContourerGhost& cat = Make(c.clockwise);
    cat.StartAt(c.start);
    ASSERT_EQ(cat.DestCoord(), c.turn);
    cat.Kickoff();
    ASSERT_TRUE(RunToNextCorner(cat));
    ASSERT_EQ(Pos(cat), Corner(c.turn)) << "a turn starts exactly on the corner";
    ASSERT_EQ(State(c.turn + Int2{1, 1}), CellState::Captured);

    grid->CaptureArea();
    for (int row = 1; row <= 5; ++row) {
        for (int col = 1; col <= 5; ++col)
            EXPECT_EQ(State({col, row}), CellState::Captured) << col << ", " << row;
        for (int col = 6; col <= 8; ++col)
            EXPECT_EQ(State({col, row}), CellState::Empty) << col << ", " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, CornerCapture,
    ::testing::Values(CornerCase{"TopClockwise", true, {7, 0}, {8, 0}},
                      CornerCase{"TopCounterClockwise", false, {8, 1}, {8, 0}},
                      CornerCase{"BottomClockwise", true, {8, 4}, {8, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

class Wanderers : public Contourer, public ::testing::WithParamInterface<bool> {};

// With every cell captured no corner has a boundary: the cat wanders at random, and its
// steps from the corners of the border's inner edge never leave the board's corners.
TEST_P(Wanderers, StayOnTheBoardsCornersInsideCapturedGround) {
    Build({.width = 6, .height = 5, .speed = 8.f});
    ContourerGhost& cat = Make(GetParam());
    gameplay->percentageToWin = 1000;  // a full board does not end this level
    CaptureRect({1, 1, 4, 3}, false);
    cat.StartAt({4, 0});
    cat.Kickoff();
    const Vec2 lo = Corner({0, 3}), hi = Corner({4, 0});
    std::set<Int2> corners;
    for (int i = 0; i < 60 * 60; ++i) {
        Run(1);
        const Vec2 p = Pos(cat);
        ASSERT_TRUE(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y) << "frame " << i;
        const Int2 d = cat.DestCoord();
        ASSERT_TRUE(d.x >= 0 && d.x <= 4 && d.y >= 0 && d.y <= 3);
        corners.insert(d);
    }
    EXPECT_GE(corners.size(), 3u) << "it kept wandering";
}

INSTANTIATE_TEST_SUITE_P(Senses, Wanderers, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Clockwise" : "Counter"; });

TEST_F(Contourer, StopFreezesItInPlaceAndItGoesOnFromThere) {
    Build({.width = 14, .height = 8});
    ContourerGhost& cat = Make(true);
    cat.StartAt({2, 0});
    cat.Kickoff();
    RunFor(0.5f);
    cat.BoostMoveSpeed(0.f, 1.f);
    Run(1);
    const Vec2 stoppedAt = Pos(cat);
    RunFor(0.95f);
    EXPECT_EQ(Pos(cat), stoppedAt);
    RunFor(0.2f);
    EXPECT_GT(Pos(cat).x, stoppedAt.x);
    EXPECT_EQ(Pos(cat).y, stoppedAt.y);
}

TEST_F(Contourer, NeighbourCellIsAcrossTheNearestEdge) {
    Build();
    struct Case {
        Vec2 offset;  // from the centre of cell (5, 5), y up
        Int2 cell;
    };
    const Case cases[] = {{{0.125f, 0.375f}, {5, 4}},
                          {{0.375f, 0.125f}, {6, 5}},
                          {{-0.375f, 0.125f}, {4, 5}},
                          {{0.125f, -0.375f}, {5, 6}},
                          {{0.25f, 0.25f}, {5, 6}}};  // on a diagonal: the cell below
    for (const Case& c : cases)
        EXPECT_EQ(ContourerGhost::GetNeighborCell({5, 5}, Center(5, 5) + c.offset), c.cell);
}

}  // namespace
}  // namespace cats_test
