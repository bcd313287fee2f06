// The guide popup built as the game builds it, on the shipped guide.json and clips: the tab
// buttons, the clip and description shown, the left and right buttons, and the banner on close.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecording.h"
#include "engine/log/Log.h"
#include "engine/platform/AdsService.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIImage.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"
#include "localization/LocalizationText.h"
#include "scenes/GuideScene.h"
#include "scenes/SceneContext.h"
#include "services/MyAdmob.h"
#include "support/Harness.h"
#include "ui/frontend/ClipPlayer.h"
#include "ui/frontend/GuideConfig.h"
#include "ui/frontend/GuideDialog.h"

using namespace engine;
using TextID = LocalizationData::TextID;

namespace {

// Loads the assets on the first call and hands out that same object afterwards. The popup is built
// from it and Item() reads from it, so a test can compare clips by address instead of by content.
const SceneContext& Context() {
    static const SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    return ctx;
}

// A fresh store, runtime and popup for each test. Members are destroyed in reverse order, so the
// runtime goes before the store declared above it. `guide` is a plain pointer to a component that
// lives under the canvas, so it must not be used beyond the fixture's life.
class GuideDialogTest : public ::testing::Test {
protected:
    std::unique_ptr<Prefs> store = Prefs::OpenInMemory();
    testing_support::Headless h;
    GuideDialog* guide = nullptr;

    // The in-memory store is put in place before the popup is built, so nothing read or saved
    // through GameStorage from then on reaches a player's real preferences.
    void SetUp() override {
        GameStorage::UseStore(store.get());
        Canvas& canvas = CreateCanvas(h.rt);
        guide = &BuildGuide(canvas.gameObject(), Context());
    }
    // GameStorage holds a raw pointer, and TearDown runs before the members are destroyed. Without
    // this it would still point at the freed store.
    void TearDown() override { GameStorage::UseStore(nullptr); }

    // The frame after the activation lets the popup and its clip player do their per-frame work
    // before anything is checked.
    void Open() {
        guide->gameObject().SetActive(true);
        h.Run(1);
    }
    bool Clickable(const Ref<UIButton>& b) const { return b->interactable; }
    // `listButtons` holds the tabs' images, so the button is fetched from the same object. The
    // index is not checked here.
    bool TabClickable(int i) const {
        return guide->listButtons[size_t(i)]->gameObject().GetComponent<UIButton>()->interactable;
    }
    // The selected tab is known only by its sprite, compared with the popup's `selectingSprite`.
    bool TabSelected(int i) const {
        return guide->listButtons[size_t(i)]->sprite == guide->selectingSprite;
    }
    const ReplayFile* Playing() const { return guide->videoPlayer->Clip(); }
    // Neither index is checked, so both must exist in the shipped guide.json. The steps below
    // reach clip 3 of tab 1, which therefore needs at least four clips.
    const GuideConfigItem& Item(int tab, int i) const {
        return Context().guideContent->listGuides[size_t(tab)].listItems[size_t(i)];
    }
};

// The rows form one session: each starts from the tab and clip the row before left, so adding,
// removing or reordering a row changes what the later ones must expect.
TEST_F(GuideDialogTest, TheTabsAndTheLeftAndRightButtonsStepThroughTheClips) {
    // Stops the test here, because the loop below indexes tabs 0 to 2 unchecked.
    ASSERT_EQ(guide->listButtons.size(), 3u);
    Open();
    struct Step {
        const char* what;
        std::function<void()> act;
        int tab, clip;
        bool left, right;
    };
    // Left is on when an earlier clip exists and right when a later one does. Tab 1 has clips 0 to
    // 3: clip 0 gives right only, clip 1 gives both, and two more moves reach clip 3 with left
    // only.
    const Step steps[] = {
        {"first opening: the one clip of the controls", [] {}, 0, 0, false, false},
        {"left on the only clip stays", [&] { guide->OnBtnClicked_Move(-1); }, 0, 0, false, false},
        {"the cats' tab starts at its first clip", [&] { guide->OnBtnClicked_Guide(1); }, 1, 0, false, true},
        {"right", [&] { guide->OnBtnClicked_Move(1); }, 1, 1, true, true},
        {"right to the last", [&] { guide->OnBtnClicked_Move(1); guide->OnBtnClicked_Move(1); }, 1, 3, true, false},
        {"right past the end stays on the last", [&] { guide->OnBtnClicked_Move(1); }, 1, 3, true, false},
        {"another tab starts at its first clip", [&] { guide->OnBtnClicked_Guide(2); }, 2, 0, false, true},
        {"back to the cats: their first clip again", [&] { guide->OnBtnClicked_Guide(1); }, 1, 0, false, true},
    };
    for (const Step& s : steps) {
        s.act();
        h.Run(1);
        EXPECT_EQ(guide->SelectedTab(), s.tab) << s.what;
        EXPECT_EQ(guide->CurrentVideoIdx(), s.clip) << s.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(TabSelected(i), i == s.tab) << s.what << ", tab " << i;
            // The selected tab is the one that cannot be clicked, so the two checks must always
            // give opposite answers.
            EXPECT_EQ(TabClickable(i), i != s.tab) << s.what << ", tab " << i;
        }
        EXPECT_EQ(Playing(), Item(s.tab, s.clip).clip.get()) << s.what;
        EXPECT_EQ(guide->txtDesc->GetId(), Item(s.tab, s.clip).descTextKey) << s.what;
        EXPECT_EQ(Clickable(guide->btnLeft), s.left) << s.what;
        EXPECT_EQ(Clickable(guide->btnRight), s.right) << s.what;
    }
    // The clip plays while the popup is open, and stands still once it is closed.
    const int played = guide->videoPlayer->FramesPlayed();
    // Without this, a player that never started would pass the standstill check below with 0 equal
    // to 0.
    EXPECT_GT(played, 0);
    guide->OnBtnClicked_Close();
    h.Run(10);
    EXPECT_EQ(guide->videoPlayer->FramesPlayed(), played);
    // Reopened, it shows the tab and clip where the player left them.
    Open();
    // The last row ended on tab 1, while a first opening starts on tab 0, so falling back to the
    // initial tab would show here.
    EXPECT_EQ(guide->SelectedTab(), 1);
    EXPECT_EQ(guide->CurrentVideoIdx(), 0);
}

