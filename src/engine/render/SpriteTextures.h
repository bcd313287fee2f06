// The textures of the sprites, made for one SDL renderer. An SVG is rasterised at the size it
// is drawn, rounded up to a power-of-two bucket for its longer side, so a sprite is sharp at
// any window size while a few textures serve every size in between; textures are kept per
// (file, bucket) and dropped when unused for a while. Large pictures (backgrounds) are
// rasterised at exactly their drawn size instead: scaling a 2048-pixel raster down to the
// window on every frame costs more than anything else on the screen, and a picture copied
// pixel for pixel can skip filtering and, when it is opaque, blending too. Only the latest
// exact raster of a file is kept, and a picture whose drawn size keeps changing (a tween)
// uses its power-of-two raster until the size has held still for kSettleFrames, so that it
// is not rasterised again on every frame. A texture can be asked for ahead of its first draw
// (Prefetch): it is rasterised on a worker thread and uploaded at a frame's end, so that the
// frame that first shows it does not wait; a texture made ahead stays until it is drawn or
// released (Release: a picture made ahead in case it is picked, and not picked). Other unused
// textures are dropped only while the textures held exceed a budget, so a dialog shown now
// and then finds its pictures again.
// Internal to the render layer.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Sprite;

namespace render_detail {

class SpriteTextures {
public:
    static constexpr int kMinBucket = 8;
    static constexpr std::uint64_t kKeepFrames = 600;
    // Drawn longer than this, an SVG is rasterised at its drawn size.
    static constexpr int kExactAbove = 1024;
    static constexpr std::uint64_t kSettleFrames = 10;
    // Textures unused for kKeepFrames are dropped while those held take more than this.
    static constexpr std::size_t kKeepBytes = 48u << 20;
    // An SVG of at most this natural long side that comes out in one colour (a dim, a flat
    // panel) is rasterised at kMinBucket however large it is drawn: stretched, it is the same.
    static constexpr int kOneColourNatural = 256;

    // What a texture made of a window of a picture holds: `part` of the whole raster's `full`
    // pixels. Zero for a whole picture.
    struct Cut {
        IntRect part{};
        Int2 full{};
    };
    struct Texture {
        SDL_Texture* normal = nullptr;
        SDL_Texture* grey = nullptr;  // made on first grey draw
        int width = 0;                // texture pixels
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: it may be copied without blending
        std::uint64_t lastUsed = 0;
        std::uint64_t pin = 0;  // the pinning it was last used in
        bool prefetched = false;  // made ahead and not drawn yet: kept until drawn or released
        bool released = false;    // released while drawn: dropped if the next frame leaves it
        Cut cut;  // made of a window of the picture (see Get)
    };

