#include "engine/render/SpriteTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRaster.h"

namespace engine::render_detail {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) { SetRenderer(renderer); }

void SpriteTextures::SetRenderer(SDL_Renderer* renderer) {
    m_renderer = renderer;
    SDL_RendererInfo info;
    // The size limit only ever shrinks: a renderer with larger limits does not raise it again, and
    // a null renderer leaves it as it was.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        m_maxSize = std::min({m_maxSize, info.max_texture_width, info.max_texture_height});
}

SpriteTextures::~SpriteTextures() {
    // get() waits for each worker still running. The surface it hands over has no other owner, so
    // it is freed here.
    for (Job& job : m_pending) SDL_FreeSurface(job.surface.get());
    Clear();
}

namespace {

// Doubles from the minimum until the long side fits, capped at maxSize. The 0.01 slack absorbs
// float error, so a size of 64.005 stays at 64 instead of doubling to 128.
int PowerOfTwoAtOrAbove(float longSide, int minimum, int maxSize) {
    int bucket = minimum;
    while (bucket < maxSize && float(bucket) < longSide - 0.01f) bucket *= 2;
    return std::min(bucket, maxSize);
}

}  // namespace

// Takes the larger of the two axis scales, so neither axis is rastered too small when the picture
// is stretched. A 200x100 picture drawn at 100x100 has scales 0.5 and 1, giving a long side of
// 200. Above kExactAbove the size is rounded up to a whole pixel instead of to a doubled bucket.
int SpriteTextures::Bucket(Int2 natural, Vec2 drawPixels, int maxSize) {
    float nx = float(std::max(natural.x, 1)), ny = float(std::max(natural.y, 1));
    float scale = std::max(std::fabs(drawPixels.x) / nx, std::fabs(drawPixels.y) / ny);
    float longSide = std::max(nx, ny) * scale;
    if (longSide > float(kExactAbove))
        return std::min(int(std::ceil(longSide - 0.01f)), maxSize);
    return PowerOfTwoAtOrAbove(longSide, kMinBucket, maxSize);
}

// Keeps a size that changes every frame, as while a window is dragged, from making a new large
// raster each time. A new exact size must be asked for unchanged for kSettleFrames frames; until
// then a coarser bucket, starting at twice kExactAbove, is shared by the sizes in between.
int SpriteTextures::SettledBucket(File& file, const std::string& path, int exact) {
    // The first size asked for is used at once (a background when its scene starts).
    if (file.exactWanted == 0 || Has(path, exact)) {
        file.exactWanted = exact;
        return exact;
    }
    if (exact != file.exactWanted) {
        file.exactWanted = exact;
        file.exactSince = m_frame;
    }
    if (m_frame - file.exactSince >= kSettleFrames) return exact;
    return PowerOfTwoAtOrAbove(float(exact), 2 * kExactAbove, m_maxSize);
}

