/*
 * Works out the coming level's number each time the dialog is enabled, and on the start click
 * hides the dialog before it lets the ghosts go.
 */
#include "ui/ingame/StartLevelDialog.h"

#include "engine/core/GameObject.h"
#include "game/enemies/GhostsManager.h"
#include "game/state/GameController.h"
#include "localization/LocalizationText.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

void StartLevelDialog::OnEnable() {
    const GameController* gc = GameController::Instance.Get();
    // Without a controller this gives level 1.
    const int level = (gc ? gc->_GameplayStats().CompletedLevels() : 0) + 1;
    if (LocalizationText* label = m_startLevelMessage.Get()) label->SetParam(level, 0, true);
    if (InGameMenu* menu = InGameMenu::Instance.Get()) menu->SetLevelText(level);
}

void StartLevelDialog::OnBtnClicked_Start() {
    gameObject().SetActive(false);
    if (GhostsManager* ghosts = GhostsManager::Instance.Get()) ghosts->Kickoff();
}
