#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/board/MyAlgorithm.h"
#include "support/Printers.h"

using engine::Int2;
using engine::IntRect;
using CellType = MyAlgorithm::CellType;
using CellStatus = MyAlgorithm::CellStatus;
template <typename T>
using Matrix = MyAlgorithm::Matrix<T>;


namespace {

// A matrix drawn row by row from the top: '.' Background, 'o' Foreground, 'X' Forbidden.
Matrix<CellType> Types(std::initializer_list<std::string> rows) {
    Matrix<CellType> m(int(rows.begin()->size()), int(rows.size()));
    int h = 0;
    for (const std::string& row : rows) {
        for (int w = 0; w < m.Width(); ++w) {
            m[h][w] = row[w] == 'o'   ? CellType::Foreground
                      : row[w] == 'X' ? CellType::Forbidden
                                      : CellType::Background;
        }
        ++h;
    }
    return m;
}

// A matrix drawn row by row from the top: 'E' Empty, 'U' Unvisited, 'V' Visited.
Matrix<CellStatus> Statuses(std::initializer_list<std::string> rows) {
    Matrix<CellStatus> m(int(rows.begin()->size()), int(rows.size()));
    int h = 0;
    for (const std::string& row : rows) {
        for (int w = 0; w < m.Width(); ++w) {
            m[h][w] = row[w] == 'U'   ? CellStatus::Unvisited
                      : row[w] == 'V' ? CellStatus::Visited
                                      : CellStatus::Empty;
        }
        ++h;
    }
    return m;
}

// The plain forms of both algorithms, step by step: every start search rescans from the
// top-left cell and every rectangle is walked cell by cell. The fast forms must agree with them
// exactly, down to the marks left in the matrix.
std::optional<std::vector<Int2>> PlainSmallestArea(Matrix<CellType>& flags) {
    const auto differs = [](CellType cell, CellType val) { return cell != val; };
    const Int2 offsets[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    std::optional<std::vector<Int2>> best;
    Int2 start;
    while (MyAlgorithm::FindACell(flags, CellType::Background, differs, start)) {
        std::vector<Int2> region;
        std::queue<Int2> queue;
        bool forbidden = flags.At(start) == CellType::Forbidden;
        queue.push(start);
        flags.At(start) = CellType::Background;
        while (!queue.empty()) {
            const Int2 c = queue.front();
            queue.pop();
            region.push_back(c);
            for (Int2 o : offsets) {
                const Int2 n = c + o;
                if (!flags.Contains(n) || flags.At(n) == CellType::Background) continue;
                if (flags.At(n) == CellType::Forbidden) forbidden = true;
                queue.push(n);
                flags.At(n) = CellType::Background;
            }
        }
        if (!forbidden && (!best || region.size() < best->size())) best = region;
    }
    return best;
}

std::vector<IntRect> PlainColliders(Matrix<CellStatus>& flags) {
    const auto equals = [](CellStatus cell, CellStatus val) { return cell == val; };
    const int rows = flags.Height();
    const int columns = flags.Width();
    std::vector<IntRect> rects;
    Int2 s;
    while (MyAlgorithm::FindACell(flags, CellStatus::Unvisited, equals, s)) {
        int right = -1;            // not known before the first row is walked
        auto joins = [&](int r) {  // walks row r; answers whether the rectangle takes it
            if (flags[r][s.x] == CellStatus::Empty) return false;
            for (int c = s.x;; ++c) {
                if (flags[r][c] == CellStatus::Empty) {
                    if (right < 0) {
                        right = c;
                        return true;
                    }
                    for (int k = s.x; k < c; ++k) flags[r][k] = CellStatus::Unvisited;
                    return false;
                }
                flags[r][c] = CellStatus::Visited;
                if (right < 0 && c == columns - 1) right = columns;
                if (c == right - 1) return true;
            }
        };
        int r = s.y;
        while (r < rows && joins(r)) ++r;
        rects.emplace_back(s.x, s.y, right - s.x, r - s.y);
    }
    return rects;
}

// Random boards of every shape the board can show: scattered cells, overlapping blocks (large
// regions and rectangles that overlap), and diagonal edges (stairs of rectangles).
template <typename T>
Matrix<T> RandomBoard(std::mt19937& rng, T off, T on) {
    auto below = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // Sizes around the word widths of the row scans, the game's board size and the largest.
    const int sizes[] = {1, 2, 7, 8, 9, 24, 40, 63, 64, 65, 200};
    auto size = [&] { return below(3) == 0 ? sizes[below(11)] : 1 + below(120); };
    const int width = size();
    const int height = size();
    Matrix<T> m(width, height, off);
    switch (below(3)) {
        case 0: {  // scattered
            const int percent = below(101);
            for (int h = 0; h < height; ++h) {
                for (int w = 0; w < width; ++w) m[h][w] = below(100) < percent ? on : off;
            }
            break;
        }
        case 1: {  // blocks of both kinds painted over each other
            m.Fill(below(2) ? on : off);
            for (int n = 1 + below(40); n > 0; --n) {
                const int x = below(width), y = below(height);
                const int w = 1 + below(width - x), h = 1 + below(height - y);
                const T value = below(2) ? on : off;
                for (int r = y; r < y + h; ++r) {
                    for (int c = x; c < x + w; ++c) m[r][c] = value;
                }
            }
            break;
        }
        default: {  // a diagonal edge, optionally ragged
            const int slope = 1 + below(3);
            const bool flip = below(2), ragged = below(2);
            for (int h = 0; h < height; ++h) {
                for (int w = 0; w < width; ++w) {
                    const bool side = (flip ? width - 1 - w : w) * slope >= h;
                    m[h][w] = (side != (ragged && below(10) == 0)) ? on : off;
                }
            }
            break;
        }
    }
    return m;
}

// Leaves free only the region around a random free cell, so that the answer is one large
// irregular region whose whole visiting order is compared.
void KeepOneRegion(Matrix<CellType>& m, std::mt19937& rng) {
    std::vector<Int2> free;
    for (int h = 0; h < m.Height(); ++h) {
        for (int w = 0; w < m.Width(); ++w) {
            if (m[h][w] != CellType::Background) free.emplace_back(w, h);
        }
    }
    if (free.empty()) return;
    Matrix<CellType> kept(m.Width(), m.Height(), CellType::Background);
    std::vector<Int2> queue{free[rng() % free.size()]};
    kept.At(queue[0]) = CellType::Foreground;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Int2 n = queue[head] + Int2{dx, dy};
                if (!m.Contains(n) || m.At(n) == CellType::Background) continue;
                if (kept.At(n) == CellType::Background) {
                    kept.At(n) = CellType::Foreground;
                    queue.push_back(n);
                }
            }
        }
    }
    m = kept;
}