    // Without a renderer (nullptr) only prefetches are made, until SetRenderer.
    explicit SpriteTextures(SDL_Renderer* renderer);
    // Uploads to `renderer` from now on: for textures made ahead before it existed.
    void SetRenderer(SDL_Renderer* renderer);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture to draw `sprite` with at `drawPixels` (its size on screen, in pixels), with
    // its grey copy when `grey`; nullptr when the file cannot be used (logged once per file).
    // With a `window` (the size of a target the draw covers, centred), of an SVG rasterised
    // at its drawn size (above kExactAbove) only the part that falls on the target is kept (a
    // picture covering a tall window, of which the window shows the middle), its `cut`; unless the whole picture is made or being made at that size already, which is
    // answered instead.
    Texture* Get(const Sprite& sprite, Vec2 drawPixels, bool grey, Int2 window = {});
    // Starts making the texture Get would answer for `sprite` at `drawPixels` (and `window`),
    // on a worker thread, unless it exists or is being made. It is uploaded at a frame's end
    // (EndFrame) or by the first Get that needs it, whichever comes first.
    void Prefetch(const Sprite& sprite, Vec2 drawPixels, Int2 window = {});
    // Drops every texture of `sprite`'s file, and forgets those being made for it (each raster
    // is freed when its worker is done). Its next draw makes it anew. A texture drawn in this
    // frame or the one before goes at the end of the next frame that does not draw it, and is
    // kept as any other if that frame draws it: something else may show the same picture (the
    // menu's background behind an ad).
    void Release(const Sprite& sprite);
    // While set, Get does not rasterise a picture that is not made yet: it has it made on a
    // worker thread (as Prefetch) and answers nullptr until it is there, and Deferred counts
    // these misses. For pictures that may come a few frames late rather than hold up a frame
    // (a second world's view).
    void SetDeferMisses(bool on) { m_deferMisses = on; }
    // While set, a picture wanted at a size not made yet, of which another size is made,
    // answers that other size (drawn scaled, a little soft) while the wanted one is made on a
    // worker thread: a view whose size is animated does not wait for its pictures again.
    // Deferred counts these draws too.
    void SetStandInSizes(bool on) { m_standInSizes = on; }
    // While set, Get draws nothing: it has the texture it would answer made on a worker
    // thread (as Prefetch) and answers nullptr. For the pictures of a view not shown yet.
    void SetPrefetchOnly(bool on) { m_prefetchOnly = on; }
    // While set, the texture of a large picture that is dropped (kSpareAbovePixels or more)
    // is kept, up to kSpares of them for kSpareFrames (five minutes), and filled again for the
    // next picture of its size and format instead of a new texture being made: the
    // backgrounds are all made at the window's cover size (or its size, see Get), and a driver that keeps textures
    // in the heap (Mesa's CPU renderer) takes several milliseconds to make one that large and
    // a fraction to refill it.
    void SetReuseLargeTextures(bool on);
    static constexpr int kSpareAbovePixels = 1 << 19;  // about a 720 x 720 window
    static constexpr size_t kSpares = 2;
    static constexpr std::uint64_t kSpareFrames = 60 * 60 * 5;
    // Textures filled again instead of made (tests, benchmarks).
    std::uint64_t Reused() const { return m_reused; }
    std::uint64_t Deferred() const { return m_deferred; }
    // Textures being made on worker threads and still wanted.
    size_t Pending() const;
    // Of those, the ones a draw went without (counted in Deferred) that are not uploaded yet.
    size_t MissesPending() const;
    // The pixels held by the textures, in bytes (four per pixel, grey copies included).
    std::size_t Bytes() const;
    // The long side to rasterise an SVG of `natural` pixels drawn at `drawPixels`: the power
    // of two at or above the drawn long side, or the drawn long side itself above kExactAbove.
    static int Bucket(Int2 natural, Vec2 drawPixels, int maxSize);
    // Rasterisations so far on the calling (main) thread, and those handed to workers (tests,
    // benchmarks).
    std::uint64_t Rasterisations() const { return m_rasterisations; }
    std::uint64_t Prefetches() const { return m_prefetches; }

    // Textures used between BeginPinning and EndPinning are kept however long they then go
    // unused, until pinning begins anew (`anew`): the renderer's backdrop is drawn rarely
    // and must not find its pictures dropped.
    void BeginPinning(bool anew);
    void EndPinning() { m_pinning = false; }

