// The game's language: the font of each language, the lookup of table texts in the stored
// language, and the event that tells every localized label to refresh after a change.
//
// The current language is not held here: it is the stored language setting (GameStorage),
// read again at every lookup, so a language stored by anyone is seen at the next refresh.
//
// One manager serves the whole game; the scene set-up creates it on an object kept across
// scene loads, before the first localized label runs.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "localization/LocalizationData.h"

namespace engine {
class Font;
}

class LanguageManager : public engine::Component {
public:
    // The live manager: the first one created while no other lives.
    static engine::InstanceRef<LanguageManager> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    // The font of each language, indexed by LangID value (0 English, 1 Vietnamese). A missing
    // font leaves the labels in the interface's default face.
    std::array<std::shared_ptr<engine::Font>, LocalizationData::kLanguageCount> m_localizationFonts;
    // The bold face of the same family for each language, for labels set in bold (titles,
    // button captions); a missing one falls back to the regular font of the language.
    std::array<std::shared_ptr<engine::Font>, LocalizationData::kLanguageCount>
        m_localizationBoldFonts;

    // Raised after the language has changed; every live localized label listens.
    engine::Event<> ChangeLanguageEvent;

    // Becomes Instance unless a live manager already exists.
    void Awake() override;

    // The stored language. A stored value outside the table (a damaged setting) reads as
    // English.
    static LocalizationData::LangID CurrentLanguage();
    // "" for a negative id, otherwise the text in the stored language.
    std::string GetText(LocalizationData::TextID textId) const;
    // The font of the stored language (its bold face when `bold` and there is one).
    std::shared_ptr<engine::Font> GetFont(bool bold = false) const;
    // Tells every listener that the language changed.
    void ChangeLanguage();

    // Creates a manager with the game's fonts (DejaVu Sans, regular and bold, for both
    // languages; from `assetDir`/fonts when the game carries a copy, else the system's) on an
    // object kept across scene loads, or answers the live manager. A font that cannot be
    // opened is logged and its labels keep the interface's default face.
    static LanguageManager& Create(engine::Runtime& runtime, const std::string& assetDir);
};
