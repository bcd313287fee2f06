// The log console's list: the shown messages as rows of a recycling list (only the rows in
// view exist), each row drawn by a LogMessageListViewItem and opened by a click to show
// where its message came from.
//
// Messages handed to the list before it has started wait and are shown when it starts. With
// `m_contentPanelEndEdgeStationary` the list keeps its end edge in place through every change,
// so a list scrolled to its newest line stays there as lines arrive.
#pragma once

#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/RecyclingListViewOf.h"

class LogMessageListViewItem;

// One received message.
struct LogClientModel {
    std::string msg;                // trimmed of white space at both ends
    engine::StackTrace stackTrace;  // turned into text when its row is drawn
    engine::LogType logType = engine::LogType::Log;
    bool expanded = false;          // whether its row shows the stack trace
};

class LogMessageListView : public engine::RecyclingListViewOf<LogClientModel> {
public:
    using ClientModel = LogClientModel;
    using Models = std::vector<ClientModel>;

    class ClientItemViewsHolder : public engine::ViewsHolder {
    public:
        engine::Ref<LogMessageListViewItem> m_listViewItem;
        void CollectViews() override;
    };

    // --- Set by the scene -------------------------------------------------------------------
    bool m_contentPanelEndEdgeStationary = true;

    void AddAnItem(ClientModel model);
    // Appends several messages in one step.
    void AddItems(const std::vector<ClientModel>& models);
    // Removes the last (fromEnd) or the first message; nothing when there is none.
    void RemoveAnItem(bool fromEnd);
    // Removes the first `count` messages (all there are when fewer).
    void RemoveFirstItems(int count);
    // The list's data becomes `list` itself (shared, not copied).
    void SetItemsList(std::shared_ptr<Models> list);
    void ClearList();
    // The messages shown (or waiting to be shown, before the list starts).
    int ShownCount() const;
    const ClientModel* ShownAt(int index) const;
    bool HasStarted() const { return m_initListView; }

    void Awake() override;
    void Start() override;
    void OnExpandedStateChanged(engine::RectTransform& row, bool expanded) override;

protected:
    std::unique_ptr<engine::ViewsHolder> CreateViewsHolder(int index) override;
    void UpdateViewsHolder(engine::ViewsHolder& holder, int index) override;

private:
    std::vector<ClientModel> m_tempMsgList;
    bool m_initListView = false;
};
