/*
 * Turns a sprite definition into a shared, read-only sprite, filling in the sizes it leaves out.
 * The pixel size is settled first, since the world size may be derived from it: a region wins,
 * then a given size, and failing both the file is opened. A raster image decoded for this is only
 * measured, then freed.
 */
#include "engine/render/Sprite.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "engine/log/Log.h"
#include "engine/render/SvgRaster.h"

namespace engine {

namespace {

// Compares from the ends backwards and lowers only the characters of `s`, so `tail` must be in
// lower case.
bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    if (s.size() < t.size()) return false;
    return std::equal(t.rbegin(), t.rend(), s.rbegin(),
                      [](char a, char b) { return a == std::tolower(unsigned(b)); });
}

// Reads the source's own size from the file; false (logged) when it cannot be used.
bool ReadSourceSize(const std::string& path, bool& svg, Int2& size) {
    std::string bytes;
    if (!render_detail::ReadFileBytes(path, bytes)) {
        Log::Error("sprite file cannot be read: " + path);
        return false;
    }
    svg = render_detail::LooksLikeSvg(bytes);
    if (svg) {
        if (render_detail::SvgNaturalSize(bytes, size)) return true;
        Log::Error("sprite file is not a usable SVG image: " + path);
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes IMG_Load_RW close `rw` even when decoding fails, leaving only the surface to
    // free.
    SDL_Surface* image = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!image) {
        Log::Error("sprite image cannot be decoded: " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    size = {image->w, image->h};
    SDL_FreeSurface(image);
    return true;
}

}  // namespace

SpritePtr Sprite::Create(Definition def) {
    bool svg = EndsWith(def.file, ".svg");
    if (def.region.width > 0 && def.region.height > 0) {
        def.sourcePixels = {def.region.width, def.region.height};
    } else if (def.sourcePixels.x <= 0 || def.sourcePixels.y <= 0) {
        // Here the file's content replaces the guess from its extension; with a size or region
        // given, the extension alone decides.
        if (!ReadSourceSize(def.file, svg, def.sourcePixels)) return nullptr;
    }
    if (def.size.x <= 0.f || def.size.y <= 0.f) {
        // 256x128 pixels at 100 per unit give 2.56 by 1.28 world units.
        float ppu = def.pixelsPerUnit > 0.f ? def.pixelsPerUnit : 100.f;
        def.size = {float(def.sourcePixels.x) / ppu, float(def.sourcePixels.y) / ppu};
    }
    auto s = std::make_shared<Sprite>();
    s->m_def = std::move(def);
    s->m_svg = svg;
    return s;
}

SpritePtr Sprite::FromSvg(const std::string& path, float pixelsPerUnit, Vec2 pivot,
                          std::string name) {
    Definition d;
    d.name = std::move(name);
    d.file = path;
    d.pixelsPerUnit = pixelsPerUnit;
    d.pivot = pivot;
    return Create(std::move(d));
}

}  // namespace engine
