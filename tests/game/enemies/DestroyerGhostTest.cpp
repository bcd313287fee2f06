// The destroyer breaks the captured cell it bumps into, never the border, and never the cell
// of an in-wall cat.
#include <gmock/gmock.h>

#include "game/enemies/CatScene.h"

namespace cats_test {
namespace {

// Sends a destroyer into the left side of a captured block, then counts what is left of the block
// and of the border. Each row says whether the cat is afraid, whether an in-wall cat sits on the
// cell to be hit, and whether that cell must break. Fright changes nothing, while an in-wall cat
// on the cell saves it.
struct Bump {
    const char* name;
    bool afraid;
    bool inWallCatOnTheCell;
    bool broken;
};
class Bumps : public CatScene, public ::testing::WithParamInterface<Bump> {};

TEST_P(Bumps, BreakTheInteriorCellHitAndLeaveTheBorder) {
    const Bump& b = GetParam();
    Build({.width = 20, .height = 12, .speed = 4.f});
    CaptureRect({8, 3, 4, 6}, false);
    const float before = grid->PrevPercentage();
    if (b.inWallCatOnTheCell) Spawn(GhostName::InWallBouncer, Center(8, 5));
    BaseGhost& cat = Spawn(GhostName::Destroyer, Center(4, 5));
    Run(1);
    cat.Kickoff();
    // Set after the kickoff, this fixes the path along row 5, so (8, 5) is the cell hit. At speed
    // 4 the 3 s are worth about 12 cells: some 3 to the block, under 7 back to the border, then a
    // short way right again.
    Body(cat).SetVelocity({4.f, 0.f});  // into the block, back to the border, not further
    if (b.afraid) cat.Afraid(10.f);
    RunFor(3.f);

    EXPECT_EQ(State({8, 5}), b.broken ? CellState::Empty : CellState::Captured);
    int interior = 0, border = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool onBorder = x == 0 || y == 0 || x == 19 || y == 11;
            const bool captured = State({x, y}) == CellState::Captured;
            (onBorder ? border : interior) += captured;
        }
    }
    EXPECT_EQ(border, 2 * 20 + 2 * 12 - 4) << "the border is never broken";
    // The block holds 4 x 6 = 24 cells, so exactly one may go.
    EXPECT_EQ(interior, b.broken ? 23 : 24);
    EXPECT_EQ(grid->PrevPercentage() < before, b.broken);
    EXPECT_LT(Pos(cat).x, Center(4, 5).x) << "it bounced back from the block";
}

INSTANTIATE_TEST_SUITE_P(Destroyer, Bumps,
                         ::testing::Values(Bump{"Plain", false, false, true},
                                           Bump{"Afraid", true, false, true},
                                           Bump{"InWallCatOnTheCell", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cats_test
