/*
 * Runs AutoPlayer::PlanFits on one drawn board through a table of excursions, each given by start,
 * two directions and two lengths, and compares the answers with the expected ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"

using engine::Int2;

namespace {

// '#' captured (2), '.' free (0), 'o' trail (1).
std::vector<std::vector<int>> Board(const std::vector<std::string>& rows) {
    // Indexed by row, then column: s[3][5] is the 'o' of the board below. A character other than
    // '#' and 'o' becomes 0.
    std::vector<std::vector<int>> s;
    for (const std::string& r : rows) {
        std::vector<int> row;
        for (char c : r) row.push_back(c == '#' ? 2 : c == 'o' ? 1 : 0);
        s.push_back(row);
    }
    return s;
}

TEST(AutoPlayerTest, AnExcursionFitsOnlyOverFreeGroundAndEndsOnCapturedGround) {
    auto board = Board({
        "##########",
        "#........#",
        "#........#",
        "#....o...#",
        "#........#",
        "##########",
    });
    // In the third case the path goes down from (2, 0) to (2, 3), then right, and meets the trail
    // at (5, 3).
    struct Case {
        const char* name;
        Int2 start, out, side;
        int depth, width;
        bool fits;
    } cases[] = {
        {"down 2, right 3, back up", {1, 0}, {0, 1}, {1, 0}, 2, 3, true},
        {"down 4 reaches the bottom border before turning", {1, 0}, {0, 1}, {1, 0}, 5, 3, false},
        {"the run along crosses the trail", {2, 0}, {0, 1}, {1, 0}, 3, 4, false},
        {"sideways out of the board", {1, 0}, {0, 1}, {-1, 0}, 2, 3, false},
        {"from the left border, right 2, down 2, back left", {0, 1}, {1, 0}, {0, 1}, 2, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoPlayer::PlanFits(board, c.start, c.out, c.side, c.depth, c.width), c.fits)
            << c.name;
}

}  // namespace
