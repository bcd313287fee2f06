/*
 * Opens an SDL renderer on a window, an off-screen surface or a host's texture, and draws the
 * world and the overlays through it. Render() calls DrawFrame(), which draws the main camera's
 * world (the backdrop first, then the remaining drawables in order) and then the overlays. Sprite
 * calls work out a rectangle, ask the shared texture store for a raster of that size and end in
 * CopyTexture; text goes through the text cache. Most drawing calls return early without an SDL
 * renderer, so the game logic can run without one. Textures belong to the SDL renderer that made
 * them and are dropped before it is destroyed.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Font.h"
#include "engine/render/SdlRect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteTextures.h"
#include "engine/render/SvgRaster.h"

namespace engine {

using render_detail::OuterPixels;

namespace {

// NaN is turned into 0 first, because rounding it to an integer has no defined result. Halves
// round up: 0.5 gives 127.5 and so 128.
Uint8 ToByte(float v) { return Uint8(std::lround(Clamp(v != v ? 0.f : v, 0.f, 1.f) * 255.f)); }

// The window of a picture `drawPixels` large worth keeping for a `target` it covers, centred
// (a background covering a tall window shows a third of itself): the target's size, or zero
// for the whole picture (one about the target's size, or none that covers it).
Int2 CoveredWindow(const Sprite& sprite, Vec2 drawPixels, Int2 target) {
    // For a 720 x 1280 target the limit is 1,152,000 pixels. An SVG drawn at 2276 x 1280 is well
    // above it and gets a 720 x 1280 window; one drawn at 800 x 1280 (1,024,000) is kept whole, as
    // cutting it would save little.
    constexpr float kWorthAbove = 1.25f;  // the whole picture's area to the target's
    if (!sprite.IsSvg() || target.x <= 0 || target.y <= 0 || drawPixels.x < float(target.x) ||
        drawPixels.y < float(target.y) ||
        drawPixels.x * drawPixels.y < kWorthAbove * float(target.x) * float(target.y))
        return {};
    return target;
}

}  // namespace

Renderer::Renderer(Runtime& runtime)
    : m_runtime(runtime), m_backdrop(std::make_unique<render_detail::Backdrop>(*this)) {
    // Components enabled before this renderer existed found no module to register with in
    // OnEnable, so they are collected here.
    AdoptExisting();
}

// Close() runs while the drawables are still listed, so that they are told to release their
// textures. Their links are cleared afterwards; otherwise their own destructors would call
// Unregister on a renderer that is gone.
Renderer::~Renderer() {
    Close();
    for (Drawable* d : m_drawables) d->m_renderer = nullptr;
    for (Camera* c : m_cameras) c->m_renderer = nullptr;
}

void Renderer::AdoptExisting() {
    for (GameObject* o : m_runtime.Objects()) {
        for (auto& c : o->Components()) {
            // Disabled components are passed over, since their OnEnable registers them later.
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* d = dynamic_cast<Drawable*>(c.get())) Register(*d);
            if (auto* cam = dynamic_cast<Camera*>(c.get())) Register(*cam);
        }
    }
}

// --- Opening ------------------------------------------------------------------------------

bool Renderer::Open(const RenderOptions& options) {
    // Holds the pictures prefetched before opening. Moving the store out leaves the member empty,
    // so an opening that fails or draws nothing lets go of it on return.
    SpriteStore early = std::move(m_early);
    Close();
    m_options = options;
    Int2 size{std::max(1, options.width), std::max(1, options.height)};
    // No SDL renderer and no texture store are made in this mode. The drawing calls return early
    // on the null pointers, while RenderSize() and the camera views still answer for the requested
    // size.
    if (options.noRender) {
        m_mode = Mode::NoRender;
        m_output = size;
        return true;
    }
    if (options.headless) {
        // The software renderer draws straight into this surface, which is how ReadPixel and
        // SaveScreenshot can read the picture from memory. The surface must therefore outlive the
        // renderer.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
        if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
        if (!m_sdl) {
            Log::Error(std::string("off-screen drawing surface cannot be made: ") +
                       SDL_GetError());
            Close();
            return false;
        }
        m_mode = Mode::Headless;
    } else {
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("video cannot start: ") + SDL_GetError());
            return false;
        }
        // Set only once the subsystem has started, so that Close() pairs exactly one quit with it.
        m_videoInitialised = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made for OpenGL from the start: the accelerated renderer would otherwise destroy the
        // window and make it again (a second window the desktop sees come and go, and a few
        // milliseconds of start-up). Without OpenGL the plain window serves the others.
        m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                    flags | SDL_WINDOW_OPENGL);
        if (!m_window)
            m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
        if (!m_window) {
            Log::Error(std::string("window cannot be opened: ") + SDL_GetError());
            Close();
            return false;
        }
        SDL_SetWindowMinimumSize(m_window, 320, 180);
        const Uint32 kinds[] = {
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE,
            SDL_RENDERER_SOFTWARE,
        };
        // The kinds are tried from best to plainest and the first success ends the search:
        // accelerated with vsync, accelerated without it, then software.
        for (Uint32 kind : kinds)
            if (!m_sdl) m_sdl = SDL_CreateRenderer(m_window, -1, kind);
        if (!m_sdl) {
            Log::Error(std::string("no renderer for the window: ") + SDL_GetError());
            Close();
            return false;
        }
        m_mode = Mode::Windowed;
    }
    SDL_RendererInfo info;
    // The limit is the smaller side the driver allows, at most 4096: 16384 gives 4096 and 2048
    // stays 2048. A renderer that reports 0 leaves the previous value in place.
    if (SDL_GetRendererInfo(m_sdl, &info) == 0 && info.max_texture_width > 0)
        m_maxTextureSize = std::min({4096, info.max_texture_width, info.max_texture_height});
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    m_textures = early ? std::move(early)
                       : std::make_shared<render_detail::SpriteTextures>(m_sdl);
    // A store made before opening was created with a null renderer and receives the real one here,
    // which lets its prefetched pictures become textures.
    m_textures->SetRenderer(m_sdl);
    m_textures->SetReuseLargeTextures(m_mode == Mode::Windowed);
    m_texts.SetRenderer(m_sdl);
    // Tells holders that compare epochs that textures from before this opening no longer count.
    ++m_textureEpoch;
    // The frame count steers the first frames: in a window, the warm-up drawing runs when it
    // stands at 1. Reopening has to start that over.
    m_framesDrawn = 0;
    // On a high-density screen the output has more pixels than the window size asked for, so the
    // size is read back from SDL.
    RefreshOutputSize();
    Log::Info("renderer open: " + BackendName() + " " + std::to_string(m_output.x) + "x" +
              std::to_string(m_output.y));
    return true;
}

// Draws into a texture of its own on a renderer that belongs to the host. The texture is ours to
// destroy and the renderer is not, a difference Close() tells by the mode. A store passed in is
// shared, so pictures it already holds are not made again.
bool Renderer::OpenOnTexture(SDL_Renderer* host, Int2 size, SpriteStore sprites) {
    Close();
    if (!host) return false;
    m_sdl = host;
    // Must be set before ResizeOutputTexture, which does nothing in any other mode.
    m_mode = Mode::Texture;
    ResizeOutputTexture(size);
    if (!m_screenTarget) {
        Close();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_sdl, &info) == 0 && info.max_texture_width > 0)
        m_maxTextureSize = std::min({4096, info.max_texture_width, info.max_texture_height});
    m_textures =
        sprites ? std::move(sprites) : std::make_shared<render_detail::SpriteTextures>(m_sdl);
    m_texts.SetRenderer(m_sdl);
    ++m_textureEpoch;
    m_framesDrawn = 0;
    return true;
}

void Renderer::ResizeOutputTexture(Int2 size) {
    if (m_mode != Mode::Texture) return;
    size = {std::max(1, size.x), std::max(1, size.y)};
    // The same size keeps the texture and its contents, so this may be called every frame at no
    // cost.
    if (m_screenTarget && m_output.x == size.x && m_output.y == size.y) return;
    if (m_screenTarget) SDL_DestroyTexture(m_screenTarget);
    m_screenTarget = SDL_CreateTexture(m_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       size.x, size.y);
    if (!m_screenTarget) {
        Log::Error(std::string("a world's drawing texture cannot be made: ") + SDL_GetError());
        return;
    }
    // When the host copies the texture with this mode, its translucent pixels let what lies
    // beneath show through.
    SDL_SetTextureBlendMode(m_screenTarget, SDL_BLENDMODE_BLEND);
    // The base target is where SetRenderTarget(nullptr) returns to. It has to follow the new
    // texture, because the old one has been destroyed.
    m_baseTarget = m_screenTarget;
    m_output = size;
}

// Undoes any opening, even one that stopped halfway: each handle is tested before it is freed and
// then nulled, so a second call is harmless. The order matters. Textures go before their renderer,
// the renderer before the window or surface it draws on, and the video subsystem last.
void Renderer::Close() {
    ReleaseAllTextures();
    // Clearing m_sdl here makes the SDL_DestroyRenderer below pass over the borrowed renderer.
    if (m_mode == Mode::Texture) {
        if (m_screenTarget) SDL_DestroyTexture(m_screenTarget);
        m_screenTarget = m_baseTarget = nullptr;
        m_sdl = nullptr;  // the host's
    }
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    m_sdl = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_surface) SDL_FreeSurface(m_surface);
    m_surface = nullptr;
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_videoInitialised = false;
    m_mode = Mode::Closed;
    // A closed renderer reports the design size, so the viewport and the cameras keep a sensible
    // screen to work with.
    m_output = m_design;
}

// Has to run while the SDL renderer is alive. Destroying the renderer frees its textures as well,
// and any handle kept beyond that point would dangle.
void Renderer::ReleaseAllTextures() {
    for (Drawable* d : m_drawables) d->ReleaseTextures();
    m_backdrop->Release();
    m_textures.reset();
    m_texts.SetRenderer(nullptr);
    ++m_textureEpoch;
}

std::string Renderer::BackendName() const {
    SDL_RendererInfo info;
    if (!m_sdl || SDL_GetRendererInfo(m_sdl, &info) != 0) return "";
    return info.name ? info.name : "";
}

// A renderer that cannot be queried counts as not accelerated.
bool Renderer::Accelerated() const {
    SDL_RendererInfo info;
    return m_sdl && SDL_GetRendererInfo(m_sdl, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) == 0;
}

// --- Window events ------------------------------------------------------------------------

void Renderer::ToggleFullscreen() {
    if (!m_window) return;
    const bool leaving = IsFullscreen();
    // The size is noted only on the way in, while the window still has it. It is used on the way
    // out.
    if (!leaving) SDL_GetWindowSize(m_window, &m_windowedSize.x, &m_windowedSize.y);
    if (SDL_SetWindowFullscreen(m_window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("fullscreen cannot be switched: ") + SDL_GetError());
    // SDL takes the desktop's size for the fullscreen window and expects the window manager
    // to hand the old size back; without one the window would keep drawing the desktop's
    // picture into its old size, cropped. Ask for the old size outright.
    if (leaving && m_windowedSize.x > 0 && m_windowedSize.y > 0)
        SDL_SetWindowSize(m_window, m_windowedSize.x, m_windowedSize.y);
    RefreshOutputSize();
}

bool Renderer::IsFullscreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool Renderer::SetWindowIcon(const std::string& path) {
    // Without a window there is no icon to set, and that is not counted as a failure.
    if (!m_window) return true;
    std::string bytes;
    Int2 natural{};
    SDL_Surface* icon = nullptr;
    if (render_detail::ReadFileBytes(path, bytes)) {
        // The bytes decide the format, not the file's extension. An SVG whose natural size cannot
        // be read leaves the icon null and ends in the warning below.
        if (render_detail::LooksLikeSvg(bytes) && render_detail::SvgNaturalSize(bytes, natural))
            icon = render_detail::RasterizeSvg(bytes, natural, 64);
        else if (!render_detail::LooksLikeSvg(bytes))
            icon = IMG_Load(path.c_str());
    }
    if (!icon) {
        Log::Warning("the window icon cannot be read: " + path);
        return false;
    }
    SDL_SetWindowIcon(m_window, icon);
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_FreeSurface(icon);
    return true;
}

void Renderer::HandleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_RESIZED ||
                event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                RefreshOutputSize();
            break;
        case SDL_RENDER_TARGETS_RESET:
            // Render-target contents are gone; the sprite textures survive.
            for (Drawable* d : m_drawables) d->ReleaseTextures();
            ++m_textureEpoch;
            break;
        // Here the sprite textures are lost too. A new store is made on the same renderer and
        // given the reuse setting Open() gave the first one; without an SDL renderer the store
        // stays null and sprite calls draw nothing.
        case SDL_RENDER_DEVICE_RESET:
            ReleaseAllTextures();
            if (m_sdl) {
                m_textures = std::make_shared<render_detail::SpriteTextures>(m_sdl);
                m_textures->SetReuseLargeTextures(m_mode == Mode::Windowed);
                m_texts.SetRenderer(m_sdl);
            }
            break;
        default:
            break;
    }
}

// Answers true only for a key press it used up itself (F11 or Alt+Enter). Window events are
// handled but answered with false, so the caller can still act on them.
bool Renderer::HandleEvent(Runtime& runtime, const SDL_Event& event) {
    Renderer* r = runtime.FindModule<Renderer>();
    if (!r) return false;
    // Repeats are ignored; otherwise holding the key down would switch back and forth.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        SDL_Keycode key = event.key.keysym.sym;
        bool altEnter = (key == SDLK_RETURN || key == SDLK_KP_ENTER) &&
                        (event.key.keysym.mod & KMOD_ALT) != 0;
        if (key == SDLK_F11 || altEnter) {
            r->ToggleFullscreen();
            return true;
        }
    }
    r->HandleWindowEvent(event);
    return false;
}

// --- Sizes and viewport -------------------------------------------------------------------

void Renderer::RefreshOutputSize() {
    if (m_mode == Mode::Texture) return;  // the texture's size
    // A failed or zero reading keeps the last good size. The viewport and the point conversions
    // divide by these numbers, so they must stay above zero.
    int w = 0, h = 0;
    if (m_sdl && SDL_GetRendererOutputSize(m_sdl, &w, &h) == 0 && w > 0 && h > 0)
        m_output = {w, h};
}

Int2 Renderer::RenderSize() const { return m_output; }

Int2 Renderer::WindowSize() const {
    if (!m_window) return m_output;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    // Falls back to the output size, which makes points and pixels equal and keeps zero out of the
    // divisions below.
    return w > 0 && h > 0 ? Int2{w, h} : m_output;
}

Vec2 Renderer::PointsToPixels(Vec2 p) const {
    Int2 points = WindowSize();
    // A window 1280 points wide with an output of 2560 pixels doubles x: point 100 becomes pixel
    // 200. Each axis has its own scale.
    return {p.x * float(m_output.x) / float(points.x), p.y * float(m_output.y) / float(points.y)};
}

Vec2 Renderer::PixelsToPoints(Vec2 p) const {
    Int2 points = WindowSize();
    return {p.x * float(points.x) / float(m_output.x), p.y * float(points.y) / float(m_output.y)};
}

RectF Renderer::Viewport() const {
    float W = float(m_output.x), H = float(m_output.y);
    float aspect = float(m_design.x) / float(m_design.y);
    // The output is wider than the design, so the bars stand at the sides. With a 16:9 design,
    // 2560 x 1080 gives a width of 1920 starting at x = 320. The offset is floored, so the picture
    // starts on a whole pixel.
    if (W / H > aspect) {
        float w = std::round(H * aspect);
        return {std::floor((W - w) * 0.5f), 0.f, w, H};
    }
    // The output is narrower or of equal shape, so the full width is used: 1920 x 1200 gives a
    // height of 1080 starting at y = 60.
    float h = std::round(W / aspect);
    return {0.f, std::floor((H - h) * 0.5f), W, h};
}

float Renderer::ViewportScale() const { return Viewport().h / float(m_design.y); }

// --- Cameras and drawables ----------------------------------------------------------------

Camera* Renderer::MainCamera() const {
    Camera* best = nullptr;
    // The enabled camera created first wins, whatever order they registered in, so switching an
    // older camera on takes the view over from a newer one.
    for (Camera* c : m_cameras)
        if (c->IsActiveAndEnabled() && (!best || c->CreationIndex() < best->CreationIndex()))
            best = c;
    return best;
}

CameraView Renderer::ViewOf(const Camera& camera) const {
    const RectF target{0.f, 0.f, float(m_output.x), float(m_output.y)};
    // Letterboxing is the camera's own choice, so two cameras can have different viewports on the
    // same output.
    return CameraView::Make(camera.fillTarget ? target : Viewport(), camera.transform().Position().XY(),
                            camera.orthographicSize);
}

template <class T>
void Renderer::Attach(T& item, std::vector<T*>& list) {
    // The link doubles as the membership mark, so registering twice adds no second entry and needs
    // no search.
    if (item.m_renderer == this) return;
    item.m_renderer = this;
    list.push_back(&item);
}

template <class T>
void Renderer::Detach(T& item, std::vector<T*>& list) {
    // An item that is not linked here is left alone, which makes it harmless to unregister in
    // OnDisable and again in the destructor. Erasing shifts the later pointers, so code reached
    // from a loop over this list must not detach anything.
    if (item.m_renderer != this) return;
    item.m_renderer = nullptr;
    std::erase(list, &item);
}

void Renderer::Register(Drawable& d) { Attach(d, m_drawables); }
void Renderer::Unregister(Drawable& d) { Detach(d, m_drawables); }
void Renderer::Register(Camera& c) { Attach(c, m_cameras); }
void Renderer::Unregister(Camera& c) { Detach(c, m_cameras); }

// --- Screen-space drawing -----------------------------------------------------------------

int Renderer::AddOverlay(std::function<void(Renderer&)> draw, int order) {
    int id = m_nextOverlayId++;
    m_overlays.push_back({id, order, std::move(draw), nullptr});
    // The sort is stable, so overlays of equal order are drawn in the order they were added.
    std::stable_sort(m_overlays.begin(), m_overlays.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void Renderer::SetOverlayCovers(int id, std::function<bool()> covers) {
    for (Overlay& o : m_overlays)
        if (o.id == id) o.covers = std::move(covers);
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(m_overlays, [id](const Overlay& o) { return o.id == id; });
}

void Renderer::SetDrawColor(Color c) {
    SDL_SetRenderDrawColor(m_sdl, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
}

// Answers the store's texture for this draw size, or nullptr while it cannot be had, in which case
// `source` is left unset. The texture stays the store's and the caller must not destroy it.
SDL_Texture* Renderer::SpriteTexture(const Sprite& sprite, Vec2 drawPixels, IntRect& source,
                                     bool* opaque) {
    if (opaque) *opaque = false;
    if (!m_textures) return nullptr;
    render_detail::SpriteTextures::Texture* t = m_textures->Get(sprite, drawPixels, false);
    if (!t) return nullptr;
    if (opaque) *opaque = t->opaque;
    const Sprite::Region& r = sprite.PixelRegion();
    // An SVG is rasterised whole, so its source is the entire texture. A bitmap with a region uses
    // only that rectangle, and a region without width means the whole file.
    source = sprite.IsSvg() || r.width <= 0 ? IntRect{0, 0, t->width, t->height}
                                            : IntRect{r.x, r.y, r.width, r.height};
    return t->normal;
}

void Renderer::PrefetchSprite(const Sprite& sprite, Vec2 worldSize) {
    const Camera* camera = MainCamera();
    if (!m_textures || !camera) return;
    float ppu = ViewOf(*camera).pixelsPerUnit;
    // Sizes may be negative for mirrored sprites, while the raster size needs only their
    // magnitude.
    PrefetchSpritePixels(sprite, {std::fabs(worldSize.x) * ppu, std::fabs(worldSize.y) * ppu});
}

void Renderer::PrefetchSpritePixels(const Sprite& sprite, Vec2 drawPixels) {
    // A picture that covers the target is drawn centred on it (a background): only what it
    // shows of it is made, as its draw will ask.
    const Int2 window = IsDrawing() ? CoveredWindow(sprite, drawPixels, RenderSize()) : Int2{};
    // Before the first opening the requests gather in an early store, which Open() takes over. A
    // renderer opened without drawing has neither, so the request is dropped there.
    if (m_textures) {
        m_textures->Prefetch(sprite, drawPixels, window);
    } else if (m_mode == Mode::Closed) {
        if (!m_early) m_early = std::make_shared<render_detail::SpriteTextures>(nullptr);
        m_early->Prefetch(sprite, drawPixels, window);
    }
}

void Renderer::PrefetchSpriteCovering(const Sprite& sprite) {
    const Int2 px = sprite.SourcePixels();
    const Int2 target = RenderSize();
    if (!IsDrawing() || px.x <= 0 || px.y <= 0 || target.x <= 0 || target.y <= 0) return;
    const Vec2 size{float(px.x), float(px.y)};
    // The size is scaled up or down to cover the target in both directions, so this request
    // matches a background drawn the same way.
    PrefetchSpritePixels(sprite, size * CoverScale(size, {float(target.x), float(target.y)}));
}

void Renderer::ReleaseSprite(const Sprite& sprite) {
    if (m_textures) m_textures->Release(sprite);
}

size_t Renderer::SpritePrefetchesPending() const {
    // Pictures waiting in the early store, before opening, are not counted.
    return m_textures ? m_textures->Pending() : 0;
}

namespace {

// The single place where sprites and cached texts reach SDL. The angle is SDL's, clockwise in
// degrees, so callers negate theirs. A null `src` copies the whole texture, and a null `centre`
// turns about the middle of `dst`. The alpha comes apart from the colour, so the grey copy can be
// laid on more weakly.
void CopyTexture(SDL_Renderer* sdl, SDL_Texture* t, const IntRect* src, const RectF& dst,
                 double sdlAngle, const Vec2* centre, SDL_RendererFlip flip, Color c, float alpha) {
    // The modulation stays on the texture from one copy to the next, and textures are shared
    // between draws, so it is set for each copy even when it is plain white.
    SDL_SetTextureColorMod(t, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(t, ToByte(alpha));
    const SDL_FRect to = ToSdl(dst);
    SDL_Rect part{};
    const SDL_Rect* from = src ? &(part = ToSdl(*src)) : nullptr;
    // The plain copy is enough when nothing turns or mirrors; the pivot has no effect then.
    if (sdlAngle == 0.0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(sdl, t, from, &to);
    } else {
        SDL_FPoint pivot{};
        SDL_RenderCopyExF(sdl, t, from, &to, sdlAngle, centre ? &(pivot = ToSdl(*centre)) : nullptr,
                          flip);
    }
}

// A sprite copied unturned at exactly its raster's size is copied pixel for pixel: placed on
// whole pixels without filtering, and without blending when it hides what is under it. For
// a full-window picture this is several times cheaper than a filtered, blended copy.
bool CopyPixelForPixel(SDL_Renderer* sdl, const render_detail::SpriteTextures::Texture& t,
                       const IntRect* src, const RectF& dst, double sdlAngle, SDL_RendererFlip flip,
                       Color color, float alpha) {
    int w = src ? src->width : t.width, h = src ? src->height : t.height;
    // The hundredth of a pixel absorbs rounding in the size: 64.005 against a raster of 64 still
    // qualifies, 64.5 does not. On false nothing has been drawn and the caller makes the ordinary
    // copy.
    if (sdlAngle != 0.0 || flip != SDL_FLIP_NONE || std::fabs(dst.w - float(w)) > 0.01f ||
        std::fabs(dst.h - float(h)) > 0.01f)
        return false;
    RectF whole{std::round(dst.x), std::round(dst.y), float(w), float(h)};
    // The alpha is tested as the byte SDL will get, so 0.999, which rounds to 255, still counts as
    // solid.
    bool solid = t.opaque && ToByte(alpha) == 255;
    SDL_SetTextureScaleMode(t.normal, SDL_ScaleModeNearest);
    if (solid) SDL_SetTextureBlendMode(t.normal, SDL_BLENDMODE_NONE);
    CopyTexture(sdl, t.normal, src, whole, 0.0, nullptr, SDL_FLIP_NONE, color, alpha);
    // The texture is shared, so the blend and scale modes go back to what the ordinary copies rely
    // on. Without this a later translucent copy would overwrite what is under it.
    if (solid) SDL_SetTextureBlendMode(t.normal, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.normal, SDL_ScaleModeLinear);
    return true;
}

// Copies a sprite texture (or part of it), blending its grey copy over it by `grey`.
void CopyWithGrey(SDL_Renderer* sdl, const render_detail::SpriteTextures::Texture& t,
                  const IntRect* src, const RectF& dst, double sdlAngle, const Vec2* centre,
                  SDL_RendererFlip flip, Color color, float grey) {
    // Without a grey copy the sprite is drawn in colour rather than not at all.
    if (grey <= 0.f || !t.grey) {
        if (!CopyPixelForPixel(sdl, t, src, dst, sdlAngle, flip, color, color.a))
            CopyTexture(sdl, t.normal, src, dst, sdlAngle, centre, flip, color, color.a);
    } else if (grey >= 1.f) {
        CopyTexture(sdl, t.grey, src, dst, sdlAngle, centre, flip, color, color.a);
    } else {
        // Colour first, then grey over it at a share of the alpha. For an opaque sprite at grey
        // 0.25 the second copy has alpha 0.25, leaving three quarters colour and one quarter grey.
        CopyTexture(sdl, t.normal, src, dst, sdlAngle, centre, flip, color, color.a);
        CopyTexture(sdl, t.grey, src, dst, sdlAngle, centre, flip, color, color.a * grey);
    }
}

// NaN means no grey; it would fail both tests in CopyWithGrey and end up in the blending branch.
float CleanGrey(float grey) { return grey != grey ? 0.f : Clamp(grey, 0.f, 1.f); }

// The texture CopySprite copies `sprite` from onto `dst`.
render_detail::SpriteTextures::Texture* TextureToCopy(render_detail::SpriteTextures& textures,
                                                      const Sprite& sprite, const RectF& dst,
                                                      double sdlAngle, SDL_RendererFlip flip,
                                                      float grey, Int2 target) {
    // Only what falls on the target is made of a picture covering it, centred and unturned.
    const bool centred = std::fabs(dst.x + dst.w * 0.5f - float(target.x) * 0.5f) <= 0.5f &&
                         std::fabs(dst.y + dst.h * 0.5f - float(target.y) * 0.5f) <= 0.5f;
    // A turned, mirrored or off-centre picture shows other parts of itself, so it gets an empty
    // window, which asks for the whole raster. CopySprite and SpriteOpaqueCover both ask through
    // here, so the cover is judged by the raster that an ungreyed draw will copy.
    const Int2 window = sdlAngle == 0.0 && flip == SDL_FLIP_NONE && centred
                            ? CoveredWindow(sprite, {dst.w, dst.h}, target)
                            : Int2{};
    return textures.Get(sprite, {dst.w, dst.h}, grey > 0.f, window);
}

// Where DrawSpriteAt puts a sprite: its rectangle, the pivot within it, and the mirroring.
struct SpritePlace {
    RectF dst;
    // Measured from the top-left corner of `dst`, as SDL expects its centre of rotation.
    Vec2 centre;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};
// Works out the rectangle that puts the sprite's pivot on `pivotScreen`. A 100 x 40 sprite with
// pivot (0.25, 0) at (200, 100) has its centre at (25, 40) and so its corner at (175, 60).
// Mirrored in x, the pivot lies 75 in and the corner moves to (125, 60).
SpritePlace PlaceSprite(const Sprite& sprite, Vec2 pivotScreen, Vec2 sizePixels, bool flipX,
                        bool flipY) {
    float w = std::fabs(sizePixels.x), h = std::fabs(sizePixels.y);
    // A negative size mirrors as well, so together with the flag it cancels out.
    flipX = flipX != (sizePixels.x < 0.f);
    flipY = flipY != (sizePixels.y < 0.f);
    // A mirrored sprite mirrors about its pivot, so the pivot moves to the other side.
    Vec2 pivot = sprite.Pivot();
    float px = flipX ? 1.f - pivot.x : pivot.x;
    float py = flipY ? 1.f - pivot.y : pivot.y;
    // Pivots count up from the bottom of the sprite while screen y grows downward, hence 1 - py.
    Vec2 centre{px * w, (1.f - py) * h};
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    return {{pivotScreen.x - centre.x, pivotScreen.y - centre.y, w, h}, centre,
            SDL_RendererFlip(flip)};
}

// Draws a whole sprite over `dst`, on a target `target` pixels large.
void CopySprite(SDL_Renderer* sdl, render_detail::SpriteTextures& textures, const Sprite& sprite,
                const RectF& dst, double sdlAngle, const Vec2* centre, SDL_RendererFlip flip,
                Color color, float grey, Int2 target) {
    // Written as a negated comparison so that a NaN alpha is turned away too.
    if (dst.w <= 0.f || dst.h <= 0.f || !(color.a > 0.f)) return;
    grey = CleanGrey(grey);
    render_detail::SpriteTextures::Texture* t =
        TextureToCopy(textures, sprite, dst, sdlAngle, flip, grey, target);
    if (!t) return;
    // The texture may hold only a cut-out of the full raster, so the copy goes to the matching
    // part of `dst`. With a full size of 2276 x 1280, a cut of 720 x 1280 at x = 778 and `dst` at
    // x = -778, the scale is 1 and the part lands at (0, 0), 720 x 1280. TextureToCopy asks for a
    // window only when nothing is turned or mirrored, so no angle or flip is passed on.
    if (const auto& [cut, full] = t->cut; cut.width > 0 && full.x > 0 && full.y > 0) {
        const float sx = dst.w / float(full.x), sy = dst.h / float(full.y);
        const RectF part{dst.x + float(cut.x) * sx, dst.y + float(cut.y) * sy,
                         float(cut.width) * sx, float(cut.height) * sy};
        CopyWithGrey(sdl, *t, nullptr, part, 0.0, nullptr, SDL_FLIP_NONE, color, grey);
        return;
    }
    const Sprite::Region& r = sprite.PixelRegion();
    IntRect region{r.x, r.y, r.width, r.height};
    const IntRect* src = sprite.IsSvg() || r.width <= 0 ? nullptr : &region;
    CopyWithGrey(sdl, *t, src, dst, sdlAngle, centre, flip, color, grey);
}

}  // namespace

void Renderer::DrawSpriteAt(const Sprite& sprite, Vec2 pivotScreen, Vec2 sizePixels,
                            double angleDeg, bool flipX, bool flipY, Color color,
                            float greyAmount) {
    if (!m_sdl || !m_textures) return;
    SpritePlace place = PlaceSprite(sprite, pivotScreen, sizePixels, flipX, flipY);
    // The angle is counter-clockwise here and clockwise in SDL. Passing the centre makes the
    // sprite turn about its pivot instead of its middle.
    CopySprite(m_sdl, *m_textures, sprite, place.dst, -angleDeg, &place.centre, place.flip, color,
               greyAmount, RenderSize());
}

// Answers the whole pixels this sprite would hide, or an empty rectangle when it hides none for
// certain. It knows neither an angle nor a colour, so it holds only for an unturned draw at full
// alpha; the caller has to check both.
IntRect Renderer::SpriteOpaqueCover(const Sprite& sprite, Vec2 pivotScreen, Vec2 sizePixels,
                                    bool flipX, bool flipY) {
    if (!m_sdl || !m_textures) return {};
    const SpritePlace place = PlaceSprite(sprite, pivotScreen, sizePixels, flipX, flipY);
    const RectF& d = place.dst;
    if (d.w <= 0.f || d.h <= 0.f) return {};
    render_detail::SpriteTextures::Texture* t =
        TextureToCopy(*m_textures, sprite, d, 0.0, place.flip, 0.f, RenderSize());
    if (!t || !t->opaque) return {};
    // The pixels wholly inside: drawn opaque however the copy is placed or filtered.
    const int x0 = int(std::ceil(d.x)), y0 = int(std::ceil(d.y));
    // Edges are rounded inward: a sprite from x = 10.4 to 30.4 claims pixels 11 up to 30, 19 in
    // all. The partly covered pixels at either end are left out.
    const int x1 = int(std::floor(d.x + d.w)), y1 = int(std::floor(d.y + d.h));
    return x1 > x0 && y1 > y0 ? IntRect{x0, y0, x1 - x0, y1 - y0} : IntRect{};
}

void Renderer::DrawSpriteScreen(const Sprite& sprite, RectF dst, Color color, float greyAmount,
                                double angle) {
    if (!m_sdl || !m_textures) return;
    // With no centre given, the sprite turns about the middle of `dst`.
    CopySprite(m_sdl, *m_textures, sprite, dst, -angle, nullptr, SDL_FLIP_NONE, color, greyAmount,
               RenderSize());
}

void Renderer::DrawSpritePartScreen(const Sprite& sprite, RectF dst, RectF part, Color color,
                                    float greyAmount) {
    // The part is given in fractions of the sprite, from its top-left corner. The corner is
    // limited first, and the size then to what remains: x = 0.75 with w = 0.5 becomes w = 0.25.
    part.x = Clamp(part.x, 0.f, 1.f);
    part.y = Clamp(part.y, 0.f, 1.f);
    part.w = Clamp(part.w, 0.f, 1.f - part.x);
    part.h = Clamp(part.h, 0.f, 1.f - part.y);
    if (!m_sdl || !m_textures || dst.w <= 0.f || dst.h <= 0.f || part.w <= 0.f || part.h <= 0.f ||
        !(color.a > 0.f))
        return;
    float grey = CleanGrey(greyAmount);
    // The whole sprite would be drawn this large: that decides the raster size.
    render_detail::SpriteTextures::Texture* t =
        m_textures->Get(sprite, {dst.w / part.w, dst.h / part.h}, grey > 0.f);
    if (!t) return;
    const Sprite::Region& r = sprite.PixelRegion();
    bool region = !sprite.IsSvg() && r.width > 0;
    float ox = region ? float(r.x) : 0.f, oy = region ? float(r.y) : 0.f;
    float tw = region ? float(r.width) : float(t->width);
    float th = region ? float(r.height) : float(t->height);
    // The edges are rounded rather than the widths, so neighbouring parts share a seam. With 101
    // pixels, the left half ends at 51 and the right half begins at 51.
    int x0 = int(std::lround(ox + part.x * tw)), x1 = int(std::lround(ox + (part.x + part.w) * tw));
    int y0 = int(std::lround(oy + part.y * th)), y1 = int(std::lround(oy + (part.y + part.h) * th));
    // A very thin part may round to nothing, so at least one pixel is copied.
    IntRect src{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    CopyWithGrey(m_sdl, *t, &src, dst, 0.0, nullptr, SDL_FLIP_NONE, color, grey);
}

void Renderer::PrefetchScreenDraws(const std::function<void()>& draw) {
    // A nested call returns at once; its end would otherwise switch the mode off while the outer
    // callback is still running.
    if (!m_sdl || !m_textures || m_prefetchOnly) return;
    m_prefetchOnly = true;
    // Drawing code runs as usual in this mode, but the store is told only to prefetch, while
    // fills, lines, textures and drawn texts return early on m_prefetchOnly. The callback can thus
    // be the same function that later draws.
    m_textures->SetPrefetchOnly(true);
    draw();
    m_textures->SetPrefetchOnly(false);
    m_prefetchOnly = false;
}

void Renderer::DrawSpriteSlicedScreen(const Sprite& sprite, RectF dst, float borderScale,
                                      Color color, float greyAmount) {
    if (!m_sdl || !m_textures || dst.w <= 0.f || dst.h <= 0.f || !(color.a > 0.f)) return;
    const Sprite::Border& b = sprite.SliceBorder();
    // With no border to keep, or no usable scale for it, the sprite is simply stretched.
    if (b.IsZero() || !(borderScale > 0.f)) {
        DrawSpriteScreen(sprite, dst, color, greyAmount);
        return;
    }
    float grey = CleanGrey(greyAmount);
    Int2 source = sprite.SourcePixels();
    // The raster is chosen for the size at which the corners appear, not for `dst`: the corners
    // keep their proportions while the middle pieces stretch.
    render_detail::SpriteTextures::Texture* t = m_textures->Get(
        sprite, {float(source.x) * borderScale, float(source.y) * borderScale}, grey > 0.f);
    if (!t) return;
    // Texture pixels per source pixel (the texture is a whole-file raster or the region).
    const Sprite::Region& r = sprite.PixelRegion();
    bool region = !sprite.IsSvg() && r.width > 0;
    int ox = region ? r.x : 0, oy = region ? r.y : 0;
    int tw = region ? r.width : t->width, th = region ? r.height : t->height;
    float kx = float(tw) / float(source.x), ky = float(th) / float(source.y);
    // Cuts in texture pixels. With a source 64 wide, borders of 16 and a texture 128 wide, kx is 2
    // and the cuts fall at 0, 32, 96 and 128.
    int sx[4] = {0, int(std::lround(b.left * kx)), tw - int(std::lround(b.right * kx)), tw};
    int sy[4] = {0, int(std::lround(b.top * ky)), th - int(std::lround(b.bottom * ky)), th};
    float left = b.left * borderScale, right = b.right * borderScale;
    float top = b.top * borderScale, bottom = b.bottom * borderScale;
    // Borders too wide for the target shrink together: two of 32 in a width of 48 are scaled by
    // 0.75 to 24 each, and the middle column vanishes. The height is treated on its own.
    if (left + right > dst.w) {
        float f = dst.w / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > dst.h) {
        float f = dst.h / (top + bottom);
        top *= f;
        bottom *= f;
    }
    // Whole-pixel seams, so the nine pieces meet without gaps.
    float dx[4] = {std::round(dst.x), std::round(dst.x + left), std::round(dst.x + dst.w - right),
                   std::round(dst.x + dst.w)};
    float dy[4] = {std::round(dst.y), std::round(dst.y + top), std::round(dst.y + dst.h - bottom),
                   std::round(dst.y + dst.h)};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            IntRect src{ox + sx[i], oy + sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            RectF to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // Pieces with no source or no room are skipped, such as the edges of a sprite with a
            // border on one side only.
            if (src.width <= 0 || src.height <= 0 || to.w <= 0.f || to.h <= 0.f) continue;
            CopyWithGrey(m_sdl, *t, &src, to, 0.0, nullptr, SDL_FLIP_NONE, color, grey);
        }
    }
}

void Renderer::FillRectScreen(RectF rect, Color color) {
    if (!m_sdl || m_prefetchOnly || rect.w <= 0.f || rect.h <= 0.f) return;
    // The fill uses the draw blend mode left on the SDL renderer, which is why FillOpaque puts
    // blending back after itself.
    SetDrawColor(color);
    const SDL_FRect r = ToSdl(rect);
    SDL_RenderFillRectF(m_sdl, &r);
}

void Renderer::DrawLinesScreen(const std::vector<Vec2>& points, Color color) {
    // The points form one open line; to close a shape the caller repeats the first point at the
    // end. A single point draws nothing.
    if (!m_sdl || m_prefetchOnly || points.size() < 2) return;
    std::vector<SDL_FPoint> line;
    line.reserve(points.size());
    for (Vec2 p : points) line.push_back(ToSdl(p));
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    SetDrawColor(color);
    SDL_RenderDrawLinesF(m_sdl, line.data(), int(line.size()));
}

void Renderer::DrawTextureScreen(SDL_Texture* texture, RectF dst, Color color) {
    if (!m_sdl || m_prefetchOnly || !texture || dst.w <= 0.f || dst.h <= 0.f) return;
    auto byte = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    // The modulation stays on the caller's texture afterwards, so any other copy of that texture
    // must set its own.
    SDL_SetTextureColorMod(texture, byte(color.r), byte(color.g), byte(color.b));
    SDL_SetTextureAlphaMod(texture, byte(color.a));
    const SDL_FRect to = ToSdl(dst);
    SDL_RenderCopyF(m_sdl, texture, nullptr, &to);
}

void Renderer::ApplyClip(const IntRect* clip) {
    // The clip is remembered as well as set, so SetRenderTarget can restore it after a drawable
    // has drawn into a texture of its own.
    m_hasClip = clip != nullptr;
    if (clip) m_clip = *clip;
    const SDL_Rect r = ToSdl(m_clip);
    SDL_RenderSetClipRect(m_sdl, clip ? &r : nullptr);
}

void Renderer::SetClipScreen(const RectF* clip) {
    if (!m_sdl) return;
    if (!clip) {
        ApplyClip(nullptr);
        return;
    }
    // Rounding outward keeps the partly covered pixels along the clip's edges.
    IntRect r = OuterPixels(*clip);
    // SDL treats an empty clip rectangle as no clip at all: clip to a pixel off the target.
    if (r.width <= 0 || r.height <= 0) r = {-2, -2, 1, 1};
    ApplyClip(&r);
}

void Renderer::SetRenderTarget(SDL_Texture* target) {
    if (!m_sdl) return;
    // A null target means the base target, which need not be the window. The remembered clip is in
    // the base target's pixels and would cut a cache texture in the wrong place, so it is lifted
    // for other targets and put back on return.
    SDL_SetRenderTarget(m_sdl, target ? target : m_baseTarget);
    const SDL_Rect clip = ToSdl(m_clip);
    if (target)
        SDL_RenderSetClipRect(m_sdl, nullptr);
    else
        SDL_RenderSetClipRect(m_sdl, m_hasClip ? &clip : nullptr);
}

// --- Text ---------------------------------------------------------------------------------

Font* Renderer::DefaultFont(bool bold) {
    int i = bold ? 1 : 0;
    // Each weight is loaded on first use. A failure is remembered, so a missing file is not looked
    // for and logged again with each text drawn.
    if (!m_fonts[i] && !m_fontFailed[i]) {
        m_fonts[i] = Font::Load(Font::DefaultPath(bold, m_assetDir));
        m_fontFailed[i] = !m_fonts[i];
    }
    return m_fonts[i].get();
}

Font* Renderer::ResolveFont(const TextStyle& style) {
    return style.font ? style.font.get() : DefaultFont(style.bold);
}

Vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    Font* font = ResolveFont(style);
    if (!font || text.empty()) return {};
    // The same rounding as in TextMadeFor, so a text is measured at the pixel size it is drawn at:
    // 15.5 becomes 16.
    int px = std::max(1, int(std::lround(style.size)));
    const TextCache::Entry* e =
        m_texts.Measure(*font, px, text, int(wrapWidth), HorizontalPart(style.anchor));
    return e ? Vec2{float(e->width), float(e->height)} : Vec2{};
}

void Renderer::DrawTextEntry(const TextCache::Entry& entry, Vec2 topLeft, Vec2 size, Color color,
                             double angleDeg, const Vec2* centre) {
    if (!m_sdl || m_prefetchOnly || !entry.texture) return;
    RectF dst{topLeft.x, topLeft.y, size.x, size.y};
    CopyTexture(m_sdl, entry.texture, nullptr, dst, -angleDeg, centre, SDL_FLIP_NONE, color,
                color.a);
}

TextMade Renderer::TextMadeFor(const TextStyle& style, RectF box) {
    // A wrap of 0 stands for unwrapped text, so a box narrower than one pixel is raised to 1 to
    // keep the two apart. DrawTextScreen and PrepareTextScreen both use this, so a prepared text
    // is asked for with the same values when drawn.
    return {std::max(1, int(std::lround(style.size))), style.wrap ? std::max(1, int(box.w)) : 0};
}

void Renderer::DrawTextPlaced(const TextCache::Entry& entry, const TextStyle& style, RectF box,
                              float scale, Color color) {
    float w = float(entry.width) * scale, h = float(entry.height) * scale;
    // The anchor part picks the share of the spare room put before the text: 0 none, 1 half, 2 all
    // of it. A text 80 wide in a box of 200 is offset by 0, 60 or 120. A centred text larger than
    // its box spills evenly on both sides.
    float x = box.x + (box.w - w) * 0.5f * float(HorizontalPart(style.anchor));
    float y = box.y + (box.h - h) * 0.5f * float(VerticalPart(style.anchor));
    // Whole pixels keep the glyphs as crisp as they were rendered.
    DrawTextEntry(entry, {std::round(x), std::round(y)}, {w, h}, color);
}

void Renderer::DrawTextScreen(std::string_view text, const TextStyle& style, RectF box,
                              Color color) {
    if (!m_sdl || m_prefetchOnly || text.empty() || !(color.a > 0.f)) return;
    Font* font = ResolveFont(style);
    if (!font) return;
    const TextMade made = TextMadeFor(style, box);
    const TextCache::Entry* e =
        m_texts.Get(*font, made.size, text, made.wrap, HorizontalPart(style.anchor));
    if (e && e->texture) DrawTextPlaced(*e, style, box, 1.f, color);
}

// Draws a text from an entry already made, stretched by `scale`, and makes none itself. It answers
// false when nothing was found, so the caller can draw another way.
bool Renderer::DrawTextScaledScreen(std::string_view text, const TextStyle& style, TextMade made,
                                    float scale, RectF box, Color color) {
    if (!m_sdl || m_prefetchOnly || text.empty() || !(scale > 0.f)) return false;
    Font* font = ResolveFont(style);
    const TextCache::Entry* e =
        font ? m_texts.FindMade(*font, made.size, text, made.wrap, HorizontalPart(style.anchor))
             : nullptr;
    if (!e) return false;
    // A fully transparent text counts as drawn, since its entry was found.
    if (color.a > 0.f) DrawTextPlaced(*e, style, box, scale, color);
    return true;
}

void Renderer::PrepareTextScreen(std::string_view text, const TextStyle& style, RectF box) {
    Font* font = m_sdl && !text.empty() ? ResolveFont(style) : nullptr;
    if (!font) return;
    const TextMade made = TextMadeFor(style, box);
    m_texts.Prepare(*font, made.size, text, made.wrap, HorizontalPart(style.anchor));
}

// --- Frames and screenshots ---------------------------------------------------------------

void Renderer::Render(Runtime&) {
    // Comes before the early returns, so the text cache sees the end of a frame even when nothing
    // is drawn.
    m_texts.EndFrame();
    if (!m_sdl) return;
    if (m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED)) return;
    // A world's store is handed from renderer to renderer: each sets the store's mode itself.
    if (m_mode == Mode::Texture && m_textures) {
        // Misses are deferred only until the first whole frame has been drawn; after that a
        // missing picture is no longer put off by this setting.
        m_textures->SetDeferMisses(m_deferMissing && m_framesDrawn == 0);
        m_textures->SetStandInSizes(m_deferMissing);
    }
    const bool whole = DrawFrame();
    if (m_mode == Mode::Texture) {
        SDL_SetRenderTarget(m_sdl, nullptr);  // the host draws on its screen again
        // In this mode counting starts with the first frame that had all its pictures. Until then
        // the count stays at 0, which keeps the deferral above in force.
        if (whole || m_framesDrawn > 0) ++m_framesDrawn;
        if (m_textures) m_textures->EndFrame();
        return;
    }
    // Runs in the second frame, before it is presented, so the first one reaches the screen
    // without this extra work.
    if (m_mode == Mode::Windowed && m_framesDrawn == 1) WarmUpDrawing();
    SDL_RenderPresent(m_sdl);
    ++m_framesDrawn;
    const bool uploaded = m_textures && m_textures->EndFrame();
    // The backdrop's texture waits for a frame in which the store uploaded nothing, so the two
    // costs do not fall together.
    if (m_backdropWanted && !uploaded) {
        m_backdrop->Reserve();
        m_backdropWanted = false;
    }
    if (m_framesDrawn % 30 == 0) ReturnFreedMemory();
}

void Renderer::WarmUpDrawing() {
    // A driver may make its program for a kind of drawing the first time it is drawn (Mesa's
    // CPU renderer compiles one: several milliseconds). A translucent fill, the dim under every
    // popup, is drawn here once, invisibly, in an early frame that has the time, rather than
    // in the frame that opens the first popup.
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 0);
    const SDL_Rect pixel{0, 0, 1, 1};
    SDL_RenderFillRect(m_sdl, &pixel);
}

void Renderer::ReturnFreedMemory() {
    // Pictures and texts come and go in large blocks (the software renderer's textures, and
    // Mesa's, live in the C heap too); the holes they leave would otherwise stay resident.
    // Checked twice a second; a return costs a millisecond or two.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    constexpr std::size_t kReturnAbove = 8u << 20;
    const std::size_t free = mallinfo2().fordblks;
    // The free size after the last return is the baseline. From 20 MiB, nothing is returned before
    // 28 MiB are free; if the free size drops to 12 MiB, the baseline follows and the next return
    // comes at 20 MiB. Heap that cannot be given back therefore does not cause a return at each
    // check.
    if (free < m_heapFreeAfterReturn + kReturnAbove) {
        m_heapFreeAfterReturn = std::min(m_heapFreeAfterReturn, free);
        return;
    }
    malloc_trim(0);
    m_heapFreeAfterReturn = mallinfo2().fordblks;
#endif
}

// Draws the world and then the overlays on the screen target, without presenting. Answers whether
// the frame was whole, that is, whether the store's count of deferred pictures stayed the same
// throughout.
bool Renderer::DrawFrame() {
    RefreshOutputSize();
    SDL_SetRenderTarget(m_sdl, m_screenTarget);
    ApplyClip(nullptr);
    // With a camera covering the whole target, its background is the clear (DrawWorld).
    Camera* camera = MainCamera();
    // The clear is left out only when the camera's background will fill the target anyway; with
    // bars around the viewport it is needed to paint them.
    if (!camera || !CoversTarget(ViewOf(*camera).viewport)) {
        SetDrawColor(m_clearColor);
        SDL_RenderClear(m_sdl);
    }
    // Beneath a covering overlay, missing pictures are made on workers.
    m_coveringOverlay = -1;
    if (m_mode == Mode::Windowed && m_textures)
        for (const Overlay& o : m_overlays)
            if (o.covers && o.covers()) {
                // The first covering overlay in drawing order is taken, so what is drawn before it
                // is treated as hidden.
                m_coveringOverlay = o.id;
                break;
            }
    const std::uint64_t deferred = m_textures ? m_textures->Deferred() : 0;
    // An overlay id is set only when a store exists, so the pointer needs no test here or in
    // DrawOverlays.
    if (m_coveringOverlay >= 0) m_textures->SetDeferMisses(true);
    if (camera) DrawWorld(*camera);
    ApplyClip(nullptr);
    DrawOverlays();
    // DrawOverlays normally ends the deferral when it reaches the covering overlay. That overlay
    // may have been removed meanwhile, so it is ended here in any case.
    if (m_coveringOverlay >= 0) m_textures->SetDeferMisses(false);
    m_coveringOverlay = -1;
    // An overlay may have left another target or clip in place, and SaveScreenshot reads from the
    // current target right after this.
    SDL_SetRenderTarget(m_sdl, m_screenTarget);
    ApplyClip(nullptr);
    // A backdrop drawn without some of its pictures redraws itself whole (Backdrop::Draw).
    return !m_textures || m_textures->Deferred() == deferred;
}

bool Renderer::CoversTarget(const RectF& r) const {
    return r.x <= 0.f && r.y <= 0.f && r.x + r.w >= float(m_output.x) &&
           r.y + r.h >= float(m_output.y);
}

void Renderer::FillOpaque(const RectF& area, Color color) {
    // Replaces what is there: the colour's alpha does not blend it with what was drawn.
    SetDrawColor(color);
    // SDL's clear ignores the clip rectangle, so it serves only when the area covers the whole
    // target. DrawFrame uses the same test to leave out its own clear.
    if (CoversTarget(area)) {
        SDL_RenderClear(m_sdl);
    } else {
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_NONE);
        const SDL_FRect r = ToSdl(area);
        SDL_RenderFillRectF(m_sdl, &r);
        SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    }
}

void Renderer::DrawWorld(const Camera& camera) {
    CameraView view = ViewOf(camera);
    IntRect clip = OuterPixels(view.viewport);
    ApplyClip(&clip);

    // The list is a copy of the pointers, so a drawable that unregisters itself while drawing does
    // not disturb the loop below. The member keeps its room from frame to frame.
    m_drawList.clear();
    for (Drawable* d : m_drawables)
        if (d->IsActiveAndEnabled()) m_drawList.push_back(d);
    // The creation index settles ties, which gives a fixed order without a stable sort. The
    // backdrop depends on it, since it takes the leading run of this list.
    std::sort(m_drawList.begin(), m_drawList.end(), [](const Drawable* a, const Drawable* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->CreationIndex() < b->CreationIndex();
    });
    // The answer is how many leading drawables are already on screen, their background included.
    // Zero means there is no backdrop, so the background is filled here and the loop draws them
    // all.
    size_t first = m_backdrop->Draw(camera, view, m_drawList);
    // The camera's background covers the viewport (a clear when there are no bars).
    if (first == 0) FillOpaque(view.viewport, camera.backgroundColor);
    // The backdrop may have changed the clip while redrawing its texture, so the viewport's is set
    // again.
    ApplyClip(&clip);
    for (size_t i = first; i < m_drawList.size(); ++i) m_drawList[i]->Draw(*this, view);
    SetRenderTarget(nullptr);  // in case a drawable left its cache texture as the target
}

std::uint64_t Renderer::BackdropRedraws() const { return m_backdrop->Redraws(); }

const IntRect* Renderer::BackdropArea() const {
    return m_backdrop->Redrawing();
}

void Renderer::DrawOverlays() {
    // The ids first: an overlay may add or remove overlays while it draws.
    std::vector<int>& ids = m_overlayIds;
    ids.clear();
    for (const Overlay& o : m_overlays) ids.push_back(o.id);
    // An overlay added during this loop is first drawn in the next frame; one removed is no longer
    // found and is skipped.
    for (int id : ids) {
        auto it = std::find_if(m_overlays.begin(), m_overlays.end(),
                               [id](const Overlay& o) { return o.id == id; });
        if (it == m_overlays.end() || !it->draw) continue;
        if (id == m_coveringOverlay) m_textures->SetDeferMisses(false);  // it is seen
        auto draw = it->draw;  // the overlay may remove itself while it runs
        draw(*this);
    }
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!m_sdl) {
        Log::Error("screenshot not saved to " + path + ": nothing is drawn (no window and not " +
                   "headless)");
        return false;
    }
    SDL_Surface* shot = nullptr;
    if (m_mode == Mode::Headless) {
        // The surface still holds the last frame, so one is drawn only if none has been yet.
        if (m_framesDrawn == 0) {
            DrawFrame();
            SDL_RenderFlush(m_sdl);
        }
        shot = m_surface;
    } else {
        // After presenting, the window's back buffer no longer holds a defined picture, so the
        // frame is drawn again before it is read.
        DrawFrame();
        shot = SDL_CreateRGBSurfaceWithFormat(0, m_output.x, m_output.y, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
        if (!shot || SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                          shot->pitch) != 0) {
            Log::Error("screenshot not saved to " + path + ": the frame cannot be read (" +
                       SDL_GetError() + ")");
            SDL_FreeSurface(shot);
            return false;
        }
    }
    bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("screenshot cannot be written to " + path + ": " + IMG_GetError());
    // In headless mode the picture is the renderer's own surface, which must stay.
    if (shot != m_surface) SDL_FreeSurface(shot);
    return ok;
}

Color Renderer::ReadPixel(int x, int y) const {
    // Only a headless renderer has a surface; otherwise, and outside its edges, the answer is
    // transparent black.
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h)
        return {0.f, 0.f, 0.f, 0.f};
    // SDL batches its drawing commands, so they are carried out before the memory is read.
    SDL_RenderFlush(m_sdl);
    // The pitch counts bytes and may exceed the row's pixels, so the row is found with a byte
    // pointer before being read as 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    // The surface is ARGB with alpha in the top byte: 0x80FF0000 gives red 1, green 0, blue 0 and
    // alpha 128 / 255, about 0.5.
    return {float((p >> 16) & 0xff) / 255.f, float((p >> 8) & 0xff) / 255.f,
            float(p & 0xff) / 255.f, float(p >> 24) / 255.f};
}

// This and the store's other counters answer 0 while no store is open, and start afresh with each
// new store.
size_t Renderer::SpriteTextureCount() const { return m_textures ? m_textures->Count() : 0; }

std::uint64_t Renderer::SpriteRasterisations() const {
    return m_textures ? m_textures->Rasterisations() : 0;
}

std::size_t Renderer::SpriteTextureBytes() const { return m_textures ? m_textures->Bytes() : 0; }

std::size_t Renderer::BackdropBytes() const { return m_backdrop->Bytes(); }

std::uint64_t Renderer::SpriteTexturesReused() const {
    return m_textures ? m_textures->Reused() : 0;
}

std::uint64_t Renderer::SpritePrefetches() const {
    return m_textures ? m_textures->Prefetches() : 0;
}

}  // namespace engine