    // Answers whether it uploaded a picture made ahead (at most one a frame).
    bool EndFrame();
    void Clear();
    size_t Count() const { return m_textures.size(); }

private:
    struct File {
        std::string bytes;
        Int2 natural;
        bool svg = false;
        bool failed = false;
        int exactWanted = 0;          // the exact long side asked for last
        std::uint64_t exactSince = 0; // the frame it was first asked for
        int oneColour = -1;           // 1: comes out in one colour, 0: not, -1: not looked at
        Int2 window{};                // the window windowKey names
        std::string windowKey;        // the key of its textures made of a window
    };
    // The name `file`'s textures are kept under at `bucket` for `window`: its path, or a name
    // of its own for a window of it (Get). Makes `window` zero where none applies.
    const std::string& KeyOf(File& file, const std::string& path, int bucket, Int2& window);
    // The cut a raster of `file` at `bucket` kept to `window` holds.
    static Cut CutOf(const File& file, int bucket, Int2 window);
    // The part of `file`'s raster at `bucket` that a draw `drawPixels` large shows of a
    // `target` it covers, centred: the window Get keeps (zero for the whole picture).
    static Int2 RasterWindow(const File& file, int bucket, Vec2 drawPixels, Int2 target);
    // Whether (key, bucket) is made or being made.
    bool HasOrPending(const std::string& key, int bucket) const;
    // The raster to use for `file` drawn at `drawPixels` (0 for a bitmap).
    int BucketOf(File& file, Vec2 drawPixels);
    // The raster to use for an exact long side `exact`: itself once it has settled.
    int SettledBucket(File& file, const std::string& path, int exact);
    File& LoadFile(const std::string& path);
    // Prefetch of the raster `bucket` of `file` (at `path`), with its grey copy when `grey`.
    // The job making it, or nullptr when it is made already.
    struct Job;
    Job* PrefetchBucket(const std::string& path, const File& file, int bucket, bool grey = false,
                        Int2 window = {});
    SDL_Surface* MakeSurface(const File& file, int bucket, Int2 window = {});
    SDL_Texture* Upload(SDL_Surface* surface);
    // The texture for (file, bucket) from its raster: false when it cannot be made.
    bool Fill(Texture& t, SDL_Surface* surface, bool grey, const std::string& path);
    // Waits for the prefetch of (file, bucket), if one is running, and answers its surface.
    SDL_Surface* TakePending(const std::string& path, int bucket);
    // Releases the file's exact rasters, whole or of a window, other than (`key`, `keep`):
    // those this frame has not drawn, or with `prefetched` those made ahead and not drawn.
    void DropOtherExact(const std::string& key, int keep, bool prefetched = false);
    void Destroy(Texture& t);
    // Drops the spare textures (all of them, or those kept longer than kSpareFrames).
    void DropSpares(bool all);

    SDL_Renderer* m_renderer;
    int m_maxSize = 4096;
    std::uint64_t m_frame = 1;
    std::uint64_t m_pin = 1;
    std::uint64_t m_rasterisations = 0;
    std::uint64_t m_prefetches = 0;
    bool m_pinning = false;
    bool m_deferMisses = false;
    bool m_standInSizes = false;
    bool m_prefetchOnly = false;
    std::uint64_t m_deferred = 0;
    std::size_t m_releasedHeld = 0;  // released textures kept until a frame leaves them
    std::unordered_map<std::string, File> m_files;
    // (file, bucket); looked up by a view of the file's name, so a draw makes no string.
    using KeyView = std::pair<std::string_view, int>;
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return KeyView(a.first, a.second) < KeyView(b.first, b.second);
        }
    };
    std::map<std::pair<std::string, int>, Texture, KeyLess> m_textures;
    // The texture of (file, bucket), made empty when there is none.
    Texture& Slot(const std::string& path, int bucket);
    bool Has(const std::string& path, int bucket) const {
        return m_textures.find(KeyView(path, bucket)) != m_textures.end();
    }
    void Erase(const std::string& path, int bucket) {
        if (auto it = m_textures.find(KeyView(path, bucket)); it != m_textures.end())
            m_textures.erase(it);
    }
    struct Job {
        std::string path;
        int bucket = 0;
        std::future<SDL_Surface*> surface;
        bool released = false;  // no longer wanted: freed, not uploaded, once done
        bool grey = false;      // its grey copy is made with it when uploaded
        bool missed = false;    // a draw went without it
        Cut cut;                // the texture's
    };
    std::vector<Job> m_pending;
    struct Spare {
        SDL_Texture* texture;
        int width, height;
        std::uint32_t format;  // SDL_PixelFormatEnum
        std::uint64_t since;  // the frame it was let go
    };
    bool m_reuseLarge = false;
    std::vector<Spare> m_spares;  // oldest first
    std::uint64_t m_reused = 0;
};

}  // namespace render_detail
}  // namespace engine
