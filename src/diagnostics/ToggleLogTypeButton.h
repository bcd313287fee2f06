// One filter switch of the log console (errors, warnings or information), with the count of
// the messages of its type. Its state is stored under "Key_Is_Show_<type>" (1 shown, 0
// hidden; shown when never stored) and read when it first runs.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/log/Log.h"

namespace engine {
class UIText;
class UIToggle;
}  // namespace engine

class ToggleLogTypeButton : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::UIToggle> m_toggle;
    engine::Ref<engine::UIText> m_logsCountText;
    engine::LogType m_logType = engine::LogType::Log;  // Error, Warning or Log

    // Raised whenever the state has been loaded or changed.
    engine::Event<> OnToggleChangedValueEvt;

    std::string PlayerPrefsKey() const;
    // The switch's state; before it has first run, the stored state.
    bool IsOn() const;
    int LogsCount() const { return m_logsCount; }
    // Sets the count and its text: "999+" from 1000 on.
    void SetLogsCount(int count);
    // One more message of this type (the count stops at the largest int).
    void AddOne();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnToggleClicked(bool isOn);

private:
    bool StoredIsOn() const;
    int m_logsCount = 0;
    bool m_started = false;
    engine::SubscriptionId m_subscription = 0;
};
