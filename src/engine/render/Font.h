// A typeface loaded through SDL_ttf, opened at the pixel sizes it is asked for.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Font {
public:
    // Opens a TrueType file. Answers nullptr (logged) when it cannot be opened.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The path of the game's own font (DejaVu Sans, which covers Vietnamese): the copy in
    // `assetDir`/fonts when there is one, else the system's fonts-dejavu-core copy.
    static std::string DefaultPath(bool bold, const std::string& assetDir = "");

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return m_path; }
    // A process-unique number, part of the text cache's key.
    std::uint64_t Id() const { return m_id; }
    // The face at `pixelSize` pixels per em (1..1024), opened on first use from the file's
    // bytes read by Load; nullptr (logged once) if FreeType refuses that size. Owned by this
    // font, which keeps the sizes used most recently open (each with its glyphs): a face may
    // be closed by a later call that opens another size.
    TTF_Font* AtSize(int pixelSize);
    // How many sizes are open at most.
    static constexpr size_t kMaxOpenSizes = 24;
    bool IsOpen(int pixelSize) const { return m_sizes.count(pixelSize) > 0; }

private:
    Font() = default;
    TTF_Font* Open(int pixelSize) const;

    std::string m_path;
    std::uint64_t m_id = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> m_bytes{nullptr, nullptr};
    size_t m_byteCount = 0;
    struct OpenSize {
        TTF_Font* face;
        std::uint64_t lastUse;
    };
    std::map<int, OpenSize> m_sizes;
    std::uint64_t m_uses = 0;
    bool m_reportedFailure = false;
};

}  // namespace engine
