// The hero's trail and the area capture.
#include <set>

#include "BoardScene.h"
#include "game/enemies/ContourerGhost.h"

namespace board_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using D = Nomper::Direction;

TEST_F(BoardScene, WalkingOffCapturedGroundMarksEachCellAtItsCentre) {
    Build();
    // Which cell a position counts for depends on the hero's direction: moving right, a cell is
    // entered at its centre and not at its left edge. So the direction is set before the first
    // position is reported.
    hero->SetCurrentDirection(D::Right);
    const Vec2 start = Center(0, 5);
    EXPECT_FALSE(grid->SetCapturingCell(start)) << "captured ground";
    // Step 3 stands 0.75 to the right, past the edge of column 1 at 0.5, and still counts for
    // column 0. Step 4 reaches the centre of column 1.
    for (int quarter = 1; quarter <= 20; ++quarter) {  // to the centre of cell (5, 5)
        const Vec2 pos = start + Vec2{0.25f * float(quarter), 0.f};
        const int reached = quarter / 4;  // the last cell centre passed
        EXPECT_EQ(grid->SetCapturingCell(pos), reached >= 1) << quarter << " quarters";
        for (int w = 1; w <= 5; ++w)
            ASSERT_EQ(State(w, 5), w <= reached ? CellState::Capturing : CellState::Empty)
                << "cell " << w << " at " << quarter << " quarters";
        if (reached >= 1) {
            EXPECT_THAT(Rects(*trail), ElementsAre(IntRect(1, 5, reached, 1)))
                << "one collider grows with the run";
        }
    }
    // Four steps in a row fall on cell (1, 5), and it is in the track once: reporting the same
    // cell again adds nothing.
    EXPECT_THAT(grid->MoveTrack(),
                ElementsAre(Int2(1, 5), Int2(2, 5), Int2(3, 5), Int2(4, 5), Int2(5, 5)));
    EXPECT_EQ(TileAt(3, 5), &grid->m_capturingCellTile);
    EXPECT_TRUE(trail->GetComponent<BoxCollider2D>()->isTrigger);
}

struct TrailCase {
    const char* name;
    std::vector<Int2> cells;  // entered in this order
    std::vector<IntRect> colliders;
};

class TrailColliders : public BoardScene, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(TrailColliders, StraightRunsShareACollider) {
    Build();
    // The test sets no direction and uses exact cell centres, so the split into colliders has to
    // follow from the order of the cells alone.
    for (Int2 c : GetParam().cells) EXPECT_TRUE(grid->SetCapturingCell(Center(c.x, c.y)));
    EXPECT_THAT(Rects(*trail), ElementsAreArray(GetParam().colliders));
    EXPECT_THAT(grid->MoveTrack(), ElementsAreArray(GetParam().cells));
}

