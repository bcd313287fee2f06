/*
 * Keeps a grid of tile pointers that grows as cells are set, and draws it in one of two ways.
 * Without a backdrop area the map is painted into one texture, in which later only changed cells
 * are repainted; with one, the cells over that area are copied, those of widespread tiles from
 * prepared layers. Edits feed two separate records of changes: one for the cached texture, emptied
 * when it is redrawn, and one for the backdrop, emptied by TakeBackdropChanges. Rows count upward
 * in the world while pixels count downward, so the drawing code flips y.
 */
#include "engine/render/Tilemap.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRect.h"

namespace engine {

namespace {

// Above this many pixels the map is drawn cell by cell instead of through one texture.
constexpr long kMaxCachePixels = 12L * 1024 * 1024;

// Up to this many changed cells are reported to the backdrop one by one; more as one box.
constexpr size_t kBackdropCells = 16;

// NaN becomes 0 and the range is clamped before rounding, so the cast to a byte cannot wrap.
// Halves round up: 0.5 gives 127.5 and so 128.
Uint8 ToByte(float v) { return Uint8(std::lround(Clamp(v != v ? 0.f : v, 0.f, 1.f) * 255.f)); }

// Whether `tile`, whose texture is `opaque` or not, is drawn fully opaque in a map tinted
// `mapColor`: then it replaces what is under it.
bool DrawnSolid(const Tile& tile, Color mapColor, bool opaque) {
    // The test is on the rounded byte, the value SDL blends with: a combined alpha of 0.999 gives
    // 255 and counts as solid, 0.99 gives 252 and does not.
    return opaque && ToByte(tile.color.a * mapColor.a) == 255;
}

// The smallest box round both. An empty `a` is passed over, so a box that starts as {} takes the
// first cell's place instead of stretching from the origin.
IntRect Union(const IntRect& a, const IntRect& b) {
    if (a.Area() == 0) return b;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Tilemap::~Tilemap() { ReleaseTextures(); }

// The place of a cell in the row-by-row array, or -1 outside the area. With an area starting at
// (-2, -1) and 4 cells wide, cell (0, 1) is at 2 + 2 * 4 = 10.
int Tilemap::IndexOf(Int2 c) const {
    if (c.x < m_area.x || c.y < m_area.y || c.x >= m_area.x + m_area.width ||
        c.y >= m_area.y + m_area.height)
        return -1;
    return (c.x - m_area.x) + (c.y - m_area.y) * m_area.width;
}

// Widens the stored area to take in `want`; it never shrinks. An area of 4x3 at (0, 0) asked for
// cell (-1, 5) becomes 5x6 at (-1, 0). Every index may shift, so indices and slot references from
// before the call are void.
void Tilemap::Grow(IntRect want) {
    if (m_area.Area() == 0) {
        m_area = want;
        m_cells.assign(size_t(want.Area()), nullptr);
        m_cacheFull = true;
        m_backdropAll = true;
        return;
    }
    int x0 = std::min(m_area.x, want.x), y0 = std::min(m_area.y, want.y);
    int x1 = std::max(m_area.x + m_area.width, want.x + want.width);
    int y1 = std::max(m_area.y + m_area.height, want.y + want.height);
    IntRect grown{x0, y0, x1 - x0, y1 - y0};
    if (grown == m_area) return;
    std::vector<const Tile*> cells(size_t(grown.Area()), nullptr);
    // Each old cell is moved to its index in the wider rows. In the 4x3 to 5x6 case, cell (2, 1)
    // goes from 2 + 1 * 4 = 6 to 3 + 1 * 5 = 8.
    for (int j = 0; j < m_area.height; ++j)
        for (int i = 0; i < m_area.width; ++i)
            cells[size_t((m_area.x + i - x0) + (m_area.y + j - y0) * grown.width)] =
                m_cells[size_t(i + j * m_area.width)];
    m_area = grown;
    m_cells = std::move(cells);
    // The cached texture and the backdrop were both laid out for the old area, so single changed
    // cells no longer describe what to redraw.
    m_cacheFull = true;
    m_backdropAll = true;
}

// Notes one changed cell for both consumers. Each has its own "everything" flag, and while that is
// set, single cells are not collected for it.
void Tilemap::MarkDirty(Int2 cell) {
    if (!m_backdropAll) {
        // Past the limit the list stops growing, but the count and the box go on. A count above
        // the list's length is how TakeBackdropChanges sees that the list is incomplete.
        if (m_backdropCells.size() < kBackdropCells) m_backdropCells.push_back(cell);
        ++m_backdropChanged;
        m_backdropBox = Union(m_backdropBox, {cell.x, cell.y, 1, 1});
    }
    if (m_cacheFull) return;
    // Many changes at once (a new map) are cheaper to redraw whole.
    if (m_dirty.size() > size_t(m_area.Area() / 4)) {
        // With 100 cells the limit is 25: the 27th noted change finds 26 in the list and switches
        // to a full redraw. A cell changed twice counts twice.
        m_cacheFull = true;
        m_dirty.clear();
        return;
    }
    m_dirty.push_back(cell);
}

// Puts a tile in a cell, or empties it with nullptr. The map stores the bare pointer and reads it
// again when drawing, so the tile must outlive its use here.
void Tilemap::SetTile(Int2 cell, const Tile* tile) {
    int i = IndexOf(cell);
    if (i < 0) {
        // Emptying a cell outside the area changes nothing, so it must not make the area grow.
        if (!tile) return;
        Grow({cell.x, cell.y, 1, 1});
        i = IndexOf(cell);
    }
    const Tile*& slot = m_cells[size_t(i)];
    // Setting the same tile again costs no redraw. It also means that a tile edited in place goes
    // unnoticed here; RefreshAllTiles is the way to show that.
    if (slot == tile) return;
    // Keeps m_tileCount equal to the number of non-null cells: +1 for filling, -1 for emptying, 0
    // for a swap. Draw, OpaqueCover and CellBounds take a count of 0 as an empty map.
    m_tileCount += (tile ? 1 : 0) - (slot ? 1 : 0);
    slot = tile;
    MarkDirty(cell);
}

const Tile* Tilemap::GetTile(Int2 cell) const {
    int i = IndexOf(cell);
    return i < 0 ? nullptr : m_cells[size_t(i)];
}

void Tilemap::SetTilesBlock(IntRect area, const std::vector<const Tile*>& tiles) {
    // A block whose tile list does not match its size is the caller's mistake.
    assert(tiles.size() == size_t(std::max(0, area.Area())) &&
           "SetTilesBlock needs exactly width * height tiles");
    // Grow and the division by the width below need a real area.
    if (area.width <= 0 || area.height <= 0) return;
    if (tiles.size() != size_t(area.Area()))
        Log::Error("tile block of " + std::to_string(area.width) + "x" +
                   std::to_string(area.height) + " cells got " + std::to_string(tiles.size()) +
                   " tiles; writing those that fit");
    // One growth for the whole block, instead of a new array for each cell that falls outside.
    // Every IndexOf in the loop is then valid.
    Grow(area);
    // Where asserts are compiled out, a list of the wrong length is cut to what fits: surplus
    // tiles are dropped, and cells with no entry keep their tile.
    size_t n = std::min(tiles.size(), size_t(area.Area()));
    for (size_t k = 0; k < n; ++k) {
        // The list runs along the row of lowest y first, then upward: in a block 3 wide, entry 4
        // lands at (area.x + 1, area.y + 1). Null entries empty their cells.
        Int2 cell{area.x + int(k) % area.width, area.y + int(k) / area.width};
        const Tile*& slot = m_cells[size_t(IndexOf(cell))];
        if (slot == tiles[k]) continue;
        m_tileCount += (tiles[k] ? 1 : 0) - (slot ? 1 : 0);
        slot = tiles[k];
        MarkDirty(cell);
    }
}

// Empties the cells but keeps the area and its storage, so filling the same region again needs no
// growth.
void Tilemap::ClearAllTiles() {
    std::fill(m_cells.begin(), m_cells.end(), nullptr);
    m_tileCount = 0;
    RefreshAllTiles();
}

// Has everything drawn anew without touching the cells, for instance after a Tile in use was given
// another sprite or colour.
void Tilemap::RefreshAllTiles() {
    m_cacheFull = true;
    m_dirty.clear();
    // Every cell changed: the backdrop redraws the map's box.
    m_backdropChanged = kBackdropCells + size_t(m_area.Area());
    // The union keeps the cells noted before, though the map's box takes them in already once it
    // has an area.
    m_backdropBox = Union(m_backdropBox, m_area);
}

// The box of the cells that hold a tile, found by a scan of the whole area. It can be smaller than
// m_area, which does not shrink when cells are emptied.
IntRect Tilemap::CellBounds() const {
    if (m_tileCount == 0) return {};
    // Starts inside out, the minimum past the far edge and the maximum before the near one, so the
    // first tile found sets all four. The count check above ensures there is one.
    int x0 = m_area.x + m_area.width, y0 = m_area.y + m_area.height, x1 = m_area.x - 1,
        y1 = m_area.y - 1;
    for (int j = 0; j < m_area.height; ++j)
        for (int i = 0; i < m_area.width; ++i)
            if (m_cells[size_t(i + j * m_area.width)]) {
                x0 = std::min(x0, m_area.x + i);
                x1 = std::max(x1, m_area.x + i);
                y0 = std::min(y0, m_area.y + j);
                y1 = std::max(y1, m_area.y + j);
            }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// With the origin at x 10 and a scale of 0.5, cell 2 has its centre at 10 + 2.5 * 0.5 = 11.25.
Vec2 Tilemap::CellCenterWorld(Int2 cell) const {
    Vec2 o = transform().Position().XY();
    Vec2 s = transform().LossyScale();
    return {o.x + (float(cell.x) + 0.5f) * s.x, o.y + (float(cell.y) + 0.5f) * s.y};
}

// Rounds down rather than toward zero, so that cells left of or below the origin come out right:
// at scale 1, an offset of -0.5 is in cell -1, not 0.
Int2 Tilemap::WorldToCell(Vec2 world) const {
    Vec2 o = transform().Position().XY();
    Vec2 s = transform().LossyScale();
    return {int(std::floor((world.x - o.x) / s.x)), int(std::floor((world.y - o.y) / s.y))};
}

Bounds Tilemap::WorldBounds() const {
    IntRect b = CellBounds();
    Vec2 o = transform().Position().XY();
    Vec2 s = transform().LossyScale();
    Vec2 lo{o.x + float(b.x) * s.x, o.y + float(b.y) * s.y};
    Vec2 hi{o.x + float(b.x + b.width) * s.x, o.y + float(b.y + b.height) * s.y};
    // A negative scale swaps the corners, hence the sorting of each axis.
    return Bounds::FromMinMax({std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                              {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

void Tilemap::ReleaseTextures() {
    ReleaseCache();
    ReleaseLayers();
}

// Marks the cache as full besides freeing it, so the next DrawCached paints every cell and the
// list of changed ones has no more use.
void Tilemap::ReleaseCache() {
    if (m_cache) SDL_DestroyTexture(m_cache);
    m_cache = nullptr;
    m_cacheFull = true;
    m_dirty.clear();
}

void Tilemap::ReleaseLayers() {
    for (Layer& l : m_layers) DestroyLayerTextures(l);
    m_layers.clear();
}

void Tilemap::DestroyLayerTextures(Layer& layer) {
    if (layer.texture) SDL_DestroyTexture(layer.texture);
    if (layer.drawn) SDL_DestroyTexture(layer.drawn);
    layer.texture = layer.drawn = nullptr;
}

// Swaps each layer's render target for a plain texture with the same pixels. A settled layer has
// no `drawn` and is skipped from then on. One from an older texture epoch is left alone, as
// LayerOf will draw it again anyway.
void Tilemap::SettleLayers(Renderer& renderer) {
    for (Layer& l : m_layers) {
        if (!l.drawn || renderer.TextureEpoch() != l.epoch) continue;
        SDL_Renderer* sdl = renderer.SdlRenderer();
        SDL_Texture* plain = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STATIC, l.size.x, l.size.y);
        std::vector<Uint32> pixels(size_t(l.size.x) * size_t(l.size.y));
        renderer.SetRenderTarget(l.drawn);
        const bool read = plain &&
                          SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                               pixels.data(), l.size.x * 4) == 0 &&
                          SDL_UpdateTexture(plain, nullptr, pixels.data(), l.size.x * 4) == 0;
        renderer.SetRenderTarget(nullptr);
        if (!read) {
            // The drawn texture serves on.
            if (plain) SDL_DestroyTexture(plain);
            continue;
        }
        SDL_SetTextureScaleMode(plain, SDL_ScaleModeNearest);
        // The target is given up only once the plain copy is complete, so the layer has a usable
        // texture at every exit.
        SDL_DestroyTexture(l.drawn);
        l.drawn = nullptr;
        l.texture = plain;
    }
}

// Draws the map through one texture of its exact pixel size. False means that this way is not
// open, the map being too large or the texture refused, and Draw then copies cells. A map that
// rounds to no pixels returns true, as there is nothing left to draw.
bool Tilemap::DrawCached(Renderer& renderer, Vec2 bottomLeft, float cellW, float cellH) {
    SDL_Renderer* sdl = renderer.SdlRenderer();
    Int2 size{int(std::lround(float(m_area.width) * cellW)),
              int(std::lround(float(m_area.height) * cellH))};
    if (size.x <= 0 || size.y <= 0) return true;
    // The limit itself still passes: 4096 x 3072 is exactly 12 * 1024 * 1024 pixels.
    if (size.x > renderer.MaxTextureSize() || size.y > renderer.MaxTextureSize() ||
        long(size.x) * size.y > kMaxCachePixels)
        return false;
    bool full = m_cacheFull || !m_cache || size != m_cacheSize || cellW != m_cacheCellW ||
                cellH != m_cacheCellH || !(m_area == m_cacheArea) ||
                m_cacheEpoch != renderer.TextureEpoch();
    // A full repaint needs a new texture only when the size or the texture epoch changed. If just
    // the cells or the area differ, the old one is cleared and painted over.
    if (full && (!m_cache || size != m_cacheSize || m_cacheEpoch != renderer.TextureEpoch())) {
        if (m_cache) SDL_DestroyTexture(m_cache);
        m_cache = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    size.x, size.y);
        if (!m_cache) return false;
        SDL_SetTextureBlendMode(m_cache, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(m_cache, SDL_ScaleModeNearest);
    }
    if (full || !m_dirty.empty()) {
        // Tiles never overlap, so each cell is copied as it is, alpha included: the texture
        // then holds exactly the pixels that direct drawing would blend onto the screen.
        renderer.SetRenderTarget(m_cache);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
        // A cell's pixels in the cache, with row 0 at the bottom. Both edges are rounded from the
        // cell's index, so neighbours share an edge without gap or overlap: at 10.5 pixels per
        // cell, cell 0 spans 0 to 11 and cell 1 spans 11 to 21.
        auto cellRect = [&](Int2 c) {
            int i = c.x - m_area.x, j = c.y - m_area.y;
            float x0 = std::round(float(i) * cellW), x1 = std::round(float(i + 1) * cellW);
            float y1 = float(size.y) - std::round(float(j) * cellH);
            float y0 = float(size.y) - std::round(float(j + 1) * cellH);
            return RectF{x0, y0, x1 - x0, y1 - y0};
        };
        // Cells grouped by tile: each tile's texture state is set once and its copies follow
        // one another, which the renderer can batch.
        std::vector<std::pair<const Tile*, Int2>> cells;
        if (full) {
            // After the clear only cells with a tile need work. The partial path below must also
            // collect emptied cells, to wipe their old pixels.
            SDL_RenderClear(sdl);
            for (int j = 0; j < m_area.height; ++j)
                for (int i = 0; i < m_area.width; ++i)
                    if (const Tile* t = m_cells[size_t(i + j * m_area.width)])
                        cells.emplace_back(t, Int2{m_area.x + i, m_area.y + j});
            ++m_rebuilds;
        } else {
            for (Int2 c : m_dirty)
                if (IndexOf(c) >= 0) cells.emplace_back(m_cells[size_t(IndexOf(c))], c);
        }
        std::stable_sort(cells.begin(), cells.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < cells.size();) {
            const Tile* tile = cells[k].first;
            size_t end = k;
            while (end < cells.size() && cells[end].first == tile) ++end;
            IntRect src;
            SDL_Texture* t = tile && tile->sprite
                                 ? renderer.SpriteTexture(*tile->sprite, {cellW, cellH}, src)
                                 : nullptr;
            if (t) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(t, ToByte(tile->color.r), ToByte(tile->color.g),
                                       ToByte(tile->color.b));
                SDL_SetTextureAlphaMod(t, ToByte(tile->color.a));
            }
            const SDL_Rect from = ToSdl(src);
            for (; k < end; ++k) {
                const SDL_FRect r = ToSdl(cellRect(cells[k].second));
                if (t)
                    SDL_RenderCopyF(sdl, t, &from, &r);
                else if (!tile || !tile->sprite)
                    SDL_RenderFillRectF(sdl, &r);  // emptied: transparent again
            }
            // The blend mode stays with the texture, so it is put back for whatever draws with it
            // next.
            if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        renderer.SetRenderTarget(nullptr);
        // What the texture now holds, for the comparison in the next frame.
        m_cacheSize = size;
        m_cacheCellW = cellW;
        m_cacheCellH = cellH;
        m_cacheArea = m_area;
        m_cacheEpoch = renderer.TextureEpoch();
        m_cacheFull = false;
        m_dirty.clear();
    }
    // The bottom edge is the rounded one, as the map is placed by its lower left corner; the top
    // follows from the texture's height.
    SDL_FRect dst{std::round(bottomLeft.x), std::round(bottomLeft.y) - float(size.y),
                  float(size.x), float(size.y)};
    // The map's own colour is applied to the finished texture, so tinting or fading the map needs
    // no repaint.
    SDL_SetTextureColorMod(m_cache, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(m_cache, ToByte(color.a));
    SDL_RenderCopyF(sdl, m_cache, nullptr, &dst);
    return true;
}

// The range of columns and rows that may touch a pixel area. With 32-pixel cells, the map's left
// edge at 0 and pixels 100 to 150, the columns are 2 up to but not including 6, cut to the map. If
// the area misses the map the range is empty and the loops over it do nothing.
Tilemap::CellGrid Tilemap::GridOver(const IntRect& area, Vec2 bottomLeft, float cellW,
                                    float cellH) const {
    // A cell of margin round `area`: rounding moves edges by half a pixel.
    CellGrid g;
    g.ox = std::round(bottomLeft.x);
    g.oy = std::round(bottomLeft.y);
    g.cellW = cellW;
    g.cellH = cellH;
    g.i0 = std::max(0, int(std::floor((float(area.x) - g.ox) / cellW)) - 1);
    g.i1 = std::min(m_area.width, int(std::ceil((float(area.x + area.width) - g.ox) / cellW)) + 1);
    g.j0 = std::max(0, int(std::floor((g.oy - float(area.y + area.height)) / cellH)) - 1);
    g.j1 = std::min(m_area.height, int(std::ceil((g.oy - float(area.y)) / cellH)) + 1);
    return g;
}

// Appends to `out` the rectangles covering the cells that `in` accepts. What `out` held before
// stays untouched, since only rectangles added in this call are extended.
template <typename In>
void Tilemap::CellRuns(const CellGrid& g, In in, std::vector<IntRect>& out) {
    // Rows run upward on the screen: a run with the same columns as one of the row below
    // (drawn just beneath it) makes that rectangle taller.
    m_runsBelow.clear();
    for (int j = g.j0; j < g.j1; ++j) {
        const int top = int(g.Top(j)), bottom = int(g.Bottom(j));
        // Indices are kept rather than pointers, because adding to `out` can move its elements.
        m_runsHere.clear();
        auto add = [&](int from, int to) {
            const int x0 = int(g.Left(from)), x1 = int(g.Left(to));
            for (size_t k : m_runsBelow)
                if (out[k].x == x0 && out[k].width == x1 - x0 && out[k].y == bottom) {
                    // With the row below at y 288 and 32 high, an equal run ending at 288 and
                    // starting at 256 turns it into y 256, height 64.
                    out[k].y = top;
                    out[k].height += bottom - top;
                    m_runsHere.push_back(k);
                    return;
                }
            m_runsHere.push_back(out.size());
            out.push_back({x0, top, x1 - x0, bottom - top});
        };
        int run = -1;
        for (int i = g.i0; i < g.i1; ++i) {
            const bool o = in(size_t(i + j * m_area.width));
            if (o && run < 0) run = i;
            if (!o && run >= 0) {
                add(run, i);
                run = -1;
            }
        }
        // A run that reaches the last column has no cell after it to close it.
        if (run >= 0) add(run, g.i1);
        // A row without runs leaves the list empty, so rectangles do not join across a gap.
        std::swap(m_runsBelow, m_runsHere);
    }
}

template <typename In>
void Tilemap::CopyCells(SDL_Renderer* sdl, SDL_Texture* texture, const IntRect& from,
                        const CellGrid& g, In in) const {
    const SDL_Rect src = ToSdl(from);
    for (int j = g.j0; j < g.j1; ++j) {
        const float y0 = g.Top(j), y1 = g.Bottom(j);
        for (int i = g.i0; i < g.i1; ++i) {
            if (!in(size_t(i + j * m_area.width))) continue;
            const float x0 = g.Left(i), x1 = g.Left(i + 1);
            const SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopyF(sdl, texture, &src, &r);
        }
    }
}

namespace {

// At least this many cells of one tile in a backdrop redraw are copied from its layer.
constexpr int kLayerCells = 24;
// Layers kept at most (the tiles that fill a board: its empty and its captured ground).
constexpr size_t kMaxLayers = 3;

// One number for the whole tint, quick to compare in LayerOf: 255, 128, 0, 255 becomes 0xFF8000FF.
std::uint32_t TintBytes(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return std::uint32_t(r) << 24 | std::uint32_t(g) << 16 | std::uint32_t(b) << 8 | a;
}

}  // namespace

// Returns a texture with this tile in every cell of the map, from which DrawCells can copy whole
// runs. Null sends the caller back to copying single cells. The pointer is into m_layers, so a
// later call may invalidate it.
Tilemap::Layer* Tilemap::LayerOf(Renderer& renderer, const Tile& tile, SDL_Texture* source,
                                 const IntRect& from, std::uint32_t tint, float cellW,
                                 float cellH) {
    // SDL's software renderer copies cells cheaply, and its pictures stay as they always were.
    if (!renderer.Accelerated()) return nullptr;
    const Int2 size{int(std::round(float(m_area.width) * cellW)),
                    int(std::round(float(m_area.height) * cellH))};
    if (size.x <= 0 || size.y <= 0 || size.x > renderer.MaxTextureSize() ||
        size.y > renderer.MaxTextureSize() || long(size.x) * size.y > kMaxCachePixels)
        return nullptr;
    const std::uint64_t epoch = renderer.TextureEpoch();
    Layer* layer = nullptr;
    for (Layer& l : m_layers)
        if (l.tile == &tile) layer = &l;
    // Everything that shapes the pixels is compared. The map's position and its cells are not: the
    // layer starts at the map's corner and is filled throughout, so moving the map or changing
    // tiles leaves it valid.
    if (layer && layer->source == source && layer->from == from && layer->tint == tint &&
        layer->size == size && layer->cellW == cellW && layer->cellH == cellH &&
        layer->columns == m_area.width && layer->rows == m_area.height && layer->epoch == epoch) {
        layer->used = ++m_layerUses;
        return layer;
    }
    if (!layer && m_layers.size() >= kMaxLayers) {
        // With all places taken, the layer whose last use lies furthest back is drawn over; `used`
        // comes from a counter that rises with each use.
        layer = &*std::min_element(m_layers.begin(), m_layers.end(),
                                   [](const Layer& a, const Layer& b) { return a.used < b.used; });
    }
    if (!layer) layer = &m_layers.emplace_back();
    // Drawn again: what it holds is of another look.
    DestroyLayerTextures(*layer);
    // Drawn on a render target, copied from it in this frame, and read back into a plain
    // texture in the next (SettleLayers), once the drawing is done and reading it waits for
    // nothing: Mesa's CPU renderer waits (about a millisecond) in a redraw that copies from
    // two drawn textures, and not when they are plain ones.
    SDL_Renderer* sdl = renderer.SdlRenderer();
    layer->drawn =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!layer->drawn) {
        // An entry without a texture must not stay, or a later match could hand it out.
        m_layers.erase(m_layers.begin() + (layer - m_layers.data()));
        return nullptr;
    }
    SDL_SetTextureScaleMode(layer->drawn, SDL_ScaleModeNearest);
    // Every cell placed as on the target, the map's top-left corner at the layer's origin,
    // copied as it is (alpha included): a cell copied back blends exactly as the tile would.
    renderer.SetRenderTarget(layer->drawn);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(source, Uint8(tint >> 24), Uint8(tint >> 16), Uint8(tint >> 8));
    SDL_SetTextureAlphaMod(source, Uint8(tint));
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    // The bottom edge at size.y puts the top row at 0, so pixel offsets from the map's top-left
    // corner apply to the layer unchanged.
    const CellGrid whole{0.f, float(size.y), cellW, cellH, 0, m_area.width, 0, m_area.height};
    CopyCells(sdl, source, from, whole, [](size_t) { return true; });
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    renderer.SetRenderTarget(nullptr);
    layer->tile = &tile;
    layer->source = source;
    layer->from = from;
    layer->tint = tint;
    layer->size = size;
    layer->cellW = cellW;
    layer->cellH = cellH;
    layer->columns = m_area.width;
    layer->rows = m_area.height;
    layer->epoch = epoch;
    layer->used = ++m_layerUses;
    return layer;
}

// Copies the cells that touch `area` straight to the current target: first it counts the cells of
// each tile there, then draws tile by tile, from a layer or one by one.
void Tilemap::DrawCells(Renderer& renderer, const IntRect& area, Vec2 bottomLeft, float cellW,
                        float cellH) {
    const CellGrid g = GridOver(area, bottomLeft, cellW, cellH);
    // One pass per distinct tile keeps copies of the same texture together (SDL batches them).
    m_drawTiles.clear();
    const Tile* last = nullptr;
    size_t lastAt = 0;
    for (int j = g.j0; j < g.j1; ++j)
        for (int i = g.i0; i < g.i1; ++i) {
            const Tile* t = m_cells[size_t(i + j * m_area.width)];
            if (!t || !t->sprite) continue;
            // Neighbours often share a tile, so the search runs only when the tile changes. The
            // position is kept as an index because an insertion can move the vector.
            if (t != last) {
                auto it = std::find_if(m_drawTiles.begin(), m_drawTiles.end(),
                                       [t](const auto& d) { return d.first == t; });
                if (it == m_drawTiles.end()) it = m_drawTiles.insert(it, {t, 0});
                last = t;
                lastAt = size_t(it - m_drawTiles.begin());
            }
            ++m_drawTiles[lastAt].second;
        }
    // Layers serve the backdrop, whose texture keeps what they give.
    const bool layers = renderer.BackdropArea() != nullptr;
    SDL_Renderer* sdl = renderer.SdlRenderer();
    for (const auto& [tile, cells] : m_drawTiles) {
        IntRect src;
        bool opaque = false;
        SDL_Texture* t = renderer.SpriteTexture(*tile->sprite, {cellW, cellH}, src, &opaque);
        if (!t) continue;
        // Here the map's colour is multiplied into each tile's, as there is no finished map
        // texture to tint.
        const Uint8 r = ToByte(tile->color.r * color.r), gr = ToByte(tile->color.g * color.g),
                    b = ToByte(tile->color.b * color.b), a = ToByte(tile->color.a * color.a);
        // An opaque tile replaces what is under it: no need to blend.
        const bool solid = DrawnSolid(*tile, color, opaque);
        const SDL_BlendMode blend = solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        // The count covers only the area being redrawn, so a small redraw does not cause a layer
        // to be made.
        if (layers && cells >= kLayerCells) {
            if (Layer* layer =
                    LayerOf(renderer, *tile, t, src, TintBytes(r, gr, b, a), cellW, cellH)) {
                m_runs.clear();
                CellRuns(
                    g, [&](size_t c) { return m_cells[c] == tile; }, m_runs);
                SDL_Texture* copied = layer->texture ? layer->texture : layer->drawn;
                SDL_SetTextureBlendMode(copied, blend);
                // Where the layer's top-left corner falls on the target. If that is x 40, a run at
                // x 104 is read from x 64 of the layer.
                const int ox = int(g.Left(0)), oy = int(g.Top(m_area.height - 1));
                for (const IntRect& run : m_runs) {
                    const SDL_Rect to = ToSdl(run);
                    const SDL_Rect from{run.x - ox, run.y - oy, run.width, run.height};
                    SDL_RenderCopy(sdl, copied, &from, &to);
                }
                continue;
            }
        }
        SDL_SetTextureColorMod(t, r, gr, b);
        SDL_SetTextureAlphaMod(t, a);
        SDL_SetTextureBlendMode(t, blend);
        CopyCells(sdl, t, src, g, [&](size_t c) { return m_cells[c] == tile; });
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
}

// Adds the rectangles within reach of `area` that this map paints fully opaque. It uses the same
// placement, grid and opacity test as DrawCells, and must go on doing so for the cover to match
// what is drawn.
void Tilemap::OpaqueCover(Renderer& renderer, const CameraView& view, const IntRect& area,
                          std::vector<IntRect>& cover) {
    if (m_tileCount == 0) return;
    Vec2 bottomLeft;
    float cellW = 0.f, cellH = 0.f;
    if (!Placement(view, bottomLeft, cellW, cellH)) return;
    const CellGrid g = GridOver(area, bottomLeft, cellW, cellH);
    // Whether a tile draws opaque: asked once per tile, of the texture its draw will use.
    m_opaqueTiles.clear();
    auto opaque = [&](const Tile* tile) {
        // With `true` passed in, only the tint is tested, so a see-through tile is dismissed
        // without asking for its texture.
        if (!tile || !tile->sprite || !DrawnSolid(*tile, color, true)) return false;
        for (const auto& [t, o] : m_opaqueTiles)
            if (t == tile) return o;
        IntRect src;
        bool o = false;
        renderer.SpriteTexture(*tile->sprite, {cellW, cellH}, src, &o);
        m_opaqueTiles.emplace_back(tile, o);
        return o;
    };
    CellRuns(
        g, [&](size_t c) { return opaque(m_cells[c]); }, cover);
}

// Gives the cell size in pixels and the screen position of the area's lower left corner. False
// means that the cells have no extent; callers must stop then, as GridOver divides by the sizes.
bool Tilemap::Placement(const CameraView& view, Vec2& bottomLeft, float& cellW,
                        float& cellH) const {
    Vec2 scale = transform().LossyScale();
    cellW = view.pixelsPerUnit * std::fabs(scale.x);
    cellH = view.pixelsPerUnit * std::fabs(scale.y);
    if (cellW <= 0.f || cellH <= 0.f) return false;
    Vec2 o = transform().Position().XY();
    bottomLeft = view.WorldToScreen(
        {o.x + float(m_area.x) * std::fabs(scale.x), o.y + float(m_area.y) * std::fabs(scale.y)});
    return true;
}

void Tilemap::Draw(Renderer& renderer, const CameraView& view) {
    if (m_tileCount == 0 || !(color.a > 0.f)) return;
    Vec2 bottomLeft;
    float cellW = 0.f, cellH = 0.f;
    if (!Placement(view, bottomLeft, cellW, cellH)) return;
    if (const IntRect* area = renderer.BackdropArea()) {
        // Each way of drawing frees the textures of the other, so a map does not hold both sets.
        if (m_cache) ReleaseCache();
        DrawCells(renderer, *area, bottomLeft, cellW, cellH);
        return;
    }
    if (!m_layers.empty()) ReleaseLayers();
    if (!DrawCached(renderer, bottomLeft, cellW, cellH)) {
        ReleaseTextures();
        const RectF& vp = view.viewport;
        // The extra pixel makes up for a fractional start: a view from 0.5 to 10.5 is 10 wide but
        // needs pixels 0 to 10, which are 11.
        IntRect visible{int(std::floor(vp.x)), int(std::floor(vp.y)), int(std::ceil(vp.w)) + 1,
                      int(std::ceil(vp.h)) + 1};
        DrawCells(renderer, visible, bottomLeft, cellW, cellH);
    }
}

// Returns true if the map looks as it did at the last call apart from the rectangles added to
// `changed`; false if its look or area changed, in which case none are added. Each call empties
// the record, so its answer must be used: the next call will not repeat it.
bool Tilemap::TakeBackdropChanges(const CameraView& view, std::vector<IntRect>& changed) {
    // Asked in every frame before any redraw: layers drawn in the frame before are read back.
    if (m_renderer && !m_layers.empty()) SettleLayers(*m_renderer);
    Look now{transform().Position().XY(), transform().LossyScale(), color, m_area,
             view.pixelsPerUnit};
    bool same = m_backdropSeen && !m_backdropAll && now == m_backdropLook;
    m_backdropLook = now;
    m_backdropSeen = true;
    m_backdropAll = false;
    Vec2 bottomLeft;
    float cellW = 0.f, cellH = 0.f;
    if (same && m_backdropChanged > 0 && Placement(view, bottomLeft, cellW, cellH)) {
        // A pixel of margin: the map is placed on whole pixels, cells may round either way.
        auto pixels = [&](const IntRect& c) {
            // Screen y grows downward, so the cell's upper edge gives the smaller y. The cell is
            // taken relative to m_area, whose corner bottomLeft is.
            float x0 = bottomLeft.x + float(c.x - m_area.x) * cellW;
            float x1 = bottomLeft.x + float(c.x + c.width - m_area.x) * cellW;
            float y0 = bottomLeft.y - float(c.y + c.height - m_area.y) * cellH;
            float y1 = bottomLeft.y - float(c.y - m_area.y) * cellH;
            int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
            int right = int(std::ceil(x1)) + 1, bottom = int(std::ceil(y1)) + 1;
            return IntRect{left, top, right - left, bottom - top};
        };
        // After 17 changes the list holds only 16 cells, so the box round all of them is reported
        // instead.
        if (m_backdropChanged > m_backdropCells.size())
            changed.push_back(pixels(m_backdropBox));
        else
            for (Int2 c : m_backdropCells) changed.push_back(pixels({c.x, c.y, 1, 1}));
    }
    m_backdropCells.clear();
    m_backdropChanged = 0;
    m_backdropBox = {};
    return same;
}

}  // namespace engine
