/*
 * Fetches leaderboard pages, feeds one of them to the recycling list and keeps the player's row
 * pinned outside it. FetchLeaderboardData shows the loading state and OnFetched settles it; on
 * success the pages are stored, the top page is listed and SpawnMyItem rebuilds the pinned row
 * from them. Clicks on that row swap both the listed page and the row's own model, so the model it
 * shows also records which way the next click goes.
 */
#include "ui/frontend/LeaderboardListView.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "services/MyPlayGameServices.h"
#include "ui/frontend/LeaderboardListViewItem.h"

using namespace engine;

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

// Rows are compared by value because the pinned row holds a copy of its model, not a position in a
// page.
bool SameRow(const LeaderboardItemModel& a, const LeaderboardItemModel& b) {
    return a.rank == b.rank && a.userName == b.userName && a.isMe == b.isMe && a.score == b.score;
}

std::optional<LeaderboardItemModel> FirstOfMine(const std::vector<LeaderboardItemModel>& page) {
    for (const LeaderboardItemModel& row : page)
        if (row.isMe) return row;
    return std::nullopt;
}

}  // namespace

void LeaderboardListView::ClientItemViewsHolder::CollectViews() {
    if (GameObject* root = Root()) m_listViewItem = root->GetComponent<LeaderboardListViewItem>();
}

void LeaderboardListView::Start() {
    FetchLeaderboardData();
}

void LeaderboardListView::FetchLeaderboardData() {
    SetActive(m_loadingIndicator, true);
    SetActive(m_fetchFailedParent, false);
    SetActive(m_emptyLeaderboardParent, false);
    MyPlayGameServices* service = MyPlayGameServices::Instance.Get();
    if (!service) {
        // Without the service the fetch ends at once through the same failure path, so the loading
        // indicator does not stay on.
        OnFetched(std::nullopt, false);
        return;
    }
    // The answer comes later, from the frame: the view may be gone by then.
    Ref<LeaderboardListView> self = this;
    service->GetLeaderboardData([self](std::optional<LeaderboardData> data, bool success) {
        if (LeaderboardListView* view = self.Get()) view->OnFetched(std::move(data), success);
    });
}

void LeaderboardListView::OnFetched(std::optional<LeaderboardData> data, bool success) {
    // A success reported without data counts as a failure, which makes the dereferences of data
    // below valid.
    success = success && data.has_value();
    SetActive(m_loadingIndicator, false);
    SetActive(m_fetchFailedParent, !success);
    if (!success) {
        SetActive(m_emptyLeaderboardParent, false);
        // Returning here leaves the stored pages, the list and the pinned row from an earlier
        // success untouched.
        return;
    }
    m_topPage = std::make_shared<Models>(std::move(data->topLeaderboard));
    m_mySegmentPage = data->mySegmentLeaderboard
                          ? std::make_shared<Models>(std::move(*data->mySegmentLeaderboard))
                          : nullptr;
    SetActive(m_emptyLeaderboardParent, m_topPage->empty());
    SetListViewData(m_topPage);
    // Must follow the page assignments, since it looks for the player in both and reads the top
    // page without a null check.
    SpawnMyItem();
}

void LeaderboardListView::SpawnMyItem() {
    // One pinned row at a time: the last fetch's replaces the one before.
    if (LeaderboardListViewItem* old = m_myItem.Get()) {
        // Hidden straight away, so the old row does not show beside its replacement whenever the
        // destruction takes effect.
        old->gameObject().SetActive(false);
        runtime().Destroy(old->gameObject());
    }
    m_myItem = nullptr;
    // Both models are cleared first, so an empty page or a missing player cannot leave a row from
    // the last fetch behind.
    m_topDataModel.reset();
    m_myDataModel.reset();
    if (!m_topPage->empty()) m_topDataModel = m_topPage->front();
    // The top page is searched first; the page around the player is used only when he is not on
    // it.
    m_myDataModel = FirstOfMine(*m_topPage);
    if (!m_myDataModel && m_mySegmentPage) m_myDataModel = FirstOfMine(*m_mySegmentPage);
    GameObject* parent = m_myItemParent.Get();
    if (!m_myDataModel || !parent || !itemPrefab) return;

    GameObject& clone = runtime().Instantiate(itemPrefab, {}, parent);
    if (RectTransform* rect = clone.GetComponent<RectTransform>()) rect->Stretch();
    LeaderboardListViewItem* item = clone.GetComponent<LeaderboardListViewItem>();
    if (!item) return;
    m_myItem = item;
    // Gives the row its model, which OnBtnClicked_MyItem requires before it acts on a click.
    item->UpdateView(*m_myDataModel);
    if (UIButton* button = item->m_button.Get()) {
        button->interactable = true;
        Ref<LeaderboardListView> self = this;
        button->onClick.Add([self] {
            if (LeaderboardListView* view = self.Get()) view->OnBtnClicked_MyItem();
        });
    }
}

void LeaderboardListView::OnBtnClicked_TryAgain() {
    FetchLeaderboardData();
}

void LeaderboardListView::OnBtnClicked_ClosePopup() {
    SetActive(m_leaderboardPopup, false);
}

void LeaderboardListView::OnBtnClicked_MyItem() {
    LeaderboardListViewItem* item = m_myItem.Get();
    // Without a top row there is nothing to switch to (an empty top page).
    if (!item || !item->ItemModel() || !m_topDataModel || !m_myDataModel) return;
    // This must be a copy: UpdateView below overwrites the item's model, while the search at the
    // end still needs the row that was shown at the click.
    const LeaderboardItemModel shown = *item->ItemModel();
    if (shown.isMe) {
        // Without a page around the player the list is left as it is, and the search runs on the
        // rows already there.
        if (m_mySegmentPage) SetListViewData(m_mySegmentPage);
        item->UpdateView(*m_topDataModel);
    } else {
        SetListViewData(m_topPage);
        item->UpdateView(*m_myDataModel);
    }
    const Models& rows = Data();
    // Scrolls to the first row equal to the one clicked. If the player is rank 57 and his page
    // starts at rank 52 without gaps, his row is at index 5. On the way back the clicked row is
    // the top one, found at index 0. If no row matches, the list does not scroll.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (SameRow(rows[i], shown)) {
            ScrollTo(int(i), 0.f, 0.f);
            break;
        }
    }
}

void LeaderboardListView::SetListViewData(std::shared_ptr<Models> list) {
    SetData(std::move(list), false);
}

std::unique_ptr<ViewsHolder> LeaderboardListView::CreateViewsHolder(int index) {
    auto holder = std::make_unique<ClientItemViewsHolder>();
    holder->Init(InstantiateItem(index), index);
    return holder;
}

// The cast relies on CreateViewsHolder making only this holder type. A holder can be reused for
// another index, so the whole row is filled again from the model.
void LeaderboardListView::UpdateViewsHolder(ViewsHolder& holder, int index) {
    auto& row = static_cast<ClientItemViewsHolder&>(holder);
    if (LeaderboardListViewItem* item = row.m_listViewItem.Get()) item->UpdateView(Model(index));
}