TEST_F(GuideDialogTest, ClosingShowsTheBannerAgain) {
    Log::SetEchoToStderr(false);
    MyAdmob::Config config = MyAdmob::Config::Load(std::string(MT_ASSET_DIR) + "/config/ads.json");
    // A short load that cannot fail by chance: the banner is due after 0.1 s, well inside the 0.5
    // s run below.
    config.sdk.loadSeconds = 0.1f;
    config.sdk.failureProbability = 0.f;
    MyAdmob& admob = MyAdmob::Create(h.rt, config, nullptr);
    h.RunFor(0.5f);
    AdsService& ads = h.rt.Module<AdsService>();
    // The banner has to be up before it is hidden, or its absence further down would prove
    // nothing.
    ASSERT_TRUE(ads.BannerRect().has_value());
    admob.HideBannerAds();  // as the menu does when it opens the guide
    Open();
    EXPECT_FALSE(ads.BannerRect().has_value());
    // No frame runs between closing and the checks, so the popup must be inactive and the banner
    // back by the time the call returns.
    guide->OnBtnClicked_Close();
    EXPECT_FALSE(guide->gameObject().ActiveSelf());
    EXPECT_TRUE(ads.BannerRect().has_value());
    Log::SetEchoToStderr(true);
}

// A tab without clips, a clip that is missing or damaged, an unknown text: each stops the start
// with the file and the field.
TEST(GuideConfigTest, BadContentNamesTheFileAndTheField) {
    const std::string path = std::string(MT_ASSET_DIR) + "/config/guide.json";
    std::ifstream in(path);
    const nlohmann::json good = nlohmann::json::parse(in);
    testing_support::TempDir dir;
    // A header that announces nine frames with none after it, used by the damaged clip case under
    // the name "cut".
    std::ofstream(dir.File("cut.replay")) << "mousetrail-replay 1\ngame 1\nseed 1\nframes 9\n";
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* field;
    } cases[] = {
        {"a tab without clips", [](auto& j) { j["guides"][1]["items"] = nlohmann::json::array(); }, "guides[1].items"},
        {"no tabs", [](auto& j) { j["guides"] = nlohmann::json::array(); }, "guides"},
        {"a missing clip", [](auto& j) { j["guides"][2]["items"][1]["clip"] = "nothing"; }, "guides[2].items[1].clip"},
        {"a damaged clip", [](auto& j) { j["guides"][0]["items"][0]["clip"] = "cut"; }, "guides[0].items[0].clip"},
        {"an unknown text", [](auto& j) { j["guides"][0]["caption"] = "TEXT_NONE_SUCH"; }, "guides[0].caption"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so one fault never carries over into the next.
        nlohmann::json j = good;
        c.spoil(j);
        // The good clips are copied so that only the spoiled entry is wrong.
        for (const auto& tab : good["guides"])
            for (const auto& item : tab["items"])
                std::filesystem::copy_file(
                    std::string(MT_ASSET_DIR) + "/clips/" + item["clip"].get<std::string>() + ".replay",
                    dir.File(item["clip"].get<std::string>() + ".replay"),
                    std::filesystem::copy_options::skip_existing);
        try {
            // The clips are looked up in the temporary folder. Since the same clips are copied
            // there for every case, the copy has to skip those already present or it would throw
            // from the second case on.
            GuideConfig::Read(ConfigReader("guide.json", "", j), dir.Path().string());
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ConfigError& e) {
            // Only a ConfigError is accepted. Another exception leaves the try block and fails the
            // test.
            const std::string msg = e.what();
            EXPECT_NE(msg.find("guide.json"), std::string::npos) << c.what << ": " << msg;
            EXPECT_NE(msg.find(c.field), std::string::npos) << c.what << ": " << msg;
        }
    }
}

}  // namespace