// Walking left or up moves the rectangle's origin: columns 10 to 7 give x = 7 and width 4. In
// DownThenLeft the corner (3, 4) stays with the vertical run, so the second collider covers
// columns 1 and 2. In Jump column 17 is skipped, so 18 cannot extend the run.
INSTANTIATE_TEST_SUITE_P(
    Trails, TrailColliders,
    ::testing::Values(
        // Right 4, then down 3: the corner stays with the first run.
        TrailCase{"LShape",
                  {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {4, 3}, {4, 4}, {4, 5}},
                  {{1, 2, 4, 1}, {4, 3, 1, 3}}},
        TrailCase{"Left", {{10, 2}, {9, 2}, {8, 2}, {7, 2}}, {{7, 2, 4, 1}}},
        TrailCase{"Up", {{10, 8}, {10, 7}, {10, 6}, {10, 5}}, {{10, 5, 1, 4}}},
        TrailCase{"DownThenLeft", {{3, 3}, {3, 4}, {2, 4}, {1, 4}}, {{3, 3, 1, 2}, {1, 4, 2, 1}}},
        TrailCase{"Jump", {{15, 8}, {16, 8}, {18, 8}}, {{15, 8, 2, 1}, {18, 8, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardScene, CrossingTheTrailChangesNothing) {
    Build();
    for (Int2 c : {Int2{2, 2}, Int2{3, 2}, Int2{4, 2}, Int2{4, 3}, Int2{3, 3}})
        grid->SetCapturingCell(Center(c.x, c.y));
    const auto colliders = Rects(*trail);
    const auto track = grid->MoveTrack();
    // The result tells whether the cell is off captured ground, not whether the trail grew: it is
    // true here although nothing is added.
    EXPECT_TRUE(grid->SetCapturingCell(Center(3, 2))) << "trail is not captured ground";
    EXPECT_EQ(Rects(*trail), colliders);
    EXPECT_EQ(grid->MoveTrack(), track);
}

TEST_F(BoardScene, ResetWipesTheTrailAndItsPaint) {
    Build();
    for (int w = 1; w <= 6; ++w) grid->SetCapturingCell(Center(w, 4));
    // This changes the tile alone and the cell stays in the trail, so the reset has to bring back
    // the free tile over other paint too.
    grid->SetTile(3, 4, &grid->m_failedCellTile);
    const auto walls = Rects(*wall);
    grid->ResetCapturingGrid();
    EXPECT_EQ(CellsWith(CellState::Capturing), 0);
    EXPECT_EQ(TileAt(3, 4), &grid->m_emptyCellTile);
    EXPECT_TRUE(grid->MoveTrack().empty());
    EXPECT_TRUE(Rects(*trail).empty());
    EXPECT_EQ(Rects(*wall), walls);
    // The next trail cell starts a new collider.
    grid->SetCapturingCell(Center(8, 8));
    EXPECT_THAT(Rects(*trail), ElementsAre(IntRect(8, 8, 1, 1)));
}

// A board before and after the capture. Before: '#' captured, '.' free, 'o' trail, 'X' an
// enemy on free ground, 'Y' an enemy on the trail, 'W' an enemy on captured ground, 'C' a
// contour runner on a captured cell's right edge.
struct CaptureCase {
    const char* name;
    std::vector<std::string> before, after;
};

class Capture : public BoardScene, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(Capture, TakesTheSmallestRegionWithoutAnEnemyAndTheTrail) {
    const CaptureCase& c = GetParam();
    // The width comes from the first row, so all rows of a picture must have the same length.
    Build({.width = int(c.before[0].size()), .height = int(c.before.size())});
    std::vector<std::string> plain = c.before;
    for (int y = 0; y < int(plain.size()); ++y) {
        for (int x = 0; x < int(plain[y].size()); ++x) {
            char& ch = plain[y][x];
            // Enemies on captured ground are placed here and their letters then turned into '#',
            // so Draw gets plain captured cells in their place.
            if (ch == 'W') AddGhost(Center(x, y));
            if (ch == 'C') {
                GameObject& g = h.rt.CreateObject("Contourer", &ghosts->gameObject());
                // 0.45 right of the centre is still inside the captured cell, whose edge is at
                // 0.5. That edge is the nearest one, so the runner protects the region of the next
                // cell: drawn at (0, 2), it holds (1, 2).
                g.transform.SetPosition(Center(x, y) + Vec2{0.45f, 0.f});
                g.AddComponent<ContourerGhost>();
            }
            if (ch == 'W' || ch == 'C') ch = '#';
        }
    }
    Draw(plain);
    grid->CaptureArea();
    EXPECT_THAT(Picture(), ElementsAreArray(c.after));
    EXPECT_TRUE(grid->MoveTrack().empty());
    EXPECT_TRUE(Rects(*trail).empty());
}

// The trail in column 3 splits the 6 x 4 interior into 8 free cells on the left and 12 on the
// right, with 4 trail cells between.
const std::vector<std::string> kSplit = {
    "########", "#..o...#", "#..o...#", "#..o...#", "#..o...#", "########",
};
std::vector<std::string> With(std::vector<std::string> b, int x, int y, char c) {
    b[std::size_t(y)][std::size_t(x)] = c;
    return b;
}

// In OnlyTheSmallestOfThree the regions have 4, 12 and 8 cells, and just the 4 are taken although
// the others hold no enemy either. With an enemy among the 4, the choice moves on to the 8. In the
// last case both sides have 6 cells, and the left one comes first row by row.
INSTANTIATE_TEST_SUITE_P(
    Regions, Capture,
    ::testing::Values(
        CaptureCase{"SmallerSideWithoutEnemies",
                    kSplit,
                    {"########", "####...#", "####...#", "####...#", "####...#", "########"}},
        CaptureCase{"EnemySideStaysFree",
                    With(kSplit, 1, 2, 'X'),
                    {"########", "#..#####", "#..#####", "#..#####", "#..#####", "########"}},
        CaptureCase{"EnemiesOnBothSidesOnlyTheTrail",
                    With(With(kSplit, 1, 2, 'X'), 6, 4, 'X'),
                    {"########", "#..#...#", "#..#...#", "#..#...#", "#..#...#", "########"}},
        CaptureCase{"EnemyOnTheTrailJoinsBothSides",
                    With(kSplit, 3, 2, 'Y'),
                    {"########", "#..#...#", "#..#...#", "#..#...#", "#..#...#", "########"}},
        CaptureCase{"EnemyOnCapturedGroundProtectsNothing",
                    With(kSplit, 0, 2, 'W'),
                    {"########", "####...#", "####...#", "####...#", "####...#", "########"}},
        CaptureCase{"ContourRunnerHoldsTheFreeCellBesideIt",
                    With(kSplit, 0, 2, 'C'),
                    {"########", "#..#####", "#..#####", "#..#####", "#..#####", "########"}},
        CaptureCase{
            "OnlyTheSmallestOfThree",
            {"##########", "#.o...o..#", "#.o...o..#", "#.o...o..#", "#.o...o..#", "##########"},
            {"##########", "###...#..#", "###...#..#", "###...#..#", "###...#..#", "##########"}},
        CaptureCase{
            "NextSmallestWhenTheSmallestHasAnEnemy",
            {"##########", "#.o...o..#", "#Xo...o..#", "#.o...o..#", "#.o...o..#", "##########"},
            {"##########", "#.#...####", "#.#...####", "#.#...####", "#.#...####", "##########"}},
        CaptureCase{"EqualSizesFirstInReadingOrder",
                    {"#######", "#..o..#", "#..o..#", "#..o..#", "#######"},
                    {"#######", "####..#", "####..#", "####..#", "#######"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardScene, CaptureRebuildsTheWallsOverTheNewGround) {
    Build({.width = 8, .height = 6});
    Draw(kSplit);
    grid->CaptureArea();
    std::set<Int2> captured, walls;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            if (State(x, y) == CellState::Captured) captured.insert({x, y});
    for (const IntRect& r : Rects(*wall))
        for (int y = r.y; y < r.y + r.height; ++y)
            for (int x = r.x; x < r.x + r.width; ++x) walls.insert({x, y});
    EXPECT_EQ(walls, captured);
    EXPECT_EQ(TileAt(1, 1), &grid->m_capturedCellTile);
    EXPECT_EQ(TileAt(3, 2), &grid->m_capturedCellTile) << "the trail too";
    // The left region's 8 cells and the 4 trail cells make 12 of the 24 interior cells, so 50 %.
    // The border is not counted.
    EXPECT_EQ(grid->PrevPercentage(), 12.f * 100.f / 24.f);
}

TEST_F(BoardScene, CaptureTakesTrailCellsWhoseTrackWasForgotten) {
    Build({.width = 8, .height = 6});
    Draw(kSplit);
    // With the track empty, the capture can find the trail only by the state of its cells. Relying
    // on the track would leave these four cells as trail for good.
    grid->ClearCapturingData();  // the track goes, the trail cells stay
    ASSERT_TRUE(grid->MoveTrack().empty());
    grid->CaptureArea();
    EXPECT_EQ(CellsWith(CellState::Capturing), 0);
    EXPECT_EQ(State(3, 2), CellState::Captured);
    EXPECT_EQ(grid->PrevPercentage(), 12.f * 100.f / 24.f);
}

}  // namespace
}  // namespace board_test
