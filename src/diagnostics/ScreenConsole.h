// The on-screen log console: every message the game logs, counted by type and listed with
// its colour, filtered by three stored switches (errors, warnings, information; asserts and
// exceptions always show). A row opens on a click to show the message's stack trace.
//
// The console keeps the newest `m_maxMessages` messages (the oldest go first), so hours of
// play cost a bounded amount of memory; the counts still count every message since the last
// clear. New lines reach the list once a frame, in one step however many arrived.
#pragma once

#include <deque>
#include <vector>

#include "diagnostics/LogMessageListView.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"
#include "engine/core/WorldLocal.h"

class ToggleLogTypeButton;

class ScreenConsole : public engine::Component {
public:
    using ClientModel = LogMessageListView::ClientModel;

    static engine::InstanceRef<ScreenConsole> Instance;

    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<LogMessageListView> m_logListView;
    engine::Ref<ToggleLogTypeButton> m_infoToggle;
    engine::Ref<ToggleLogTypeButton> m_warningToggle;
    engine::Ref<ToggleLogTypeButton> m_errorToggle;
    int m_maxMessages = 3000;
    // Start with the messages logged before the console was made (start-up lines).
    bool m_showEarlierMessages = true;

    // The engine's log-message handler.
    void OnReceivedLogMsg(const std::string& msg, const engine::StackTrace& stackTrace,
                          engine::LogType logType);
    // Rebuilds the shown list from the kept messages and the switches.
    void OnToggleShowLogType();
    void OnBtnClick_ClearLogs();
    // Hands the lines that arrived since the last call to the list (each frame).
    void FlushToList();

    // The kept messages, oldest first.
    const std::deque<ClientModel>& Messages() const { return m_logMsgs; }
    bool IsShown(engine::LogType type) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    ToggleLogTypeButton* ToggleOf(engine::LogType type) const;

    std::deque<ClientModel> m_logMsgs;
    // Shown messages not yet in the list, and how many of the list's first lines are to go.
    std::deque<ClientModel> m_pendingShown;
    int m_pendingFrontRemovals = 0;
    std::uint64_t m_logSubscription = 0;
    std::vector<std::pair<engine::Ref<ToggleLogTypeButton>, engine::SubscriptionId>> m_toggleSubs;
};
