// The textures of the sprites, made for one SDL renderer. An SVG is rasterised at the size it
// is drawn, rounded up to a power-of-two bucket for its longer side, so a sprite is sharp at
// any window size while a few textures serve every size in between; textures are kept per
// (file, bucket) and dropped when unused for a while. Internal to the render layer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class Sprite;

namespace render_detail {

class SpriteTextures {
public:
    static constexpr int kMinBucket = 8;
    static constexpr std::uint64_t kKeepFrames = 600;

    struct Texture {
        SDL_Texture* normal = nullptr;
        SDL_Texture* grey = nullptr;  // made on first grey draw
        int width = 0;                // texture pixels
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    explicit SpriteTextures(SDL_Renderer* renderer);
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture to draw `sprite` with at `drawPixels` (its size on screen, in pixels), with
    // its grey copy when `grey`; nullptr when the file cannot be used (logged once per file).
    Texture* Get(const Sprite& sprite, Vec2 drawPixels, bool grey);
    // The power-of-two long side to rasterise an SVG of `natural` pixels drawn at `drawPixels`.
    static int Bucket(Int2 natural, Vec2 drawPixels, int maxSize);

    void EndFrame();
    void Clear();
    size_t Count() const { return m_textures.size(); }

private:
    struct File {
        std::string bytes;
        Int2 natural;
        bool svg = false;
        bool failed = false;
    };
    File& LoadFile(const std::string& path);
    SDL_Surface* MakeSurface(const File& file, int bucket);
    SDL_Texture* Upload(SDL_Surface* surface);

    SDL_Renderer* m_renderer;
    int m_maxSize = 4096;
    std::uint64_t m_frame = 1;
    std::unordered_map<std::string, File> m_files;
    std::map<std::pair<std::string, int>, Texture> m_textures;
};

}  // namespace render_detail
}  // namespace engine
