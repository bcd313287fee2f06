// Rendered texts kept as textures, so that a label that does not change is rendered once;
// a text only measured keeps its size and no texture.
// A text is rendered in white (TTF_RenderUTF8_Blended) and coloured when drawn, so a colour
// change or a fade costs nothing; a new text, font, size, wrap width or line alignment renders
// a new texture. Textures not used for `kKeepFrames` frames are dropped; one made ahead for a
// view not shown yet (Prepare) is kept until it is drawn, for up to `kPreparedKeepFrames`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Font;

class TextCache {
public:
    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::uint64_t kPreparedKeepFrames = 60 * 60 * 10;

    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr when there is no drawing target
        int width = 0;                   // pixels
        int height = 0;
        std::uint64_t lastUsed = 0;
        std::uint64_t keepUntil = 0;  // made ahead: kept till this frame unless drawn before
        bool measuredOnly = false;  // rendered for its size, no texture made yet
        SDL_Surface* surface = nullptr;  // a measured text's raster, kept to the frame's end
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Textures are made for `renderer` (nullptr: sizes only). Drops every entry.
    void SetRenderer(SDL_Renderer* renderer);

    // The rendered `text` set in `font` at `pixelSize` px per em, lines broken at '\n' and,
    // when `wrapWidth` > 0, at that many pixels; `align` 0/1/2 aligns the lines left, centred,
    // right. Answers nullptr for an empty text or a text that cannot be rendered. The entry
    // stays valid until the next EndFrame or Clear.
    const Entry* Get(Font& font, int pixelSize, std::string_view text, int wrapWidth = 0,
                     int align = 0);
    // The same entry for its size only: no texture is made for it (a text fitted to its box
    // is measured at several sizes and drawn at one). A later Get makes the texture.
    const Entry* Measure(Font& font, int pixelSize, std::string_view text, int wrapWidth = 0,
                         int align = 0);

    // Get's entry made ahead for a view not shown yet: kept until it is drawn (a Get or a
    // Find), for up to kPreparedKeepFrames frames.
    const Entry* Prepare(Font& font, int pixelSize, std::string_view text, int wrapWidth = 0,
                         int align = 0);
    // The entry of a text already made a texture, or nullptr: nothing is rendered.
    const Entry* FindMade(Font& font, int pixelSize, std::string_view text, int wrapWidth = 0,
                          int align = 0);

    // Ends a frame: drops the entries unused for more than kKeepFrames frames.
    void EndFrame();
    void Clear();

    size_t Size() const { return m_entries.size(); }
    // The frame being drawn, counted by EndFrame.
    std::uint64_t Frame() const { return m_frame; }
    // The pixels held by the textures, in bytes at four per pixel.
    std::size_t Bytes() const;
    // How many textures (or measurements) were rendered since the start.
    std::uint64_t RenderedCount() const { return m_rendered; }

private:
    struct Key {
        std::uint64_t font;
        int size;
        int wrap;
        int align;
        std::string text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    static Key KeyOf(Font& font, int pixelSize, std::string_view text, int wrapWidth, int align);
    // The entry of the text, rendered and made a texture (`texture`) as needed.
    Entry* Find(Font& font, int pixelSize, std::string_view text, int wrapWidth, int align,
                bool texture);
    // Frees the rasters of the texts measured in the frame.
    void DropMeasuredSurfaces();
    SDL_Renderer* m_renderer = nullptr;
    std::vector<Entry*> m_measured;  // entries holding a surface (map nodes do not move)
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::uint64_t m_frame = 1;
    std::uint64_t m_rendered = 0;
};

}  // namespace engine
