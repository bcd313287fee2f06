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
    bool operator==(const Growing& o) const {
        return x == o.x && right == o.right && top == o.top;
    }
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

// One run [begin, end) of non-Empty cells of a row. `in` are the rectangles growing into the
// row whose left column lies in the run, ordered by column: those reaching past the run stop
// there (stop(g)), the others go on into `going`. Answers the column where the run begins a
// rectangle, or `end` if it begins none.
template <typename Stop>
int StepRun(const std::uint8_t* row, int begin, int end, const Growing* in, std::size_t count,
            std::vector<Growing>& going, Stop&& stop) {
    const std::size_t runFirst = going.size();
    int handedBack = end;  // the longest suffix handed back
    int free = begin;      // the first column the growing spans leave uncovered
    bool gap = false;      // whether a span was seen to begin right of `free`
    for (std::size_t i = 0; i < count; ++i) {
        const Growing& g = in[i];
        if (g.right > end) {
            stop(g);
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
        first = row[free] == kUnvisited ? free
                                        : FirstUncovered(row, begin, end, going.data() + runFirst,
                                                         going.size() - runFirst);
    }
    return std::min(first, handedBack);
}

// Puts `g` among the rectangles going on from `from` on, keeping their column order.
void InsertByColumn(std::vector<Growing>& going, std::size_t from, const Growing& g) {
    auto at = going.end();
    while (at - going.begin() > std::ptrdiff_t(from) && (at - 1)->x > g.x) --at;
    going.insert(at, g);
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
            const std::size_t in = next;
            while (next < growing.size() && growing[next].x < end) ++next;
            const std::size_t runFirst = going.size();
            const int start = StepRun(row, begin, end, growing.data() + in, next - in, going,
                                      [&](const Growing& g) { stop(g, y); });
            if (start < end) {
                InsertByColumn(going, runFirst, {rects.size(), start, end, y});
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

// --- The kept cover -----------------------------------------------------------------------
//
// FindColliders works row by row, and what it does in a run of a row depends only on the run's
// cells and on the rectangles growing into the run (those whose left column lies in it). So
// where neither differs from the last computation, the run begins, continues and stops exactly
// the rectangles it did then. An update walks down from the first changed row and works out
// only the runs that reach a changed cell (or its neighbours, which decide where runs end) or a
// column where, coming out of the row above, the rectangles going on differ from before. It
// reads the rectangles of before from an index by left column and row, and compares the
// rectangles it stops with those that stopped there before.

namespace {

// Columns [begin, end) of one row.
struct Span {
    int begin;
    int end;
};

// A rectangle of before growing into a row: the rectangle growing, with the row it ended above.
struct Before {
    Growing g;
    int bottom;
};


IntRect Stopped(const Growing& g, int bottom) {
    return {g.x, g.top, g.right - g.x, bottom - g.top};
}

// Appends [begin, end) to spans ordered by column, joining it to the last if they meet.
void AddSpan(std::vector<Span>& spans, int begin, int end) {
    if (!spans.empty() && begin <= spans.back().end)
        spans.back().end = std::max(spans.back().end, end);
    else
        spans.push_back({begin, end});
}

}  // namespace

void MyAlgorithm::Cover::Reset(const Matrix<CellStatus>& marks) {
    assert(marks.Width() < 0xFFFF && marks.Height() < 0xFFFF &&
           "MyAlgorithm::Cover: a matrix too large for its index");
    m_marks = marks;
    Matrix<CellStatus> visited = marks;
    m_rects = FindColliders(visited);
    m_edges = Matrix<Edge>(marks.Width(), marks.Height());
    m_indexStale = true;
    m_whole = false;
    m_changed.clear();
    m_change.removed.clear();
    m_change.added.clear();
}

void MyAlgorithm::Cover::Assign(const Matrix<CellStatus>& marks) {
    assert(marks.Width() == Width() && marks.Height() == Height() &&
           "MyAlgorithm::Cover::Assign: marks of another size");
    m_marks = marks;
    m_changed.clear();
    m_whole = true;
}

void MyAlgorithm::Cover::Index(const IntRect& r, bool add) {
    const Edge edge = add ? Edge{std::uint16_t(r.y), std::uint16_t(r.x + r.width),
                                 std::uint16_t(r.y + r.height)}
                          : Edge{};
    for (int y = r.y; y < r.y + r.height; ++y) m_edges[y][r.x] = edge;
}

// The whole cover again, compared with the one before.
void MyAlgorithm::Cover::Recover() {
    Matrix<CellStatus> visited = m_marks;
    std::vector<IntRect> fresh = FindColliders(visited);
    std::size_t i = 0, j = 0;
    while (i < m_rects.size() || j < fresh.size()) {
        if (j == fresh.size() || (i < m_rects.size() && FoundBefore(m_rects[i], fresh[j]))) {
            m_change.removed.push_back(m_rects[i++]);
        } else if (i == m_rects.size() || FoundBefore(fresh[j], m_rects[i])) {
            m_change.added.push_back(fresh[j++]);
        } else if (m_rects[i] == fresh[j]) {
            ++i;
            ++j;
        } else {
            m_change.removed.push_back(m_rects[i++]);
            m_change.added.push_back(fresh[j++]);
        }
    }
    m_rects = std::move(fresh);
    m_indexStale = true;  // made again when a part of the cover is next worked out
}

// The rectangles of the change leave and join the answer and the index.
void MyAlgorithm::Cover::Splice() {
    std::sort(m_change.removed.begin(), m_change.removed.end(), FoundBefore);
    std::sort(m_change.added.begin(), m_change.added.end(), FoundBefore);
    for (const IntRect& r : m_change.removed) Index(r, false);
    for (const IntRect& r : m_change.added) Index(r, true);
    std::vector<IntRect>& rects = m_spliced;  // keeps its room from one update to the next
    rects.clear();
    rects.reserve(m_rects.size() + m_change.added.size() - m_change.removed.size());
    auto added = m_change.added.begin();
    auto removed = m_change.removed.begin();
    for (const IntRect& r : m_rects) {
        for (; added != m_change.added.end() && FoundBefore(*added, r); ++added)
            rects.push_back(*added);
        if (removed != m_change.removed.end() && *removed == r)
            ++removed;
        else
            rects.push_back(r);
    }
    rects.insert(rects.end(), added, m_change.added.end());
    assert(removed == m_change.removed.end() &&
           "MyAlgorithm::Cover: a rectangle left the cover that was not in it");
    std::swap(m_rects, rects);
}

const MyAlgorithm::Cover::Change& MyAlgorithm::Cover::Update() {
    m_change.removed.clear();
    m_change.added.clear();
    if (m_changed.empty() && !m_whole) return m_change;
    if (m_whole || m_changed.size() * kWholeShare > m_marks.Size()) {
        Recover();
        m_changed.clear();
        m_whole = false;
        return m_change;
    }
    if (m_indexStale) {
        m_edges.Fill(Edge{});
        for (const IntRect& r : m_rects) Index(r, true);
        m_indexStale = false;
    }
    std::sort(m_changed.begin(), m_changed.end(),
              [](Int2 a, Int2 b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    m_changed.erase(std::unique(m_changed.begin(), m_changed.end()), m_changed.end());

    const int width = Width();
    const int height = Height();
    // Columns of the row above whose rectangles going on differ from before, with those
    // rectangles (ordered by column); the same for this row as it is worked out.
    std::vector<Span> dirty, nextDirty;
    std::vector<Growing> open, nextOpen;
    std::vector<Span> wanted, segments, runs;
    std::vector<Growing> in, going, goingBefore;
    std::vector<Before> before;
    std::vector<IntRect> stops, stopsBefore;

    // The rectangles stopped now and before in one stretch of a row: those that are not the
    // same left or joined the cover.
    auto settle = [this, &stops, &stopsBefore] {
        std::size_t i = 0, j = 0;
        while (i < stops.size() || j < stopsBefore.size()) {
            if (j == stopsBefore.size() || (i < stops.size() && stops[i].x < stopsBefore[j].x)) {
                m_change.added.push_back(stops[i++]);
            } else if (i == stops.size() || stopsBefore[j].x < stops[i].x) {
                m_change.removed.push_back(stopsBefore[j++]);
            } else {
                if (!(stops[i] == stopsBefore[j])) {
                    m_change.added.push_back(stops[i]);
                    m_change.removed.push_back(stopsBefore[j]);
                }
                ++i;
                ++j;
            }
        }
        stops.clear();
        stopsBefore.clear();
    };

    std::size_t c = 0;  // the next changed cell
    int y = m_changed.front().y;
    while (y < height) {
        // This row's columns to work out: those of the row above that differ, and around
        // every changed cell of this row.
        wanted.clear();
        {
            std::size_t d = 0;
            auto addDirtyUpTo = [&](int x) {
                for (; d < dirty.size() && dirty[d].begin <= x; ++d)
                    AddSpan(wanted, dirty[d].begin, dirty[d].end);
            };
            for (; c < m_changed.size() && m_changed[c].y == y; ++c) {
                const int x = m_changed[c].x;
                addDirtyUpTo(x - 1);
                AddSpan(wanted, std::max(x - 1, 0), std::min(x + 2, width));
            }
            addDirtyUpTo(width);
        }
        if (wanted.empty()) {
            if (c == m_changed.size()) break;
            y = m_changed[c].y;
            continue;
        }
        const std::uint8_t* const row = Bytes(m_marks[y].Cells());
        // Each widened to whole runs, so that a run lies inside one segment or outside all.
        segments.clear();
        for (const Span& s : wanted) {
            int a = s.begin;
            int b = s.end;
            if (row[a] != 0)
                while (a > 0 && row[a - 1] != 0) --a;
            if (row[b - 1] != 0) b = FindByte(row, b, width, 0);
            AddSpan(segments, a, b);
        }

        // The next row is worked out about here: its index row is asked for now, while this
        // one is worked out (rows of it lie far apart).
        if (y + 1 < height) {
            const auto next = m_edges[y + 1];
            for (const Span& seg : segments)
                for (int x = seg.begin; x < seg.end + 11; x += 10)
                    __builtin_prefetch(&next[std::min(x, width - 1)]);
        }
        nextDirty.clear();
        nextOpen.clear();
        std::size_t d = 0, o = 0;  // in `dirty` and `open`
        for (const Span& seg : segments) {
            // The rectangles growing into the segment before; now the same, except in the
            // columns that differ, where the open ones grow.
            before.clear();
            in.clear();
            if (y > 0) {
                const auto above = m_edges[y - 1];
                for (int x = seg.begin; x < seg.end; ++x) {
                    const Edge& e = above[x];
                    if (e.bottom != 0) before.push_back({{0, x, e.right, e.top}, e.bottom});
                }
            }
            for (const Before& b : before) {
                for (; d < dirty.size() && dirty[d].end <= b.g.x; ++d)
                    for (; o < open.size() && open[o].x < dirty[d].end; ++o) in.push_back(open[o]);
                if (d < dirty.size() && dirty[d].begin <= b.g.x) continue;
                in.push_back(b.g);
            }
            for (; d < dirty.size() && dirty[d].begin < seg.end; ++d)
                for (; o < open.size() && open[o].x < dirty[d].end; ++o) in.push_back(open[o]);

            // The runs of the segment, as FindColliders works them out.
            going.clear();
            runs.clear();
            auto stop = [&stops, y](const Growing& g) { stops.push_back(Stopped(g, y)); };
            std::size_t next = 0;
            for (int x = seg.begin;;) {
                const int begin = FindByte(row, x, seg.end, kUnvisited);
                if (begin == seg.end) break;
                const int end = FindByte(row, begin, seg.end, 0);
                runs.push_back({begin, end});
                for (; next < in.size() && in[next].x < begin; ++next) stop(in[next]);
                const std::size_t first = next;
                while (next < in.size() && in[next].x < end) ++next;
                const std::size_t runFirst = going.size();
                const int start =
                    StepRun(row, begin, end, in.data() + first, next - first, going, stop);
                if (start < end) InsertByColumn(going, runFirst, {0, start, end, y});
                x = end;
            }
            for (; next < in.size(); ++next) stop(in[next]);
            for (const Before& b : before)
                if (b.bottom == y) stopsBefore.push_back(Stopped(b.g, y));
            settle();

            goingBefore.clear();
            const auto here = m_edges[y];
            for (int x = seg.begin; x < seg.end; ++x) {
                const Edge& e = here[x];
                if (e.bottom != 0) goingBefore.push_back({0, x, e.right, e.top});
            }
            // Run by run, where the rectangles going on differ from before. Those of before
            // standing on a cell that is Empty now differ too.
            auto now = going.begin();
            auto was = goingBefore.begin();
            for (const Span& run : runs) {
                for (; was != goingBefore.end() && was->x < run.begin; ++was)
                    nextDirty.push_back({was->x, was->x + 1});
                const auto nowFirst = now;
                const auto wasFirst = was;
                while (now != going.end() && now->x < run.end) ++now;
                while (was != goingBefore.end() && was->x < run.end) ++was;
                if (!std::equal(nowFirst, now, wasFirst, was)) {
                    nextDirty.push_back(run);
                    nextOpen.insert(nextOpen.end(), nowFirst, now);
                }
            }
            for (; was != goingBefore.end(); ++was) nextDirty.push_back({was->x, was->x + 1});
        }
        std::swap(dirty, nextDirty);
        std::swap(open, nextOpen);
        ++y;
        if (dirty.empty() && c == m_changed.size()) break;
    }
    if (y == height) {
        // What still grows at the bottom edge stops there.
        for (const Growing& g : open) stops.push_back(Stopped(g, height));
        for (const Span& s : dirty) {
            const auto last = m_edges[height - 1];
            for (int x = s.begin; x < s.end; ++x) {
                const Edge& e = last[x];
                if (e.bottom != 0) stopsBefore.push_back({x, e.top, e.right - x, height - e.top});
            }
        }
        settle();
    }
    m_changed.clear();
    Splice();
    return m_change;
}
