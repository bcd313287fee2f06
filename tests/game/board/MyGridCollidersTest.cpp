// The wall and space colliders, and the progress with its extra life and level completion.
#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "BoardScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace board_test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// Expands the rectangles into the set of cells they cover. A cell shared by two rectangles counts
// once, and cells off the board, such as (-1, 0), are kept so that the frame can be checked too.
std::set<Int2> Covered(const std::vector<IntRect>& rects) {
    std::set<Int2> cells;
    for (const IntRect& r : rects)
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) cells.insert({x, y});
    return cells;
}

TEST_F(BoardScene, EmptyBoardHasFourWallsAndOneSpaceWithItsFrame) {
    Build();  // 20 x 12
    const int W = 20, H = 12;
    // The right column and the bottom row both cover the corner (19, 11). Wall rectangles may
    // overlap, so the tests below compare covered cells and not summed areas.
    EXPECT_THAT(Rects(*wall),
                ElementsAre(IntRect(0, 0, W, 1), IntRect(0, 1, 1, H - 1),
                            IntRect(W - 1, 1, 1, H - 1), IntRect(1, H - 1, W - 1, 1)));
    EXPECT_THAT(Rects(*space),
                ElementsAre(IntRect(0, -1, W, 1), IntRect(-1, 0, 1, H), IntRect(W, 0, 1, H),
                            IntRect(1, 1, W - 2, H - 2), IntRect(0, H, W, 1)));

    // Offsets are world positions of the rectangles' centres; the sizes are in cells.
    const auto* top = wall->GetComponent<BoxCollider2D>();
    EXPECT_EQ(top->offset, Vec2(0.f, 5.5f));
    EXPECT_EQ(top->size, Vec2(20.f, 1.f));
    const auto spaces = space->GetComponentsInChildren<BoxCollider2D>();
    ASSERT_EQ(spaces.size(), 5u);
    EXPECT_EQ(spaces[0]->offset, Vec2(0.f, 6.5f)) << "the strip above the top row";
    EXPECT_FALSE(top->isTrigger);
    // The border cells are captured from the start but do not count as progress; only interior
    // cells do.
    EXPECT_EQ(menu->ProgressText(), "0/75%");
}

TEST_F(BoardScene, CollidersCoverExactlyTheCapturedAndTheOtherCells) {
    Build({.width = 40, .height = 24});
    const int W = 40, H = 24;
    // Islands of captured ground, and a trail, which counts as space.
    std::mt19937 rng(7);
    // The seed is fixed, and std::mt19937 gives the same numbers with every standard library.
    // Reducing them with % keeps the board the same everywhere, which the standard distributions
    // do not promise.
    for (int n = 0; n < 90; ++n) {
        int x = 1 + int(rng() % (W - 2)), y = 1 + int(rng() % (H - 2));
        int w = 1 + int(rng() % 4), hgt = 1 + int(rng() % 3);
        for (int j = y; j < std::min(y + hgt, H - 1); ++j)
            for (int i = x; i < std::min(x + w, W - 1); ++i) grid->SetCapturedCell(i, j);
    }
    for (int i = 1; i < W - 1; ++i)
        if (State(i, 12) == CellState::Empty) grid->SetCapturingCell(Center(i, 12));
    grid->CreateColliders(false);

    std::set<Int2> captured, other;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            (State(x, y) == CellState::Captured ? captured : other).insert({x, y});
    for (int x = 0; x < W; ++x) other.insert({{x, -1}, {x, H}});
    for (int y = 0; y < H; ++y) other.insert({{-1, y}, {W, y}});

    const auto walls = Rects(*wall), spaces = Rects(*space);
    EXPECT_EQ(Covered(walls), captured);
    EXPECT_EQ(Covered(spaces), other) << "the frame's corners stay open";
    EXPECT_GT(walls.size(), 20u);

    // The replaced colliders leave the carriers and the physics world at the end of the frame.
    h.Run(1);
    EXPECT_EQ(wall->Components().size(), walls.size());
    EXPECT_EQ(space->Components().size(), spaces.size());
    const size_t trailColliders = trail->Components().size();
    // The world's total must be the sum over the three carriers, so a single replaced collider
    // that stayed registered breaks the equality.
    EXPECT_EQ(h.rt.Module<PhysicsWorld>().ColliderCount(),
              walls.size() + spaces.size() + trailColliders);
}

