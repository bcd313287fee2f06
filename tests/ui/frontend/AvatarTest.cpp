// The avatars as the main menu builds them from assets/config/avatars.json: the manager's
// sprites by id, the stored id clamped to the offered ones, and the choice dialog bought with
// a rewarded video of the advertising component on its stand-in SDK.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/platform/AdsService.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"
#include "localization/LanguageManager.h"
#include "services/MyAdmob.h"
#include "support/GameScene.h"
#include "ui/frontend/AvatarButton.h"
#include "ui/frontend/AvatarManager.h"
#include "ui/frontend/AvatarPrefabs.h"
#include "ui/frontend/ChangeAvatarDialog.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/frontend/PopupScreen.h"

namespace ui_test {
namespace {

const std::string kAvatarsFile = std::string(MT_ASSET_DIR) + "/config/avatars.json";

// SetUp builds only the manager. The dialog stays null until a test calls BuildDialog, which
// leaves the test room to store an avatar or change the ad settings first.
class AvatarTest : public UIFixture {
protected:
    testing_support::MemoryStore prefs;
    std::shared_ptr<SpriteAtlas> atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    ConfigReader file = ConfigReader::FromFile(kAvatarsFile);
    MyAdmob::Config ads = MyAdmob::Config::Load(std::string(MT_ASSET_DIR) + "/config/ads.json");
    AvatarManager* manager = nullptr;
    ChangeAvatarDialog* dialog = nullptr;
    int changes = 0;  // OnChangedAvatar calls

    void SetUp() override {
        ASSERT_TRUE(atlas);
        Log::SetEchoToStderr(false);
        // A fixed loading time and no random failures make the moment a video is ready
        // predictable, which LoadVideo relies on.
        ads.sdk.loadSeconds = 1.f;
        ads.sdk.failureProbability = 0.f;
        LanguageManager::Create(h.rt, MT_ASSET_DIR);
        manager = &BuildAvatarManager(h.rt, file.Object("manager"), atlas);
    }
    void TearDown() override { Log::SetEchoToStderr(true); }

    // Creates the advertising component as well as the dialog, so a test that needs other ad
    // settings changes `ads` before calling this.
    void BuildDialog() {
        MyAdmob::Create(h.rt, ads, nullptr);
        AdsService& service = h.rt.Module<AdsService>();
        // While a full-screen ad shows, the pointer counts as blocked for the interface, so the
        // tap that closes the video does not also press something in the dialog beneath.
        events.SetPointerBlocker([&service](Vec2) { return service.IsShowingFullScreen(); });
        dialog = &BuildChangeAvatarDialog(canvas.gameObject(), file, *atlas);
        dialog->OnChangedAvatar = [this] { ++changes; };
        h.Run(1);
    }
    void Open() {
        dialog->gameObject().SetActive(true);
        h.Run(1);
    }
    // Waits a little longer than the loading time: with 1 second set in SetUp this runs 1.2
    // seconds, or 72 frames at 60 per second.
    void LoadVideo() { h.RunFor(ads.sdk.loadSeconds + 0.2f); }
    bool IsOpen() const { return dialog->gameObject().ActiveSelf(); }