namespace {

// Whether `each` holds for every pixel of a 32-bit surface (false for other layouts, which
// are rare here).
template <typename Pred>
bool EveryPixel(SDL_Surface* s, Pred each) {
    if (!s || !s->format || s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool all = true;
    for (int y = 0; y < s->h && all; ++y) {
        // Rows are stepped by pitch, not width, since a surface may pad its rows.
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          y * s->pitch);
        all = std::all_of(px, px + s->w, each);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return all;
}

// Every pixel the same (colour and alpha).
bool OneColour(SDL_Surface* s) {
    if (!s || !s->pixels) return false;
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    return EveryPixel(s, [first](Uint32 p) { return p == first; });
}

}  // namespace

int SpriteTextures::BucketOf(File& file, Vec2 drawPixels) {
    // Files other than SVG have pixels of their own, so they get a single texture under bucket 0
    // whatever size they are drawn at.
    if (!file.svg) return 0;
    int bucket = Bucket(file.natural, drawPixels, m_maxSize);
    const int naturalLong = std::max(file.natural.x, file.natural.y);
    if (bucket > kOneColourNatural && naturalLong <= kOneColourNatural) {
        // Looked at once, at the size it was drawn for, where no detail is lost (a raster of at
        // most kOneColourNatural pixels, not counted with those made to draw).
        if (file.oneColour < 0) {
            SDL_Surface* s = RasterizeSvg(file.bytes, file.natural, naturalLong);
            file.oneColour = OneColour(s) ? 1 : 0;
            SDL_FreeSurface(s);
        }
        // A plain colour looks the same stretched from the smallest raster, so a large one would
        // only cost memory. The answer is remembered in oneColour, where a negative value means
        // not looked at yet.
        if (file.oneColour == 1) bucket = kMinBucket;
    }
    return bucket;
}

SpriteTextures::File& SpriteTextures::LoadFile(const std::string& path) {
    auto it = m_files.find(path);
    if (it != m_files.end()) return it->second;
    // The entry is made before reading, so a file that fails stays in the map with failed set and
    // is neither read nor logged again.
    File& f = m_files[path];
    if (!ReadFileBytes(path, f.bytes)) {
        Log::Error("sprite file cannot be read: " + path);
        f.failed = true;
        return f;
    }
    f.svg = LooksLikeSvg(f.bytes);
    if (f.svg && !SvgNaturalSize(f.bytes, f.natural)) {
        Log::Error("sprite file is not a usable SVG image: " + path);
        f.failed = true;
    }
    return f;
}

namespace {

// The textures of a window of a file are kept under the file's path, a character no path has,
// and the window's size: they sort right after the file's own.
constexpr char kWindowMark = '\x1f';

// Whether `key` names the textures of the file at `path`: the whole picture or a window of it.
bool KeyOfFile(std::string_view key, std::string_view path) {
    // The character after the path must be the mark or the end, so "a.svg" matches "a.svg" and its
    // windows but not "a.svgz".
    return key.substr(0, path.size()) == path &&
           (key.size() == path.size() || key[path.size()] == kWindowMark);
}

// The file whose textures `key` names.
std::string_view FileOfKey(std::string_view key) {
    return key.substr(0, key.find(kWindowMark));
}

// Runs on worker threads as well as in MakeSurface, so it works only from its arguments and
// touches no renderer. Bucket and window apply to SVG alone; other images decode at their own
// size. The caller owns the surface, which is null on failure.
SDL_Surface* Decode(const std::string& bytes, bool svg, Int2 natural, int bucket, Int2 window) {
    if (svg) return RasterizeSvg(bytes, natural, bucket, window);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

}  // namespace

SDL_Surface* SpriteTextures::MakeSurface(const File& file, int bucket, Int2 window) {
    ++m_rasterisations;
    return Decode(file.bytes, file.svg, file.natural, bucket, window);
}

// Answers how much of the raster is worth making when the picture is larger than its target. A
// picture drawn at 1600x1200 on an 800x600 target, with a raster of 800x600, needs 400x300 of it.
// An empty answer means the whole picture, also for sizes that are not positive.
Int2 SpriteTextures::RasterWindow(const File& file, int bucket, Vec2 drawPixels, Int2 target) {
    if (target.x <= 0 || target.y <= 0 || !file.svg || !(drawPixels.x > 0.f) ||
        !(drawPixels.y > 0.f))
        return {};
    // The raster's pixels that fall on the target, the picture being stretched to drawPixels.
    const Int2 full = SvgRasterSize(file.natural, bucket);
    return {std::min(full.x, int(std::ceil(float(target.x) * float(full.x) / drawPixels.x))),
            std::min(full.y, int(std::ceil(float(target.y) * float(full.y) / drawPixels.y)))};
}

SpriteTextures::Cut SpriteTextures::CutOf(const File& file, int bucket, Int2 window) {
    if (window.x <= 0 || window.y <= 0) return {};
    const Int2 full = SvgRasterSize(file.natural, bucket);
    return {CentredWindow(full, window), full};
}

// Chooses between whole picture and window, and empties `window` when the whole is used, so the
// caller must pass the changed value on. The key is built again only when the window differs,
// which saves a string per draw. The returned reference points into the file's entry and changes
// with the next different window.
const std::string& SpriteTextures::KeyOf(File& file, const std::string& path, int bucket,
                                         Int2& window) {
    const Int2 full = SvgRasterSize(file.natural, bucket);
    if (window.x <= 0 || window.y <= 0 || !file.svg || bucket <= kExactAbove ||
        (full.x <= window.x && full.y <= window.y)) {
        window = {};
        return path;
    }
    if (file.window != window || file.windowKey.empty()) {
        file.window = window;
        file.windowKey =
            path + kWindowMark + std::to_string(window.x) + 'x' + std::to_string(window.y);
    }
    return file.windowKey;
}

bool SpriteTextures::HasOrPending(const std::string& key, int bucket) const {
    return Has(key, bucket) || std::any_of(m_pending.begin(), m_pending.end(), [&](const Job& j) {
               return !j.released && j.bucket == bucket && j.path == key;
           });
}

namespace {

// A surface without an alpha channel counts as opaque, a null one does not. A false answer for an
// unusual layout only costs blending.
bool AllOpaque(SDL_Surface* s) {
    if (!s || !s->format || !s->format->Amask) return s != nullptr;
    const Uint32 mask = s->format->Amask;
    return EveryPixel(s, [mask](Uint32 p) { return (p & mask) == mask; });  // else blended
}

}  // namespace

// Refills a spare texture of the same width, height and pixel format where there is one, sparing
// the creation of a large texture. If the update fails the spare stays listed and a new texture is
// made. The surface remains the caller's.
SDL_Texture* SpriteTextures::Upload(SDL_Surface* surface) {
    SDL_Texture* t = nullptr;
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it) {
        if (it->width != surface->w || it->height != surface->h ||
            it->format != surface->format->format)
            continue;
        if (SDL_UpdateTexture(it->texture, nullptr, surface->pixels, surface->pitch) != 0) break;
        t = it->texture;
        m_spares.erase(it);
        ++m_reused;
        break;
    }
    if (!t) t = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Takes over the surface and frees it on every path. A grey copy that cannot be made is not a
// failure: t.grey stays null and Get tries again when grey is next wanted.
bool SpriteTextures::Fill(Texture& t, SDL_Surface* s, bool grey, const std::string& path) {
    if (!s) {
        Log::Error("sprite image cannot be decoded: " + std::string(FileOfKey(path)) + " (" +
                   IMG_GetError() + ")");
        return false;
    }
    t.normal = Upload(s);
    t.width = s->w;
    t.height = s->h;
    t.opaque = AllOpaque(s);
    if (grey) {
        SDL_Surface* g = GreyCopy(s);
        if (g) t.grey = Upload(g);
        SDL_FreeSurface(g);
    }
    SDL_FreeSurface(s);
    if (!t.normal) {
        Log::Error("sprite texture cannot be made: " + std::string(FileOfKey(path)) + " (" +
                   SDL_GetError() + ")");
        return false;
    }
    return true;
}

SpriteTextures::Texture& SpriteTextures::Slot(const std::string& path, int bucket) {
    // The lookup uses a view of the key; the string is copied only when a new entry is added.
    auto it = m_textures.find(KeyView(path, bucket));
    if (it == m_textures.end()) it = m_textures.emplace(std::pair(path, bucket), Texture{}).first;
    return it->second;
}

SDL_Surface* SpriteTextures::TakePending(const std::string& path, int bucket) {
    // A released job is taken too: waiting for it is still quicker than rasterising anew.
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->bucket != bucket || it->path != path) continue;
        // Blocks until the worker is done. The surface passes to the caller and may be null if
        // decoding failed, in which case Get rasterises once more itself.
        SDL_Surface* s = it->surface.get();
        m_pending.erase(it);
        return s;
    }
    return nullptr;
}

