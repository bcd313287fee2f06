#include "engine/render/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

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

bool SvgNaturalSize(const std::string& bytes, Int2& out) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return false;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
    SDL_RWclose(rw);
    if (!s) return false;
    out = {s->w, s->h};
    SDL_FreeSurface(s);
    return out.x > 0 && out.y > 0;
}

SDL_Surface* RasterizeSvg(const std::string& bytes, Int2 natural, int longSide) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    bool wide = natural.x >= natural.y;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, wide ? longSide : 0, wide ? 0 : longSide);
    SDL_RWclose(rw);
    return s;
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
