// The rendering module: the window (or an off-screen surface), the letterboxed view of the
// world through the main camera, and the screen-space drawing the interface uses.
//
// Reach it with `runtime.Module<Renderer>()`. Until `Open` it draws nothing and every call is
// safe, so tests of the game logic need no window. Each frame (its Render hook runs after
// every other module's) it clears the target to the clear colour (the bars around the
// viewport), fills the viewport with the camera's opaque background (one clear when there are
// no bars), draws the registered world
// drawables in ascending sorting order (creation order among equals), then the overlays (the
// canvas), and presents. The leading backdrop drawables (Drawable::backdrop) are kept in a
// texture with the camera's background and copied in one pass, redrawn only where they
// changed.
//
// Units: screen-space positions and sizes are RENDER PIXELS, origin at the top-left of the
// target, y down (`RenderSize()`). SDL reports the mouse in window points; on a hi-DPI screen
// a point is several pixels: `PointsToPixels` converts.
//
// Sections: opening · window events · sizes and viewport · cameras and drawables ·
// screen-space drawing · text · frames and screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/CameraView.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextStyle.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace engine {

class Camera;
class Drawable;
class Font;
class Sprite;
namespace render_detail {
class Backdrop;
class SpriteTextures;
}

// How to open the renderer (the app's --size, --fullscreen, --headless, --no-render).
struct RenderOptions {
    std::string title = "Mousetrail";
    int width = 1280;   // window points (or surface pixels when headless)
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool headless = false;    // software rendering into an off-screen surface, no window
    bool noRender = false;    // draw nothing at all (benchmarks); sizes act as if drawn
};

// The textures a renderer made from sprites; passed from one renderer to the next as it is.
using SpriteStore = std::shared_ptr<render_detail::SpriteTextures>;

class Renderer : public RuntimeModule {
public:
    enum class Mode { Closed, Windowed, Headless, NoRender, Texture };
    static constexpr int kOrder = 1000;

    explicit Renderer(Runtime& runtime);
    ~Renderer() override;
    int Order() const override { return kOrder; }

    // --- Opening ----------------------------------------------------------------------------
    // Opens the window (a resizable, hi-DPI window with an accelerated renderer, vsync when
    // available, the software renderer as a fallback), the off-screen surface, or nothing
    // (noRender). Answers false with a logged reason when it cannot; the renderer then stays
    // closed. Opening again closes the previous target first.
    bool Open(const RenderOptions& options);
    // Opens on another renderer's drawing device: this renderer draws each frame into a
    // texture of `size` pixels made on `host` (an SDL renderer it does not own, which must
    // outlive it) and presents nothing; the host's target is the screen again after each
    // frame. For a second world drawn inside the first one's interface. `sprites`, from an
    // earlier renderer on the same `host` (Sprites), gives it the pictures that one made.
    bool OpenOnTexture(SDL_Renderer* host, Int2 size, SpriteStore sprites = nullptr);
    // The pictures this renderer has made from its sprites, for the next renderer opened on the
    // same device (a world made again from the start finds them instead of rasterising them
    // on the main thread again). Empty while closed.
    SpriteStore Sprites() const { return m_textures; }
    // Texture mode: until the first frame that has all its pictures, pictures not made yet
    // are made on worker threads instead of holding up the frame (the frames before it are not
    // counted in FramesDrawn, and the backdrop is drawn whole again after each); from then on
    // they are made when first drawn, as in any mode, except that a picture of which another
    // size is made shows that size until the one wanted is made on a worker thread (a view
    // whose size is animated). For a host in a window: off-screen pictures (screenshots,
    // replays) must come out the same every time.
    void DeferMissingPictures(bool on) { m_deferMissing = on; }
    // Texture mode: the picture of the last frame, and a new size for the next one.
    SDL_Texture* OutputTexture() const { return m_screenTarget; }
    void ResizeOutputTexture(Int2 size);
    // Drops every texture and the window. Called by the destructor.
    void Close();
    Mode GetMode() const { return m_mode; }
    // A drawing target exists (windowed or headless).
    bool IsDrawing() const { return m_sdl != nullptr; }
    SDL_Window* Window() const { return m_window; }
    SDL_Renderer* SdlRenderer() const { return m_sdl; }
    // The SDL renderer's name ("opengl", "software"...), empty when not drawing.
    std::string BackendName() const;
    // Whether drawing goes through an accelerated renderer, not SDL's software one (headless,
    // and the fallback). False when not drawing.
    bool Accelerated() const;

