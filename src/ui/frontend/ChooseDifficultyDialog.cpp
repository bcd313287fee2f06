/*
 * Turns a click in the new-game popup into a run. Both difficulties meet in StartNewGame, which
 * passes the choice to the GameController and then loads the play scene; a click on locked Heroic
 * ends in the confirm dialog instead. The unlock is read from GameStorage once to paint the button
 * and again at the click, so the grey look itself decides nothing.
 */
#include "ui/frontend/ChooseDifficultyDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "game/state/SceneIdDefine.h"
#include "services/MyAdmob.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/ingame/ConfirmDialog.h"

using TextID = LocalizationData::TextID;

void ChooseDifficultyDialog::Start() {
    const bool locked = !GameStorage::IsUnlockHeroicMode();
    for (const auto& effect : m_heroicButtonEffect)
        if (ImageGreyEffect* e = effect.Get()) e->SetIsGrey(locked);
    if (engine::GameObject* badge = m_heroicLockBadge.Get()) badge->SetActive(locked);
}

void ChooseDifficultyDialog::OnEnable() {
    engine::Renderer* renderer = runtime().FindModule<engine::Renderer>();
    // Prefetching only saves time later, so without a renderer the popup simply opens without it.
    if (!renderer) return;
    for (const engine::SpritePtr& picture : m_playBackgrounds)
        if (picture) renderer->PrefetchSpriteCovering(*picture);
}

void ChooseDifficultyDialog::OnBtnClicked_ChooseNormal() { StartNewGame(false); }

void ChooseDifficultyDialog::OnBtnClicked_ChooseHeroic() {
    if (GameStorage::IsUnlockHeroicMode()) {
        StartNewGame(true);
        return;
    }
    if (ConfirmDialog* confirm = ConfirmDialog::Instance.Get())
        confirm->Show(TextID::TEXT_LOCKED_MODE_DESC, TextID::TEXT_LOCKED_MODE_TITLE)
            .SetOkEvent(nullptr);
}

void ChooseDifficultyDialog::StartNewGame(bool isHeroic) {
    if (MyAdmob* ads = MyAdmob::Instance.Get()) ads->ShowInterstitialAds();
    // Reset before the scene is requested, so that the play scene does not begin with the previous
    // run's data.
    if (GameController* gc = GameController::Instance.Get()) gc->ResetStatsData(isHeroic);
    runtime().LoadScene(SceneIdDefine::PLAY_SCENE_ID);
}

void ChooseDifficultyDialog::OnBtnClicked_Cancel() { CloseDialog(); }

void ChooseDifficultyDialog::CloseDialog() { gameObject().SetActive(false); }
