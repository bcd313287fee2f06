// The main menu as the program builds it (headless), on a game service whose answers the test
// gives: the resume button against the stored run, the profile views of the sign-in states
// with the failure message, the difficulty choice with Heroic locked and unlocked, the exit
// question and the privacy page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/MyAudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "localization/LocalizationText.h"
#include "scenes/SceneContext.h"
#include "support/FakeGameService.h"
#include "support/GameScene.h"
#include "support/Harness.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/frontend/MainMenu.h"
#include "ui/ingame/ConfirmDialog.h"

namespace {

using namespace engine;
using TextID = LocalizationData::TextID;

// Drives the menu by object names and reads the result from what is shown, from the run in memory
// and from the store. The fake service and the preferences are declared before the runtime, so
// they are destroyed after it and outlive the objects that use them.
class MainMenuTest : public ::testing::Test {
protected:
    testing_support::FakeGameServiceClient service;
    testing_support::MemoryStore prefs;
    testing_support::Headless h;
    // Loaded for each test, because SetUp changes its ad settings.
    SceneContext ctx = LoadSceneContext(MT_ASSET_DIR);
    int playLoads = 0;
    std::vector<std::string> opened;  // web addresses handed to the browser
    bool browserOpens = true;

    void SetUp() override {
        Log::SetEchoToStderr(false);
        h.rt.Module<Input>();
        // Music and sounds can still be asked for, but no audio device is needed.
        h.rt.Module<Audio>().SetOutput(Audio::Output::None);
        ctx.ads.sdk.failureProbability = 0.f;
        testing_support::AddGameService(h.rt, service);
        RegisterScenes(h.rt, ctx);
        // Registered after the real scenes, so that starting a run raises a counter instead of
        // loading the game. Tests read `playLoads` to tell whether and how often a run began.
        h.rt.RegisterScene(SceneIdDefine::PLAY_SCENE_ID, [this](Runtime&) { ++playLoads; });
    }
    void TearDown() override { Log::SetEchoToStderr(true); }