SpriteTextures::Texture* SpriteTextures::Get(const Sprite& sprite, Vec2 drawPixels, bool grey,
                                             Int2 window) {
    File& file = LoadFile(sprite.File());
    if (file.failed) return nullptr;
    int bucket = BucketOf(file, drawPixels);
    window = RasterWindow(file, bucket, drawPixels, window);
    // In this mode nothing is made for drawing: the call only starts a worker for what would have
    // been drawn, at the exact size without settling.
    if (m_prefetchOnly) {
        const std::string& key = KeyOf(file, sprite.File(), bucket, window);
        PrefetchBucket(key, file, bucket, grey, window);
        return nullptr;
    }
    if (bucket > kExactAbove) {
        const int exact = bucket;
        bucket = SettledBucket(file, KeyOf(file, sprite.File(), exact, window), exact);
        // KeyOf comes first because SettledBucket must look for the exact raster under its own
        // key, windowed or whole.
        if (bucket != exact) window = {};  // a stand-in size: the window would not match
    }
    const std::string* keyOf = &KeyOf(file, sprite.File(), bucket, window);
    // The whole picture made already serves as well as a window of it.
    if (window.x > 0 && !HasOrPending(*keyOf, bucket) && HasOrPending(sprite.File(), bucket)) {
        window = {};
        keyOf = &sprite.File();
    }
    const std::string& key = *keyOf;
    if ((m_deferMisses || m_standInSizes) && !Has(key, bucket)) {
        auto job = std::find_if(m_pending.begin(), m_pending.end(),
                                [&](const Job& j) { return j.bucket == bucket && j.path == key; });
        // A wanted job that has finished skips this branch and is uploaded below at once.
        if (job == m_pending.end() || job->released ||
            job->surface.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            Texture* standIn = nullptr;
            if (m_standInSizes && !grey)
                for (auto it = m_textures.lower_bound(KeyView(key, 0));
                     it != m_textures.end() && it->first.first == key; ++it)
                    if (it->second.normal) standIn = &it->second;  // the largest made
            if (standIn) {
                if (Job* made = PrefetchBucket(key, file, bucket, false, window))
                    made->missed = true;
                standIn->lastUsed = m_frame;
                ++m_deferred;  // drawn, but not as it will be: what holds it draws it again
                return standIn;
            }
            if (m_deferMisses) {
                if (Job* made = PrefetchBucket(key, file, bucket, false, window))
                    made->missed = true;
                ++m_deferred;
                return nullptr;
            }
        }
    }
    Texture& t = Slot(key, bucket);
    t.lastUsed = m_frame;
    t.prefetched = false;
    // Drawn again after its release, so it is kept after all and EndFrame will not sweep it.
    if (t.released) {
        t.released = false;
        --m_releasedHeld;
    }
    if (m_pinning) t.pin = m_pin;
    if (!t.normal) {
        SDL_Surface* s = m_pending.empty() ? nullptr : TakePending(key, bucket);
        if (!Fill(t, s ? s : MakeSurface(file, bucket, window), grey, sprite.File())) {
            // Marks the whole file as failed, so later calls return at once instead of decoding
            // and logging every frame. The empty slot is removed with it.
            file.failed = true;
            Erase(key, bucket);
            return nullptr;
        }
        t.cut = CutOf(file, bucket, window);
        // The texture just made matches both key and bucket, so it survives this and `t` stays
        // valid.
        if (bucket > kExactAbove) DropOtherExact(key, bucket);
    } else if (grey && !t.grey) {
        // The surface was freed after the first upload, so a grey copy wanted later needs a new
        // raster. If that fails the normal texture is still returned.
        if (SDL_Surface* s = MakeSurface(file, bucket, window)) {
            SDL_Surface* g = GreyCopy(s);
            if (g) t.grey = Upload(g);
            SDL_FreeSurface(g);
            SDL_FreeSurface(s);
        }
    }
    return &t;
}

