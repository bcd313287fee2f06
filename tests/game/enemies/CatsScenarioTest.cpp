// Ten minutes of a level with every kind of cat released, the hero standing on the border:
// no cat ever leaves its ground, and two runs from the same seed are the same to the bit.
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "game/enemies/CatScene.h"
#include "game/enemies/ContourerGhost.h"

namespace cats_test {
namespace {

// The result of one Play: frame count, trace, final positions, lives lost and broken cells must
// repeat in a second run, while the remaining counts are judged on the first run alone.
struct Outcome {
    std::int64_t frames = 0;
    std::uint64_t trace = 1469598103934665603ull;  // every cat's position at every frame
    std::vector<Vec2> finalPositions;
    int livesLost = 0;
    int brokenCells = 0;
    int inWallCats = 0;
    int contourerFrames = 0;
    int offBoundaryFrames = 0;  // a contourer between two cells of the same kind
};

// Plays the long level and measures it. Play checks each cat's ground frame by frame, feeds the
// positions to Mix and asks OnBoundary about the contourers.
class Scenario : public CatScene {
protected:
    // Folds one float into the running hash. The multiplication after the xor makes the order of
    // the values count, and unsigned overflow simply wraps.
    void Mix(std::uint64_t& h, float v) {
        std::uint32_t bits;
        // The raw bits are hashed, so even a difference in the last bit, or between 0 and -0,
        // changes the trace.
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }

    // Whether the contourer at world point `p` stands on a grid line of the board's corners
    // (answered in `onLines`) and next to a boundary between captured and free cells.
    bool OnBoundary(Vec2 p, bool& onLines) const {
        const int w = grid->m_width, h = grid->m_height;
        // Turns the world point into corner units, where corner (x, y) is the lower right corner
        // of cell (x, y) and y grows downwards. With a width of 40, p.x = -19 gives cx = 0, the
        // line between columns 0 and 1.
        const float cx = p.x + float(w) * 0.5f - 1.f, cy = float(h) * 0.5f - 1.f - p.y;
        const bool vertical = std::fabs(cx - std::round(cx)) < 1e-3f;
        const bool horizontal = std::fabs(cy - std::round(cy)) < 1e-3f;
        // Corners run from 0 to w - 2, so at a width of 40 the x + 1 read below reaches at most
        // column 39.
        onLines = (vertical || horizontal) && cx > -1e-3f && cx < float(w - 2) + 1e-3f &&
                  cy > -1e-3f && cy < float(h - 2) + 1e-3f;
        if (!onLines) return false;
        auto captured = [&](int x, int y) { return State({x, y}) == CellState::Captured; };
        std::vector<bool> sides;
        // On a corner four cells meet, and all of them are examined.
        if (vertical && horizontal) {
            const int x = int(std::round(cx)), y = int(std::round(cy));
            sides = {captured(x, y), captured(x + 1, y), captured(x, y + 1),
                     captured(x + 1, y + 1)};
        } else if (vertical) {
            // Between two corners of a vertical line the cells left and right count: cx = 5, cy =
            // 2.4 gives (5, 3) and (6, 3).
            const int x = int(std::round(cx)), y = int(std::floor(cy)) + 1;
            sides = {captured(x, y), captured(x + 1, y)};
        } else {
            // On a horizontal line the cells above and below count: cx = 2.4, cy = 5 gives (3, 5)
            // and (3, 6).
            const int x = int(std::floor(cx)) + 1, y = int(std::round(cy));
            sides = {captured(x, y), captured(x, y + 1)};
        }
        // A boundary needs both kinds of cell. One captured cell out of four is enough at a
        // corner, but four captured ones are no boundary.
        bool any = false, all = true;
        for (bool s : sides) any = any || s, all = all && s;
        return any && !all;
    }