    // --- Window events ----------------------------------------------------------------------
    // Switches between a window and desktop fullscreen (F11). Leaving fullscreen gives the
    // window back the size it had before, also where no window manager restores it.
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Gives the window the picture of an image file (an SVG is rasterised at 64 pixels) as
    // its icon. Without a window it does nothing; a file that cannot be read is logged and
    // answered false.
    bool SetWindowIcon(const std::string& path);
    // Size, display and render-target changes. Other events are ignored.
    void HandleWindowEvent(const SDL_Event& event);
    // For the input layer, which pumps SDL events: hands every event to the runtime's
    // renderer if it has one (window events; F11 and Alt+Enter toggle fullscreen). Answers
    // true when the event was a fullscreen key the renderer used.
    static bool HandleEvent(Runtime& runtime, const SDL_Event& event);

    // --- Sizes and viewport -----------------------------------------------------------------
    // The drawing target in pixels (noRender: the size asked for; closed: the design size).
    Int2 RenderSize() const;
    // The window in SDL points (the units of SDL mouse events); RenderSize when no window.
    Int2 WindowSize() const;
    Vec2 PointsToPixels(Vec2 windowPoints) const;
    Vec2 PixelsToPoints(Vec2 renderPixels) const;
    // The largest rectangle of the design aspect centred in the target, in whole pixels.
    RectF Viewport() const;
    // Viewport pixels per design pixel: the interface's scale.
    float ViewportScale() const;
    // The colour of the whole target before drawing, so also of the bars. Default black.
    void SetClearColor(Color color) { m_clearColor = color; }

    // --- Cameras and drawables --------------------------------------------------------------
    // The camera the world is drawn through: the earliest created active and enabled camera,
    // or nullptr.
    Camera* MainCamera() const;
    // The view of `camera` on the current target.
    CameraView ViewOf(const Camera& camera) const;
    // Cameras and drawables register themselves while active and enabled; the renderer also
    // picks up those that were alive before it was created.
    void Register(Drawable& drawable);
    void Unregister(Drawable& drawable);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    size_t DrawableCount() const { return m_drawables.size(); }
    // Whole redraws of the backdrop texture since Open (tests, benchmarks).
    std::uint64_t BackdropRedraws() const;
    // While the backdrop is being redrawn, the render-pixel rectangle being redrawn: a
    // drawable may draw only what falls there, straight onto the target. nullptr otherwise.
    const IntRect* BackdropArea() const;