    // May be called repeatedly; each call loads the scene anew, so only the menu returned last
    // should be used.
    MainMenu& OpenMenu() {
        h.rt.LoadSceneNow(SceneIdDefine::MAIN_MENU_SCENE_ID);
        MainMenu& menu = *MainMenu::Instance;
        // Set before any frame runs or button is pressed, so no address reaches a real browser.
        // `browserOpens` is read at the time of the call, so a test can change the answer while
        // the menu is open.
        menu.m_openUrl = [this](const std::string& url) {
            opened.push_back(url);
            return browserOpens;
        };
        h.Run(2);
        return menu;
    }
    GameplayStats& Stats() { return GameController::Instance->_GameplayStats(); }
    // Depth first, starting with the root itself: when several objects share a name, the first in
    // child order wins.
    static GameObject* Find(GameObject& root, const std::string& name) {
        if (root.Name() == name) return &root;
        for (GameObject* child : root.Children())
            if (GameObject* found = Find(*child, name)) return found;
        return nullptr;
    }
    // Throws on an unknown name, so that a renamed object fails the test instead of making Shown()
    // answer false as if it were merely hidden.
    GameObject& Named(const std::string& name) {
        GameObject* o = Find(MainMenu::Instance->gameObject(), name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Presses the button directly, without a pointer, so neither its position nor anything drawn
    // over it matters. The frame afterwards lets the effects settle.
    void Click(const std::string& name) {
        UIButton* b = Named(name).GetComponent<UIButton>();
        ASSERT_NE(b, nullptr) << name;
        b->Press();
        h.Run(1);
    }
    bool Shown(const std::string& name) { return Named(name).ActiveInHierarchy(); }
    ConfirmDialog& Box() { return *ConfirmDialog::Instance; }
    // The message box's message and title ids, or nothing while it is closed.
    std::pair<int, int> BoxTexts() {
        // -2 stands for a closed box and -1 for a box without a title. The exit test compares that
        // -1 with `kNoText`, so the two must stay equal.
        if (!Box().IsShowing()) return {-2, -2};
        const bool titled = Box().m_titleText->gameObject().ActiveSelf();
        return {int(Box().m_messageText->GetId()),
                titled ? int(Box().m_titleText->GetId()) : -1};
    }
    static std::pair<int, int> Texts(TextID message, TextID title) {
        return {int(message), int(title)};
    }
};

TEST_F(MainMenuTest, ResumeOffersTheLevelAfterTheStoredRunAndNeverAFinishedOne) {
    struct Case {
        const char* what;
        int stored;    // completed levels of the stored run; -1 stores none
        int inMemory;  // what the run in memory holds when the menu opens
        bool shown;
        std::string label;
    };
    // In the first row 3 completed levels are stored, so level 4 is offered. In the last two
    // nothing is stored while the memory holds 5 or 12 levels: no button may appear, and the run
    // in memory must be back at 0.
    const Case cases[] = {
        {"3 levels done", 3, 3, true, "Resume Level 4"},
        {"a new run", 0, 0, false, ""},
        {"lost, result not viewed", -1, 5, false, ""},
        {"won, result not viewed", -1, 12, false, ""},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameStorage::ClearGameplayStats();
        // The stored count passes through the run in memory because saving takes the whole object.
        // A -1 is never saved and is replaced by `inMemory` before the menu opens.
        Stats().SetCompletedLevels(c.stored);
        Stats().SetLeftLives(2);
        if (c.stored >= 0) GameStorage::SaveGameplayStats(Stats());
        Stats().SetCompletedLevels(c.inMemory);
        OpenMenu();
        EXPECT_EQ(Shown("ResumeButton"), c.shown);
        if (c.shown) {
            EXPECT_EQ(Named("ResumeButton").FindChild("Label")->GetComponent<UIText>()->text,
                      c.label);
        }
        // The resume button plays exactly what it offers.
        EXPECT_EQ(Stats().CompletedLevels(), c.shown ? c.stored : 0);
    }
    // The last case left the button hidden, and pressing it even so must not start a run.
    Click("ResumeButton");
    EXPECT_EQ(playLoads, 0) << "hidden";
}

TEST_F(MainMenuTest, TheProfileFollowsTheSignInAndReportsEachFailureAfterTheButton) {
    MainMenu& menu = OpenMenu();
    // One of the first three flags is expected at a time, and the leaderboard button goes with
    // being signed in. Comparing all four together also catches an old view left showing.
    struct View {
        bool signedIn, notSigned, signing, leaderboard;
        bool operator==(const View&) const = default;
    };
    auto view = [&] {
        return View{Shown("Signed"), Shown("NotSigned"), Shown("Signing"),
                    Shown("LeaderboardButton")};
    };
    const View notSigned{false, true, false, false}, signing{false, false, true, false},
        signedIn{true, false, false, true};
    EXPECT_EQ(view(), notSigned);

    // A failure of a sign-in the menu did not start (the loading scene's) is not reported.
    MyPlayGameServices::Instance->SignIn();
    // This sign-in went straight to the service and not through the menu's button, so the view is
    // refreshed by hand.
    menu.UpdateProfileView();
    EXPECT_EQ(view(), signing);
    service.AnswerSignIn(false);
    EXPECT_EQ(view(), notSigned);
    EXPECT_FALSE(Box().IsShowing());

    // From this click on the menu reports failures, including those of later sign-ins it did not
    // start itself.
    Click("SignInButton");
    EXPECT_EQ(view(), signing);
    service.AnswerSignIn(false);
    EXPECT_EQ(view(), notSigned);
    EXPECT_EQ(BoxTexts(), Texts(TextID::TEXT_SIGN_IN_HINT, TextID::TEXT_SIGN_IN_FAIL));
    Box().OnBtnClicked_Ok();
    // Every later failure is reported once.
    MyPlayGameServices::Instance->SignIn();
    service.AnswerSignIn(false);
    EXPECT_TRUE(Box().IsShowing());
    Box().OnBtnClicked_Ok();

    // Stored before the sign-in succeeds, so the signed-in view has to pick it up: avatar 7 must
    // give the sprite "avatar_7".
    GameStorage::SetAvatar(7);
    Click("SignInButton");
    service.AnswerSignIn(true);
    EXPECT_EQ(view(), signedIn);
    EXPECT_FALSE(Box().IsShowing());
    EXPECT_EQ(Named("PlayerName").GetComponent<UIText>()->text, "Tester");
    EXPECT_EQ(menu.m_playerAvatar->sprite, ctx.atlas->Get("avatar_7"));
    Click("LeaderboardButton");
    EXPECT_TRUE(Shown("LeaderboardPopup"));
}

TEST_F(MainMenuTest, HeroicIsRefusedUntilUnlockedAndEachChoiceStartsItsRun) {
    OpenMenu();
    // Looks the button up on every call, since the menu is loaded again between the uses.
    auto heroicGrey = [&] {
        return Named("HeroicButton").GetComponent<ImageGreyEffect>()->IsGrey();
    };
    Click("NewGameButton");
    ASSERT_TRUE(Shown("ChooseDifficultyDialog"));
    EXPECT_TRUE(heroicGrey());
    EXPECT_TRUE(Shown("Lock"));
    Click("HeroicButton");
    EXPECT_EQ(BoxTexts(), Texts(TextID::TEXT_LOCKED_MODE_DESC, TextID::TEXT_LOCKED_MODE_TITLE));
    EXPECT_EQ(playLoads, 0);
    Box().OnBtnClicked_Ok();
    // Takes the first object of this name under the menu; the next check confirms that it closed
    // the difficulty dialog.
    Click("CloseButton");
    EXPECT_FALSE(Shown("ChooseDifficultyDialog"));

    struct Case {
        const char* button;
        bool heroic;
    };
    GameStorage::UnlockHeroicMode();  // a finished run
    // Heroic comes first on purpose: the normal run must then turn the stored mode from 1 back to
    // 0, which a store that was never written could not show.
    for (const Case& c : {Case{"HeroicButton", true}, Case{"NormalButton", false}}) {
        SCOPED_TRACE(c.button);
        playLoads = 0;
        // Leaves progress of an earlier run in memory, which must be gone once the new run has
        // started.
        Stats().SetCompletedLevels(4);
        OpenMenu();
        Click("NewGameButton");
        EXPECT_FALSE(heroicGrey());
        EXPECT_FALSE(Shown("Lock"));
        Click(c.button);
        EXPECT_EQ(playLoads, 1);
        EXPECT_EQ(Stats().IsHeroicMode(), c.heroic);
        EXPECT_EQ(Stats().CompletedLevels(), 0);
        // Reads the stored key itself, so a mode changed only in memory would not pass.
        EXPECT_EQ(GameStorage::Store()->GetInt("KEY_IS_HEROIC_MODE"), c.heroic ? 1 : 0);
    }
}

TEST_F(MainMenuTest, ExitAsksWithoutTitleAndThePrivacyPageFallsBackToItsAddress) {
    OpenMenu();
    EXPECT_EQ(MyAudioManager::Instance->CurrentMusicKey(), AudioKey::MUSIC_MENU);
    Click("ExitButton");
    EXPECT_EQ(BoxTexts(), Texts(TextID::TEXT_EXIT_WARNING, LocalizationData::kNoText));
    // Refusing comes first, because a quit request, once made, would hide whether "No" had left it
    // alone.
    Box().OnBtnClicked_No();
    h.Run(1);
    EXPECT_FALSE(h.rt.QuitRequested());
    EXPECT_FALSE(Box().IsShowing());
    Click("ExitButton");
    Box().OnBtnClicked_Yes();
    // Quitting is only a request here; the runtime keeps running, so the privacy page can be
    // tested afterwards.
    EXPECT_TRUE(h.rt.QuitRequested());

    const std::string url = ctx.menuScene->String("privacyPolicyUrl");
    Click("PrivacyButton");
    EXPECT_EQ(opened, std::vector<std::string>{url});
    EXPECT_FALSE(Box().IsShowing());
    // The browser now refuses, so the same click must show the address in the message box.
    browserOpens = false;
    Click("PrivacyButton");
    ASSERT_TRUE(Box().IsShowing());
    // The address is no localized text, so the written string is compared and not a text id.
    EXPECT_EQ(Box().m_messageText->m_text->text, url);
}

}  // namespace
