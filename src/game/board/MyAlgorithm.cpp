#include "game/board/MyAlgorithm.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <utility>

using namespace engine;

namespace {

using CellType = MyAlgorithm::CellType;
using CellStatus = MyAlgorithm::CellStatus;

// Both mark sets use 0 for "nothing here" (Background, Empty).
static_assert(int(CellType::Background) == 0 && int(CellStatus::Empty) == 0);

// Eight cells at once, the first one in the lowest byte.
std::uint64_t LoadWord(const std::uint8_t* cells) {
    std::uint64_t word;
    std::memcpy(&word, cells, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of every non-zero byte of the word.
constexpr std::uint64_t NonZeroBytes(std::uint64_t word) {
    return (((word & ~kHighBits) + ~kHighBits) | word) & kHighBits;
}

// The first column in [from, to) whose byte is `value`, or `to`.
int FindByte(const std::uint8_t* row, int from, int to, std::uint8_t value) {
    const std::uint64_t pattern = kLowBits * value;
    for (; to - from >= 8; from += 8) {
        const std::uint64_t word = LoadWord(row + from) ^ pattern;
        // The lowest flagged byte is the first zero byte; flags above it may be false.
        const std::uint64_t zeros = (word - kLowBits) & ~word & kHighBits;
        if (zeros != 0) return from + std::countr_zero(zeros) / 8;
    }
    while (from < to && row[from] != value) ++from;
    return from;
}

// The runs of non-zero cells of one row. The row is read as bit masks, 64 cells at a time, and
// the runs' ends are the mask's changes: a few word operations per run, no test per cell.
class RowRuns {
public:
    explicit RowRuns(int width)
        : m_width(width), m_begins(std::size_t(width) / 2 + 1), m_ends(m_begins.size()) {}

    void Load(const std::uint8_t* row) {
        std::size_t begins = 0;
        std::size_t ends = 0;
        std::uint64_t carry = 0;  // whether the cell left of the chunk is non-zero
        for (int base = 0; base < m_width; base += 64) {
            const std::uint64_t mask = Mask(row + base, std::min(64, m_width - base));
            const std::uint64_t left = (mask << 1) | carry;  // bit i: cell i - 1 is non-zero
            carry = mask >> 63;
            for (std::uint64_t b = mask & ~left; b != 0; b &= b - 1) {
                m_begins[begins++] = base + std::countr_zero(b);
            }
            for (std::uint64_t e = ~mask & left; e != 0; e &= e - 1) {
                m_ends[ends++] = base + std::countr_zero(e);
            }
        }
        if (carry != 0) m_ends[ends++] = m_width;
        assert(begins == ends && "MyAlgorithm: a run of cells without its end");
        m_count = begins;
    }

    std::size_t Count() const { return m_count; }
    // Run i covers the columns [Begin(i), End(i)), in order from the left.
    int Begin(std::size_t i) const { return m_begins[i]; }
    int End(std::size_t i) const { return m_ends[i]; }

private:
    // One bit per cell of the first `count` (at most 64) cells, set where the cell is not 0.
    static std::uint64_t Mask(const std::uint8_t* cells, int count) {
        std::uint64_t mask = 0;
        int x = 0;
        for (; count - x >= 8; x += 8) {
            // One bit per non-zero byte, gathered in order into the low eight bits.
            const std::uint64_t word = NonZeroBytes(LoadWord(cells + x)) >> 7;
            mask |= ((word * 0x0102040810204080u) >> 56) << x;
        }
        for (; x < count; ++x) mask |= std::uint64_t{cells[x] != 0} << x;
        return mask;
    }

    int m_width;
    std::vector<int> m_begins;
    std::vector<int> m_ends;
    std::size_t m_count = 0;
};

// Every cell of the row that is not Empty becomes Visited.
void MarkVisited(std::span<CellStatus> cells) {
    std::uint8_t* const row = reinterpret_cast<std::uint8_t*>(cells.data());
    const std::size_t width = cells.size();
    std::size_t x = 0;
    for (; width - x >= 8; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + x, sizeof word);  // byte by byte: the byte order does not matter
        word = (NonZeroBytes(word) >> 7) * std::uint8_t(CellStatus::Visited);
        std::memcpy(row + x, &word, sizeof word);
    }
    for (; x < width; ++x) {
        if (cells[x] != CellStatus::Empty) cells[x] = CellStatus::Visited;
    }
}

template <typename T>
const std::uint8_t* Bytes(std::span<T> row) {
    return reinterpret_cast<const std::uint8_t*>(row.data());
}

// The connected regions of FindTheSmallestArea, measured row by row with a union-find over the
// runs of non-Background cells: a run belongs to the regions of the runs of the row above that
// it touches (corners included), which it joins, or else begins a region of its own.
class Regions {
public:
    // A region beginning with a run of `size` cells whose first cell has reading-order index
    // `first`.
    std::uint32_t Add(std::size_t first, std::size_t size, bool forbidden) {
        m_nodes.push_back({std::uint32_t(m_nodes.size()), forbidden, first, size});
        return m_nodes.back().parent;
    }
    // Adds a run of `size` cells to the region of `node`; answers that region.
    std::uint32_t Grow(std::uint32_t node, std::size_t size, bool forbidden) {
        Node& n = m_nodes[Root(node)];
        n.size += size;
        n.forbidden = n.forbidden || forbidden;
        return n.parent;
    }
    // Makes one region of the regions of `a` and `b`; answers it.
    std::uint32_t Join(std::uint32_t a, std::uint32_t b) {
        a = Root(a);
        b = Root(b);
        if (a == b) return a;
        if (m_nodes[a].size < m_nodes[b].size) std::swap(a, b);
        Node& keep = m_nodes[a];
        Node& gone = m_nodes[b];
        keep.size += gone.size;
        keep.first = std::min(keep.first, gone.first);
        keep.forbidden = keep.forbidden || gone.forbidden;
        gone.parent = a;
        return a;
    }

    // The reading-order index of the first cell of the smallest enemy-free region, the earliest
    // of equal sizes, with its size; none if every region holds an enemy.
    std::optional<std::pair<std::size_t, std::size_t>> Smallest() const {
        std::optional<std::pair<std::size_t, std::size_t>> best;
        for (std::uint32_t i = 0; i < m_nodes.size(); ++i) {
            const Node& n = m_nodes[i];
            if (n.parent != i || n.forbidden) continue;
            if (!best || n.size < best->second ||
                (n.size == best->second && n.first < best->first)) {
                best = {n.first, n.size};
            }
        }
        return best;
    }

private:
    struct Node {
        std::uint32_t parent;
        bool forbidden;
        std::size_t first;  // reading-order index of the region's first cell
        std::size_t size;
    };

    std::uint32_t Root(std::uint32_t i) {
        while (m_nodes[i].parent != i) {
            m_nodes[i].parent = m_nodes[m_nodes[i].parent].parent;
            i = m_nodes[i].parent;
        }
        return i;
    }

    std::vector<Node> m_nodes;
};

// A run of cells [begin, end) of one row, with (a node of) the region it belongs to.
struct Run {
    int begin;
    int end;
    std::uint32_t region;
};

// Floods the region of `start` breadth-first over the eight neighbours, in the order (column
// step, row step) (0, 1), (0, -1), (1, 0), (-1, 0), (1, 1), (-1, -1), (1, -1), (-1, 1); answers
// its cells in visiting order (the order they were queued in) and leaves them Background.
std::vector<Int2> Flood(MyAlgorithm::Matrix<CellType>& flags, Int2 start, std::size_t size) {
    const int width = flags.Width();
    const int height = flags.Height();
    std::vector<Int2> cells;
    cells.reserve(size);
    cells.push_back(start);
    flags.At(start) = CellType::Background;
    for (std::size_t head = 0; head < cells.size(); ++head) {
        const Int2 c = cells[head];
        CellType* const here = &flags[c.y][c.x];
        auto visit = [&cells, &c](CellType* cell, int dx, int dy) {
            if (*cell == CellType::Background) return;
            *cell = CellType::Background;
            cells.emplace_back(c.x + dx, c.y + dy);
        };
        if (c.x > 0 && c.x < width - 1 && c.y > 0 && c.y < height - 1) {
            CellType* const up = here - width;
            CellType* const down = here + width;
            visit(down, 0, 1);
            visit(up, 0, -1);
            visit(here + 1, 1, 0);
            visit(here - 1, -1, 0);
            visit(down + 1, 1, 1);
            visit(up - 1, -1, -1);
            visit(up + 1, 1, -1);
            visit(down - 1, -1, 1);
        } else {
            for (const Int2 d : {Int2{0, 1}, Int2{0, -1}, Int2{1, 0}, Int2{-1, 0}, Int2{1, 1},
                                 Int2{-1, -1}, Int2{1, -1}, Int2{-1, 1}}) {
                if (flags.Contains(c + d)) visit(&flags.At(c + d), d.x, d.y);
            }
        }
    }
    return cells;
}

// A rectangle of the cover that is still growing down.
struct Growing {
    std::size_t rect;  // index in the answer, whose height is set when it stops
    int x;             // left column
    int right;         // the column just after the rectangle
    int top;           // its first row
};

constexpr auto kUnvisited = std::uint8_t(CellStatus::Unvisited);

// The first Unvisited cell of the run [begin, end) that none of the spans (ordered by column)
// covers, or `end`.
int FirstUncovered(const std::uint8_t* row, int begin, int end, const Growing* spans,
                   std::size_t count) {
    int free = begin;
    for (std::size_t i = 0; i < count; ++i) {
        if (spans[i].x > free) {
            const int cell = FindByte(row, free, spans[i].x, kUnvisited);
            if (cell < spans[i].x) return cell;
        }
        free = std::max(free, spans[i].right);
    }
    return free < end ? FindByte(row, free, end, kUnvisited) : end;
}

}  // namespace

// A search from the top-left cell meets the regions in the order of their first cells and
// floods each whole, so the region it keeps is the enemy-free one of the fewest cells, the
// earliest first cell deciding between equal sizes. The regions are measured with one pass over
// the rows; only that region is flooded, to list its cells in the flood's order.
std::optional<std::vector<Int2>> MyAlgorithm::FindTheSmallestArea(Matrix<CellType>& flags) {
    const int width = flags.Width();
    assert(flags.Size() <= UINT32_MAX &&
           "MyAlgorithm::FindTheSmallestArea: more cells than 32-bit region numbers");
    Regions regions;
    std::vector<Run> above;
    std::vector<Run> runs;
    RowRuns rowRuns(width);
    for (int y = 0; y < flags.Height(); ++y) {
        const std::uint8_t* const row = Bytes(flags[y].Cells());
        rowRuns.Load(row);
        const bool enemies = FindByte(row, 0, width, std::uint8_t(CellType::Forbidden)) < width;
        runs.clear();
        std::size_t i = 0;  // the first run above that may touch the next run of this row
        for (std::size_t r = 0; r < rowRuns.Count(); ++r) {
            const int x = rowRuns.Begin(r);
            const int end = rowRuns.End(r);
            const std::size_t size = std::size_t(end - x);
            const bool forbidden =
                enemies && FindByte(row, x, end, std::uint8_t(CellType::Forbidden)) < end;
            // Runs of neighbouring rows touch when their columns overlap or meet at a corner.
            while (i < above.size() && above[i].end < x) ++i;
            std::size_t k = i;
            std::uint32_t region = 0;
            for (; k < above.size() && above[k].begin <= end; ++k) {
                region = k == i ? above[k].region : regions.Join(region, above[k].region);
            }
            if (k == i) {
                region = regions.Add(std::size_t(y) * std::size_t(width) + std::size_t(x), size,
                                     forbidden);
            } else {
                region = regions.Grow(region, size, forbidden);
                i = k - 1;  // the last one may reach the next run too
            }
            runs.push_back({x, end, region});
        }
        std::swap(above, runs);
    }

    std::optional<std::vector<Int2>> area;
    if (const auto smallest = regions.Smallest()) {
        const auto [first, size] = *smallest;
        const Int2 start{int(first % std::size_t(width)), int(first / std::size_t(width))};
        area = Flood(flags, start, size);
    }
    flags.Fill(CellType::Background);  // the search visits every cell of every region
    return area;
}

// The greedy cover, computed row by row instead of rectangle by rectangle, with the same result.
//
// Which cells are Empty never changes, so a rectangle's shape follows from the Empty cells
// alone: from start s its span is [s.x, right), right being the first Empty cell of row s.y at
// or after s.x (or the width), and it grows down through every row whose span holds no Empty
// cell. The row that stops it is handed back as Unvisited from s.x to that row's first Empty
// cell at or after s.x. Only the start cells depend on the marks.
//
// Marks change only below or right of the start being processed, so when the start search
// reaches row y, the row holds its input marks changed by the rectangles begun above, in the
// order they were begun. A rectangle begun in row y covers the row up to the next Empty cell, so
// each run of non-Empty cells of the row begins at most one rectangle, at its first Unvisited
// cell. In a run, the cells handed back form suffixes of the run, and no rectangle begun after
// the one handing back the longest suffix covers its first cell (that rectangle's start would
// lie in a run of its own row reaching past the run's end). So the first Unvisited cell of a run
// is the first cell that begins a handed-back suffix, or that was Unvisited on input and lies in
// no span of the rectangles growing through the row, whichever comes first.
std::vector<IntRect> MyAlgorithm::FindColliders(Matrix<CellStatus>& flags) {
    const int width = flags.Width();
    const int height = flags.Height();
    std::vector<IntRect> rects;
    std::vector<Growing> growing;  // ordered by column
    std::vector<Growing> going;    // those that go on through the row, and those begun in it
    auto stop = [&rects](const Growing& g, int y) { rects[g.rect].height = y - g.top; };
    RowRuns rowRuns(width);

    for (int y = 0; y < height; ++y) {
        const std::span<CellStatus> cells = flags[y];
        const std::uint8_t* const row = Bytes(cells);
        rowRuns.Load(row);
        going.clear();
        std::size_t next = 0;  // in `growing`
        for (std::size_t r = 0; r < rowRuns.Count(); ++r) {
            const int begin = rowRuns.Begin(r);
            const int end = rowRuns.End(r);
            // Rectangles left of the run stand on an Empty cell of this row: they stop here.
            for (; next < growing.size() && growing[next].x < begin; ++next) stop(growing[next], y);
            const std::size_t runFirst = going.size();
            int handedBack = end;  // the longest suffix handed back
            int free = begin;      // the first column the growing spans leave uncovered
            bool gap = false;      // whether a span was seen to begin right of `free`
            for (; next < growing.size() && growing[next].x < end; ++next) {
                const Growing& g = growing[next];
                if (g.right > end) {
                    stop(g, y);
                    handedBack = std::min(handedBack, g.x);
                    continue;
                }
                going.push_back(g);
                gap = gap || g.x > free;
                if (!gap) free = std::max(free, g.right);
            }
            int first = end;  // the first Unvisited cell outside the growing spans
            if (free < end) {
                // Cells handed over Visited are rare: nearly always the first uncovered one is it.
                first = row[free] == kUnvisited
                            ? free
                            : FirstUncovered(row, begin, end, going.data() + runFirst,
                                             going.size() - runFirst);
            }
            const int start = std::min(first, handedBack);
            if (start < end) {
                // Keep the column order among the run's rectangles going on.
                auto at = going.end();
                while (at - going.begin() > std::ptrdiff_t(runFirst) && (at - 1)->x > start) --at;
                going.insert(at, {rects.size(), start, end, y});
                rects.emplace_back(start, y, end - start, 0);
            }
        }
        for (; next < growing.size(); ++next) stop(growing[next], y);
        std::swap(growing, going);
        // Nothing marks this row again, and every cell of it ends up covered.
        MarkVisited(cells);
    }
    for (const Growing& g : growing) stop(g, height);
    return rects;
}