void SpriteTextures::Prefetch(const Sprite& sprite, Vec2 drawPixels, Int2 window) {
    File& file = LoadFile(sprite.File());
    if (file.failed) return;
    const int bucket = BucketOf(file, drawPixels);
    window = RasterWindow(file, bucket, drawPixels, window);
    PrefetchBucket(KeyOf(file, sprite.File(), bucket, window), file, bucket, false, window);
}

// Returns the job, new or already running, or nullptr when the texture exists. The pointer is into
// m_pending, so use it before that list changes.
SpriteTextures::Job* SpriteTextures::PrefetchBucket(const std::string& path, const File& file,
                                                    int bucket, bool grey, Int2 window) {
    if (Has(path, bucket)) return nullptr;
    if (bucket > kExactAbove) {
        // Only the latest exact size asked for ahead is kept (the window changed meanwhile),
        // whole or of a window.
        DropOtherExact(path, bucket, true);
        const std::string_view file = FileOfKey(path);
        for (Job& job : m_pending)
            if (KeyOfFile(job.path, file) && job.bucket > kExactAbove &&
                (job.bucket != bucket || job.path != path))
                job.released = true;
    }
    for (Job& job : m_pending)
        if (job.bucket == bucket && job.path == path) {
            job.released = false;  // wanted again before its worker was done
            // Grey is only ever added: the grey copy is made at upload, so a later request can
            // still ask for it.
            job.grey = job.grey || grey;
            return &job;
        }
    ++m_prefetches;
    // The worker gets its own copy of the file: the decoders keep no shared state.
    m_pending.push_back(
        {path, bucket,
         std::async(std::launch::async, Decode, file.bytes, file.svg, file.natural, bucket, window),
         false, grey, false, CutOf(file, bucket, window)});
    return &m_pending.back();
}

