// A grid of tiles in the xy-plane. Cell (0, 0) has its bottom-left corner at the object's
// position; cells grow to the right (x) and UP (y); a cell is 1 x 1 world unit times the
// object's scale (rotation is not applied).
//
// The map holds pointers to tiles it does not own: a tile must outlive its use in the map
// (its owner typically keeps them as fields). A tile's look is read when it is drawn; after
// changing a tile in place call RefreshAllTiles.
//
// Drawing: the map is kept as one texture, redrawn where cells changed, and copied in one
// piece each frame; a map too large for that (or seen very close up) draws only its visible
// cells, grouped by tile. In the renderer's backdrop it keeps no texture of its own: it draws
// the cells of the area being redrawn straight into the backdrop.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Tile.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Tilemap : public Drawable {
public:
    Color color = Color::White();  // tints the whole map

    ~Tilemap() override;

    // Puts `tile` into `cell`; nullptr empties it.
    void SetTile(Int2 cell, const Tile* tile);
    // The tile in `cell`, or nullptr.
    const Tile* GetTile(Int2 cell) const;
    // Writes a block of cells at once. In map cells (y up): `area.x`, `area.y` is the block's
    // lowest-left cell, it spans `area.width` cells right and `area.height` cells up, and
    // `tiles` is row-major from the bottom row: tiles[i + j * area.width] goes to cell
    // (area.x + i, area.y + j). Its size must be area.width * area.height.
    void SetTilesBlock(IntRect area, const std::vector<const Tile*>& tiles);
    void ClearAllTiles();
    // Redraws every cell (after a tile was changed in place).
    void RefreshAllTiles();
    // The smallest block holding every tile (x, y lowest cell, y up); empty when no tile.
    IntRect CellBounds() const;
    int TileCount() const { return m_tileCount; }

    // The world centre of a cell, and the cell that holds a world point.
    Vec2 CellCenterWorld(Int2 cell) const;
    Int2 WorldToCell(Vec2 world) const;

    void Draw(Renderer& renderer, const CameraView& view) override;
    void ReleaseTextures() override;
    Bounds WorldBounds() const override;
    // The cells written since the last call (one box round them when there are many), or
    // false after the map grew, moved or was tinted, or through a new view.
    bool TakeBackdropChanges(const CameraView& view, std::vector<IntRect>& changed) override;
    // Its opaque cells round `area`, in runs along the rows merged with the rows below.
    void OpaqueCover(Renderer& renderer, const CameraView& view, const IntRect& area,
                     std::vector<IntRect>& cover) override;

    // Full rebuilds of the cached map texture so far (benchmarks, tests).
    std::uint64_t CacheRebuilds() const { return m_rebuilds; }

private:
    void Grow(IntRect area);
    int IndexOf(Int2 cell) const;
    void MarkDirty(Int2 cell);
    bool DrawCached(Renderer& renderer, Vec2 bottomLeft, float cellW, float cellH);
    // Draws the cells that fall inside `area` (render pixels) one by one, grouped by tile,
    // placed exactly as the cached texture places them.
    void DrawCells(Renderer& renderer, const IntRect& area, Vec2 bottomLeft, float cellW,
                   float cellH);
    // Where DrawCells puts cells: the map's corner on a whole pixel, cell edges rounded from
    // there, and the columns [i0, i1) and rows [j0, j1) that reach `area`.
    struct CellGrid {
        float ox = 0.f, oy = 0.f, cellW = 0.f, cellH = 0.f;
        int i0 = 0, i1 = 0, j0 = 0, j1 = 0;
        float Left(int i) const { return ox + std::round(float(i) * cellW); }
        float Top(int j) const { return oy - std::round(float(j + 1) * cellH); }
        float Bottom(int j) const { return oy - std::round(float(j) * cellH); }
    };
    CellGrid GridOver(const IntRect& area, Vec2 bottomLeft, float cellW, float cellH) const;
    // The pixel rectangles of the grid's cells for which `in(cell index)` holds: runs along
    // each row, a run with the same columns as one of the row below making it taller.
    // Appended to `out`.
    template <typename In>
    void CellRuns(const CellGrid& g, In in, std::vector<IntRect>& out);
    // Copies the `from` part of `texture` into each of the grid's cells for which
    // `in(cell index)` holds.
    template <typename In>
    void CopyCells(SDL_Renderer* sdl, SDL_Texture* texture, const IntRect& from,
                   const CellGrid& g, In in) const;
    // A texture of the whole map as if every cell held one tile: a board's worth of that
    // tile is then copied from it in a few rectangles instead of cell by cell.
    struct Layer {
        const Tile* tile = nullptr;
        SDL_Texture* source = nullptr;  // the tile's texture it was drawn from
        IntRect from;                   // the part of it copied into each cell
        std::uint32_t tint = 0;         // the colour each cell was copied with, as bytes
        Int2 size;
        float cellW = 0.f, cellH = 0.f;
        int columns = 0, rows = 0;
        std::uint64_t epoch = 0;
        std::uint64_t used = 0;
        SDL_Texture* texture = nullptr;  // plain, read back from the drawn one
        SDL_Texture* drawn = nullptr;    // the render target it was drawn on, until read back
    };
    // The layer of `tile`, drawn from `source` (its `from` part) with `tint`, made or brought
    // up to date; nullptr when none can be had. Leaves the render target and clip as they were.
    Layer* LayerOf(Renderer& renderer, const Tile& tile, SDL_Texture* source, const IntRect& from,
                   std::uint32_t tint, float cellW, float cellH);
    // Reads the layers drawn in an earlier frame back into plain textures.
    void SettleLayers(Renderer& renderer);
    static void DestroyLayerTextures(Layer& layer);
    void ReleaseCache();
    void ReleaseLayers();
    // Where the map's bottom-left corner lands through `view`, and its cell size in pixels;
    // false when it has no size there.
    bool Placement(const CameraView& view, Vec2& bottomLeft, float& cellW, float& cellH) const;

    IntRect m_area;                     // the stored block, x/y its lowest cell
    std::vector<const Tile*> m_cells;   // row-major from the bottom row
    int m_tileCount = 0;

    SDL_Texture* m_cache = nullptr;
    Int2 m_cacheSize;
    float m_cacheCellW = 0.f, m_cacheCellH = 0.f;
    IntRect m_cacheArea;
    std::uint64_t m_cacheEpoch = 0;
    bool m_cacheFull = true;            // every cell must be redrawn
    std::vector<Int2> m_dirty;
    std::uint64_t m_rebuilds = 0;

    // What the backdrop has not been told yet.
    struct Look {
        Vec2 position, scale;
        Color color;
        IntRect area;
        float pixelsPerUnit = 0.f;
        bool operator==(const Look&) const = default;
    };
    Look m_backdropLook;
    bool m_backdropSeen = false;
    bool m_backdropAll = true;
    std::vector<Int2> m_backdropCells;  // the first few changed cells
    size_t m_backdropChanged = 0;       // cells changed, at most the whole map
    IntRect m_backdropBox;              // round every changed cell
    std::vector<std::pair<const Tile*, int>> m_drawTiles;  // with their cells; reused by DrawCells
    std::vector<Layer> m_layers;
    std::uint64_t m_layerUses = 0;
    std::vector<IntRect> m_runs;  // reused by DrawCells
    // Reused by OpaqueCover.
    std::vector<std::pair<const Tile*, bool>> m_opaqueTiles;
    std::vector<size_t> m_runsBelow, m_runsHere;
};

}  // namespace engine
