// The pause dialog: the control-mode switch, the refusal of the layout editor in joystick mode,
// and the layout editor itself, driven by the mouse on a canvas drawn at twice its units.
#include "InGameFixture.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/RectTransform.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/ingame/PauseDialog.h"

namespace ingame_test {
namespace {

using ControlMode = InGameMenu::ControlMode;
using Dir = ArrowButton::Direction;

class PauseDialogTest : public InGameFixture {
protected:
    PauseDialog* pause = nullptr;

    // Opens the pause dialog (its first run collects the arrow buttons).
    void OpenPause() {
        menu->OnBtnClicked_Pause();
        h.Run(1);
        pause = Dialog(DialogID::Pause)->GetComponent<PauseDialog>();
    }
    GameObject& Root() { return *Dialog(DialogID::Pause); }
    bool LayoutIsGrey() { return pause->m_btnChangeControlLayout->IsGrey(); }
    bool ButtonsShown() const { return menu->m_buttonsControl->ActiveSelf(); }
    bool JoystickShown() const { return menu->m_joystickControl->ActiveSelf(); }
    // Draws the interface at `scale` render pixels per canvas unit, whatever the screen.
    void SetCanvasScale(float scale) {
        Canvas* canvas = menu->gameObject().GetComponent<Canvas>();
        canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        canvas->constantScale = scale;
    }
    void PressBack() {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            h.rt.Module<Input>().InjectEvent(e);
            h.Run(1);
        }
    }
    void SendWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        h.rt.Module<Input>().InjectEvent(e);
        h.Run(1);
    }
    ArrowButton& Button(Dir d) { return *pause->ControlButtons()[size_t(d)].Get(); }
    static Vec2 Centre(const engine::RectF& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
};

TEST_F(PauseDialogTest, TheModeSwitchShowsOneControlAndJoystickModeRefusesTheLayout) {
    Build();
    h.Run(1);
    OpenPause();
    EXPECT_EQ(TextOf(*Find(Root(), "ControlModeButton"), "Label"), "Buttons");
    EXPECT_FALSE(LayoutIsGrey());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(JoystickShown());

    Click(Root(), "ControlModeButton");
    EXPECT_EQ(GameStorage::GetControlMode(), int(ControlMode::Joystick));
    EXPECT_EQ(TextOf(*Find(Root(), "ControlModeButton"), "Label"), "Joystick");
    EXPECT_TRUE(LayoutIsGrey());
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(JoystickShown());

    // The grey button still answers: with the reason, and nothing else changes.
    Click(Root(), "ChangeLayoutButton");
    h.Run(1);
    ConfirmDialog& box = *ConfirmDialog::Instance;
    ASSERT_TRUE(box.IsShowing());
    EXPECT_EQ(TextOf(box.gameObject(), "Title"), "Cannot change control layout");
    EXPECT_EQ(TextOf(box.gameObject(), "Message"), "This is only used for 'Buttons' control mode");
    EXPECT_TRUE(Find(box.gameObject(), "OkButton")->ActiveSelf());
    EXPECT_FALSE(pause->IsEditingLayout());
    EXPECT_TRUE(pause->m_pausePanel->ActiveSelf());
    for (const auto& b : pause->ControlButtons()) {
        EXPECT_EQ(b->_State(), ArrowButton::State::CanClick);
        EXPECT_EQ(b->gameObject().Parent(), menu->m_buttonsControl.Get());
    }
    Click(box.gameObject(), "OkButton");
    EXPECT_FALSE(box.IsShowing());
    EXPECT_EQ(TimeScale(), 0.f) << "still paused";

    Click(Root(), "ControlModeButton");
    EXPECT_EQ(GameStorage::GetControlMode(), int(ControlMode::Buttons));
    EXPECT_EQ(TextOf(*Find(Root(), "ControlModeButton"), "Label"), "Buttons");
    EXPECT_FALSE(LayoutIsGrey());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(JoystickShown());

    // A play scene opened in joystick mode shows the joystick from its first frame.
    GameStorage::SetControlMode(int(ControlMode::Joystick));
    LoadNewPlayScene();
    h.Run(1);
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(JoystickShown());
}

TEST_F(PauseDialogTest, DraggedButtonsMoveByThePointerOverTheScaleAndComeBackInTheNextScene) {
    Build();
    SetCanvasScale(2.f);
    h.Run(1);
    OpenPause();
    Click(Root(), "ChangeLayoutButton");
    h.Run(1);
    ASSERT_TRUE(pause->IsEditingLayout());
    EXPECT_FALSE(pause->m_pausePanel->ActiveSelf());
    for (const auto& b : pause->ControlButtons()) {
        EXPECT_EQ(b->_State(), ArrowButton::State::CanDrag);
        EXPECT_EQ(b->gameObject().Parent(), pause->m_changeControlLayoutPanel.Get());
    }

    // 100 render pixels to the right, in three moves, on a canvas of scale 2.
    ArrowButton& left = Button(Dir::Left);
    const Vec2 before = left.rectTransform().anchoredPosition;
    const Vec2 from = Centre(left.rectTransform().ScreenRect());
    const VirtualInput& registry = h.rt.Module<VirtualInput>();
    Mouse(SDL_MOUSEMOTION, from);
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    h.Run(1);
    EXPECT_FALSE(registry.GetButton("Left")) << "a press while editing is no input";
    for (float dx : {30.f, 70.f, 100.f}) {
        Mouse(SDL_MOUSEMOTION, {from.x + dx, from.y});
        h.Run(1);
    }
    Mouse(SDL_MOUSEBUTTONUP, {from.x + 100.f, from.y});
    h.Run(1);
    EXPECT_FALSE(registry.GetButton("Left"));
    EXPECT_FLOAT_EQ(left.rectTransform().anchoredPosition.x, before.x + 50.f);
    EXPECT_FLOAT_EQ(left.rectTransform().anchoredPosition.y, before.y);

    // Done: back under the HUD's holder at the same places on the screen, and stored.
    Button(Dir::Up).rectTransform().anchoredPosition += Vec2{-30.f, -90.f};
    h.Run(1);
    engine::RectF placed[4];
    for (int d = 0; d < 4; ++d) placed[d] = Button(Dir(d)).rectTransform().ScreenRect();
    Click(*pause->m_changeControlLayoutPanel, "DoneButton");
    h.Run(1);
    EXPECT_FALSE(pause->IsEditingLayout());
    EXPECT_TRUE(pause->m_pausePanel->ActiveSelf());
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(ArrowButton::NameOf(Dir(d)));
        ArrowButton& b = Button(Dir(d));
        EXPECT_EQ(b._State(), ArrowButton::State::CanClick);
        EXPECT_EQ(b.gameObject().Parent(), menu->m_buttonsControl.Get());
        EXPECT_NEAR(b.rectTransform().ScreenRect().x, placed[d].x, 0.01f);
        EXPECT_NEAR(b.rectTransform().ScreenRect().y, placed[d].y, 0.01f);
        EXPECT_EQ(GameStorage::GetArrowBtnPos(d), b.rectTransform().anchoredPosition);
    }

