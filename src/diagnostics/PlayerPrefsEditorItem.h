// One row of the stored-settings editor: the entry's label and its value in an input field.
// Ending an edit stores the value at once; a value that is not valid for the key (not a
// number, out of its owner's range) is refused: the row says why in its status line, the log
// says so too, and the field shows the stored value again.
#pragma once

#include "diagnostics/PlayerPrefsItemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class UIInputField;
class UIText;
}  // namespace engine

class PlayerPrefsEditorItem : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::UIText> m_keyNameText;
    engine::Ref<engine::UIInputField> m_valueInputField;
    engine::Ref<engine::UIText> m_keyHintText;  // optional: the key and its kind, small
    engine::Ref<engine::UIText> m_statusText;   // optional: "saved" or why not
    std::string m_missingText = "not stored";  // what the field shows for a missing key
    engine::Color m_savedColor{0.55f, 0.85f, 0.55f, 1.f};
    engine::Color m_refusedColor{1.f, 0.45f, 0.4f, 1.f};

    // Binds the row to `data` and shows its stored value.
    void Init(const PlayerPrefsItemConfig& data);
    // Shows the stored value again (after the store changed elsewhere) and clears the status.
    void Refresh();
    // The input field's end-of-editing handler.
    void OnEndEditValue(const std::string& newVal);

    const PlayerPrefsItemConfig& Data() const { return m_data; }

    void Awake() override;
    void OnDestroy() override;

private:
    void SetStatus(const std::string& text, engine::Color color);

    PlayerPrefsItemConfig m_data;
    engine::SubscriptionId m_endEdit = 0;
};
