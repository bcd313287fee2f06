// The board's region algorithms, over matrices of cell marks laid out like the board:
//   - FindTheSmallestArea: the smallest region of free ground that holds no enemy (the capture);
//   - FindColliders: rectangles covering every marked cell (the wall and space colliders, and
//     the captured rectangles that the in-wall enemy spawning inspects);
//   - FindACell: the first cell in reading order that passes a test.
//
// Board coordinates: column w from 0 at the left, row h from 0 at the top. A cell found is an
// Int2 with x = column, y = row; a rectangle is an IntRect with x, y at its top-left cell, width
// to the right and height downward.
//
// Both algorithms answer exactly what a search restarted from the top-left cell for every
// region or rectangle would answer, but their work grows linearly with the board: they read the
// matrix row by row, a run of marked cells at a time, and FindTheSmallestArea floods only the
// region it answers. FindColliders also spends a step per row of every rectangle it answers.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class MyAlgorithm {
public:
    // The marks FindTheSmallestArea reads.
    enum class CellType : std::uint8_t {
        Background = 0,  // in no region (captured ground, trail); also the mark of a visited cell
        Foreground = 1,  // free ground
        Forbidden = 2,   // free ground holding an enemy: a region containing one is never chosen
    };

    // The marks FindColliders reads.
    enum class CellStatus : std::uint8_t {
        Empty = 0,      // not to be covered; stops a rectangle
        Unvisited = 1,  // to be covered, not yet inside a rectangle
        Visited = 2,    // already inside a rectangle; does not stop a later one
    };

    // A matrix of cell marks shaped like the board: Height() rows of Width() columns, stored row
    // after row in one contiguous buffer (row-major). m[h][w] is column w of row h, the same cell
    // as m.At({w, h}); the index in Data() is h * Width() + w. Indices are not range-checked
    // beyond debug asserts (a row and a column outside the matrix are both caught).
    template <typename T>
    class Matrix {
    public:
        // Row h of the matrix: Width() cells; converts to a span of them.
        template <typename U>
        class Row {
        public:
            explicit Row(std::span<U> cells) : m_cells(cells) {}
            U& operator[](int w) const {
                assert(w >= 0 && std::size_t(w) < m_cells.size() &&
                       "Matrix: column outside the matrix");
                return m_cells[std::size_t(w)];
            }
            operator std::span<U>() const { return m_cells; }  // NOLINT: a row is its cells
            std::span<U> Cells() const { return m_cells; }
            std::size_t size() const { return m_cells.size(); }
            auto begin() const { return m_cells.begin(); }
            auto end() const { return m_cells.end(); }

        private:
            std::span<U> m_cells;
        };

        Matrix() = default;
        // A width x height matrix with every cell set to `fill`. Sizes may be 0.
        Matrix(int width, int height, T fill = T{})
            : m_width(width), m_height(height), m_cells(CellCount(width, height), fill) {}

        int Width() const { return m_width; }
        int Height() const { return m_height; }
        bool Contains(engine::Int2 cell) const {
            return cell.x >= 0 && cell.x < m_width && cell.y >= 0 && cell.y < m_height;
        }

        // Row h, Width() cells: m[h][w].
        Row<T> operator[](int h) {
            assert(h >= 0 && h < m_height && "Matrix: row outside the matrix");
            return Row<T>({m_cells.data() + std::size_t(h) * std::size_t(m_width),
                           std::size_t(m_width)});
        }
        Row<const T> operator[](int h) const {
            assert(h >= 0 && h < m_height && "Matrix: row outside the matrix");
            return Row<const T>({m_cells.data() + std::size_t(h) * std::size_t(m_width),
                                 std::size_t(m_width)});
        }
        // The cell at column cell.x, row cell.y.
        T& At(engine::Int2 cell) {
            assert(Contains(cell) && "Matrix::At: cell outside the matrix");
            return m_cells[std::size_t(cell.y) * std::size_t(m_width) + std::size_t(cell.x)];
        }
        const T& At(engine::Int2 cell) const {
            assert(Contains(cell) && "Matrix::At: cell outside the matrix");
            return m_cells[std::size_t(cell.y) * std::size_t(m_width) + std::size_t(cell.x)];
        }

        void Fill(T value) { m_cells.assign(m_cells.size(), value); }
        T* Data() { return m_cells.data(); }
        const T* Data() const { return m_cells.data(); }
        std::size_t Size() const { return m_cells.size(); }
        bool operator==(const Matrix&) const = default;

    private:
        static std::size_t CellCount(int width, int height) {
            assert(width >= 0 && height >= 0 && "Matrix: a negative size");
            return std::size_t(width) * std::size_t(height);
        }

        int m_width = 0;
        int m_height = 0;
        std::vector<T> m_cells;
    };

    // The first cell in reading order (row by row from the top, each row from the left) for
    // which criterion(cell value, val) holds: true with `coord` set to it, or false with `coord`
    // = (-1, -1) if no cell qualifies.
    template <typename T, typename Criterion>
    static bool FindACell(const Matrix<T>& flags, T val, Criterion criterion, engine::Int2& coord) {
        return FindACell(flags, val, criterion, engine::Int2{0, 0}, coord);
    }

    // The same, searching only from cell `from` onward in reading order. from.x may be
    // Width(), which stands for the start of the next row.
    template <typename T, typename Criterion>
    static bool FindACell(const Matrix<T>& flags, T val, Criterion criterion, engine::Int2 from,
                          engine::Int2& coord) {
        assert(from.x >= 0 && from.x <= flags.Width() && from.y >= 0 &&
               "MyAlgorithm::FindACell: the start is outside the matrix");
        const std::size_t width = std::size_t(flags.Width());
        const T* cells = flags.Data();
        for (std::size_t i = std::size_t(from.y) * width + std::size_t(from.x); i < flags.Size();
             ++i) {
            if (criterion(cells[i], val)) {
                coord = {int(i % width), int(i / width)};
                return true;
            }
        }
        coord = {-1, -1};
        return false;
    }

    // The cells of the smallest eight-connected region of non-Background cells that holds no
    // Forbidden cell, in breadth-first visiting order; of equal sizes, the region whose first
    // cell in reading order comes first. None if every region holds an enemy or there is none.
    // Every cell visited (every non-Background cell) is left Background in `flags`.
    static std::optional<std::vector<engine::Int2>> FindTheSmallestArea(Matrix<CellType>& flags);

    // Rectangles that together cover every Unvisited cell, widest first: each starts at the
    // first Unvisited cell in reading order, runs right to the next Empty cell (or the right
    // edge) and grows down while its whole span holds no Empty cell. Rectangles may overlap
    // (Visited cells do not stop them). A row that stops a rectangle halfway is handed back as
    // Unvisited from the rectangle's left column up to its first Empty cell, so a later
    // rectangle covers it again. Answered in the order found; every non-Empty cell is left
    // Visited in `flags`.
    static std::vector<engine::IntRect> FindColliders(Matrix<CellStatus>& flags);
    // The order FindColliders finds rectangles in: by top row, then by left column.
    static bool FoundBefore(const engine::IntRect& a, const engine::IntRect& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    }

    // The rectangles FindColliders answers for a matrix of Empty and Unvisited marks, kept up to
    // date while marks change. An update works the cover out again row by row from the first
    // changed row, but only around the changed cells and the rectangles that came out
    // differently from before, and stops once the rows below can only repeat what they were.
    class Cover {
    public:
        // What an update changed: the rectangles that left the cover and those that joined
        // it, each list in the cover's order. A rectangle that moved or changed size is in
        // both (once as it was, once as it is).
        struct Change {
            std::vector<engine::IntRect> removed;
            std::vector<engine::IntRect> added;
        };

        // Covers `marks` (Empty or Unvisited cells only) afresh. Sizes up to 65534 cells.
        void Reset(const Matrix<CellStatus>& marks);
        int Width() const { return m_marks.Width(); }
        int Height() const { return m_marks.Height(); }
        // The cells to cover: Unvisited; the others Empty.
        const Matrix<CellStatus>& Marks() const { return m_marks; }
        // Past this share of the cells changed between updates (a cell set twice counting
        // twice), working out only parts of the cover costs more than the whole.
        static constexpr std::size_t kWholeShare = 16;

        // All marks at once (shaped like the cover); the next Update works out the whole
        // cover again.
        void Assign(const Matrix<CellStatus>& marks);
        // Marks (true: to be covered) or unmarks a cell; the rectangles follow at the next
        // Update.
        void Set(engine::Int2 cell, bool marked) {
            CellStatus& mark = m_marks.At(cell);
            const CellStatus now = marked ? CellStatus::Unvisited : CellStatus::Empty;
            if (mark == now) return;
            mark = now;
            // Past the share the whole cover is worked out again: which cells changed no
            // longer matters.
            if (m_changed.size() * kWholeShare <= m_marks.Size()) m_changed.push_back(cell);
        }
        // Brings the rectangles up to date with the cells set since the last update.
        const Change& Update();
        // FindColliders' answer for Marks() as of the last Reset or Update.
        const std::vector<engine::IntRect>& Rects() const { return m_rects; }

    private:
        // The rectangle whose left column is this cell's column and which covers its row:
        // bottom is the row just below it, 0 for none.
        struct Edge {
            std::uint16_t top = 0;
            std::uint16_t right = 0;
            std::uint16_t bottom = 0;
        };
        void Index(const engine::IntRect& r, bool add);
        void Recover();
        void Splice();

        Matrix<CellStatus> m_marks;
        Matrix<Edge> m_edges;
        bool m_indexStale = true;  // m_edges does not describe m_rects yet
        bool m_whole = false;      // the next update works out the whole cover
        std::vector<engine::IntRect> m_rects;
        std::vector<engine::IntRect> m_spliced;  // the next m_rects while it is put together
        std::vector<engine::Int2> m_changed;  // cells set since the last update, perhaps twice
        Change m_change;
    };
};