    // A new play scene puts every button where it was left.
    LoadNewPlayScene();
    SetCanvasScale(2.f);
    h.Run(1);
    OpenPause();
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(ArrowButton::NameOf(Dir(d)));
        const engine::RectF now = Button(Dir(d)).rectTransform().ScreenRect();
        EXPECT_NEAR(now.x, placed[d].x, 0.01f);
        EXPECT_NEAR(now.y, placed[d].y, 0.01f);
    }
}

// Escape (the phone's back key) undoes one step at a time: the message box, the layout editor,
// the pause; in play it pauses.
TEST_F(PauseDialogTest, TheBackKeyLeavesOneThingAtATime) {
    Build();
    h.Run(1);
    PressBack();
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Pause});
    EXPECT_EQ(TimeScale(), 0.f);
    pause = Dialog(DialogID::Pause)->GetComponent<PauseDialog>();

    Click(Root(), "ChangeLayoutButton");
    h.Run(1);
    ASSERT_TRUE(pause->IsEditingLayout());
    PressBack();
    EXPECT_FALSE(pause->IsEditingLayout()) << "left the editor as Done does";
    EXPECT_TRUE(GameStorage::DidStoreArrowBtnPos());
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Pause});

    GameStorage::SetControlMode(int(ControlMode::Joystick));
    Click(Root(), "ChangeLayoutButton");
    ASSERT_TRUE(ConfirmDialog::Instance->IsShowing());
    PressBack();
    EXPECT_FALSE(ConfirmDialog::Instance->IsShowing());
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Pause});

    PressBack();
    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_EQ(TimeScale(), 1.f);
}

// Leaving the window (focus lost or minimised) pauses a running game as the pause button does;
// an open dialog or a stopped game is left alone, and coming back does not resume by itself.
TEST_F(PauseDialogTest, LosingTheWindowPausesARunningGameOnly) {
    for (Uint8 event : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED)}) {
        SCOPED_TRACE(int(event));
        Build();
        h.rt.Clock().SetTimeScale(1.f);
        h.Run(1);
        SendWindowEvent(event);
        EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Pause});
        EXPECT_EQ(TimeScale(), 0.f);
        SendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Pause});
        SendWindowEvent(event);  // already paused: nothing changes
        EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::Pause});
    }

    Build();
    h.rt.Clock().SetTimeScale(1.f);
    h.Run(1);
    menu->SetDialogVisible(DialogID::CompleteLevel, true, true);
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(OpenDialogs(), std::vector<DialogID>{DialogID::CompleteLevel});
    menu->SetDialogVisible(DialogID::CompleteLevel, false, false);
    h.rt.Clock().SetTimeScale(0.f);  // the failure spread stops the game itself
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(OpenDialogs().empty());

    // F11 pauses nothing, also where switching fullscreen takes the focus for a moment.
    h.rt.Clock().SetTimeScale(1.f);
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.state = SDL_PRESSED;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    f11.key.keysym.sym = SDLK_F11;
    h.rt.Module<Input>().InjectEvent(f11);
    SendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(OpenDialogs().empty());
}

}  // namespace
}  // namespace ingame_test