constexpr std::uint32_t kRandomBoards = 600;

// The order the cover finds rectangles in: by top row, then by left column.
bool FoundFirst(const IntRect& a, const IntRect& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

TEST(MyAlgorithmFindACell, AnswersFirstCellInReadingOrderOrNone) {
    const auto equals = [](CellStatus cell, CellStatus val) { return cell == val; };
    // Three columns, two rows: (2, 0) comes before (0, 1) in reading order.
    const Matrix<CellStatus> m = Statuses({"EEU", "UEE"});
    Int2 coord;
    EXPECT_TRUE(MyAlgorithm::FindACell(m, CellStatus::Unvisited, equals, coord));
    EXPECT_EQ(coord, Int2(2, 0));
    EXPECT_TRUE(MyAlgorithm::FindACell(m, CellStatus::Unvisited, equals, Int2{3, 0}, coord));
    EXPECT_EQ(coord, Int2(0, 1));
    EXPECT_FALSE(MyAlgorithm::FindACell(m, CellStatus::Unvisited, equals, Int2{1, 1}, coord));
    EXPECT_EQ(coord, Int2(-1, -1));

    coord = {5, 5};
    EXPECT_FALSE(MyAlgorithm::FindACell(m, CellStatus::Visited, equals, coord));
    EXPECT_EQ(coord, Int2(-1, -1));
    EXPECT_FALSE(MyAlgorithm::FindACell(Matrix<CellStatus>(), CellStatus::Empty, equals, coord));
}

TEST(MyAlgorithmSmallestArea, NoFreeGroundOrOnlyEnemyRegionsAnswersNone) {
    Matrix<CellType> none = Types({"...", "...", "..."});
    EXPECT_FALSE(MyAlgorithm::FindTheSmallestArea(none).has_value());
    Matrix<CellType> empty;
    EXPECT_FALSE(MyAlgorithm::FindTheSmallestArea(empty).has_value());
    Matrix<CellType> guarded = Types({"oo..o", "oX..X", "....."});
    EXPECT_FALSE(MyAlgorithm::FindTheSmallestArea(guarded).has_value());
    EXPECT_EQ(guarded, Types({".....", ".....", "....."}));
}

TEST(MyAlgorithmSmallestArea, ChoosesSmallestEnemyFreeRegion) {
    // Regions of 6 and 4 cells, and one of 3 cells holding an enemy.
    Matrix<CellType> m = Types({
        "ooo...oo",
        "ooo...oo",
        "........",
        "oXo.....",
    });
    const auto area = MyAlgorithm::FindTheSmallestArea(m);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(*area, (std::vector<Int2>{{6, 0}, {6, 1}, {7, 0}, {7, 1}}));
}

TEST(MyAlgorithmSmallestArea, EqualSizesGoToTheRegionFoundFirst) {
    // Two 5-cell regions: the right one's first cell (5, 0) comes first in reading order.
    Matrix<CellType> m = Types({
        ".....ooooo",
        "..........",
        "ooooo.....",
    });
    const auto area = MyAlgorithm::FindTheSmallestArea(m);
    ASSERT_TRUE(area.has_value());
    ASSERT_EQ(area->size(), 5u);
    EXPECT_EQ(area->front(), Int2(5, 0));
}

TEST(MyAlgorithmSmallestArea, CornerTouchJoinsCellsIntoOneRegion) {
    Matrix<CellType> m = Types({"....", ".o..", "..o.", "...."});
    const auto area = MyAlgorithm::FindTheSmallestArea(m);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(*area, (std::vector<Int2>{{1, 1}, {2, 2}}));
}

TEST(MyAlgorithmSmallestArea, ListsCellsInBreadthFirstNeighbourOrder) {
    // From (1, 0): below, (above is outside), right, left, then the diagonals; then outward.
    Matrix<CellType> m = Types({"ooo", "ooo", ".o."});
    const auto area = MyAlgorithm::FindTheSmallestArea(m);
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(*area, (std::vector<Int2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}));
}

