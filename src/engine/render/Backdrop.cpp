#include "engine/render/Backdrop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRect.h"
#include "engine/render/SpriteTextures.h"

namespace engine::render_detail {

namespace {

// Above this many changed rectangles in a frame (a spreading fill) one box round them all is
// cheaper to redraw than each of them.
constexpr size_t kMaxChanges = 16;

// Above this many pieces, what an opaque cover leaves of a drawable (a board cut into many
// small captured regions) is drawn whole rather than in each piece.
constexpr size_t kMaxPieces = 48;

bool SameRect(const RectF& a, const RectF& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

IntRect OuterPixels(const RectF& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::ceil(r.x + r.w)), y1 = int(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Uncovered::Of(const IntRect& area, const std::vector<IntRect>& holes, size_t maxPieces,
                   std::vector<IntRect>& pieces) {
    pieces.clear();
    if (area.width <= 0 || area.height <= 0) return true;
    const int right = area.x + area.width, bottom = area.y + area.height;
    m_holes.clear();
    m_edges.assign({area.y, bottom});
    for (const IntRect& h : holes) {
        const int x0 = std::max(h.x, area.x), x1 = std::min(h.x + h.width, right);
        const int y0 = std::max(h.y, area.y), y1 = std::min(h.y + h.height, bottom);
        if (x0 >= x1 || y0 >= y1) continue;
        m_holes.push_back({x0, y0, x1 - x0, y1 - y0});
        m_edges.push_back(y0);
        m_edges.push_back(y1);
    }
    if (m_holes.empty()) {
        pieces.push_back(area);
        return true;
    }
    std::sort(m_edges.begin(), m_edges.end());
    m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
    m_previous.clear();
    for (size_t band = 0; band + 1 < m_edges.size(); ++band) {
        const int y0 = m_edges[band], y1 = m_edges[band + 1];
        // The holes across this band, left to right; between them is what is left.
        m_spans.clear();
        for (const IntRect& h : m_holes)
            if (h.y <= y0 && h.y + h.height >= y1) m_spans.emplace_back(h.x, h.x + h.width);
        std::sort(m_spans.begin(), m_spans.end());
        m_current.clear();
        auto add = [&](int x0, int x1) {
            // The same columns as a piece ending just above: that piece grows down.
            for (size_t i : m_previous)
                if (pieces[i].x == x0 && pieces[i].width == x1 - x0) {
                    pieces[i].height += y1 - y0;
                    m_current.push_back(i);
                    return;
                }
            m_current.push_back(pieces.size());
            pieces.push_back({x0, y0, x1 - x0, y1 - y0});
        };
        int x = area.x;
        for (const auto& [s, e] : m_spans) {
            if (s > x) add(x, s);
            x = std::max(x, e);
        }
        if (x < right) add(x, right);
        if (pieces.size() > maxPieces) {
            pieces.assign(1, area);
            return false;
        }
        std::swap(m_previous, m_current);
    }
    return true;
}

Backdrop::~Backdrop() { Release(); }

void Backdrop::Release() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
}

bool Backdrop::MakeTexture() {
    Int2 size = m_renderer.RenderSize();
    if (m_texture && m_size == size && m_epoch == m_renderer.TextureEpoch()) return false;
    Release();
    m_texture = SDL_CreateTexture(m_renderer.SdlRenderer(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!m_texture) return true;
    SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    m_size = size;
    m_epoch = m_renderer.TextureEpoch();
    return true;
}

void Backdrop::Reserve() {
    Int2 size = m_renderer.RenderSize();
    int maxSize = m_renderer.MaxTextureSize();
    if (size.x <= 0 || size.y <= 0 || size.x > maxSize || size.y > maxSize) return;
    if (MakeTexture()) m_members.clear();
}

bool Backdrop::Prepare(const Camera& camera, const CameraView& view,
                       const std::vector<Drawable*>& sorted, size_t count) {
    bool whole = MakeTexture();
    if (!m_texture) return true;
    // The same drawables through the same view, or everything is redrawn.
    bool sameMembers = m_members.size() == count;
    for (size_t i = 0; sameMembers && i < count; ++i)
        sameMembers = m_members[i].first == sorted[i] &&
                      m_members[i].second == sorted[i]->CreationIndex();
    if (!sameMembers) {
        m_members.clear();
        for (size_t i = 0; i < count; ++i)
            m_members.emplace_back(sorted[i], sorted[i]->CreationIndex());
        whole = true;
    }
    if (!SameRect(view.viewport, m_viewport) || !(view.center == m_center) ||
        view.pixelsPerUnit != m_pixelsPerUnit || !(camera.backgroundColor == m_background)) {
        m_viewport = view.viewport;
        m_center = view.center;
        m_pixelsPerUnit = view.pixelsPerUnit;
        m_background = camera.backgroundColor;
        whole = true;
    }
    if (m_unfinished) whole = true;
    return whole;
}

size_t Backdrop::Draw(const Camera& camera, const CameraView& view,
                      const std::vector<Drawable*>& sorted) {
    size_t count = 0;
    while (count < sorted.size() && sorted[count]->backdrop) ++count;
    Int2 size = m_renderer.RenderSize();
    int maxSize = m_renderer.MaxTextureSize();
    if (count == 0 || size.x > maxSize || size.y > maxSize) {
        m_members.clear();
        return 0;
    }
    bool whole = Prepare(camera, view, sorted, count);
    if (!m_texture) {
        m_members.clear();
        return 0;
    }
    // Every drawable is asked, so that each forgets what it reported.
    m_changes.clear();
    for (size_t i = 0; i < count; ++i)
        if (!sorted[i]->TakeBackdropChanges(view, m_changes)) whole = true;
    // Beneath a covering overlay, a backdrop drawn without some pictures waits until they are
    // all there, rather than being drawn whole again in every frame while they are made.
    const SpriteTextures* textures = m_renderer.m_textures.get();
    const bool wait = m_unfinished && m_renderer.m_coveringOverlay >= 0 && textures &&
                      textures->MissesPending() > 0;
    if (!wait && (whole || !m_changes.empty())) Redraw(camera, view, sorted, count, whole);
    IntRect clip = OuterPixels(view.viewport);
    m_renderer.ApplyClip(&clip);
    const SDL_Rect area = ToSdl(clip);
    SDL_RenderCopy(m_renderer.SdlRenderer(), m_texture, &area, &area);
    return count;
}

void Backdrop::Redraw(const Camera& camera, const CameraView& view,
                      const std::vector<Drawable*>& sorted, size_t count, bool whole) {
    IntRect clip = OuterPixels(view.viewport);
    if (whole) {
        m_changes.assign(1, clip);
        ++m_redraws;
    } else if (m_changes.size() > kMaxChanges) {
        SDL_Rect box = ToSdl(m_changes[0]);
        for (const IntRect& r : m_changes) {
            const SDL_Rect change = ToSdl(r);
            SDL_UnionRect(&box, &change, &box);
        }
        m_changes.assign(1, FromSdl(box));
    }
    SDL_Renderer* sdl = m_renderer.SdlRenderer();
    SpriteTextures* textures = m_renderer.m_textures.get();
    m_renderer.m_baseTarget = m_texture;
    SDL_SetRenderTarget(sdl, m_texture);
    if (textures) textures->BeginPinning(whole);
    const std::uint64_t deferred = textures ? textures->Deferred() : 0;
    m_redrawing = true;
    const SDL_Rect target = ToSdl(clip);
    for (const IntRect& r : m_changes) {
        const SDL_Rect change = ToSdl(r);
        SDL_Rect area = ToSdl(m_area);
        const bool overlaps = SDL_IntersectRect(&change, &target, &area);
        m_area = FromSdl(area);
        if (!overlaps) continue;
        SplitByCover(view, sorted, count);
        // Clearing the whole target costs less than filling any part of it (nothing left to
        // fill costs less still).
        if (!m_pieces[0].empty() &&
            m_renderer.CoversTarget(RectF{float(m_area.x), float(m_area.y),
                                          float(m_area.width), float(m_area.height)}))
            m_pieces[0].assign(1, m_area);
        for (const IntRect& piece : m_pieces[0]) {
            m_renderer.ApplyClip(&piece);
            m_renderer.FillOpaque(
                {float(piece.x), float(piece.y), float(piece.width), float(piece.height)},
                camera.backgroundColor);
        }
        for (size_t i = 0; i < count; ++i)
            for (const IntRect& piece : m_pieces[1 + i]) {
                m_area = piece;
                m_renderer.ApplyClip(&m_area);
                sorted[i]->Draw(m_renderer, view);
            }
    }
    m_redrawing = false;
    m_unfinished = textures && textures->Deferred() != deferred;
    if (textures) textures->EndPinning();
    m_renderer.m_baseTarget = m_renderer.m_screenTarget;
    SDL_SetRenderTarget(sdl, m_renderer.m_screenTarget);
}

void Backdrop::SplitByCover(const CameraView& view, const std::vector<Drawable*>& sorted,
                            size_t count) {
    if (m_pieces.size() < count + 1) m_pieces.resize(count + 1);
    // SDL's software renderer works out a scaled copy's source again for the clipped part,
    // so a picture drawn in pieces would show seams: there it is drawn whole.
    if (!m_renderer.Accelerated()) {
        for (size_t i = 0; i <= count; ++i) m_pieces[i].assign(1, m_area);
        return;
    }
    // From the top down: each drawable is left what those above it do not hide.
    m_cover.clear();
    for (size_t i = count; i-- > 0;) {
        m_uncovered.Of(m_area, m_cover, kMaxPieces, m_pieces[1 + i]);
        sorted[i]->OpaqueCover(m_renderer, view, m_area, m_cover);
    }
    m_uncovered.Of(m_area, m_cover, kMaxPieces, m_pieces[0]);
}

}  // namespace engine::render_detail
