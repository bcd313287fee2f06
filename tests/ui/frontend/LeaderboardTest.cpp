// The leaderboard popup as the main menu builds it from assets/config/leaderboard.json, fed by
// the game-service gateway over the local game service (players and scores in memory): the
// loading, failed and empty panels, the rows, and the pinned own row that jumps between the
// top of the board and the player's place.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/GameServiceClient.h"
#include "engine/platform/GameServiceStore.h"
#include "engine/platform/LocalGameService.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "engine/ui/UIText.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"
#include "localization/LanguageManager.h"
#include "services/MyPlayGameServices.h"
#include "support/GameScene.h"
#include "ui/frontend/LeaderboardListView.h"
#include "ui/frontend/LeaderboardListViewItem.h"
#include "ui/frontend/LeaderboardPrefabs.h"
#include "ui/frontend/PopupScreen.h"

namespace ui_test {
namespace {

const char* const kBoard = "board";
constexpr float kAnswerSeconds = 0.1f;

class LeaderboardTest : public UIFixture {
protected:
    testing_support::MemoryStore prefs;
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    ConfigReader file =
        ConfigReader::FromFile(std::string(MT_ASSET_DIR) + "/config/leaderboard.json");
    LocalGameService& service = h.rt.Module<LocalGameService>();
    MyPlayGameServices* games = nullptr;
    LeaderboardListView* view = nullptr;

    void SetUp() override {
        ASSERT_TRUE(atlas);
        Log::SetEchoToStderr(false);
        LanguageManager::Create(h.rt, MT_ASSET_DIR);
        GameServiceSettings settings;
        settings.leaderboardIds = {kBoard};
        settings.answerSeconds = kAnswerSeconds;
        service.Configure(settings);
    }
    void TearDown() override { Log::SetEchoToStderr(true); }

    // `count` other players with falling scores (rank r scores 1,000,000 - 10 r), and the
    // local player at rank `myRank` among them (0: he has no score).
    void Players(int count, int myRank = 0) {
        GameServiceStore& store = service.Store();
        for (int i = 1; i <= count; ++i) {
            const std::string id = "p" + std::to_string(i);
            store.SetPlayer(id, "Player " + std::to_string(i));
            store.SubmitScore(kBoard, id, 1000000 - 10 * i);
        }
        if (myRank > 0)
            store.SubmitScore(kBoard, store.LocalPlayerId(LocalGameService::LoginName()),
                              1000000 - 10 * myRank + 5);
    }
    // The gateway, signed in, asking for pages of `pageSize` rows.
    void SignIn(int pageSize, engine::GameServiceClient* client = nullptr) {
        GameObject& o = h.rt.CreateObject("PlayGameServices");
        games = &o.AddComponent<MyPlayGameServices>([&](MyPlayGameServices& s) {
            s.m_leaderboardSize = pageSize;
            s.m_leaderboardId = kBoard;
            s.m_client = client;
        });
        games->SignIn();
        h.RunFor(kAnswerSeconds + 0.05f);
        ASSERT_EQ(games->State(), SignInState::Signed);
    }
    void BuildAndOpen() {
        view = &BuildLeaderboardPopup(canvas.gameObject(), file, *atlas);
        view->m_leaderboardPopup->SetActive(true);
        h.Run(1);
    }
    // Both pages have come (or the fetch has failed).
    void Answer() { h.RunFor(5.f * kAnswerSeconds); }

    bool Shown(const Ref<GameObject>& o) const { return o.Get() && o->ActiveInHierarchy(); }
    std::vector<bool> Panels() const {
        return {Shown(view->m_loadingIndicator), Shown(view->m_fetchFailedParent),
                Shown(view->m_emptyLeaderboardParent)};
    }
    // The rank shown by the pinned row; 0 without one.
    int PinnedRank() const {
        const LeaderboardListViewItem* item = view->MyItem();
        return item && item->ItemModel() ? item->ItemModel()->rank : 0;
    }
    int TopVisibleRank() const {
        const auto& rows = view->VisibleHolders();
        return rows.empty() ? 0 : view->Model(rows.front()->ItemIndex()).rank;
    }
    void ClickPinned() {
        ASSERT_NE(view->MyItem(), nullptr);
        view->MyItem()->m_button->Press();
        h.Run(1);
    }
    static Vec2 Centre(const Component& c) {
        engine::RectF r = c.GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.w / 2.f, r.y + r.h / 2.f};
    }
    GameObject* Find(GameObject& root, const std::string& name) {
        if (root.Name() == name) return &root;
        for (GameObject* child : root.Children())
            if (GameObject* found = Find(*child, name)) return found;
        return nullptr;
    }
};

struct PanelCase {
    const char* name;
    int players;
    int myRank;                // 0: the player has no score
    bool refuseTop;            // the top page's request fails
    bool refuseMine;           // the request of the page around the player fails
    std::vector<bool> panels;  // loading, failed, empty
    int rows;
    int pinnedRank;  // 0: no pinned row
};

class LeaderboardPanelsTest : public LeaderboardTest,
                              public ::testing::WithParamInterface<PanelCase> {};

TEST_P(LeaderboardPanelsTest, AFetchEndsInItsPanel) {
    const PanelCase& c = GetParam();
    Players(c.players, c.myRank);
    SignIn(20);
    if (c.refuseTop) service.FailNextRequests(1);
    BuildAndOpen();
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false})) << "while fetching";
    // The top page's scores, then its profiles, then the page around the player.
    h.RunFor(1.5f * kAnswerSeconds);
    if (c.refuseMine) service.FailNextRequests(1);
    Answer();
    EXPECT_EQ(Panels(), c.panels);
    EXPECT_EQ(view->ItemCount(), c.rows);
    EXPECT_EQ(PinnedRank(), c.pinnedRank);
}

