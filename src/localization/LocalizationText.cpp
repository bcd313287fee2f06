/*
 * Writes a table text or a literal, with its parameters, into a UIText widget. The setters store
 * their value and go through Refresh, which takes language and font from the live LanguageManager.
 * Start subscribes to that manager's change event, and OnDestroy ends the subscription.
 */
#include "localization/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/UIText.h"
#include "localization/LanguageManager.h"

void LocalizationText::Start() {
    Refresh();
    LanguageManager* manager = LanguageManager::Instance.Get();
    if (!manager) return;
    // The listener holds a handle, not the label: a label destroyed without its OnDestroy
    // having reached the manager is skipped rather than called.
    engine::Ref<LocalizationText> self(this);
    m_subscription = manager->ChangeLanguageEvent.Add([self] {
        if (LocalizationText* label = self.Get()) label->OnLanguageChange();
    });
    m_listening = manager;
}

void LocalizationText::OnPrepareHidden() {
    if (!m_listening) Refresh();  // after its first run it keeps itself up to date
}

void LocalizationText::OnDestroy() {
    // Uses the manager subscribed to in Start, not the current Instance, because the subscription
    // id belongs to that manager's event.
    if (LanguageManager* manager = m_listening.Get())
        manager->ChangeLanguageEvent.Remove(m_subscription);
    m_listening.Reset();
}

void LocalizationText::OnLanguageChange() {
    Refresh();
}

// Drops any literal, which would otherwise win in Refresh; the parameters are kept.
void LocalizationText::SetId(LocalizationData::TextID textID) {
    m_textId = textID;
    m_literal.reset();
    Refresh();
}

void LocalizationText::SetLiteral(std::string text) {
    m_literal = std::move(text);
    Refresh();
    if (!LanguageManager::Instance.Get()) {  // Refresh does nothing then
        if (!m_text) m_text = GetComponent<engine::UIText>();
        if (engine::UIText* widget = m_text.Get()) widget->text = *m_literal;
    }
}

void LocalizationText::SetParam(int param, int idx, bool updateText) {
    SetParam(std::to_string(param), idx, updateText);
}

void LocalizationText::SetParam(const std::string& param, int idx, bool updateText) {
    if (idx < 0) {
        engine::Log::Error("LocalizationText on " + gameObject().Name() + ": parameter index " +
                           std::to_string(idx) + " refused");
        return;
    }
    // Setting index 2 on an empty list gives three entries, with 0 and 1 empty.
    if (size_t(idx) >= m_params.size()) m_params.resize(size_t(idx) + 1);
    m_params[size_t(idx)] = param;
    if (updateText) Refresh();
}

void LocalizationText::Refresh() {
    LanguageManager* manager = LanguageManager::Instance.Get();
    if (!manager) return;
    if (!m_text) m_text = GetComponent<engine::UIText>();
    engine::UIText* text = m_text.Get();
    if (!text) return;
    text->font = manager->GetFont(text->bold);
    std::string format = m_literal ? *m_literal : manager->GetText(m_textId);
    // Without parameters Format is skipped, so "{0}" and doubled braces appear as written.
    text->text = m_params.empty() ? std::move(format) : LocalizationData::Format(format, m_params);
}
