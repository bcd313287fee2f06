/*
 * Moves the pause screen between its normal panel and the layout panel, whose active flag is the
 * only record that the layout is being edited. Start gathers the arrow buttons once, and entering
 * or leaving the editor passes that list through SetButtonsState. Done, the back key and disabling
 * the dialog all leave the editor through the same routine, so the places are stored on each path.
 * The label, icon and grey look change only through the listener given to InGameMenu, not in the
 * click handlers.
 */
#include "ui/ingame/PauseDialog.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/state/GameStorage.h"
#include "localization/LocalizationText.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/ingame/ConfirmDialog.h"

using namespace engine;
using ControlMode = InGameMenu::ControlMode;
using TextID = LocalizationData::TextID;

void PauseDialog::Start() {
    if (const GameObject* parent = m_controlButtonsParent.Get())
        for (GameObject* child : parent->Children())
            if (ArrowButton* button = child->GetComponent<ArrowButton>())
                m_listControlBtns.push_back(button);
    // The listener holds a Ref and tests it on each call, so a mode change reported after this
    // dialog is gone does nothing.
    if (InGameMenu* menu = InGameMenu::Instance.Get()) {
        Ref<PauseDialog> self = this;
        menu->SetOnControlModeChangedListener([self](ControlMode mode) {
            if (PauseDialog* d = self.Get()) d->OnChangedControlMode(mode);
        });
    }
}

void PauseDialog::OnDisable() {
    // Done switches the layout panel off, so a dialog closed after Done does not store the places
    // a second time.
    if (IsEditingLayout()) OnBtnClicked_DoneChangeControl();
}

void PauseDialog::OnChangedControlMode(ControlMode mode) {
    if (LocalizationText* label = m_controlModeText.Get())
        label->SetId(mode != ControlMode::Buttons ? TextID::TEXT_JOYSTICK : TextID::TEXT_BUTTONS);
    if (UIImage* icon = m_controlModeIcon.Get())
        icon->sprite = mode != ControlMode::Buttons ? m_joystickModeSprite : m_buttonsModeSprite;
    if (ImageGreyEffect* grey = m_btnChangeControlLayout.Get())
        grey->SetIsGrey(mode == ControlMode::Joystick);
}

void PauseDialog::OnBtnClicked_Resume() {
    if (InGameMenu* menu = InGameMenu::Instance.Get())
        menu->SetDialogVisible(InGameMenu::DialogID::Pause, false, true);
}

void PauseDialog::OnBtnClicked_ChangeControlMode() {
    // The stored mode decides, not the label: a stored value other than Joystick switches to
    // Joystick.
    const bool joystick = ControlMode(GameStorage::GetControlMode()) == ControlMode::Joystick;
    if (InGameMenu* menu = InGameMenu::Instance.Get())
        menu->ChangeControlMode(joystick ? ControlMode::Buttons : ControlMode::Joystick);
}

void PauseDialog::OnBtnClicked_ChangeControlLayout() {
    if (ControlMode(GameStorage::GetControlMode()) != ControlMode::Buttons) {
        if (ConfirmDialog* confirm = ConfirmDialog::Instance.Get())
            confirm
                ->Show(TextID::TEXT_LOCK_CONTROL_LAYOUT_DESC,
                       TextID::TEXT_LOCK_CONTROL_LAYOUT_TITLE)
                .SetOkEvent(nullptr);
        // Both panels and the buttons' state stay untouched, as the box only informs and its OK
        // has no action.
        return;
    }
    if (GameObject* panel = m_pausePanel.Get()) panel->SetActive(false);
    GameObject* layout = m_changeControlLayoutPanel.Get();
    if (layout) layout->SetActive(true);
    SetButtonsState(ArrowButton::State::CanDrag, layout);
}

void PauseDialog::OnBtnClicked_DoneChangeControl() {
    if (GameObject* panel = m_pausePanel.Get()) panel->SetActive(true);
    if (GameObject* layout = m_changeControlLayoutPanel.Get()) layout->SetActive(false);
    // Must run before StorePos below: the buttons have to be back under the holder first, or the
    // stored places would be relative to the layout panel.
    SetButtonsState(ArrowButton::State::CanClick, m_controlButtonsParent.Get());
    GameStorage::Batch batch;  // the layout is stored whole or not at all
    for (const Ref<ArrowButton>& button : m_listControlBtns)
        if (const ArrowButton* b = button.Get()) b->StorePos();
}

void PauseDialog::OnBackPressed() {
    if (IsEditingLayout())
        OnBtnClicked_DoneChangeControl();
    else
        OnBtnClicked_Resume();
}

void PauseDialog::SetButtonsState(ArrowButton::State state, GameObject* parent) {
    for (const Ref<ArrowButton>& button : m_listControlBtns) {
        ArrowButton* b = button.Get();
        if (!b) continue;
        b->SetState(state);
        // With no parent to go to, the button stays where it is rather than leave the canvas.
        if (parent) b->rectTransform().SetParent(parent, true);
    }
}

bool PauseDialog::IsEditingLayout() const {
    const GameObject* layout = m_changeControlLayoutPanel.Get();
    // The panel's own flag is asked, so the answer does not depend on its parents, as when
    // OnDisable asks while the dialog is closing.
    return layout && layout->ActiveSelf();
}
