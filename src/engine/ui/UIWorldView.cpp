/*
 * Owns a second Runtime and draws its output texture as a picture in the interface. Code that runs
 * in that world, from set-up through stepping to destruction, is wrapped in a WorldScope on
 * m_locals. Draw and Prepare choose m_pixels, and the next StepWorld resizes the texture to it.
 */
#include "engine/ui/UIWorldView.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

UIWorldView::UIWorldView() { raycastTarget = false; }

UIWorldView::~UIWorldView() { DestroyWorld(); }

Runtime& UIWorldView::NewWorld(std::uint32_t seed, const std::function<void(Runtime&)>& setUp) {
    // Goes first because it saves the old world's pictures in m_sprites, which the new renderer is
    // given below.
    DestroyWorld();
    WorldScope scope(m_locals);
    m_world = std::make_unique<Runtime>(seed);
    const Renderer* host = runtime().FindModule<Renderer>();
    if (host && host->IsDrawing()) {
        Renderer& own = m_world->Module<Renderer>();
        own.OpenOnTexture(host->SdlRenderer(), m_pixels, m_sprites);
        own.DeferMissingPictures(host->GetMode() == Renderer::Mode::Windowed);
    }
    if (setUp) setUp(*m_world);
    return *m_world;
}

void UIWorldView::DestroyWorld() {
    if (!m_world) return;
    if (const Renderer* own = m_world->FindModule<Renderer>(); own && own->Sprites())
        m_sprites = own->Sprites();
    {
        // Objects being destroyed still need their own world-local state, so the scope closes
        // before m_locals is replaced.
        WorldScope scope(m_locals);
        m_world.reset();
    }
    m_locals = WorldLocals{};  // the next world starts fresh
}

void UIWorldView::InWorld(const std::function<void(Runtime&)>& fn) {
    if (!m_world) return;
    WorldScope scope(m_locals);
    fn(*m_world);
}

void UIWorldView::StepWorld(float realSeconds) {
    if (!m_world) return;
    WorldScope scope(m_locals);
    if (Renderer* r = m_world->FindModule<Renderer>()) r->ResizeOutputTexture(m_pixels);
    m_world->Frame(realSeconds);
}

namespace {

Int2 PixelSize(const RectF& rect) {
    // At least one pixel each way, so a view collapsed to nothing still has a valid texture size.
    return {std::max(1, int(std::lround(rect.w))), std::max(1, int(std::lround(rect.h)))};
}

}  // namespace

void UIWorldView::Prepare(Renderer& renderer, const UIRenderState& state) {
    (void)renderer;
    m_pixels = PixelSize(state.rect);
    m_sized = true;
}

void UIWorldView::Draw(Renderer& renderer, const UIRenderState& state) {
    const Int2 now = PixelSize(state.rect);
    // A size still changing is ignored, except on the first draw of a view that was not prepared.
    if (m_size.Ask(renderer.FrameNumber(), now) || !m_sized) m_pixels = now;
    m_sized = true;
    if (!m_world) return;
    const Renderer* own = m_world->FindModule<Renderer>();
    // Until the world has drawn a frame its texture holds no picture to show.
    if (own && own->OutputTexture() && own->FramesDrawn() > 0)
        renderer.DrawTextureScreen(own->OutputTexture(), state.rect, DrawColor(state));
}

void UIWorldView::OnDestroy() {
    DestroyWorld();
    m_sprites.reset();  // while the device they were made on is still there
}

}  // namespace engine