    // --- Screen-space drawing ---------------------------------------------------------------
    // Overlays run after the world, in ascending `order` (then in the order they were added),
    // each frame and for screenshots; the canvas draws here. Answers an id for RemoveOverlay.
    // An overlay may add or remove overlays: a removed one stops at once, an added one runs
    // from the next frame.
    int AddOverlay(std::function<void(Renderer&)> draw, int order = 0);
    void RemoveOverlay(int id);
    // `covers`, asked as each frame starts to draw, answers whether overlay `id` will cover
    // the whole screen with opaque pixels in this frame (a full-screen advertisement). In a
    // window, the pictures of what is drawn before it that are not made yet are then made on
    // worker threads instead of holding up the frame: nobody sees them (a scene loaded behind
    // the advertisement is ready when it closes). Off-screen nothing is deferred.
    void SetOverlayCovers(int id, std::function<bool()> covers);
    // Draws `sprite` stretched over `dst` (render pixels), tinted by `color` (its alpha is
    // the opacity), `greyAmount` 0..1 towards greyscale, turned `angle` degrees
    // counter-clockwise about the rectangle's centre. No-op when not drawing.
    void DrawSpriteScreen(const Sprite& sprite, RectF dst, Color color = Color::White(),
                          float greyAmount = 0.f, double angle = 0.0);
    // Draws the part `part` of `sprite` (fractions of its width and height, from its top-left
    // corner) over `dst`: filled bars and partly shown pictures.
    void DrawSpritePartScreen(const Sprite& sprite, RectF dst, RectF part,
                              Color color = Color::White(), float greyAmount = 0.f);
    // Draws a nine-slice skin (a sprite with a slice border) over `dst`: the corners keep
    // `borderScale` render pixels per source pixel, the edges and middle stretch. Borders
    // shrink when `dst` is smaller than they are. A sprite without a border is stretched.
    void DrawSpriteSlicedScreen(const Sprite& sprite, RectF dst, float borderScale,
                                Color color = Color::White(), float greyAmount = 0.f);
    // Draws `text` inside `box` (render pixels) placed by `style.anchor`, `style.size` pixels
    // per em, broken at the box's width when `style.wrap`. No-op when not drawing.
    void DrawTextScreen(std::string_view text, const TextStyle& style, RectF box,
                        Color color = Color::White());
    // How DrawTextScreen makes a text set in `style` for `box`.
    static TextMade TextMadeFor(const TextStyle& style, RectF box);
    // Draws the texture DrawTextScreen made of `text` as `made` scaled by `scale` into `box`,
    // placed by `style.anchor` (a label whose view grows or shrinks keeps its texture). Answers
    // false, drawing nothing, when that texture is not there: nothing is rendered here.
    bool DrawTextScaledScreen(std::string_view text, const TextStyle& style, TextMade made,
                              float scale, RectF box, Color color = Color::White());
    // Makes ahead the texture DrawTextScreen would draw in `box`, kept until it is drawn (a
    // view made ready before it is shown).
    void PrepareTextScreen(std::string_view text, const TextStyle& style, RectF box);
    // The size `text` takes in pixels (works without a drawing target too).
    Vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0.f);
    void FillRectScreen(RectF rect, Color color);
    // Straight lines from each point to the next, one pixel wide, blended.
    void DrawLinesScreen(const std::vector<Vec2>& points, Color color);
    // Copies the whole of `texture` (made on this renderer's device) over `dst`, tinted.
    void DrawTextureScreen(SDL_Texture* texture, RectF dst, Color color = Color::White());
    // Restricts screen drawing to `clip` (render pixels); nullptr lifts it.
    void SetClipScreen(const RectF* clip);

    // --- Drawing primitives for the world drawables -----------------------------------------
    // Draws a sprite whose pivot lands on `pivotScreen` (render pixels), `sizePixels` large,
    // turned `angleDeg` counter-clockwise about its pivot, mirrored as asked.
    void DrawSpriteAt(const Sprite& sprite, Vec2 pivotScreen, Vec2 sizePixels, double angleDeg,
                      bool flipX, bool flipY, Color color, float greyAmount);
    // The whole pixels DrawSpriteAt with these arguments, unturned, ungreyed and fully
    // opaque in colour, covers with opaque pixels; empty unless its texture has no
    // see-through pixel.
    IntRect SpriteOpaqueCover(const Sprite& sprite, Vec2 pivotScreen, Vec2 sizePixels,
                              bool flipX, bool flipY);
    // The texture to copy `sprite` from when drawn `drawPixels` large, and its source rect;
    // `opaque`, when given, tells whether every pixel of that texture is fully opaque.
    SDL_Texture* SpriteTexture(const Sprite& sprite, Vec2 drawPixels, IntRect& source,
                               bool* opaque = nullptr);
    // Makes `sprite`'s texture for a draw `worldSize` world units large through the main
    // camera ahead of that draw, on a worker thread (a picture shown a little later), so that
    // the frame that first shows it does not wait for it. No-op when not drawing or without a
    // camera.
    void PrefetchSprite(const Sprite& sprite, Vec2 worldSize);
    // Also before Open: starts making `sprite`'s texture for a draw `drawPixels` large (render
    // pixels) on a worker thread, so that a picture of the first frame is made while the
    // window opens. Nothing is made when the renderer then opens without drawing.
    void PrefetchSpritePixels(const Sprite& sprite, Vec2 drawPixels);
    // Starts making `sprite`'s texture at the smallest size that keeps its aspect and covers
    // the render target (a background the next scene shows), on a worker thread. No-op when
    // not drawing.
    void PrefetchSpriteCovering(const Sprite& sprite);
    // Makes ahead the texture in which a world keeps its backdrop (see `Drawable::backdrop`),
    // at the target's size, at the end of a later frame that uploads no picture made ahead:
    // the first frame of the next scene's board then does not make it. No-op when not drawing.
    void PrepareBackdrop() { m_backdropWanted = IsDrawing(); }
    // Runs `draw` with the screen's sprite draws making their pictures ahead on worker threads
    // (at the size each would be drawn) instead of drawing, and every other screen draw doing
    // nothing: for the pictures of a view not shown yet (a closed popup), so that the frame
    // that opens it does not rasterise them.
    void PrefetchScreenDraws(const std::function<void()>& draw);
    // Drops `sprite`'s textures at once, made or being made: a picture made ahead that was
    // not picked, or one not shown again soon. Its next draw makes it anew.
    void ReleaseSprite(const Sprite& sprite);
    // Textures still being made on worker threads and still wanted (tests, benchmarks).
    size_t SpritePrefetchesPending() const;
    // Draws into `target` (a render-target texture) until called with nullptr, which returns
    // to the screen with its clip as it was.
    void SetRenderTarget(SDL_Texture* target);
    // Grows each time the textures made so far were lost (device reset, closing): holders of
    // their own textures (tile-map caches) rebuild them.
    std::uint64_t TextureEpoch() const { return m_textureEpoch; }
    int MaxTextureSize() const { return m_maxTextureSize; }

    // --- Text -------------------------------------------------------------------------------
    // DejaVu Sans, regular or bold (nullptr, logged once, when it cannot be opened).
    Font* DefaultFont(bool bold = false);
    // Where DefaultFont looks first for fonts/DejaVuSans*.ttf (the game's asset folder).
    void SetAssetDirectory(std::string dir) { m_assetDir = std::move(dir); }
    Font* ResolveFont(const TextStyle& style);
    TextCache& Texts() { return m_texts; }
    // Draws an already rendered text with its top-left corner at `topLeft`.
    void DrawTextEntry(const TextCache::Entry& entry, Vec2 topLeft, Vec2 size, Color color,
                       double angleDeg = 0.0, const Vec2* centre = nullptr);

    // --- Frames and screenshots -------------------------------------------------------------
    void Render(Runtime& runtime) override;
    // Writes the last rendered frame as a PNG. Windowed, the frame is drawn again (the
    // presented one cannot be read back). Answers false (logged) when there is nothing to
    // save or the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // The colour of one pixel of the last headless frame (tests); transparent black otherwise.
    Color ReadPixel(int x, int y) const;
    // Frames drawn since Open.
    std::uint64_t FramesDrawn() const { return m_framesDrawn; }
    // The frame being drawn: Render calls since the renderer was made, from 1.
    std::uint64_t FrameNumber() const { return m_texts.Frame(); }
    size_t SpriteTextureCount() const;
    // Pixels held in textures, in bytes at four per pixel: the sprites' rasters, and the
    // backdrop (benchmarks).
    std::size_t SpriteTextureBytes() const;
    std::size_t BackdropBytes() const;
    // Sprite pictures decoded or rasterised since Open on this thread, and those made ahead
    // on worker threads (tests, benchmarks).
    std::uint64_t SpriteRasterisations() const;
    std::uint64_t SpritePrefetches() const;
    // Textures of large pictures filled again instead of made (in a window).
    std::uint64_t SpriteTexturesReused() const;