TEST_F(BoardScene, RebuildKeepsTheCollidersOfRectanglesThatStay) {
    Build();
    // Maps each rectangle to the address of its collider, so comparing two maps checks the shapes
    // and also that the colliders are the same objects. The pairing by index relies on Rects and
    // GetComponentsInChildren listing the colliders in the same order.
    auto byRect = [&](const GameObject& parent) {
        std::map<std::tuple<int, int, int, int>, const BoxCollider2D*> m;
        const auto rects = Rects(parent);
        const auto boxes = parent.GetComponentsInChildren<BoxCollider2D>();
        for (std::size_t i = 0; i < rects.size(); ++i)
            m[{rects[i].x, rects[i].y, rects[i].width, rects[i].height}] = boxes[i];
        return m;
    };
    const auto walls = byRect(*wall), spaces = byRect(*space);
    grid->CreateColliders(false);
    EXPECT_EQ(byRect(*wall), walls) << "nothing changed: the same colliders";
    EXPECT_EQ(byRect(*space), spaces);

    for (int h = 4; h <= 6; ++h)
        for (int w = 5; w <= 8; ++w) grid->SetCapturedCell(w, h);
    grid->CreateColliders(false);
    const auto after = byRect(*wall);
    EXPECT_EQ(after.size(), 5u);
    EXPECT_EQ(after.at({0, 0, 20, 1}), walls.at({0, 0, 20, 1}));
    EXPECT_EQ(after.at({0, 1, 1, 11}), walls.at({0, 1, 1, 11}));
    // at() throws for a missing key, so the lookup itself checks that the block of 4 columns by 3
    // rows became one wall.
    EXPECT_EQ(after.at({5, 4, 4, 3}) != nullptr, true);
    EXPECT_EQ(byRect(*space).at({0, -1, 20, 1}), spaces.at({0, -1, 20, 1})) << "the frame stays";
    h.Run(1);
    EXPECT_EQ(wall->Components().size(), 5u);
    EXPECT_EQ(space->Components().size(), Rects(*space).size());
}

TEST_F(BoardScene, WallsDestroyedByOthersAreMadeAgainAtTheNextRebuild) {
    Build();  // 20 x 12
    const auto boxes = wall->GetComponentsInChildren<BoxCollider2D>();
    ASSERT_EQ(boxes.size(), 4u);
    // Boxes 0 and 2 are the top row and the right column, in the order the empty board lists them.
    // Their rectangles do not change afterwards, so a rebuild that compares rectangles alone would
    // not bring them back.
    h.rt.Destroy(*boxes[0]);
    h.rt.Destroy(*boxes[2]);
    h.Run(1);
    ASSERT_EQ(wall->Components().size(), 2u);

    // A change elsewhere: the lost walls come back with the new one.
    grid->SetCapturedCell(5, 5);
    grid->CreateColliders(false);
    h.Run(1);
    std::set<Int2> captured;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (State(x, y) == CellState::Captured) captured.insert({x, y});
    EXPECT_EQ(Covered(Rects(*wall)), captured);
    EXPECT_EQ(wall->Components().size(), 5u);
}

// Captures `before` interior cells (in reading order), counts, then `after`, and counts again.
struct ProgressCase {
    float bonus;
    int before, after;  // captured interior cells of 100: percent
    int livesGained;
};

class ExtraLife : public BoardScene, public ::testing::WithParamInterface<ProgressCase> {};

// A life is due when (after - before) / (100 - before) reaches bonus / 100: the gain is measured
// against the ground that was still free, not against the whole board.
TEST_P(ExtraLife, OneLifeWhenOneCountTakesTheBonusShareOfTheFreeGround) {
    const ProgressCase c = GetParam();
    Build({.width = 12, .height = 12, .percentageToBonus = c.bonus});  // interior 10 x 10
    // Cells past the count are freed again, so a second call can also lower the progress, as in
    // the case from 50 to 49.
    auto captureUpTo = [&](int cells) {
        for (int i = 0; i < 100; ++i) {
            if (i < cells)
                grid->SetCapturedCell(1 + i % 10, 1 + i / 10);
            else
                grid->SetEmptyCell(1 + i % 10, 1 + i / 10);
        }
        grid->CreateColliders(false);
    };
    // This first count can give a life itself: going from 0 to 50 passes a bonus of 25. So the
    // lives are read and the notice is hidden only after it.
    captureUpTo(c.before);
    const int lives = Lives();
    notice->SetActive(false);
    captureUpTo(c.after);
    EXPECT_EQ(Lives() - lives, c.livesGained);
    EXPECT_EQ(notice->ActiveSelf(), c.livesGained > 0);
    EXPECT_EQ(grid->PrevPercentage(), float(c.after));
    EXPECT_EQ(menu->ProgressText(), std::to_string(c.after) + "/75%");
}

