// The board as text for tests: rows of '#' captured, '.' free, 'o' trail, and cell counts.
#pragma once

#include <string>
#include <vector>

#include "game/board/MyGrid.h"

namespace testing_support {

// Row 0 of the grid becomes the first string, so the result holds m_height strings of m_width
// characters; a state other than Captured or Capturing comes out as '.'.
inline std::vector<std::string> BoardPicture(const MyGrid& grid) {
    std::vector<std::string> rows;
    for (int y = 0; y < grid.m_height; ++y) {
        std::string row;
        for (int x = 0; x < grid.m_width; ++x) {
            // The state table is indexed row first, [y][x].
            MyGrid::CellState s = grid.CellsState()[y][x];
            row += s == MyGrid::CellState::Captured ? '#'
                   : s == MyGrid::CellState::Capturing ? 'o'
                                                       : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

// Each comparison adds 0 or 1, so a state that no cell has gives 0.
inline int CountCells(const MyGrid& grid, MyGrid::CellState state) {
    int n = 0;
    for (int y = 0; y < grid.m_height; ++y)
        for (int x = 0; x < grid.m_width; ++x) n += grid.CellsState()[y][x] == state;
    return n;
}

}  // namespace testing_support
