// The shared message box: its title, its two sets of buttons and their handlers.
#include "InGameFixture.h"

namespace ingame_test {
namespace {

using TextID = LocalizationData::TextID;

// Drives the one message box of the play scene through its titles, button sets and handlers. SetUp
// builds the scene, runs a frame and takes the box from ConfirmDialog::Instance; the tests then
// call Show, usually followed by a setter that picks the buttons and their handlers. Handlers made
// by Note append to a shared list, which shows which ones ran and in what order.
class ConfirmDialogTest : public InGameFixture {
protected:
    ConfirmDialog* box = nullptr;
    std::vector<std::string> calls;

    void SetUp() override {
        InGameFixture::SetUp();
        Build();
        h.Run(1);
        box = ConfirmDialog::Instance.Get();
        ASSERT_NE(box, nullptr);
    }
    ConfirmDialog::Handler Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    GameObject& Root() { return box->gameObject(); }
    // Looks at the whole chain of parents, so a button inside a hidden group counts as hidden too.
    bool Shown(const std::string& name) { return Find(Root(), name)->ActiveInHierarchy(); }
    // Click presses the button component directly, without a pointer hitting it, so visibility has
    // to be asserted first.
    void ClickShown(const std::string& name) {
        ASSERT_TRUE(Shown(name)) << name << " is hidden";
        Click(Root(), name);
        h.Run(1);
    }
};

TEST_F(ConfirmDialogTest, TheTitleShowsOnlyWhenOneIsGiven) {
    box->Show(TextID::TEXT_EXIT_WARNING, ConfirmDialog::kNoTitle).SetYesNoEvent(nullptr, nullptr);
    h.Run(1);
    EXPECT_TRUE(box->IsShowing());
    EXPECT_FALSE(Shown("Title"));
    EXPECT_EQ(
        TextOf(Root(), "Message"),
        LocalizationData::GetText(LocalizationData::LangID::ENGLISH, TextID::TEXT_EXIT_WARNING));
    box->Show(TextID::TEXT_LOCKED_MODE_DESC, TextID::TEXT_LOCKED_MODE_TITLE).SetOkEvent(nullptr);
    h.Run(1);
    EXPECT_TRUE(Shown("Title"));
    EXPECT_EQ(TextOf(Root(), "Title"), "This mode is locked");
    EXPECT_EQ(TextOf(Root(), "Message"), "To unlock, you must complete a run in normal mode.");
}

TEST_F(ConfirmDialogTest, EachButtonCallsItsOwnHandlerAndHidesTheBox) {
    // A value that is neither 0 nor 1, so a pause or a resume by the box would show in the last
    // check.
    h.rt.Clock().SetTimeScale(0.5f);
    box->Show(TextID::TEXT_EXIT_WARNING, ConfirmDialog::kNoTitle)
        .SetYesNoEvent(Note("yes"), Note("no"));
    EXPECT_FALSE(Shown("OkButton"));
    ClickShown("YesButton");
    EXPECT_FALSE(box->IsShowing());
    box->Show(TextID::TEXT_EXIT_WARNING, ConfirmDialog::kNoTitle);
    ClickShown("NoButton");  // the handlers stay until the next setter
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "no"}));

    // An OK box forgets the Yes and No handlers: a stale Yes calls nothing.
    box->Show(TextID::TEXT_SIGN_IN_HINT, TextID::TEXT_SIGN_IN_FAIL).SetOkEvent(Note("ok"));
    EXPECT_FALSE(Shown("YesNoButtons"));
    // Called directly because the button is hidden; the count staying at 2 shows that the old
    // handler is gone.
    box->OnBtnClicked_Yes();
    EXPECT_EQ(calls.size(), 2u);
    box->Show(TextID::TEXT_SIGN_IN_HINT, TextID::TEXT_SIGN_IN_FAIL);
    ClickShown("OkButton");
    // And a Yes/No box forgets the OK handler.
    box->Show(TextID::TEXT_EXIT_WARNING, ConfirmDialog::kNoTitle).SetYesNoEvent(nullptr, nullptr);
    box->OnBtnClicked_Ok();
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "no", "ok"}));
    EXPECT_EQ(TimeScale(), 0.5f) << "the box never touches the time scale";
}

TEST_F(ConfirmDialogTest, AHandlerMayOpenTheNextMessageAtOnce) {
    box->Show(TextID::TEXT_EXIT_WARNING, ConfirmDialog::kNoTitle)
        .SetYesNoEvent(
            [this] {
                // This runs inside the Yes handler. The box must hide before it calls the handler;
                // hiding afterwards would close the message just opened.
                box->Show(TextID::TEXT_SIGN_IN_HINT, TextID::TEXT_SIGN_IN_FAIL)
                    .SetOkEvent(Note("ok"));
            },
            nullptr);
    ClickShown("YesButton");
    EXPECT_TRUE(box->IsShowing());
    EXPECT_TRUE(Shown("OkButton"));
    EXPECT_EQ(TextOf(Root(), "Title"), "Signing in failed");
    ClickShown("OkButton");
    // The first handler records nothing itself, so "ok" is the only entry.
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});
}

TEST_F(ConfirmDialogTest, EachPlaySceneBringsTheBoxInCharge) {
    LoadNewPlayScene();
    h.Run(1);
    ConfirmDialog* next = ConfirmDialog::Instance.Get();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->gameObject().ActiveInHierarchy());
    // Loading the scene has set the fixture's menu to the new interface, so this proves that
    // Instance moved on to the new scene's box.
    EXPECT_EQ(next, menu->gameObject().GetComponentInChildren<ConfirmDialog>());
}

}  // namespace
}  // namespace ingame_test
