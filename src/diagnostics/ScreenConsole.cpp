/*
 * Collects log messages, keeps the newest ones in m_logMsgs and passes those whose type is
 * switched on to the list. Arrivals do not touch the list: they queue lines in m_pendingShown and
 * count outdated ones in m_pendingFrontRemovals, and Update applies both once a frame. Switching a
 * type rebuilds the list from m_logMsgs, so the two queues must be emptied whenever the list is
 * replaced or cleared.
 */
#include "diagnostics/ScreenConsole.h"

#include "diagnostics/ToggleLogTypeButton.h"
#include "diagnostics/Trim.h"

using namespace engine;

InstanceRef<ScreenConsole> ScreenConsole::Instance;

void ScreenConsole::Awake() {
    if (!Instance) Instance = this;
    for (Ref<ToggleLogTypeButton>* ref : {&m_infoToggle, &m_warningToggle, &m_errorToggle}) {
        ToggleLogTypeButton* toggle = ref->Get();
        if (!toggle) continue;
        // Zeroed before the earlier messages are replayed below, since each of those adds one to
        // its counter.
        toggle->SetLogsCount(0);
        m_toggleSubs.emplace_back(
            toggle, toggle->OnToggleChangedValueEvt.Add([this] { OnToggleShowLogType(); }));
    }
    auto receive = [this](const LogMessage& m) { OnReceivedLogMsg(m.text, m.stackTrace, m.type); };
    // The replay comes before the subscription, so earlier messages stand ahead of new ones.
    if (m_showEarlierMessages) Log::ForEachRecent(receive);
    m_logSubscription = Log::AddMessageHandler(receive);
}

void ScreenConsole::OnDestroy() {
    // The handler holds a bare pointer to this console, so it must not outlive it.
    Log::RemoveHandler(m_logSubscription);
    for (auto& [ref, id] : m_toggleSubs)
        if (ToggleLogTypeButton* toggle = ref.Get()) toggle->OnToggleChangedValueEvt.Remove(id);
    m_toggleSubs.clear();
}

void ScreenConsole::Update() { FlushToList(); }

ToggleLogTypeButton* ScreenConsole::ToggleOf(LogType type) const {
    switch (type) {
        case LogType::Error: return m_errorToggle.Get();
        case LogType::Warning: return m_warningToggle.Get();
        case LogType::Log: return m_infoToggle.Get();
        default: return nullptr;  // asserts and exceptions have no switch
    }
}

// A type without a switch counts as shown, so asserts and exceptions cannot be hidden.
bool ScreenConsole::IsShown(LogType type) const {
    const ToggleLogTypeButton* toggle = ToggleOf(type);
    return !toggle || toggle->IsOn();
}

void ScreenConsole::OnReceivedLogMsg(const std::string& msg, const StackTrace& stackTrace,
                                     LogType logType) {
    bool hidden = false;
    if (ToggleLogTypeButton* toggle = ToggleOf(logType)) {
        // A hidden message is still counted and kept, so switching its type on later brings it up.
        toggle->AddOne();
        hidden = !toggle->IsOn();
    }
    ClientModel model{std::string(TrimmedView(msg)), stackTrace, logType, false};
    LogMessageListView* list = m_logListView.Get();
    if (!hidden && list) m_pendingShown.push_back(model);
    m_logMsgs.push_back(std::move(model));
    // The oldest message goes; if it is shown, so does its line: the list's first line, or,
    // when every listed line is going already, the first one still waiting.
    while (int(m_logMsgs.size()) > std::max(1, m_maxMessages)) {
        // With a limit of 3, three listed lines and four shown arrivals in one frame, the first
        // three arrivals raise the removals to 3. The fourth finds no listed line left to remove
        // and drops the first waiting one, so the flush leaves the newest three.
        if (list && IsShown(m_logMsgs.front().logType)) {
            if (m_pendingFrontRemovals < list->ShownCount())
                ++m_pendingFrontRemovals;
            else if (!m_pendingShown.empty())
                m_pendingShown.pop_front();
        }
        m_logMsgs.pop_front();
    }
}

void ScreenConsole::FlushToList() {
    LogMessageListView* list = m_logListView.Get();
    if (!list) return;
    // A burst of messages costs one removal and one append, however many came in the frame.
    if (m_pendingFrontRemovals > 0) list->RemoveFirstItems(m_pendingFrontRemovals);
    m_pendingFrontRemovals = 0;
    if (!m_pendingShown.empty())
        list->AddItems(std::vector<ClientModel>(m_pendingShown.begin(), m_pendingShown.end()));
    m_pendingShown.clear();
}

void ScreenConsole::OnToggleShowLogType() {
    // m_logMsgs already has the waiting messages and lacks the dropped ones. Flushing the queues
    // after the rebuild would show lines twice and remove wrong ones.
    m_pendingShown.clear();
    m_pendingFrontRemovals = 0;
    LogMessageListView* list = m_logListView.Get();
    if (!list) return;
    auto shown = std::make_shared<LogMessageListView::Models>();
    for (const ClientModel& m : m_logMsgs)
        if (IsShown(m.logType)) shown->push_back(m);
    list->SetItemsList(std::move(shown));
}

void ScreenConsole::OnBtnClick_ClearLogs() {
    m_logMsgs.clear();
    m_pendingShown.clear();
    // A count left over here would take away the first lines that arrive after the clear.
    m_pendingFrontRemovals = 0;
    if (LogMessageListView* list = m_logListView.Get()) list->ClearList();
    for (Ref<ToggleLogTypeButton>* ref : {&m_infoToggle, &m_warningToggle, &m_errorToggle})
        if (ToggleLogTypeButton* toggle = ref->Get()) toggle->SetLogsCount(0);
}