TEST(MyAlgorithmColliders, CoversByWidestRectanglesInReadingOrder) {
    struct Case {
        const char* name;
        Matrix<CellStatus> flags;
        std::vector<IntRect> rects;
    };
    const Case cases[] = {
        {"overlap below a gap", Statuses({"EEUU", "UUUU"}), {{2, 0, 2, 2}, {0, 1, 4, 1}}},
        {"row cut short", Statuses({"UUU", "UUE"}), {{0, 0, 3, 1}, {0, 1, 2, 1}}},
        {"stairs", Statuses({"EUU", "UUU", "UUE"}), {{1, 0, 2, 2}, {0, 1, 3, 1}, {0, 2, 2, 1}}},
        {"nothing to cover", Statuses({"EVE", "VEE"}), {}},
        {"visited cells do not stop", Statuses({"UVU", "VVV"}), {{0, 0, 3, 2}}},
        {"single column", Statuses({"U", "U", "E", "U"}), {{0, 0, 1, 2}, {0, 3, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix<CellStatus> flags = c.flags;
        EXPECT_EQ(MyAlgorithm::FindColliders(flags), c.rects);
        for (std::size_t i = 0; i < flags.Size(); ++i) {
            EXPECT_NE(flags.Data()[i], CellStatus::Unvisited);
        }
    }
}

TEST(MyAlgorithmSmallestArea, MatchesPlainSearchOnRandomBoards) {
    for (std::uint32_t seed = 1; seed <= kRandomBoards; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        Matrix<CellType> fast = RandomBoard(rng, CellType::Background, CellType::Foreground);
        if (seed % 3 == 0) KeepOneRegion(fast, rng);
        // Enemies stand anywhere that is not captured, the trail included.
        const int enemies = seed % 3 == 0 ? 0 : std::uniform_int_distribution<int>(0, 12)(rng);
        for (int e = 0; e < enemies; ++e) {
            const Int2 at{std::uniform_int_distribution<int>(0, fast.Width() - 1)(rng),
                          std::uniform_int_distribution<int>(0, fast.Height() - 1)(rng)};
            fast.At(at) = CellType::Forbidden;
        }
        Matrix<CellType> plain = fast;
        ASSERT_EQ(MyAlgorithm::FindTheSmallestArea(fast), PlainSmallestArea(plain));
        ASSERT_EQ(fast, plain);
    }
}

TEST(MyAlgorithmColliders, MatchesPlainCoverOnRandomBoards) {
    for (std::uint32_t seed = 1; seed <= kRandomBoards; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        Matrix<CellStatus> fast = RandomBoard(rng, CellStatus::Empty, CellStatus::Unvisited);
        // Some boards come with cells already covered.
        if (seed % 5 == 0) {
            for (std::size_t i = 0; i < fast.Size(); ++i) {
                if (fast.Data()[i] == CellStatus::Unvisited && rng() % 4 == 0) {
                    fast.Data()[i] = CellStatus::Visited;
                }
            }
        }
        Matrix<CellStatus> plain = fast;
        ASSERT_EQ(MyAlgorithm::FindColliders(fast), PlainColliders(plain));
        ASSERT_EQ(fast, plain);
    }
}

// The kept cover must answer what FindColliders answers for the marks as they are now, and
// report as its change exactly the rectangles that left and joined. Edits like the game's:
// single cells (a broken wall), short runs (a trail), small blocks (a pocket), whole columns,
// and now and then so many cells that the whole cover is worked out again.
TEST(MyAlgorithmColliders, KeptCoverFollowsEditsLikeAFreshCover) {
    for (std::uint32_t seed = 1; seed <= kRandomBoards / 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        MyAlgorithm::Cover cover;
        cover.Reset(RandomBoard(rng, CellStatus::Empty, CellStatus::Unvisited));
        const int width = cover.Width(), height = cover.Height();
        for (int step = 0; step < 12; ++step) {
            const std::vector<IntRect> was = cover.Rects();
            auto paint = [&](int x, int y, int w, int h, int percent) {
                for (int r = y; r < std::min(y + h, height); ++r)
                    for (int c = x; c < std::min(x + w, width); ++c)
                        if (below(100) < percent) cover.Set({c, r}, below(2) == 0);
            };
            for (int n = 1 + below(4); n > 0; --n) {
                const int x = below(width), y = below(height);
                switch (below(5)) {
                    case 0: paint(x, y, 1, 1, 100); break;
                    case 1: paint(x, y, 1 + below(6), 1, 100); break;
                    case 2: paint(x, y, 1 + below(5), 1 + below(5), 100); break;
                    case 3: paint(x, 0, 1, height, 100); break;
                    default: paint(0, 0, width, height, below(2) == 0 ? 5 : 40); break;
                }
            }
            const MyAlgorithm::Cover::Change change = cover.Update();
            Matrix<CellStatus> fresh = cover.Marks();
            const std::vector<IntRect> want = MyAlgorithm::FindColliders(fresh);
            ASSERT_EQ(cover.Rects(), want) << "step " << step;

            // Applied to the old cover, the change gives the new one.
            using Key = std::tuple<int, int, int, int>;
            auto key = [](const IntRect& r) { return Key{r.x, r.y, r.width, r.height}; };
            std::set<Key> old, now;
            for (const IntRect& r : was) old.insert(key(r));
            for (const IntRect& r : want) now.insert(key(r));
            for (const IntRect& r : change.removed) {
                ASSERT_TRUE(old.count(key(r)) && !now.count(key(r))) << ::testing::PrintToString(r);
                old.erase(key(r));
            }
            for (const IntRect& r : change.added) {
                ASSERT_TRUE(now.count(key(r)) && !old.count(key(r))) << ::testing::PrintToString(r);
                old.insert(key(r));
            }
            ASSERT_EQ(old, now);
            ASSERT_TRUE(std::is_sorted(change.removed.begin(), change.removed.end(), FoundFirst));
            ASSERT_TRUE(std::is_sorted(change.added.begin(), change.added.end(), FoundFirst));
        }
    }
}

}  // namespace
