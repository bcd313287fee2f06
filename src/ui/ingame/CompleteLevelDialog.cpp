/*
 * Fills in and announces the level-complete dialog each time it is enabled, then hands over to the
 * board when the player goes on.
 */
#include "ui/ingame/CompleteLevelDialog.h"

#include "audio/MyAudioManager.h"
#include "game/board/FilledBackground.h"
#include "game/board/MyGrid.h"
#include "game/state/GameController.h"
#include "localization/LocalizationText.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

void CompleteLevelDialog::OnEnable() {
    const GameController* gc = GameController::Instance.Get();
    const GameplayConfig* config = gc ? gc->_GameplayConfig() : nullptr;
    const int target = config ? config->percentageToWin : 0;
    if (LocalizationText* label = m_completeLevelMessage.Get()) label->SetParam(target, 0, true);
    if (MyAudioManager* audio = MyAudioManager::Instance.Get())
        audio->PlaySound(AudioKey::SOUND_END_LEVEL);
    // The next level's picture is made while the player reads this.
    if (FilledBackground* background = FilledBackground::Instance.Get())
        background->PrefetchOthers();
}

void CompleteLevelDialog::OnBtnClicked_NextLevel() {
    if (InGameMenu* menu = InGameMenu::Instance.Get())
        menu->SetDialogVisible(InGameMenu::DialogID::CompleteLevel, false, true);
    // Has to follow the closing above: StartLevel opens the start dialog, and SetDialogVisible
    // would hide that too, since a call to hide one dialog hides them all.
    if (MyGrid* grid = MyGrid::Instance.Get()) grid->StartLevel();
}
