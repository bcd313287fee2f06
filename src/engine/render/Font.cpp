#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Each font holds one SDL_ttf initialisation (SDL_ttf counts them), so fonts may be loaded
// before the window opens and outlive it.
bool AcquireTtf() {
    if (TTF_Init() == 0) return true;
    Log::Error(std::string("text engine cannot start: ") + TTF_GetError());
    return false;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    if (!AcquireTtf()) return nullptr;
    // The file is read once and every size is opened from memory: FreeType reads a face's
    // tables and each new glyph through its stream, which from a file is a seek and a read
    // per access.
    size_t size = 0;
    void* bytes = SDL_LoadFile(path.c_str(), &size);
    std::shared_ptr<Font> f(new Font());
    f->m_path = path;
    f->m_bytes = {static_cast<unsigned char*>(bytes), SDL_free};
    f->m_byteCount = size;
    TTF_Font* probe = bytes ? f->Open(16) : nullptr;
    if (!probe) {
        Log::Error("font cannot be opened: " + path + " (" +
                   (bytes ? TTF_GetError() : SDL_GetError()) + ")");
        return nullptr;  // the destructor gives the initialisation back
    }
    static std::atomic<std::uint64_t> nextId{1};
    f->m_id = nextId++;
    f->m_sizes[16] = {probe, 0};
    return f;
}

TTF_Font* Font::Open(int pixelSize) const {
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes.get(), int(m_byteCount));
    TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    return face;
}

std::string Font::DefaultPath(bool bold, const std::string& assetDir) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    if (!assetDir.empty()) {
        std::filesystem::path own = std::filesystem::path(assetDir) / "fonts" / file;
        std::error_code ec;
        if (std::filesystem::exists(own, ec)) return own.string();
    }
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

Font::~Font() {
    for (auto& [size, open] : m_sizes) TTF_CloseFont(open.face);
    TTF_Quit();
}

TTF_Font* Font::AtSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto it = m_sizes.find(pixelSize);
    if (it != m_sizes.end()) {
        it->second.lastUse = ++m_uses;
        return it->second.face;
    }
    // Best-fit texts try several sizes, and a window being resized asks for many in turn: the
    // size used longest ago is closed (its glyphs with it).
    if (m_sizes.size() >= kMaxOpenSizes) {
        auto oldest = std::min_element(
            m_sizes.begin(), m_sizes.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        TTF_CloseFont(oldest->second.face);
        m_sizes.erase(oldest);
    }
    TTF_Font* face = Open(pixelSize);
    if (!face) {
        if (!m_reportedFailure)
            Log::Error("font cannot be opened at " + std::to_string(pixelSize) + " px: " + m_path +
                       " (" + TTF_GetError() + ")");
        m_reportedFailure = true;
        return nullptr;
    }
    m_sizes[pixelSize] = {face, ++m_uses};
    return face;
}

}  // namespace engine