INSTANTIATE_TEST_SUITE_P(
    Fetches, LeaderboardPanelsTest,
    ::testing::Values(
        PanelCase{"PlayerOnTheTopPage", 30, 4, false, false, {false, false, false}, 20, 4},
        PanelCase{"PlayerBelow", 30, 27, false, false, {false, false, false}, 20, 27},
        PanelCase{"PlayerWithoutAScore", 12, 0, false, false, {false, false, false}, 12, 0},
        PanelCase{"EmptyBoard", 0, 0, false, false, {false, false, true}, 0, 0},
        PanelCase{"TopPageRefused", 30, 4, true, false, {false, true, false}, 0, 0},
        PanelCase{"PlayersPageRefused", 30, 27, false, true, {false, true, false}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardTest, TryAgainAfterAFailureFetchesAgain) {
    Players(8, 3);
    SignIn(20);
    service.FailNextRequests(1);
    BuildAndOpen();
    Answer();
    ASSERT_EQ(Panels(), (std::vector<bool>{false, true, false}));
    GameObject* tryAgain = Find(*view->m_fetchFailedParent, "TryAgainButton");
    ASSERT_NE(tryAgain, nullptr);
    tryAgain->GetComponent<UIButton>()->Press();
    EXPECT_EQ(Panels(), (std::vector<bool>{true, false, false}));
    Answer();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(view->ItemCount(), 9);
    EXPECT_EQ(PinnedRank(), 3);

    // Closing and opening again shows what the last fetch left, without a new one.
    Find(*view->m_leaderboardPopup, "CloseButton")->GetComponent<UIButton>()->Press();
    EXPECT_FALSE(view->m_leaderboardPopup->ActiveSelf());
    service.FailNextRequests(5);
    view->m_leaderboardPopup->SetActive(true);
    Answer();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(view->ItemCount(), 9);
}

TEST_F(LeaderboardTest, EverySuccessReplacesThePinnedRowAndAFailureKeepsIt) {
    Players(40, 30);
    SignIn(20);
    BuildAndOpen();
    Answer();
    ASSERT_EQ(PinnedRank(), 30);
    for (int fetch = 0; fetch < 3; ++fetch) {
        view->FetchLeaderboardData();
        Answer();
    }
    EXPECT_EQ(view->m_myItemParent->Children().size(), 1u) << "one pinned row, never a stack";
    EXPECT_EQ(PinnedRank(), 30);
    LeaderboardListViewItem* pinned = view->MyItem();
    service.FailNextRequests(1);
    view->FetchLeaderboardData();
    Answer();
    EXPECT_EQ(view->MyItem(), pinned) << "a failed fetch leaves the list and the pinned row";
    EXPECT_EQ(view->ItemCount(), 20);
}

// Where the list stands after a click: the data shown, and the rank of its top row in view.
struct Jump {
    bool segmentPage;
    int topRank;
    int pinnedRank;
};

class LeaderboardJumpTest : public LeaderboardTest {
protected:
    Jump Now() const {
        return {view->DataList() == view->MySegmentPage() && view->MySegmentPage(),
                TopVisibleRank(), PinnedRank()};
    }
    void ExpectJumps(const std::vector<Jump>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("click " + std::to_string(i));
            if (i > 0) ClickPinned();
            const Jump now = Now(), want = steps[i];
            EXPECT_EQ(now.segmentPage, want.segmentPage);
            EXPECT_EQ(now.topRank, want.topRank);
            EXPECT_EQ(now.pinnedRank, want.pinnedRank);
        }
    }
};

TEST_F(LeaderboardJumpTest, PlayerOnTheTopPageJumpsWithinTheList) {
    Players(60, 12);
    SignIn(20);
    BuildAndOpen();
    Answer();
    EXPECT_EQ(view->MySegmentPage(), nullptr) << "no second page";
    const LeaderboardListViewItem& pinned = *view->MyItem();
    EXPECT_EQ(pinned.m_backgroundImage->color, pinned.m_myItemColor);
    ExpectJumps({{false, 1, 12}, {false, 12, 1}, {false, 1, 12}, {false, 12, 1}});
    EXPECT_EQ(pinned.m_backgroundImage->color, pinned.m_itemColor) << "it shows the top row";
}

TEST_F(LeaderboardJumpTest, PlayerFarBelowJumpsToHisPageAndBack) {
    Players(3000, 2500);
    SignIn(20);
    BuildAndOpen();
    Answer();
    ASSERT_NE(view->MySegmentPage(), nullptr);
    // His row is in the middle of his page, as the service centres it.
    ExpectJumps({{false, 1, 2500}, {true, 2500, 1}, {false, 1, 2500}, {true, 2500, 1}});
    // His row in the list wears his colour too.
    ViewsHolder* mine = view->VisibleHolders().front();
    const auto& item =
        *static_cast<LeaderboardListView::ClientItemViewsHolder*>(mine)->m_listViewItem;
    EXPECT_TRUE(item.ItemModel()->isMe);
    EXPECT_EQ(item.m_backgroundImage->color, item.m_myItemColor);
}

// A service whose board has no top rows yet a row of the player's on his own page: not what
// a consistent board answers, but the pinned row must then do no harm.
class InconsistentClient : public GameServiceClient {
public:
    void Activate() override {}
    void Authenticate(std::function<void(bool)> done) override { done(true); }
    std::string LocalUserName() const override { return "Me"; }
    std::string LocalUserId() const override { return "me"; }
    void ReportScore(std::int64_t, const std::string&, std::function<void(bool)> done) override {
        done(false);
    }
    void LoadScores(const std::string&, ScoreStart start, int, ScoreCollection, ScoreTimeSpan,
                    std::function<void(const ScorePage&)> done) override {
        ScorePage page{ResponseStatus::Success, true, {}};
        if (start == ScoreStart::PlayerCentered) page.scores = {{"me", 7, 120}};
        done(page);
    }
    void LoadUsers(const std::vector<std::string>&,
                   std::function<void(const std::vector<UserProfile>&)> done) override {
        done({{"me", "Me"}});
    }
};

TEST_F(LeaderboardTest, ThePinnedRowOfAnEmptyTopPageDoesNothing) {
    InconsistentClient client;
    SignIn(20, &client);
    BuildAndOpen();
    EXPECT_EQ(Panels(), (std::vector<bool>{false, false, true}));
    ASSERT_EQ(PinnedRank(), 7);
    ClickPinned();
    EXPECT_EQ(PinnedRank(), 7);
    EXPECT_EQ(view->ItemCount(), 0);
    EXPECT_EQ(view->DataList(), view->TopPage());
}

TEST_F(LeaderboardTest, RowsShowMedalsForTheFirstThreeAndTheRankBelow) {
    GameObject& row = h.rt.Instantiate(LeaderboardItemPrefab(file.Object("item"), *atlas), {},
                                       &canvas.gameObject());
    LeaderboardListViewItem& item = *row.GetComponent<LeaderboardListViewItem>();
    struct Case {
        int rank;
        const char* medal;  // nullptr: the rank is written
        const char* rankText;
    };
    const Case cases[] = {{1, "medal_1", ""}, {2, "medal_2", ""},   {3, "medal_3", ""},
                          {4, nullptr, "#4"}, {12, nullptr, "#12"}, {10000, nullptr, "#10000"},
                          {0, nullptr, "#0"}, {-3, nullptr, "#-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        item.UpdateView({c.rank, "Mimi", false, 4321});
        EXPECT_EQ(item.m_medalImage->gameObject().ActiveSelf(), c.medal != nullptr);
        EXPECT_EQ(item.m_rankText->gameObject().ActiveSelf(), c.medal == nullptr);
        if (c.medal)
            EXPECT_EQ(item.m_medalImage->sprite, atlas->Get(c.medal));
        else
            EXPECT_EQ(item.m_rankText->text, c.rankText);
        EXPECT_EQ(item.m_nameText->text, "Mimi");
        EXPECT_EQ(item.m_scoreText->text, "4321");
        EXPECT_EQ(item.m_backgroundImage->color, item.m_itemColor);
    }
    item.UpdateView({5, "Me", true, -7});
    EXPECT_EQ(item.m_backgroundImage->color, item.m_myItemColor);
    EXPECT_EQ(item.m_scoreText->text, "-7");
    EXPECT_FALSE(item.m_button->interactable) << "rows of the list take no clicks";
}

// The local service with 10,000 stored players, all on one page: the list scrolls from the
// top to the bottom with never more than a screenful of rows alive, each showing its row.
TEST_F(LeaderboardTest, TenThousandPlayersScrollWithAScreenfulOfRows) {
    constexpr int kPlayers = 10000;
    Players(kPlayers - 1, 4200);
    SignIn(kPlayers);
    BuildAndOpen();
    h.RunFor(1.f);
    ASSERT_EQ(view->ItemCount(), kPlayers);
    const float pitch = view->defaultItemSize + view->spacing;
    const int screenful = int(std::ceil(view->ViewportSize() / pitch)) + 1;

    // A few wheel notches, as a player would start.
    const engine::RectF list = view->GetComponent<RectTransform>()->ScreenRect();
    MoveTo({list.x + list.w / 2.f, list.y + list.h / 2.f});
    for (int i = 0; i < 3; ++i) Wheel(-1.f);
    h.Run(2);
    EXPECT_GT(view->ScrollPosition(), 0.f);

    int checked = 0;
    for (float at = 0.f;; at += 0.37f * view->MaxScroll() / 40.f + 613.f) {
        view->SetScrollPosition(at);
        h.Run(1);
        ASSERT_LE(view->HolderCount(), screenful);
        for (ViewsHolder* holder : view->VisibleHolders()) {
            const auto& item =
                *static_cast<LeaderboardListView::ClientItemViewsHolder*>(holder)->m_listViewItem;
            ASSERT_EQ(item.ItemModel()->rank, holder->ItemIndex() + 1);
            ++checked;
        }
        if (at >= view->MaxScroll()) break;
    }
    EXPECT_EQ(view->Model(view->VisibleHolders().back()->ItemIndex()).rank, kPlayers);
    EXPECT_GT(checked, 100);
    // The pinned row brings the player's row, deep in the page, to the top of the view.
    ClickPinned();
    EXPECT_EQ(TopVisibleRank(), 4200);
    ClickPinned();
    EXPECT_EQ(TopVisibleRank(), 1);
}

// The popup drawn by the real renderer (headless) on a landscape and a portrait screen, in
// both languages: the top rows with their medals and the pinned row in the player's colour,
// then the failure panel. The frames are saved in the build folder as
// leaderboard_<en|vi>_<w>x<h>.png and leaderboard_failed_<w>x<h>.png.
class LeaderboardDrawTest : public LeaderboardTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(LeaderboardDrawTest, ThePlayersRowIsPinnedInHisColour) {
    const Screen screen = GetParam();
    ASSERT_TRUE(OpenScreen(h.rt, canvas, *atlas, screen));
    Renderer& renderer = h.rt.Module<Renderer>();
    const char* names[] = {"Whiskers", "Nibbles", "Captain Cheddar", "Mia", "Tuan Anh",
                           "Squeaky",  "Brie",    "Ngoc Lan",        "Pip", "Gouda Gal"};
    GameServiceStore& store = service.Store();
    for (int i = 1; i <= 40; ++i) {
        const std::string id = "p" + std::to_string(i);
        store.SetPlayer(id, names[(i - 1) % 10] + (i > 10 ? " " + std::to_string(i) : ""));
        store.SubmitScore(kBoard, id, 98000 - 1730 * i + (i * 37) % 400);
    }
    const std::string me = store.LocalPlayerId(LocalGameService::LoginName());
    store.SetPlayer(me, "Mousetrail Fan", true);
    store.SubmitScore(kBoard, me, 98000 - 1730 * 14 + 300);
    SignIn(20);
    BuildAndOpen();
    Answer();
    h.RunFor(0.5f);
    ASSERT_EQ(PinnedRank(), 14);
    ASSERT_TRUE(ShootBothLanguages(h, "leaderboard", screen));
    const auto colourAt = [&](const Component& c, Vec2 f) {
        engine::RectF r = c.GetComponent<RectTransform>()->ScreenRect();
        return renderer.ReadPixel(int(r.x + r.w * f.x), int(r.y + r.h * f.y));
    };
    const LeaderboardListViewItem& pinned = *view->MyItem();
    const Color mine = colourAt(pinned, {0.7f, 0.5f});
    EXPECT_NEAR(mine.r, pinned.m_myItemColor.r, 0.05f);
    EXPECT_NEAR(mine.g, pinned.m_myItemColor.g, 0.05f);
    EXPECT_NEAR(mine.b, pinned.m_myItemColor.b, 0.05f);
    // A real click on the pinned row brings the player's row to the top of the list.
    Tap(Centre(pinned));
    h.RunFor(0.3f);
    EXPECT_EQ(TopVisibleRank(), 14);
    EXPECT_EQ(PinnedRank(), 1);

    service.FailNextRequests(1);
    view->FetchLeaderboardData();
    Answer();
    ASSERT_TRUE(renderer.SaveScreenshot(ShotPath("leaderboard_failed", screen)));
}

INSTANTIATE_TEST_SUITE_P(Screens, LeaderboardDrawTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace ui_test
