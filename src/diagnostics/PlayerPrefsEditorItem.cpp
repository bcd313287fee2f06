#include "diagnostics/PlayerPrefsEditorItem.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UIText.h"
#include "game/state/GameStorage.h"

using namespace engine;

void PlayerPrefsEditorItem::Awake() {
    if (UIInputField* field = m_valueInputField.Get())
        m_endEdit = field->onEndEdit.Add([this](const std::string& text) { OnEndEditValue(text); });
}

void PlayerPrefsEditorItem::OnDestroy() {
    if (UIInputField* field = m_valueInputField.Get()) field->onEndEdit.Remove(m_endEdit);
}

void PlayerPrefsEditorItem::Init(const PlayerPrefsItemConfig& data) {
    m_data = data;
    if (UIText* label = m_keyNameText.Get()) label->text = data.displayName;
    Refresh();
}

void PlayerPrefsEditorItem::Refresh() {
    const Prefs* store = GameStorage::Store();
    if (UIInputField* field = m_valueInputField.Get()) {
        // A key not stored shows no value: the game uses its own default for it, which is not
        // always 0 (music is on), so a 0 here would mislead.
        field->SetText(store && store->HasKey(m_data.keyName) ? m_data.ToString(*store) : "");
        if (UIText* placeholder = field->placeholder.Get()) placeholder->text = m_missingText;
    }
    if (UIText* hint = m_keyHintText.Get()) {
        PlayerPrefValueType type = store ? m_data.EffectiveType(*store) : m_data.valueType;
        hint->text = m_data.keyName + "  \xC2\xB7  " + PlayerPrefValueTypeName(type);
    }
    SetStatus("", m_savedColor);
}

void PlayerPrefsEditorItem::OnEndEditValue(const std::string& typed) {
    const std::string newVal = typed;  // `typed` may be the field's own text, rewritten below
    Prefs* store = GameStorage::Store();
    if (!store) return;  // GameStorage has logged that there is none
    const bool stored = store->HasKey(m_data.keyName);
    const std::string before = stored ? m_data.ToString(*store) : "";
    // Leaving a field as it was (or as empty as a missing key shows) changes nothing.
    if (newVal == before) return;
    std::string why = m_data.SetValue(*store, newVal);
    if (UIInputField* field = m_valueInputField.Get())
        field->SetText(store->HasKey(m_data.keyName) ? m_data.ToString(*store) : "");
    if (!why.empty()) {
        Log::Warning("Stored-settings editor: \"" + newVal + "\" is refused for " + m_data.keyName +
                     " (" + why + "); it " + (stored ? "keeps " + before : "stays unset"));
        SetStatus(why, m_refusedColor);
    } else if (m_data.ToString(*store) != before) {
        SetStatus("saved", m_savedColor);
    }
}

void PlayerPrefsEditorItem::SetStatus(const std::string& text, Color color) {
    if (UIText* status = m_statusText.Get()) {
        status->text = text;
        status->color = color;
    }
}
