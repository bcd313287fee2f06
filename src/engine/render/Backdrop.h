// The backdrop: the camera's background and the leading run of drawables marked `backdrop`
// (a background picture, a tile map), kept drawn in one texture the size of the target and
// copied to the screen in one opaque pass. Each frame its drawables report what changed
// (Drawable::TakeBackdropChanges) and only those rectangles are drawn again; a new view, a new
// set of drawables, a lost texture or a drawable that cannot say what changed redraws it whole;
// so does a redraw that went without a picture not made yet (beneath a covering overlay, once
// every such picture is there). What a drawable hides completely (Drawable::OpaqueCover: a
// board's opaque cells, an opaque picture) is not drawn beneath it: neither the background colour
// nor the drawables under it (with an accelerated renderer, where a clipped draw keeps its pixels).
// Internal to the render layer: the Renderer owns one and calls it from its world pass.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/CameraView.h"

struct SDL_Texture;

namespace engine {

class Camera;
class Drawable;
class Renderer;

namespace render_detail {

// The smallest whole-pixel rectangle holding `r`.
IntRect OuterPixels(const RectF& r);

// The parts of a rectangle that no hole covers, as disjoint rectangles (bands from the top,
// each merged downward while its columns stay the same). Keeps its room from run to run.
class Uncovered {
public:
    // Fills `pieces` with the parts of `area` outside every rectangle of `holes`. When that
    // would take more than `maxPieces` pieces, answers false with `pieces` holding `area`.
    bool Of(const IntRect& area, const std::vector<IntRect>& holes, size_t maxPieces,
            std::vector<IntRect>& pieces);

private:
    std::vector<IntRect> m_holes;  // clipped to the area
    std::vector<int> m_edges;
    std::vector<std::pair<int, int>> m_spans;
    std::vector<size_t> m_previous, m_current;
};

class Backdrop {
public:
    explicit Backdrop(Renderer& renderer) : m_renderer(renderer) {}
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Brings the texture up to date for the drawables of `sorted` (in drawing order) seen
    // through `view`, and copies it to the current target. Answers how many of `sorted` it
    // covered: 0 when there is no backdrop (no leading backdrop drawable, a target too large
    // for one texture, or no texture to be had), and the caller draws them all itself.
    size_t Draw(const Camera& camera, const CameraView& view,
                const std::vector<Drawable*>& sorted);
    // While the texture is being redrawn: the render-pixel rectangle being redrawn (drawables
    // draw only what falls there, straight onto the texture). nullptr otherwise.
    const IntRect* Redrawing() const { return m_redrawing ? &m_area : nullptr; }
    // Drops the texture (closing, a lost device); the next Draw redraws whole.
    void Release();
    // Makes the texture for the target's size now, if it is not there (ahead of a world that
    // will draw a backdrop); the next Draw redraws whole.
    void Reserve();
    // The texture's pixels in bytes (0 without one).
    std::size_t Bytes() const {
        return m_texture ? std::size_t(m_size.x) * std::size_t(m_size.y) * 4u : 0u;
    }
    // Whole redraws since the renderer was made.
    std::uint64_t Redraws() const { return m_redraws; }

private:
    // Makes the texture for the target's size when missing or outgrown (answers whether it is
    // new), or leaves it without one when none can be had.
    bool MakeTexture();
    // Whether the texture must be redrawn whole; makes it when missing or outgrown.
    bool Prepare(const Camera& camera, const CameraView& view,
                 const std::vector<Drawable*>& sorted, size_t count);
    void Redraw(const Camera& camera, const CameraView& view,
                const std::vector<Drawable*>& sorted, size_t count, bool whole);
    // For the rectangle m_area, what is left to draw of the background colour (m_pieces[0])
    // and of each drawable (m_pieces[1 + i]) once what the drawables above hide is taken out.
    void SplitByCover(const CameraView& view, const std::vector<Drawable*>& sorted,
                      size_t count);

    Renderer& m_renderer;
    SDL_Texture* m_texture = nullptr;
    Int2 m_size;
    std::uint64_t m_epoch = 0;
    std::vector<std::pair<const Drawable*, std::uint64_t>> m_members;  // with creation index
    RectF m_viewport{};
    Vec2 m_center;
    float m_pixelsPerUnit = 0.f;
    Color m_background;
    std::uint64_t m_redraws = 0;
    std::vector<IntRect> m_changes;  // reused each frame
    bool m_redrawing = false;
    // The last redraw went without a picture not made yet (beneath a covering overlay) or
    // with a stand-in size: it is redrawn whole, into the same texture.
    bool m_unfinished = false;
    IntRect m_area{};
    std::vector<IntRect> m_cover;                // reused by SplitByCover
    std::vector<std::vector<IntRect>> m_pieces;  // reused by SplitByCover
    Uncovered m_uncovered;
};

}  // namespace render_detail
}  // namespace engine
