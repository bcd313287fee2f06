/*
 * Holds the console's messages in one of two places, chosen by m_initListView. Until Start runs,
 * changes and queries work on m_tempMsgList; Start hands that vector to the recycling list, and
 * the same calls then act on the list's own data. Rows are made by CreateViewsHolder and filled by
 * UpdateViewsHolder from the model at their index, so whatever a row must remember, such as being
 * opened, is written back to the model.
 */
#include "diagnostics/LogMessageListView.h"

#include "diagnostics/LogMessageListViewItem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ExpandCollapseOnClick.h"

using namespace engine;

void LogMessageListView::ClientItemViewsHolder::CollectViews() {
    if (GameObject* root = Root()) m_listViewItem = root->GetComponent<LogMessageListViewItem>();
}

void LogMessageListView::Awake() {
    RecyclingListViewOf<LogClientModel>::Awake();
    keepEndEdgeOnRowRequests = m_contentPanelEndEdgeStationary;
}

void LogMessageListView::Start() {
    m_initListView = true;
    keepEndEdgeOnRowRequests = m_contentPanelEndEdgeStationary;
    if (!m_tempMsgList.empty()) {
        SetData(std::make_shared<Models>(std::move(m_tempMsgList)),
                m_contentPanelEndEdgeStationary);
        // A moved-from vector has unspecified contents, so it is set to empty explicitly.
        m_tempMsgList = {};
    }
}

void LogMessageListView::AddAnItem(ClientModel model) {
    if (!m_initListView) {
        m_tempMsgList.push_back(std::move(model));
        return;
    }
    Add(std::move(model), m_contentPanelEndEdgeStationary);
}

void LogMessageListView::AddItems(const std::vector<ClientModel>& models) {
    if (models.empty()) return;
    if (!m_initListView) {
        m_tempMsgList.insert(m_tempMsgList.end(), models.begin(), models.end());
        return;
    }
    AddRange(models.begin(), models.end(), m_contentPanelEndEdgeStationary);
}

void LogMessageListView::RemoveAnItem(bool fromEnd) {
    const int n = ShownCount();
    // With no messages, pop_back and erase below would be undefined behaviour.
    if (n == 0) return;
    if (!m_initListView) {
        if (fromEnd)
            m_tempMsgList.pop_back();
        else
            m_tempMsgList.erase(m_tempMsgList.begin());
        return;
    }
    RemoveAt(fromEnd ? n - 1 : 0, m_contentPanelEndEdgeStationary);
}

void LogMessageListView::RemoveFirstItems(int count) {
    // Asking for 5 with 3 messages removes 3; without this limit the erase below would run past
    // the end. Zero and negative counts do nothing.
    count = std::min(count, ShownCount());
    if (count <= 0) return;
    if (!m_initListView) {
        m_tempMsgList.erase(m_tempMsgList.begin(), m_tempMsgList.begin() + count);
        return;
    }
    RemoveRange(0, count, m_contentPanelEndEdgeStationary);
}

void LogMessageListView::SetItemsList(std::shared_ptr<Models> list) {
    if (!m_initListView) {
        // Before the start the messages are copied, so later changes to the caller's vector are
        // not seen. A null list counts as empty.
        m_tempMsgList = list ? *list : Models{};
        return;
    }
    SetData(std::move(list), m_contentPanelEndEdgeStationary);
}

// Before the start, a clear empties what waits too: cleared messages must not come back.
void LogMessageListView::ClearList() {
    if (!m_initListView) {
        m_tempMsgList.clear();
        return;
    }
    Clear(m_contentPanelEndEdgeStationary);
}

int LogMessageListView::ShownCount() const {
    return m_initListView ? int(DataList()->size()) : int(m_tempMsgList.size());
}

// An index out of range gives null. The pointer leads into the vector itself, so use it before the
// next change to the list.
const LogClientModel* LogMessageListView::ShownAt(int index) const {
    const Models& models = m_initListView ? *DataList() : m_tempMsgList;
    return index >= 0 && index < int(models.size()) ? &models[size_t(index)] : nullptr;
}

std::unique_ptr<ViewsHolder> LogMessageListView::CreateViewsHolder(int index) {
    auto holder = std::make_unique<ClientItemViewsHolder>();
    GameObject& row = InstantiateItem(index);
    holder->Init(row, index);
    // Makes this list the receiver of the row's size requests and of its expanded state.
    if (auto* expand = row.GetComponent<ExpandCollapseOnClick>()) expand->SetSizeChangesHandler(this);
    return holder;
}

void LogMessageListView::UpdateViewsHolder(ViewsHolder& holder, int index) {
    auto& h = static_cast<ClientItemViewsHolder&>(holder);
    if (LogMessageListViewItem* item = h.m_listViewItem.Get()) item->UpdateView(Model(index));
}

void LogMessageListView::OnExpandedStateChanged(RectTransform& row, bool expanded) {
    // Kept by message, not by row, because a row can be reused for another message. A row without
    // a visible holder has no index to write to and is ignored.
    if (ViewsHolder* h = GetViewsHolderIfVisible(row)) Data()[size_t(h->ItemIndex())].expanded = expanded;
}