    // Builds a fresh scene from the seed, plays it and returns the measurements. Since it returns
    // a value it can't use the ASSERT macros, so failures are recorded with EXPECT and the caller
    // has to look for them.
    Outcome Play(std::uint32_t seed) {
        // Must precede Build, which configures the cat manager from catConfig.
        catConfig.inWallSpawn.numberContainersRange = {1, 1};
        Build({.width = 40,
               .height = 24,
               .bouncers = 2,
               .contourers = 2,
               .destroyers = 2,
               .inWall = 2,
               .lives = 1000000,
               .seed = seed});
        // Must follow Build, which gives every kind the same speed in this shared configuration.
        difficulty->ghostSpeeds = {{GhostName::Bouncer, 5.f},
                                   {GhostName::Contourer, 4.f},
                                   {GhostName::Destroyer, 4.5f},
                                   {GhostName::InWallBouncer, 4.f}};
        // Captured ground for the in-wall cats, away from the cats placed by the level.
        IntRect block;
        for (IntRect candidate : {IntRect{4, 4, 10, 7}, IntRect{24, 4, 10, 7},
                                  IntRect{4, 13, 10, 7}, IntRect{24, 13, 10, 7}}) {
            bool clear = true;
            for (const BaseGhost* g : Cats()) {
                const Int2 c = grid->PositionToCoord(Pos(*g));
                // The candidate is widened by one cell on each side, so that a cat right beside
                // the block rules it out too: {4, 4, 10, 7} is tested as {3, 3, 12, 9}.
                clear = clear && !IntRect{candidate.x - 1, candidate.y - 1, candidate.width + 2,
                                          candidate.height + 2}
                                      .Contains(c);
            }
            if (clear) {
                block = candidate;
                break;
            }
        }
        EXPECT_GT(block.width, 0) << "no room for the captured block";
        CaptureRect(block);
        ghosts->Kickoff();
        // Counted after the block is captured, as the baseline for brokenCells. The bounds cover
        // the inside of the 40 by 24 board without its border and must change along with that
        // size.
        const int capturedAtStart = [&] {
            int n = 0;
            for (int y = 1; y < 23; ++y)
                for (int x = 1; x < 39; ++x) n += State({x, y}) == CellState::Captured;
            return n;
        }();

        Outcome out;
        const int lives = Lives();
        while (rt().Clock().Time() < 600.0) {
            Run(1);
            ++out.frames;
            int inWall = 0;
            // The cats are listed anew each frame, in child order; that order enters the trace as
            // well.
            for (const BaseGhost* g : Cats()) {
                const Vec2 p = Pos(*g);
                Mix(out.trace, p.x);
                Mix(out.trace, p.y);
                // Only the cell under the cat's centre is judged, not the whole width of its body.
                const CellState ground = State(grid->PositionToCoord(p));
                switch (g->m_ghostName) {
                    case GhostName::Bouncer:
                    case GhostName::Destroyer:
                        EXPECT_NE(ground, CellState::Captured)
                            << GhostNameText(g->m_ghostName) << " in a wall at frame "
                            << out.frames;
                        break;
                    case GhostName::InWallBouncer:
                        ++inWall;
                        EXPECT_EQ(ground, CellState::Captured)
                            << "in-wall cat out of its ground at frame " << out.frames;
                        break;
                    case GhostName::Contourer: {
                        bool onLines = false;
                        const bool boundary = OnBoundary(p, onLines);
                        EXPECT_TRUE(onLines)
                            << "contourer off the grid lines at frame " << out.frames;
                        // Counted per cat and frame: two contourers over 1000 frames add 2000, of
                        // which the test tolerates fewer than 20 off a boundary.
                        ++out.contourerFrames;
                        out.offBoundaryFrames += !boundary;
                        break;
                    }
                }
            }
            // Keeps the highest number seen at once, as in-wall cats need not be present from the
            // first frame.
            out.inWallCats = std::max(out.inWallCats, inWall);
            // Stops at the first bad frame; otherwise the same message could repeat for thousands
            // of frames.
            if (::testing::Test::HasFailure()) break;
        }
        for (const BaseGhost* g : Cats()) out.finalPositions.push_back(Pos(*g));
        out.livesLost = lives - Lives();
        int captured = 0;
        for (int y = 1; y < 23; ++y)
            for (int x = 1; x < 39; ++x) captured += State({x, y}) == CellState::Captured;
        // A net loss: a cell captured during the run would offset a broken one.
        out.brokenCells = capturedAtStart - captured;
        return out;
    }
};

TEST_F(Scenario, TenMinutesWithEveryKindOfCatKeepEachOnItsGroundAndRepeatExactly) {
    const Outcome first = Play(2024);
    // Failures inside Play don't end the test by themselves, so this stops it before the second
    // run.
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(first.inWallCats, 2) << "the in-wall cats appeared";
    // Two cats of each of the four kinds.
    EXPECT_EQ(first.finalPositions.size(), 8u) << "no cat left the level";
    EXPECT_GT(first.brokenCells, 0) << "the destroyers broke captured cells";
    EXPECT_GT(first.livesLost, 0) << "the contourers ran into the hero on the border";
    // A contourer runs between a captured and a free cell, except for the moments after a
    // destroyer broke the captured cell beside it, until its next corner.
    EXPECT_LT(first.offBoundaryFrames, first.contourerFrames / 100)
        << first.offBoundaryFrames << " of " << first.contourerFrames;

    // Play rebuilds the runtime and the scene, so the second run has to match through the seed and
    // not through leftover state.
    const Outcome second = Play(2024);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.trace, first.trace);
    EXPECT_EQ(second.finalPositions, first.finalPositions);
    EXPECT_EQ(second.livesLost, first.livesLost);
    EXPECT_EQ(second.brokenCells, first.brokenCells);
    RecordProperty("frames", std::to_string(first.frames));
}

}  // namespace
}  // namespace cats_test
