#include "localization/LanguageManager.h"

#include <filesystem>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "game/state/GameStorage.h"

using namespace engine;

engine::InstanceRef<LanguageManager> LanguageManager::Instance;

namespace {

// The faces each language is set in, regular and bold. DejaVu Sans carries every precomposed
// Vietnamese letter with marks drawn to stack over capitals, and its open shapes stay clear at
// phone sizes; English is set in the same family so that switching languages keeps the look.
struct LanguageFaces {
    const char* regular;
    const char* bold;
};
constexpr LanguageFaces kFaces[LocalizationData::kLanguageCount] = {
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},  // ENGLISH
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},  // VIETNAMESE
};

// The game's own copy in `assetDir`/fonts when there is one, else the system's DejaVu fonts
// (the same places the renderer looks for its default face).
std::string FontPath(const char* file, const std::string& assetDir) {
    if (!assetDir.empty()) {
        std::filesystem::path own = std::filesystem::path(assetDir) / "fonts" / file;
        std::error_code ec;
        if (std::filesystem::exists(own, ec)) return own.string();
    }
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

int LanguageIndex(LocalizationData::LangID lang) {
    int i = static_cast<int>(lang);
    return i >= 0 && i < LocalizationData::kLanguageCount ? i : 0;
}

}  // namespace

void LanguageManager::Awake() {
    if (!Instance) Instance = this;
}

LocalizationData::LangID LanguageManager::CurrentLanguage() {
    int stored = GameStorage::GetLanguage();
    return static_cast<LocalizationData::LangID>(
        LanguageIndex(static_cast<LocalizationData::LangID>(stored)));
}

std::string LanguageManager::GetText(LocalizationData::TextID textId) const {
    if (static_cast<int>(textId) < 0) return "";
    return LocalizationData::GetText(CurrentLanguage(), textId);
}

std::shared_ptr<Font> LanguageManager::GetFont(bool bold) const {
    const size_t i = size_t(LanguageIndex(CurrentLanguage()));
    if (bold && m_localizationBoldFonts[i]) return m_localizationBoldFonts[i];
    return m_localizationFonts[i];
}

void LanguageManager::ChangeLanguage() {
    ChangeLanguageEvent.Invoke();
}

LanguageManager& LanguageManager::Create(Runtime& runtime, const std::string& assetDir) {
    if (LanguageManager* live = Instance.Get()) return *live;
    // A file shared by several languages is opened once, so their labels share cached texts.
    std::map<std::string, std::shared_ptr<Font>> opened;
    auto open = [&](const char* file) {
        std::string path = FontPath(file, assetDir);
        auto it = opened.find(path);
        if (it == opened.end()) it = opened.emplace(path, Font::Load(path)).first;
        return it->second;
    };
    GameObject& o = runtime.CreateObject("LanguageManager");
    runtime.DontDestroyOnLoad(o);
    return o.AddComponent<LanguageManager>([&](LanguageManager& m) {
        for (int i = 0; i < LocalizationData::kLanguageCount; ++i) {
            m.m_localizationFonts[size_t(i)] = open(kFaces[i].regular);
            m.m_localizationBoldFonts[size_t(i)] = open(kFaces[i].bold);
        }
    });
}