void SpriteTextures::Release(const Sprite& sprite) {
    const std::string& path = sprite.File();
    for (auto it = m_textures.lower_bound(KeyView(path, 0));
         it != m_textures.end() && KeyOfFile(it->first.first, path);) {
        // A texture drawn in this frame or the last is only marked, since the next scene may draw
        // it again. One drawn in frame 41 and released in frame 42 goes at the end of 42 unless 42
        // draws it. Older ones, and prefetched ones never drawn, go now. Pins do not prevent this.
        if (it->second.lastUsed + 1 >= m_frame && !it->second.prefetched) {
            if (!it->second.released) ++m_releasedHeld;
            it->second.released = true;
            ++it;
            continue;
        }
        Destroy(it->second);
        it = m_textures.erase(it);
    }
    // A future of std::async waits for its worker when destroyed: the job stays until done.
    for (Job& job : m_pending)
        if (KeyOfFile(job.path, path)) job.released = true;
}

size_t SpriteTextures::Pending() const {
    return size_t(std::count_if(m_pending.begin(), m_pending.end(),
                                [](const Job& job) { return !job.released; }));
}

size_t SpriteTextures::MissesPending() const {
    return size_t(std::count_if(m_pending.begin(), m_pending.end(),
                                [](const Job& job) { return job.missed && !job.released; }));
}

// Counts four bytes a pixel, twice that with a grey copy, and includes spares: an 800x600 texture
// is 1,920,000 bytes, or 3,840,000 with grey.
std::size_t SpriteTextures::Bytes() const {
    std::size_t bytes = 0;
    for (const Spare& spare : m_spares)
        bytes += std::size_t(spare.width) * std::size_t(spare.height) * 4u;
    for (const auto& [key, t] : m_textures)
        bytes += std::size_t(t.width) * std::size_t(t.height) * (t.grey ? 8u : 4u);
    return bytes;
}

