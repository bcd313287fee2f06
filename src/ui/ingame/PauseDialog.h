// The play scene's settings screen, opened paused by the HUD's pause button: resume, switch
// the control mode between the arrow buttons and the joystick, and move the four arrow buttons
// by dragging them (button mode only; in joystick mode the change-layout button is grey and
// explains why it cannot be used). The new places are stored together at Done and restored by
// the buttons in every later play scene.
//
// While the layout is edited the pause panel gives way to the layout panel, and the arrow
// buttons are moved under that panel (same place on the screen) in state CanDrag; Done puts
// them back under the HUD's holder in state CanClick and stores their places, which are then
// relative to the holder.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "ui/ingame/ArrowButton.h"
#include "ui/ingame/InGameMenu.h"

namespace engine {
class GameObject;
class UIImage;
}  // namespace engine
class ImageGreyEffect;
class LocalizationText;

class PauseDialog : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    engine::Ref<engine::GameObject> m_pausePanel;
    engine::Ref<engine::GameObject> m_changeControlLayoutPanel;
    // The HUD's holder of the four arrow buttons.
    engine::Ref<engine::GameObject> m_controlButtonsParent;
    // Shows the name of the current control mode.
    engine::Ref<LocalizationText> m_controlModeText;
    // The change-layout button's look: grey in joystick mode (it stays clickable).
    engine::Ref<ImageGreyEffect> m_btnChangeControlLayout;
    // Optional: the control-mode button's picture, swapped between the two modes' icons.
    engine::Ref<engine::UIImage> m_controlModeIcon;
    engine::SpritePtr m_buttonsModeSprite;
    engine::SpritePtr m_joystickModeSprite;

    // Collects the arrow buttons under m_controlButtonsParent (in child order) and follows the
    // control mode, starting with the stored one.
    void Start() override;
    // Closing the dialog while the layout is being edited ends the editing as Done does.
    void OnDisable() override;

    // The label and the change-layout button's look for `mode`.
    void OnChangedControlMode(InGameMenu::ControlMode mode);

    // --- Buttons ----------------------------------------------------------------------------
    // Closes every dialog and resumes the game.
    void OnBtnClicked_Resume();
    // Buttons <-> Joystick, stored and told to every listener.
    void OnBtnClicked_ChangeControlMode();
    // In button mode: the layout panel with the buttons ready to drag. In any other mode: the
    // message that the layout is only for the buttons, and nothing else.
    void OnBtnClicked_ChangeControlLayout();
    // Back to the pause panel with the buttons back under the HUD, their places stored.
    void OnBtnClicked_DoneChangeControl();
    // The back key: Done while editing the layout, else Resume.
    void OnBackPressed();

    // Gives every collected button `state` and moves it under `parent`, keeping its place on
    // the screen.
    void SetButtonsState(ArrowButton::State state, engine::GameObject* parent);
    bool IsEditingLayout() const;
    const std::vector<engine::Ref<ArrowButton>>& ControlButtons() const {
        return m_listControlBtns;
    }

private:
    std::vector<engine::Ref<ArrowButton>> m_listControlBtns;
};