    // Looks the button up by its id, not by its place in the list. The buttons must have been made
    // already, because an unknown id records a failure and then falls back to the first button to
    // have a reference to return.
    AvatarButton& Avatar(int id) {
        for (const Ref<AvatarButton>& b : dialog->AvatarButtons())
            if (b.Get() && b->AvatarId() == id) return *b.Get();
        ADD_FAILURE() << "no button for avatar " << id;
        return *dialog->AvatarButtons().front().Get();
    }
    // The ids whose frames show the highlight (after the animators have run).
    std::vector<int> Highlighted() const {
        std::vector<int> ids;
        for (const Ref<AvatarButton>& b : dialog->AvatarButtons())
            if (b->IsFrameHighlighted()) ids.push_back(b->AvatarId());
        return ids;
    }
    // Calls the button directly instead of tapping the screen, so its position and whatever covers
    // it play no part. A failed assertion leaves only this helper, and the calling test goes on.
    void Press(const std::string& name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<UIButton>()->Press();
        h.Run(1);
    }
    void Pick(int id) {
        Avatar(id).gameObject().GetComponent<UIButton>()->Press();
        h.Run(1);
    }
    // Searches depth first, the starting object included, and returns the first match in child
    // order or null. Callers leave `from` out to search the whole dialog; the recursion passes
    // each child in it.
    GameObject* Find(const std::string& name, GameObject* from = nullptr) {
        GameObject& root = from ? *from : dialog->gameObject();
        if (root.Name() == name) return &root;
        for (GameObject* child : root.Children())
            if (GameObject* found = Find(name, child)) return found;
        return nullptr;
    }
    bool ChangeIsGrey() { return Find("ChangeButton")->GetComponent<ImageGreyEffect>()->IsGrey(); }
    AdsService& Service() { return h.rt.Module<AdsService>(); }
    // Lets the video run for `seconds` of real time, then presses its close button.
    void WatchAndClose(float seconds) {
        h.RunFor(seconds);
        // The rectangle is asked for only after the video has run, since it is empty while there
        // is no button to press. The tap goes to its centre.
        auto close = Service().CloseButtonRect();
        ASSERT_TRUE(close.has_value()) << "no close button to press";
        Tap({close->x + close->w * 0.5f, close->y + close->h * 0.5f});
        h.Run(2);
    }
};

// Ids 6 and 7 lie on either side of the change from round to square frames, while 1 and 12 are the
// ends of the offered range.
TEST_F(AvatarTest, SpritesByIdAndTheFrameAtTheRoundSquareBoundary) {
    struct Case {
        int id;
        const char* picture;
        const char* frame;
        const char* highlight;
    };
    const Case cases[] = {
        {1, "avatar_1", "avatar_frame_round", "avatar_frame_round_highlight"},
        {6, "avatar_6", "avatar_frame_round", "avatar_frame_round_highlight"},
        {7, "avatar_7", "avatar_frame_square", "avatar_frame_square_highlight"},
        {12, "avatar_12", "avatar_frame_square", "avatar_frame_square_highlight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(manager->GetAvatar(c.id), atlas->Get(c.picture));
        EXPECT_EQ(manager->GetAvatarBackground(c.id), atlas->Get(c.frame));
        EXPECT_EQ(manager->GetAvatarBackgroundHighlight(c.id), atlas->Get(c.highlight));
    }
}

TEST_F(AvatarTest, AStoredIdOutsideTheOfferedOnesReadsAsTheNearest) {
    // Each pair is the stored id and the one shown. Ids from 1 to 12 pass unchanged, 0 and -40
    // rise to 1, and 13 and 1000 drop to 12.
    const int cases[][2] = {{1, 1}, {12, 12}, {7, 7}, {0, 1}, {-40, 1}, {13, 12}, {1000, 12}};
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        GameStorage::SetAvatar(stored);
        EXPECT_EQ(manager->GetMyAvatarId(), shown);
        EXPECT_EQ(manager->GetMyAvatar(), manager->GetAvatar(shown));
        EXPECT_EQ(manager->GetMyAvatarBackground(), manager->GetAvatarBackground(shown));
        // Reads the raw key instead of asking the manager, so a clamped id written back to the
        // store would be noticed.
        EXPECT_EQ(prefs->GetInt("KEY_AVATAR"), stored) << "reading leaves the stored id alone";
    }
}

TEST_F(AvatarTest, TheMenusPictureShowsTheIdItIsGiven) {
    AvatarButton& picture = BuildAvatarButton(canvas.gameObject(), file.Object("button"));
    picture.SetAvatarId(9);
    h.Run(1);
    EXPECT_EQ(picture.m_avatar->sprite, atlas->Get("avatar_9"));
    EXPECT_EQ(picture.m_avatarFrame->sprite, atlas->Get("avatar_frame_square"));
    int clicks = 0;
    // The count rises only if the handler receives this very button, so the check below covers
    // both the call and its argument.
    picture.ClickHandler = [&](AvatarButton& b) { clicks += &b == &picture; };
    picture.gameObject().GetComponent<UIButton>()->Press();
    EXPECT_EQ(clicks, 1);
}

TEST_F(AvatarTest, ButtonsAreMadeOnceAndTheHighlightFollowsTheClicks) {
    GameStorage::SetAvatar(4);
    BuildDialog();
    EXPECT_TRUE(dialog->AvatarButtons().empty()) << "nothing is made before the first opening";
    Open();
    ASSERT_EQ(dialog->AvatarButtons().size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(dialog->AvatarButtons()[size_t(i)]->AvatarId(), i + 1);
    EXPECT_EQ(Highlighted(), std::vector<int>{4});
    EXPECT_EQ(Avatar(4).m_avatarFrame->sprite, atlas->Get("avatar_frame_round_highlight"));

    // The second 2 checks that clicking the highlighted avatar again keeps its highlight. The
    // steps from 9 to 2 and from 2 to 12 move it between square and round frames.
    for (int id : {9, 2, 2, 12}) {
        Pick(id);
        EXPECT_EQ(Highlighted(), std::vector<int>{id});
        EXPECT_EQ(dialog->HighlightedButton(), &Avatar(id));
    }
    EXPECT_EQ(Avatar(12).m_avatarFrame->sprite, atlas->Get("avatar_frame_square_highlight"));
    // Avatar 4 was highlighted at the opening, so it must have its plain frame back once another
    // is picked.
    EXPECT_EQ(Avatar(4).m_avatarFrame->sprite, atlas->Get("avatar_frame_round"));

    // Cancelling drops the last pick, 12: the store still holds 4, and the next opening starts
    // from that.
    Press("CancelButton");
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(GameStorage::GetAvatar(), 4);
    Open();
    EXPECT_EQ(dialog->AvatarButtons().size(), 12u) << "reopening makes no new buttons";
    // Counting the children of the container as well would reveal buttons that were added to the
    // scene but not to the dialog's list.
    EXPECT_EQ(Find("Avatars")->Children().size(), 12u);
    EXPECT_EQ(Highlighted(), std::vector<int>{4}) << "the stored one, not the last picked";
}

// Made ahead while the dialog is closed (the menu does it while idle), the buttons show the
// stored avatar highlighted when it opens, as buttons made at the opening do.
TEST_F(AvatarTest, ButtonsMadeAheadWhileClosedHighlightTheStoredAvatar) {
    GameStorage::SetAvatar(6);
    BuildDialog();
    // Called with no opening before it, so the 12 buttons counted next can come only from this
    // call; the same count after Open shows that they are reused.
    dialog->SetUpButtonsAhead();
    ASSERT_EQ(dialog->AvatarButtons().size(), 12u);
    Open();
    EXPECT_EQ(dialog->AvatarButtons().size(), 12u);
    EXPECT_EQ(Highlighted(), std::vector<int>{6});
    EXPECT_EQ(Avatar(6).m_avatarFrame->sprite, atlas->Get("avatar_frame_round_highlight"));
}

TEST_F(AvatarTest, ChangeIsGreyUntilAVideoHasLoadedAndAnotherAvatarIsPicked) {
    GameStorage::SetAvatar(99);  // from an older, larger set of pictures
    BuildDialog();
    Open();
    EXPECT_EQ(Highlighted(), std::vector<int>{12}) << "the nearest offered avatar";
    EXPECT_TRUE(ChangeIsGrey()) << "no video yet";
    // The button needs both a loaded video and a pick that differs from the current avatar. This
    // meets the first condition only, as the highlight is still on 12.
    LoadVideo();
    EXPECT_TRUE(ChangeIsGrey()) << "the highlighted avatar is the stored one";
    Press("ChangeButton");
    EXPECT_FALSE(Service().ShowingFormat().has_value()) << "no video paid for no change";

    Pick(3);
    EXPECT_FALSE(ChangeIsGrey()) << "turns normal without reopening";
    // The stored 99 reads as 12, so picking 12 is no change and the button turns grey again
    // although a video is ready.
    Pick(12);
    EXPECT_TRUE(ChangeIsGrey());
    Pick(3);
    Press("ChangeButton");
    EXPECT_EQ(Service().ShowingFormat(), AdFormat::Rewarded);
}

// The parameter says whether the reward arrives after the video closes or before it; both orders
// must end in the same state.
class AvatarRewardOrderTest : public AvatarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AvatarRewardOrderTest, TheRewardStoresThePickedAvatarRefreshesTheMenuAndCloses) {
    ads.sdk.rewardAfterClose = GetParam();
    BuildDialog();
    Open();
    LoadVideo();
    Pick(8);
    Press("ChangeButton");
    ASSERT_EQ(Service().ShowingFormat(), AdFormat::Rewarded);
    // This test stores no avatar beforehand, and the empty store reads as avatar 1.
    EXPECT_EQ(GameStorage::GetAvatar(), 1) << "nothing is stored before the reward";
    // Runs past the full length of the video, so the reward has been earned by the time the close
    // button is tapped.
    WatchAndClose(ads.sdk.rewardedVideoSeconds + 0.2f);