private:
    // Answers whether the frame had every picture as it will be (none deferred or stood in).
    bool DrawFrame();
    void DrawWorld(const Camera& camera);
    bool CoversTarget(const RectF& rect) const;
    // Fills `area` with `color`, replacing what is there (a clear when it covers the target:
    // the cheapest full-target pass).
    void FillOpaque(const RectF& area, Color color);
    void DrawOverlays();
    // Draws a rendered text scaled by `scale`, placed in `box` by `style.anchor`.
    void DrawTextPlaced(const TextCache::Entry& entry, const TextStyle& style, RectF box,
                        float scale, Color color);
    void RefreshOutputSize();
    void ReleaseAllTextures();
    // Draws, invisibly, a kind of drawing that a driver may otherwise prepare in the frame
    // that first needs it.
    void WarmUpDrawing();
    // Gives the C heap's free pages back to the system once it holds much more free memory
    // than after the last time.
    void ReturnFreedMemory();
    void AdoptExisting();
    // Cameras and drawables link to one renderer at a time through their m_renderer field.
    template <class T>
    void Attach(T& item, std::vector<T*>& list);
    template <class T>
    void Detach(T& item, std::vector<T*>& list);
    void SetDrawColor(Color c);
    void ApplyClip(const IntRect* clip);
    friend class render_detail::Backdrop;

    Runtime& m_runtime;
    Mode m_mode = Mode::Closed;
    RenderOptions m_options;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    SDL_Surface* m_surface = nullptr;  // headless target
    bool m_videoInitialised = false;
    Int2 m_output{1280, 720};
    Int2 m_windowedSize{0, 0};  // the window's size before it went fullscreen (points)
    // The aspect (and reference size for the interface) the game is laid out for; the world
    // is letterboxed to it.
    const Int2 m_design{1280, 720};
    int m_maxTextureSize = 4096;
    Color m_clearColor{0.f, 0.f, 0.f, 1.f};
    bool m_hasClip = false;
    IntRect m_clip{};
    SpriteStore m_textures;
    SpriteStore m_early;  // made ahead of Open
    bool m_deferMissing = false;  // DeferMissingPictures
    bool m_prefetchOnly = false;  // inside PrefetchScreenDraws
    bool m_backdropWanted = false;  // PrepareBackdrop
    TextCache m_texts;
    std::string m_assetDir;
    std::shared_ptr<Font> m_fonts[2];
    bool m_fontFailed[2] = {false, false};
    std::uint64_t m_textureEpoch = 1;
    std::uint64_t m_framesDrawn = 0;
    std::size_t m_heapFreeAfterReturn = 0;  // ReturnFreedMemory's mark

    std::vector<Drawable*> m_drawables;
    std::vector<Camera*> m_cameras;
    std::vector<Drawable*> m_drawList;  // reused each frame
    // The texture drawables draw onto: nullptr for the target, or the backdrop while it is
    // being redrawn (a drawable's own texture target returns here).
    SDL_Texture* m_baseTarget = nullptr;
    // What the frame is drawn on: nullptr for the window or surface, the output texture in
    // texture mode.
    SDL_Texture* m_screenTarget = nullptr;

    std::unique_ptr<render_detail::Backdrop> m_backdrop;

    struct Overlay {
        int id;
        int order;
        std::function<void(Renderer&)> draw;
        std::function<bool()> covers;
    };
    std::vector<Overlay> m_overlays;
    int m_coveringOverlay = -1;  // this frame's covering overlay, while drawing beneath it
    std::vector<int> m_overlayIds;  // DrawOverlays' list, kept for its room
    int m_nextOverlayId = 1;
};

}  // namespace engine
