#include "engine/render/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace engine::render_detail {

bool ReadFileBytes(const std::string& path, std::string& out) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        SDL_RWclose(rw);
        return false;
    }
    out.resize(size_t(size));
    size_t got = size > 0 ? SDL_RWread(rw, out.data(), 1, size_t(size)) : 0;
    SDL_RWclose(rw);
    out.resize(got);
    return got == size_t(size);
}

bool LooksLikeSvg(const std::string& bytes) {
    return bytes.find("<svg") != std::string::npos;
}

namespace {

// The value of attribute `name` in the opening tag `tag`, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: preceded by white space, followed by `=` and a quote.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        size_t end = tag.find(tag[i], i + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// A length in pixels at 96 per inch; 0 when absent, relative (%, em) or not a number.
float Length(std::string_view text) {
    std::string s(text);
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end == s.c_str() || !(v > 0.f)) return 0.f;
    std::string_view unit(end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back())))
        unit.remove_suffix(1);
    struct Unit {
        std::string_view name;
        float pixels;
    };
    static constexpr Unit kUnits[] = {{"", 1.f},         {"px", 1.f},          {"pt", 96.f / 72.f},
                                      {"pc", 16.f},      {"mm", 96.f / 25.4f}, {"cm", 96.f / 2.54f},
                                      {"in", 96.f}};
    for (const Unit& u : kUnits)
        if (unit == u.name) return v * u.pixels;
    return 0.f;
}

// The view box's width and height, or zeros.
void ViewBoxSize(std::string_view text, float& w, float& h) {
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = ' ';
    float v[4] = {0.f, 0.f, 0.f, 0.f};
    const char* p = s.c_str();
    for (float& x : v) {
        char* end = nullptr;
        x = std::strtof(p, &end);
        if (end == p) {
            w = h = 0.f;
            return;
        }
        p = end;
    }
    w = v[2] > 0.f ? v[2] : 0.f;
    h = v[3] > 0.f ? v[3] : 0.f;
}

}  // namespace

bool SvgNaturalSize(const std::string& bytes, Int2& out) {
    // The size the rasteriser would give the document: its width and height, each taken from
    // the view box where absent, rounded up. Read from the opening tag, which is far cheaper
    // than rasterising a large picture whole to learn its size.
    size_t open = bytes.find("<svg");
    size_t close = open == std::string::npos ? open : bytes.find('>', open);
    if (close != std::string::npos) {
        std::string_view tag(bytes.data() + open + 4, close - open - 4);
        float w = Length(Attribute(tag, "width")), h = Length(Attribute(tag, "height"));
        float vw = 0.f, vh = 0.f;
        ViewBoxSize(Attribute(tag, "viewBox"), vw, vh);
        if (w <= 0.f) w = vw;
        if (h <= 0.f) h = vh;
        if (w > 0.f && h > 0.f) {
            out = {int(std::ceil(w)), int(std::ceil(h))};
            return true;
        }
    }
    // No usable size in the tag (relative lengths, none at all): the rasteriser measures the
    // drawing itself.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!s) return false;
    out = {s->w, s->h};
    SDL_FreeSurface(s);
    return out.x > 0 && out.y > 0;
}

Int2 SvgRasterSize(Int2 natural, int longSide) {
    if (natural.x <= 0 || natural.y <= 0) return {};
    const double scale = double(longSide) / double(std::max(natural.x, natural.y));
    return {int(std::ceil(double(natural.x) * scale - 1e-3)),
            int(std::ceil(double(natural.y) * scale - 1e-3))};
}

IntRect CentredWindow(Int2 size, Int2 window) {
    const int w = window.x > 0 ? std::min(size.x, window.x) : size.x;
    const int h = window.y > 0 ? std::min(size.y, window.y) : size.y;
    return {(size.x - w) / 2, (size.y - h) / 2, w, h};
}

SDL_Surface* RasterizeSvg(const std::string& bytes, Int2 natural, int longSide, Int2 window) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    bool wide = natural.x >= natural.y;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, wide ? longSide : 0, wide ? 0 : longSide);
    SDL_RWclose(rw);
    if (!s || natural.x <= 0 || natural.y <= 0) return s;
    // The rasteriser rounds its float scale up: 1600 pixels at 1920 / 1600 come out 1921 wide,
    // the last column all but empty. Cut to the size asked for, so that the picture is copied
    // pixel for pixel where it is drawn at that size, and stays opaque; and to its window.
    const Int2 size = SvgRasterSize(natural, longSide);
    const IntRect keep = CentredWindow({std::min(s->w, size.x), std::min(s->h, size.y)}, window);
    if (keep.x == 0 && keep.y == 0 && s->w <= keep.width && s->h <= keep.height) return s;
    SDL_Surface* cut =
        SDL_CreateRGBSurfaceWithFormat(0, keep.width, keep.height, 32, s->format->format);
    if (!cut) return s;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    const SDL_Rect from{keep.x, keep.y, keep.width, keep.height};
    SDL_BlitSurface(s, &from, cut, nullptr);
    SDL_FreeSurface(s);
    return cut;
}

SDL_Surface* GreyCopy(SDL_Surface* source) {
    SDL_Surface* grey = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!grey) return nullptr;
    SDL_LockSurface(grey);
    for (int y = 0; y < grey->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(grey->pixels) + y * grey->pitch);
        for (int x = 0; x < grey->w; ++x) {
            Uint32 p = row[x];
            Uint32 r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Rec. 601 luma in fixed point: 0.299 R + 0.587 G + 0.114 B.
            Uint32 l = (r * 77 + g * 150 + b * 29 + 128) >> 8;
            row[x] = (p & 0xff000000u) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(grey);
    return grey;
}

}  // namespace engine::render_detail
