/*
 * Renders texts through SDL_ttf and keeps each result in a hash map, so that a repeated request is
 * a lookup. Get, Measure and Prepare all go through Find, which renders on a miss and stamps the
 * entry with the current frame; FindMade only looks up. A measured text holds its raster until
 * EndFrame, so a draw later in the same frame turns it into a texture without rendering again.
 * EndFrame advances the frame counter that ages entries, so it has to be called once per frame.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>

#include "engine/log/Log.h"
#include "engine/render/Font.h"

namespace engine {

// Mixes each field into the running hash in turn, so equal values in different fields (size 20 and
// wrap 20) still affect it differently. A field added to Key belongs here too, or texts differing
// only in it share a bucket.
size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    for (std::uint64_t v : {k.font, std::uint64_t(k.size), std::uint64_t(k.wrap),
                            std::uint64_t(k.align)})
        h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

namespace {

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

}  // namespace

TextCache::~TextCache() { Clear(); }

// The textures belong to the old renderer, so call this while that renderer still exists.
void TextCache::SetRenderer(SDL_Renderer* renderer) {
    Clear();
    m_renderer = renderer;
}

const TextCache::Entry* TextCache::Get(Font& font, int pixelSize, std::string_view text,
                                       int wrapWidth, int align) {
    return Find(font, pixelSize, text, wrapWidth, align, true);
}

const TextCache::Entry* TextCache::Measure(Font& font, int pixelSize, std::string_view text,
                                           int wrapWidth, int align) {
    return Find(font, pixelSize, text, wrapWidth, align, false);
}

const TextCache::Entry* TextCache::Prepare(Font& font, int pixelSize, std::string_view text,
                                           int wrapWidth, int align) {
    Entry* e = Find(font, pixelSize, text, wrapWidth, align, true);
    // Find has just cleared keepUntil, so it is set afterwards; preparing again extends the hold.
    if (e) e->keepUntil = m_frame + kPreparedKeepFrames;
    return e;
}

const TextCache::Entry* TextCache::FindMade(Font& font, int pixelSize, std::string_view text,
                                            int wrapWidth, int align) {
    if (text.empty()) return nullptr;
    auto it = m_entries.find(KeyOf(font, pixelSize, text, wrapWidth, align));
    if (it == m_entries.end() || !it->second.texture) return nullptr;
    it->second.lastUsed = m_frame;
    // Counts as the draw a prepared text waited for: from here it ages like any other entry.
    it->second.keepUntil = 0;
    return &it->second;
}

TextCache::Key TextCache::KeyOf(Font& font, int pixelSize, std::string_view text, int wrapWidth,
                                int align) {
    // Zero and negative widths share one entry, and a negative one never reaches the unsigned cast
    // in Find.
    return Key{font.Id(), pixelSize, wrapWidth > 0 ? wrapWidth : 0, align, std::string(text)};
}

TextCache::Entry* TextCache::Find(Font& font, int pixelSize, std::string_view text, int wrapWidth,
                                  int align, bool texture) {
    if (text.empty()) return nullptr;
    Key key = KeyOf(font, pixelSize, text, wrapWidth, align);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        Entry& e = it->second;
        e.lastUsed = m_frame;
        if (texture) e.keepUntil = 0;
        // An entry of width 0 records a failed render and answers nullptr without trying again.
        if (!(texture && e.measuredOnly)) return e.width > 0 ? &e : nullptr;
        if (e.surface) {  // measured in this frame: its raster is still there
            e.texture = MakeTexture(m_renderer, e.surface);
            SDL_FreeSurface(e.surface);
            e.surface = nullptr;
            e.measuredOnly = false;
            return &e;
        }
    }
    TTF_Font* face = font.AtSize(key.size);
    if (!face) return nullptr;
    // Alignment is state of the face, not an argument of the render call, so it is set before each
    // render.
    TTF_SetFontWrappedAlign(face, key.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : key.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                   : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(face, key.text.c_str(),
                                                    SDL_Color{255, 255, 255, 255},
                                                    Uint32(key.wrap));
    ++m_rendered;
    if (it == m_entries.end()) it = m_entries.emplace(std::move(key), Entry{}).first;
    Entry& e = it->second;
    // Nothing leaks here: an entry that gets this far is new, or was only measured and has already
    // lost its raster.
    e = Entry{};
    e.lastUsed = m_frame;
    if (!s) {
        // Kept as an empty entry so that the failure is logged once, not every frame.
        Log::Warning("text cannot be rendered (" + std::string(TTF_GetError()) + "): " +
                     it->first.text.substr(0, 60));
        return nullptr;
    }
    e.width = s->w;
    e.height = s->h;
    e.measuredOnly = !texture && m_renderer;
    if (m_renderer && texture) e.texture = MakeTexture(m_renderer, s);
    // A text measured is often drawn in the same frame (fitted to its box): its raster waits
    // for that until the frame's end.
    if (e.measuredOnly) {
        e.surface = s;
        m_measured.push_back(&e);
    } else {
        SDL_FreeSurface(s);
    }
    return &e;
}

void TextCache::DropMeasuredSurfaces() {
    for (Entry* e : m_measured) {
        if (e->surface) SDL_FreeSurface(e->surface);
        e->surface = nullptr;
    }
    m_measured.clear();
}

void TextCache::EndFrame() {
    // Must precede the sweep, since m_measured points into the entries it may erase.
    DropMeasuredSurfaces();
    ++m_frame;
    // Sweeping every 30th frame means an unprepared entry goes 121 to 150 frames after its last
    // use: one used in frame 30 survives frame 150 (120 is not above 120) and goes at 180.
    if (m_frame % 30 != 0) return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (m_frame - it->second.lastUsed > kKeepFrames && m_frame > it->second.keepUntil) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t TextCache::Bytes() const {
    std::size_t bytes = 0;
    for (const auto& [k, e] : m_entries)
        if (e.texture) bytes += std::size_t(e.width) * std::size_t(e.height) * 4u;
    return bytes;
}

void TextCache::Clear() {
    DropMeasuredSurfaces();
    for (auto& [k, e] : m_entries)
        if (e.texture) SDL_DestroyTexture(e.texture);
    m_entries.clear();
}

}  // namespace engine
