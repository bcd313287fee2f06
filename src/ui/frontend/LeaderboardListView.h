// The leaderboard popup's list: the game service's top page in a recycling list (only the rows
// in view are alive), and the player's own row pinned in a slot outside the list. While a
// fetch is under way the loading indicator shows; a failed fetch shows the failure panel with
// its try-again button and leaves the list as it was; a top page without rows shows the empty
// panel.
//
// The pinned row is a switch: a click brings the player's own row into view (on the page
// around him, or on the top page when he is there) and turns the pinned row into a shortcut
// to the top row; the next click returns to the top of the top page.
//
// The view fetches once, when it first runs (the popup's first opening); later openings show
// what the last fetch left. Each successful fetch replaces the pinned row.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/RecyclingListViewOf.h"
#include "engine/ui/ViewsHolder.h"
#include "services/LeaderboardData.h"
#include "services/LeaderboardItemModel.h"

namespace engine {
class GameObject;
}
class LeaderboardListViewItem;

class LeaderboardListView : public engine::RecyclingListViewOf<LeaderboardItemModel> {
public:
    // A row of the list: the item prefab's root and its LeaderboardListViewItem.
    class ClientItemViewsHolder : public engine::ViewsHolder {
    public:
        engine::Ref<LeaderboardListViewItem> m_listViewItem;
        void CollectViews() override;
    };

    // --- Set by the scene (the item prefab is `itemPrefab`) ------------------------------------
    engine::Ref<engine::GameObject> m_leaderboardPopup;
    engine::Ref<engine::GameObject> m_myItemParent;
    engine::Ref<engine::GameObject> m_loadingIndicator;
    engine::Ref<engine::GameObject> m_fetchFailedParent;
    engine::Ref<engine::GameObject> m_emptyLeaderboardParent;

    // The first fetch.
    void Start() override;

    void FetchLeaderboardData();
    void OnBtnClicked_TryAgain();
    void OnBtnClicked_ClosePopup();
    void OnBtnClicked_MyItem();
    // Makes `list` the list's items, all at their first size; the content's start stays where
    // it was (as far as the new length allows) and no scrolling speed is kept.
    void SetListViewData(std::shared_ptr<Models> list);

    // --- For the scene and its tests ---------------------------------------------------------
    // The pinned row, when the last successful fetch found the player's.
    LeaderboardListViewItem* MyItem() const { return m_myItem.Get(); }
    // The pages of the last successful fetch (the page around the player is null when he is
    // on the top page, or before any success).
    const std::shared_ptr<Models>& TopPage() const { return m_topPage; }
    const std::shared_ptr<Models>& MySegmentPage() const { return m_mySegmentPage; }

protected:
    std::unique_ptr<engine::ViewsHolder> CreateViewsHolder(int index) override;
    void UpdateViewsHolder(engine::ViewsHolder& holder, int index) override;

private:
    void OnFetched(std::optional<LeaderboardData> data, bool success);
    void SpawnMyItem();

    // m_lbData of the last successful fetch, as the two lists the list view shows.
    std::shared_ptr<Models> m_topPage;
    std::shared_ptr<Models> m_mySegmentPage;
    std::optional<LeaderboardItemModel> m_topDataModel;
    std::optional<LeaderboardItemModel> m_myDataModel;
    engine::Ref<LeaderboardListViewItem> m_myItem;
};
