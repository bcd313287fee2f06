// Keeps a text widget showing one text of the table in the current language and its font,
// filled with format parameters ("{0}" is parameter 0), and refreshes it whenever the language
// changes.
//
// It follows language changes from its first run until it is destroyed, whether or not its
// object is active. A label that first runs while no language manager lives shows nothing from
// the table and never follows changes. Ids and parameters set before the first run (a dialog
// filling its labels as it opens) are in the first refresh already.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "localization/LocalizationData.h"

namespace engine {
class UIText;
}
class LanguageManager;

class LocalizationText : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    // The widget it fills; when left unset, the text widget on the same object.
    engine::Ref<engine::UIText> m_text;
    // The text to show; a negative id (LocalizationData::kNoText) shows "".
    LocalizationData::TextID m_textId = LocalizationData::kNoText;

    // Leaves the language-changed listeners.
    void OnDestroy() override;
    // Before its first run, fills the widget, so that a closed popup's label is measured with
    // its words.
    void OnPrepareHidden() override;
    // Refreshes once, then follows language changes if a manager lives.
    void Start() override;
    // The language-changed listener: refreshes.
    virtual void OnLanguageChange();

    void SetId(LocalizationData::TextID textID);
    // Shows `text` as it stands instead of a table text (the developer tools' own words, which
    // the table does not hold), in the language's font, until the next SetId.
    void SetLiteral(std::string text);
    LocalizationData::TextID GetId() const { return m_textId; }
    // Stores parameter `idx` (growing the list to idx + 1 entries; entries never set format as
    // empty) and refreshes when `updateText`. A negative index is refused with a log line.
    void SetParam(int param, int idx, bool updateText);
    void SetParam(const std::string& param, int idx, bool updateText);
    const std::vector<std::string>& Params() const { return m_params; }

    // Shows the text now, in the stored language and its font. Does nothing while no language
    // manager lives (the widget keeps what it shows).
    void Refresh();

private:
    std::optional<std::string> m_literal;
    std::vector<std::string> m_params;  // none at first: the table text shows unchanged
    engine::Ref<LanguageManager> m_listening;
    engine::SubscriptionId m_subscription = 0;
};
