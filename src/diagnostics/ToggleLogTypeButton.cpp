/*
 * Loads, shows and saves one log filter switch and keeps the text of its counter. Start puts the
 * stored value into the toggle and raises the event once; a later click is stored before the event
 * goes out, so listeners find toggle and store in agreement.
 */
#include "diagnostics/ToggleLogTypeButton.h"

#include <climits>

#include "engine/prefs/Prefs.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIToggle.h"
#include "game/state/GameStorage.h"

using namespace engine;

std::string ToggleLogTypeButton::PlayerPrefsKey() const {
    return std::string("Key_Is_Show_") + LogTypeName(m_logType);
}

bool ToggleLogTypeButton::StoredIsOn() const {
    const Prefs* store = GameStorage::Store();
    // Only exactly 1 counts as on; without a store the switch is on.
    return !store || store->GetInt(PlayerPrefsKey(), 1) == 1;
}

bool ToggleLogTypeButton::IsOn() const {
    if (!m_started) return StoredIsOn();
    const UIToggle* toggle = m_toggle.Get();
    return toggle ? toggle->IsOn() : true;
}

void ToggleLogTypeButton::SetLogsCount(int count) {
    m_logsCount = count;
    if (UIText* text = m_logsCountText.Get())
        text->text = count >= 1000 ? "999+" : std::to_string(count);
}

void ToggleLogTypeButton::AddOne() {
    if (m_logsCount < INT_MAX) SetLogsCount(m_logsCount + 1);
}

void ToggleLogTypeButton::Awake() {
    if (UIToggle* toggle = m_toggle.Get())
        m_subscription = toggle->onValueChanged.Add([this](bool on) { OnToggleClicked(on); });
}

void ToggleLogTypeButton::OnDestroy() {
    if (UIToggle* toggle = m_toggle.Get()) toggle->onValueChanged.Remove(m_subscription);
}

void ToggleLogTypeButton::Start() {
    // With a notification, OnToggleClicked would write the value back and raise the event before
    // m_started is set.
    if (UIToggle* toggle = m_toggle.Get()) toggle->SetIsOnWithoutNotify(StoredIsOn());
    m_started = true;
    OnToggleChangedValueEvt.Invoke();
}

void ToggleLogTypeButton::OnToggleClicked(bool isOn) {
    if (Prefs* store = GameStorage::Store()) store->SetInt(PlayerPrefsKey(), isOn ? 1 : 0);
    OnToggleChangedValueEvt.Invoke();
}