void SpriteTextures::DropOtherExact(const std::string& key, int keep, bool prefetched) {
    const std::string_view file = FileOfKey(key);
    for (auto it = m_textures.lower_bound(KeyView(file, 0));
         it != m_textures.end() && KeyOfFile(it->first.first, file);) {
        const bool other =
            it->first.second > kExactAbove && (it->first.second != keep || it->first.first != key);
        if (other && (prefetched ? it->second.prefetched : it->second.lastUsed != m_frame)) {
            Destroy(it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteTextures::Destroy(Texture& t) {
    // Only the normal texture can become a spare; when the list is full, the oldest spare makes
    // room. Both pointers are null afterwards, so destroying the same entry twice does no harm.
    if (t.normal && m_reuseLarge && t.width * t.height >= kSpareAbovePixels) {
        if (m_spares.size() >= kSpares) {
            SDL_DestroyTexture(m_spares.front().texture);
            m_spares.erase(m_spares.begin());
        }
        Uint32 format = 0;
        SDL_QueryTexture(t.normal, &format, nullptr, nullptr, nullptr);
        m_spares.push_back({t.normal, t.width, t.height, format, m_frame});
        t.normal = nullptr;
    }
    if (t.normal) SDL_DestroyTexture(t.normal);
    if (t.grey) SDL_DestroyTexture(t.grey);
    t.normal = t.grey = nullptr;
}

void SpriteTextures::SetReuseLargeTextures(bool on) {
    m_reuseLarge = on;
    if (!on) DropSpares(true);
}

void SpriteTextures::DropSpares(bool all) {
    std::erase_if(m_spares, [&](const Spare& s) {
        // A spare's age counts from the frame in which Destroy put it aside.
        if (!all && m_frame - s.since <= kSpareFrames) return false;
        SDL_DestroyTexture(s.texture);
        return true;
    });
}

void SpriteTextures::BeginPinning(bool anew) {
    // A new pin number makes every earlier pin stale at once, without visiting the textures.
    // Without `anew`, textures drawn from now on join the current pinned set.
    if (anew) ++m_pin;
    m_pinning = true;
}

// Answers true when a finished prefetch was taken up, even if its upload failed.
bool SpriteTextures::EndFrame() {
    // Released textures this frame did not draw go now.
    for (auto it = m_textures.begin(); m_releasedHeld > 0 && it != m_textures.end();) {
        if (!it->second.released) {
            ++it;
        } else if (it->second.lastUsed != m_frame) {
            --m_releasedHeld;
            Destroy(it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    // Must follow the sweep above, which compares lastUsed with the frame just drawn.
    ++m_frame;
    // One finished prefetch a frame is uploaded: an upload of a full-window picture costs a
    // few milliseconds. Finished ones no longer wanted are freed.
    bool uploaded = false;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->surface.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        if (it->released) {
            // The worker is done, so neither get() nor erasing the job waits here.
            SDL_FreeSurface(it->surface.get());
            it = m_pending.erase(it);
            continue;
        }
        // Copied out because erasing the job destroys them.
        std::string path = it->path;
        int bucket = it->bucket;
        const bool grey = it->grey;
        const Cut cut = it->cut;
        SDL_Surface* s = it->surface.get();
        m_pending.erase(it);
        Texture& t = Slot(path, bucket);
        if (t.normal) {
            SDL_FreeSurface(s);
        } else if (Fill(t, s, grey, path)) {
            t.lastUsed = m_frame;
            // Cleared by the first Get that draws it. Until then it does not age out, since it may
            // be waiting for a scene that has not started.
            t.prefetched = true;
            t.cut = cut;
        } else {
            // The file is not marked as failed here, so a later Get still tries to decode it
            // itself.
            Erase(path, bucket);
        }
        uploaded = true;
        break;
    }
    // Ageing is checked every 60 frames, and textures go only while the total was above
    // kKeepBytes: those undrawn for more than kKeepFrames, not in the current pin and not waiting
    // as prefetched.
    if (m_frame % 60 != 0) return uploaded;
    DropSpares(false);
    if (Bytes() <= kKeepBytes) return uploaded;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const Texture& t = it->second;
        if (m_frame - t.lastUsed > kKeepFrames && t.pin != m_pin && !t.prefetched) {
            Destroy(it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    return uploaded;
}

void SpriteTextures::Clear() {
    for (auto& [k, t] : m_textures) Destroy(t);
    m_textures.clear();
    // Comes last because Destroy may just have moved large textures into the spares.
    DropSpares(true);
}

}  // namespace engine::render_detail