// From 40 to 69 the share is 29 / 60 = 0.48, just short of the bonus. From 0 to 74 it is 0.74,
// nearly three times the bonus, and still gives one life. No case reaches 75, so lives for a
// passed level cannot mix in.
INSTANTIATE_TEST_SUITE_P(Progress, ExtraLife,
                         ::testing::Values(ProgressCase{50.f, 40, 70, 1},  // (70-40)/60 = 0.5
                                           ProgressCase{50.f, 40, 69, 0},
                                           ProgressCase{25.f, 0, 74, 1},   // one life, not two
                                           ProgressCase{25.f, 50, 49, 0},  // progress went down
                                           ProgressCase{25.f, 30, 30, 0}));

TEST_F(BoardScene, NextCaptureIsMeasuredFromALoweredProgress) {
    Build({.width = 12, .height = 12, .percentageToBonus = 25.f});  // interior 10 x 10
    for (int h = 1; h <= 5; ++h)
        for (int w = 1; w <= 10; ++w) grid->SetCapturedCell(w, h);
    grid->CreateColliders(false);
    ASSERT_EQ(grid->PrevPercentage(), 50.f);
    const int lives = Lives();
    // Breaking a cell updates the progress by itself, so 49 can be read without a call to
    // CreateColliders.
    grid->DestroyACell(Center(5, 5));
    ASSERT_EQ(grid->PrevPercentage(), 49.f);
    // 62 %: (62 - 49) / 51 passes a quarter; measured from 50 it would not (12 / 50).
    grid->SetCapturedCell(5, 5);
    for (int w = 1; w <= 10; ++w) grid->SetCapturedCell(w, 6);
    grid->SetCapturedCell(1, 7);
    grid->SetCapturedCell(2, 7);
    grid->CreateColliders(false);
    ASSERT_EQ(grid->PrevPercentage(), 62.f);
    EXPECT_EQ(Lives(), lives + 1);
}

TEST_F(BoardScene, CaptureReachingTheTargetGivesTheExtraLifeBeforeThePassLevelLives) {
    Build({.width = 12, .height = 12, .percentageToBonus = 50.f, .lifeGainPassLevel = 2});
    std::vector<int> lives;
    // The listener stores the number of lives after each change, so the order of the two gains can
    // be checked and not just their sum.
    gc->_GameplayStats().OnLeftLivesChangedEvt.Add([&](int n) { lives.push_back(n); });
    // A trail along row 8 leaves 70 cells above without an enemy, 20 below with one.
    Draw({"############", "#..........#", "#..........#", "#..........#", "#..........#",
          "#..........#", "#..........#", "#..........#", "#oooooooooo#", "#..........#",
          "#....X.....#", "############"});
    // The upper 70 cells and the 10 trail cells make 80 of 100. One count thus passes both the
    // bonus share of 50 and the target of 75, which is where the order of the two rewards matters.
    grid->CaptureArea();
    EXPECT_EQ(grid->PrevPercentage(), 80.f);
    EXPECT_THAT(lives, ElementsAre(4, 6)) << "the extra life, then the pass-level lives";
    EXPECT_EQ(gc->_GameplayStats().CompletedLevels(), 1);
    EXPECT_TRUE(dialogs[int(InGameMenu::DialogID::CompleteLevel)]->ActiveSelf());
    EXPECT_EQ(h.rt.Clock().TimeScale(), 0.f);
    EXPECT_TRUE(notice->ActiveSelf());
    h.RunFor(1.05f);  // the notice counts real time, also while the game is paused
    EXPECT_FALSE(notice->ActiveSelf());
}

TEST_F(BoardScene, TruncatedProgressBelowTheTargetDoesNotCompleteTheLevel) {
    Build({.width = 40, .height = 24});  // interior 836 cells; 627 is exactly 75 %
    int n = 0;
    // Both loops test n, so the filling stops within a row: 626 cells are 16 full rows of 38 and
    // 18 cells of the next.
    for (int h = 1; h < 23 && n < 626; ++h)
        for (int w = 1; w < 39 && n < 626; ++w, ++n) grid->SetCapturedCell(w, h);
    grid->CreateColliders(false);
    EXPECT_GT(grid->PrevPercentage(), 74.8f);
    // 626 / 836 is 74.88 %. Rounding would show 75 and could complete the level one cell early;
    // dropping the fraction keeps it open until cell 627.
    EXPECT_EQ(menu->ProgressText(), "74/75%");
    EXPECT_EQ(gc->_GameplayStats().CompletedLevels(), 0);
    grid->SetCapturedCell(38, 22);
    grid->CreateColliders(false);
    EXPECT_EQ(menu->ProgressText(), "75/75%");
    EXPECT_EQ(gc->_GameplayStats().CompletedLevels(), 1);
}

}  // namespace
}  // namespace board_test
