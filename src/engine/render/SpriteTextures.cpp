#include "engine/render/SpriteTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRaster.h"

namespace engine::render_detail {

SpriteTextures::SpriteTextures(SDL_Renderer* renderer) : m_renderer(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        m_maxSize = std::min({m_maxSize, info.max_texture_width, info.max_texture_height});
}

SpriteTextures::~SpriteTextures() { Clear(); }

int SpriteTextures::Bucket(Int2 natural, Vec2 drawPixels, int maxSize) {
    float nx = float(std::max(natural.x, 1)), ny = float(std::max(natural.y, 1));
    float scale = std::max(std::fabs(drawPixels.x) / nx, std::fabs(drawPixels.y) / ny);
    float longSide = std::max(nx, ny) * scale;
    int bucket = kMinBucket;
    while (bucket < maxSize && float(bucket) < longSide - 0.01f) bucket *= 2;
    return std::min(bucket, maxSize);
}

SpriteTextures::File& SpriteTextures::LoadFile(const std::string& path) {
    auto it = m_files.find(path);
    if (it != m_files.end()) return it->second;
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

SDL_Surface* SpriteTextures::MakeSurface(const File& file, int bucket) {
    if (file.svg) return RasterizeSvg(file.bytes, file.natural, bucket);
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

SDL_Texture* SpriteTextures::Upload(SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SpriteTextures::Texture* SpriteTextures::Get(const Sprite& sprite, Vec2 drawPixels, bool grey) {
    File& file = LoadFile(sprite.File());
    if (file.failed) return nullptr;
    int bucket = file.svg ? Bucket(file.natural, drawPixels, m_maxSize) : 0;
    Texture& t = m_textures[{sprite.File(), bucket}];
    t.lastUsed = m_frame;
    if (!t.normal) {
        SDL_Surface* s = MakeSurface(file, bucket);
        if (!s) {
            Log::Error("sprite image cannot be decoded: " + sprite.File() + " (" +
                       IMG_GetError() + ")");
            file.failed = true;
            m_textures.erase({sprite.File(), bucket});
            return nullptr;
        }
        t.normal = Upload(s);
        t.width = s->w;
        t.height = s->h;
        if (grey) {
            SDL_Surface* g = GreyCopy(s);
            if (g) t.grey = Upload(g);
            SDL_FreeSurface(g);
        }
        SDL_FreeSurface(s);
        if (!t.normal) {
            Log::Error("sprite texture cannot be made: " + sprite.File() + " (" +
                       SDL_GetError() + ")");
            file.failed = true;
            m_textures.erase({sprite.File(), bucket});
            return nullptr;
        }
    } else if (grey && !t.grey) {
        if (SDL_Surface* s = MakeSurface(file, bucket)) {
            SDL_Surface* g = GreyCopy(s);
            if (g) t.grey = Upload(g);
            SDL_FreeSurface(g);
            SDL_FreeSurface(s);
        }
    }
    return &t;
}

void SpriteTextures::EndFrame() {
    ++m_frame;
    if (m_frame % 60 != 0) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.normal) SDL_DestroyTexture(it->second.normal);
            if (it->second.grey) SDL_DestroyTexture(it->second.grey);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteTextures::Clear() {
    for (auto& [k, t] : m_textures) {
        if (t.normal) SDL_DestroyTexture(t.normal);
        if (t.grey) SDL_DestroyTexture(t.grey);
    }
    m_textures.clear();
}

}  // namespace engine::render_detail
