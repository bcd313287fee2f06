#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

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

constexpr size_t kMaxOpenSizes = 12;

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    if (!AcquireTtf()) return nullptr;
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe) {
        Log::Error("font cannot be opened: " + path + " (" + TTF_GetError() + ")");
        TTF_Quit();
        return nullptr;
    }
    static std::atomic<std::uint64_t> nextId{1};
    std::shared_ptr<Font> f(new Font());
    f->m_path = path;
    f->m_id = nextId++;
    TTF_SetFontHinting(probe, TTF_HINTING_LIGHT);
    f->m_sizes[16] = probe;
    return f;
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
    for (auto& [size, face] : m_sizes) TTF_CloseFont(face);
    TTF_Quit();
}

TTF_Font* Font::AtSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto it = m_sizes.find(pixelSize);
    if (it != m_sizes.end()) return it->second;
    // A window being resized asks for many sizes in turn: keep only a handful open.
    if (m_sizes.size() >= kMaxOpenSizes) {
        for (auto& [size, face] : m_sizes) TTF_CloseFont(face);
        m_sizes.clear();
    }
    TTF_Font* face = TTF_OpenFont(m_path.c_str(), pixelSize);
    if (!face) {
        if (!m_reportedMissing)
            Log::Error("font cannot be opened: " + m_path + " (" + TTF_GetError() + ")");
        m_reportedMissing = true;
        return nullptr;
    }
    TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    m_sizes[pixelSize] = face;
    return face;
}

}  // namespace engine
