#include "game/board/MyAlgorithm.h"

#include <algorithm>
#include <array>

using namespace engine;

namespace {

using CellType = MyAlgorithm::CellType;
using CellStatus = MyAlgorithm::CellStatus;

// The eight neighbours as (column step, row step), in the order a region is flooded; the order
// decides the order of the region's cells.
constexpr std::array<Int2, 8> kNeighbours = {
    Int2{0, 1}, Int2{0, -1}, Int2{1, 0}, Int2{-1, 0},
    Int2{1, 1}, Int2{-1, -1}, Int2{1, -1}, Int2{-1, 1},
};

constexpr bool InRegion(CellType cell, CellType val) { return cell != val; }

// Floods the region that holds `start` breadth-first into `region` (which doubles as the queue:
// cells are visited in the order they are queued), marking every cell Background. Answers
// whether the region holds an enemy.
bool FloodRegion(MyAlgorithm::Matrix<CellType>& flags, Int2 start, std::vector<Int2>& region) {
    const int width = flags.Width();
    const int height = flags.Height();
    CellType* cells = flags.Data();
    std::array<std::ptrdiff_t, 8> step{};  // index distance of each neighbour
    for (std::size_t k = 0; k < kNeighbours.size(); ++k) {
        step[k] = std::ptrdiff_t(kNeighbours[k].y) * width + kNeighbours[k].x;
    }

    region.clear();
    CellType& first = cells[std::ptrdiff_t(start.y) * width + start.x];
    bool forbidden = first == CellType::Forbidden;
    first = CellType::Background;
    region.push_back(start);
    for (std::size_t head = 0; head < region.size(); ++head) {
        const Int2 c = region[head];
        CellType* here = cells + std::ptrdiff_t(c.y) * width + c.x;
        // Away from the edges no neighbour needs a range test.
        const bool inner = c.x > 0 && c.x < width - 1 && c.y > 0 && c.y < height - 1;
        for (std::size_t k = 0; k < kNeighbours.size(); ++k) {
            const Int2 n = c + kNeighbours[k];
            if (!inner && (n.x < 0 || n.x >= width || n.y < 0 || n.y >= height)) continue;
            CellType& v = here[step[k]];
            if (v == CellType::Background) continue;
            forbidden |= v == CellType::Forbidden;
            v = CellType::Background;
            region.push_back(n);
        }
    }
    return forbidden;
}

}  // namespace

std::optional<std::vector<Int2>> MyAlgorithm::FindTheSmallestArea(Matrix<CellType>& flags) {
    std::optional<std::vector<Int2>> best;
    std::vector<Int2> region;
    Int2 start;
    // Flooding only turns cells Background, so every cell before a start stays Background and
    // the next start lies after it.
    Int2 from{0, 0};
    while (FindACell(flags, CellType::Background, InRegion, from, start)) {
        from = {start.x + 1, start.y};
        const bool forbidden = FloodRegion(flags, start, region);
        if (!forbidden && (!best || region.size() < best->size())) {
            if (!best) best.emplace();
            best->swap(region);
        }
    }
    if (best) best->shrink_to_fit();
    return best;
}

// The greedy cover, computed row by row instead of rectangle by rectangle, with the same result.
//
// Which cells are Empty never changes, so a rectangle's shape follows from the Empty cells
// alone: from start s its span is [s.x, right) with right the first Empty cell of row s.y at or
// after s.x (or the width), and it grows down through every row whose span holds no Empty cell.
// The row r that stops it is handed back as Unvisited over [s.x, c), c being the first Empty
// cell of row r at or after s.x. Only the start cells depend on the marks.
//
// Cells are only ever changed below or right of the start being processed, so when the start
// search reaches row y, that row holds its input marks changed by the rectangles begun in rows
// above, in the order they were begun, the last change of a cell winning. In row y a rectangle
// starting at column x covers its row up to the next Empty cell, so each run of non-Empty cells
// of the row starts at most one rectangle: at its first Unvisited cell.
//
// The sweep keeps the rectangles still growing, in the order they were begun. For each row it
// applies their changes last to first, each change marking only cells no later change has marked
// (a skip list finds those), then begins the new rectangles of the row.
std::vector<IntRect> MyAlgorithm::FindColliders(Matrix<CellStatus>& flags) {
    const int width = flags.Width();
    const int height = flags.Height();
    struct Growing {
        std::size_t rect;  // index in the answer, whose height is set when it stops
        int x;             // left column
        int right;         // the column just after the rectangle
    };
    std::vector<IntRect> rects;
    std::vector<Growing> growing;
    std::vector<int> nextEmpty(std::size_t(width) + 1);  // first Empty column at or after x
    std::vector<int> unmarked(std::size_t(width) + 1);   // skip list: first unmarked column >= x
    auto firstUnmarked = [&unmarked](int x) {
        while (unmarked[x] != x) {
            unmarked[x] = unmarked[unmarked[x]];
            x = unmarked[x];
        }
        return x;
    };

    for (int y = 0; y < height; ++y) {
        const std::span<CellStatus> row = flags[y];
        nextEmpty[width] = width;
        for (int x = width - 1; x >= 0; --x) {
            nextEmpty[x] = row[x] == CellStatus::Empty ? x : nextEmpty[x + 1];
        }

        if (!growing.empty()) {
            for (int x = 0; x <= width; ++x) unmarked[x] = x;
            for (auto g = growing.rbegin(); g != growing.rend(); ++g) {
                const bool goesOn = nextEmpty[g->x] >= g->right;
                const int end = goesOn ? g->right : nextEmpty[g->x];
                const CellStatus mark = goesOn ? CellStatus::Visited : CellStatus::Unvisited;
                for (int x = firstUnmarked(g->x); x < end; x = firstUnmarked(x + 1)) {
                    row[x] = mark;
                    unmarked[x] = x + 1;
                }
                if (!goesOn) rects[g->rect].height = y - rects[g->rect].y;
            }
            std::erase_if(growing, [&](const Growing& g) { return nextEmpty[g.x] < g.right; });
        }

        for (int x = 0; x < width;) {
            if (row[x] == CellStatus::Empty) {
                ++x;
                continue;
            }
            const int right = nextEmpty[x];
            const CellStatus* first = std::find(&row[x], row.data() + right, CellStatus::Unvisited);
            if (first != row.data() + right) {
                const int s = int(first - row.data());
                growing.push_back({rects.size(), s, right});
                rects.emplace_back(s, y, right - s, 0);
            }
            // Nothing marks this row again, and every cell of it ends up covered.
            std::fill(&row[x], row.data() + right, CellStatus::Visited);
            x = right;
        }
    }
    for (const Growing& g : growing) rects[g.rect].height = height - rects[g.rect].y;
    return rects;
}