    EXPECT_EQ(GameStorage::GetAvatar(), 8);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(IsOpen());
    // Opening again takes the highlight from the store, which shows that 8 was kept beyond the
    // dialog's own pick.
    Open();
    EXPECT_EQ(Highlighted(), std::vector<int>{8});
}

INSTANTIATE_TEST_SUITE_P(RewardFirstOrCloseFirst, AvatarRewardOrderTest, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "RewardAfterClose" : "RewardBeforeClose";
                         });

TEST_F(AvatarTest, AVideoClosedEarlyStoresNothingAndKeepsThePick) {
    BuildDialog();
    Open();
    LoadVideo();
    Pick(5);
    Press("ChangeButton");
    WatchAndClose(1.f);  // before the reward
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(GameStorage::GetAvatar(), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Highlighted(), std::vector<int>{5});
    // The pick, 5, still differs from the stored 1, so only the missing video can make the button
    // grey. That is why loading the next one is enough to turn it normal, with no new pick.
    EXPECT_TRUE(ChangeIsGrey()) << "the next video is still loading";
    LoadVideo();
    EXPECT_FALSE(ChangeIsGrey());
}

// The dialog drawn by the real renderer (headless) on a landscape and a portrait screen, in
// both languages, with a picked avatar and a video ready. The frames are saved in the build
// folder as avatar_dialog_<en|vi>_<w>x<h>.png.
class AvatarDrawTest : public AvatarTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(AvatarDrawTest, TheHighlightedAvatarWearsTheGoldRing) {
    const Screen screen = GetParam();
    // The screen is opened before the dialog is built, so that the dialog is laid out for this
    // size.
    ASSERT_TRUE(OpenScreen(h.rt, canvas, *atlas, screen));
    Renderer& renderer = h.rt.Module<Renderer>();
    GameStorage::SetAvatar(2);
    BuildDialog();
    Open();
    LoadVideo();
    Pick(7);
    // Gives the frame animators time to reach the highlighted state before pixels are read.
    h.RunFor(0.5f);
    const auto centre = [](const GameObject& o) {
        engine::RectF r = o.GetComponent<RectTransform>()->ScreenRect();
        return Vec2{r.x + r.w / 2.f, r.y + r.h / 2.f};
    };
    ASSERT_TRUE(ShootBothLanguages(h, "avatar_dialog", screen));
    // The ring at the top of a picked square frame is gold, of another frame teal.
    const auto ringTop = [&](int id) {
        engine::RectF r = Avatar(id).GetComponent<RectTransform>()->ScreenRect();
        // Samples the middle of the frame's width, 6% of its height below the top edge: 6 pixels
        // down on a frame 100 pixels high.
        return renderer.ReadPixel(int(r.x + r.w / 2.f), int(r.y + r.h * 0.06f));
    };
    // Avatars 7 and 8 both have square frames, so the same sample point falls on the same part of
    // the ring and only the highlight makes the colours differ.
    const Color gold = ringTop(7), plain = ringTop(8);
    EXPECT_GT(gold.r, 0.8f);
    EXPECT_GT(gold.r - gold.b, 0.4f) << "gold";
    EXPECT_LT(plain.r, 0.5f) << "teal";
    // The dialog keeps clear of the banner, which is drawn over everything.
    const auto banner = Service().BannerRect();
    ASSERT_TRUE(banner.has_value());
    const engine::RectF panel = Find("Panel")->GetComponent<RectTransform>()->ScreenRect();
    // Compares the gap above the panel with the gap between its lower edge and the banner. With
    // the banner at 620, a panel at 60 that is 500 high leaves 60 on both sides; 2 pixels of
    // difference are allowed.
    EXPECT_NEAR(panel.y, banner->y - (panel.y + panel.h), 2.f) << "in the middle of the room";
    // A real click on another avatar moves the ring.
    Tap(centre(Avatar(8).gameObject()));
    // The frames need time to change again before the highlight and the pixel are read.
    h.RunFor(0.5f);
    EXPECT_EQ(Highlighted(), std::vector<int>{8});
    EXPECT_GT(ringTop(8).r, 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Screens, AvatarDrawTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& info) { return ScreenName(info.param); });

// Each case spoils one field of the otherwise valid shipped file, so the error can be traced to
// that field.
TEST_F(AvatarTest, ABadManagerSectionNamesItsField) {
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* message;
    };
    // A count of 13 fails at the first picture the atlas lacks, while 0 is refused for the count
    // itself. Each message is only a part that the error text must contain.
    const Case cases[] = {
        {"atlasNameFormat", "avatar_", "atlasNameFormat: expected a name with {0}"},
        {"avatarCount", 13, "no sprite \"avatar_13\""},
        {"avatarCount", 0, "avatarCount"},
        {"squareHighlight", "avatar_frame_gold", "squareHighlight: no sprite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // This is a copy, so the change does not carry over to the next case or to the fixture's
        // own file.
        nlohmann::json json = file.Json();
        json["manager"][c.field] = c.value;
        const ConfigReader bad("avatars.json", "", json);
        try {
            BuildAvatarManager(h.rt, bad.Object("manager"), atlas);
            // Reached only if building raised no error. Only ConfigError is caught here, so an
            // exception of another type fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace ui_test
