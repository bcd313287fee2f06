/*
 * Offers the run's single revive and keeps its button in step with the rewarded video. Enabling
 * the dialog, or the video's close step, starts WaitForVideo, which greys the button until a video
 * is available. The reward callback leads to Revive, which changes and saves the stats, closes the
 * dialogs and revives the hero.
 */
#include "ui/ingame/FailDialog.h"

#include "engine/core/GameObject.h"
#include "game/hero/Nomper.h"
#include "game/state/GameController.h"
#include "game/state/GameStorage.h"
#include "services/MyAdmob.h"
#include "ui/frontend/ImageGreyEffect.h"
#include "ui/ingame/InGameMenu.h"

using namespace engine;

void FailDialog::OnEnable() {
    const GameController* gc = GameController::Instance.Get();
    const bool revived = gc && gc->_GameplayStats().BeingRevived();
    if (GameObject* button = m_reviveButton.Get()) button->SetActive(!revived);
    // Comes after SetActive, because the check gives up when the button is not active.
    CheckAdAvailable();
}

void FailDialog::CheckAdAvailable() {
    const GameObject* button = m_reviveButton.Get();
    if (!gameObject().ActiveInHierarchy() || !button || !button->ActiveSelf()) return;
    // A wait left from an earlier call is stopped, so that only one routine sets the grey.
    StopAllRoutines();
    StartRoutine(WaitForVideo());
}

void FailDialog::OnBtnClicked_Revive() {
    MyAdmob* ads = MyAdmob::Instance.Get();
    if (!ads) return;
    // The video's answers come later, from the frame: they must find this dialog still there.
    Ref<FailDialog> self = this;
    ads->ShowVideoAds(
        [self] {
            if (FailDialog* d = self.Get()) d->Revive();
        },
        [self] {
            if (FailDialog* d = self.Get()) d->CheckAdAvailable();
        });
}

Routine FailDialog::WaitForVideo() {
    SetReviveGrey(true);
    co_await WaitUntil{[] {
        // Looked up anew at each test, so the wait simply goes on while there is no ads instance.
        const MyAdmob* ads = MyAdmob::Instance.Get();
        return ads && ads->IsVideoAdsAvailable();
    }};
    SetReviveGrey(false);
}

void FailDialog::SetReviveGrey(bool grey) {
    for (const Ref<ImageGreyEffect>& effect : m_reviveButtonEffect)
        if (ImageGreyEffect* e = effect.Get()) e->SetIsGrey(grey);
}

void FailDialog::Revive() {
    GameController* gc = GameController::Instance.Get();
    if (!gc) return;
    GameplayStats& stats = gc->_GameplayStats();
    // One revive per run, whatever the advertising answers.
    if (stats.BeingRevived()) return;
    stats.Revive();
    // Saved after stats.Revive(), so the stored run includes the revive.
    GameStorage::SaveGameplayStats(stats);
    if (InGameMenu* menu = InGameMenu::Instance.Get())
        menu->SetDialogVisible(InGameMenu::DialogID::Fail, false, true);
    if (Nomper* hero = Nomper::Instance.Get()) hero->Revive();
}
