/*
 * Races the sign-in against a timer and lets whichever ends first load the main menu. Both paths
 * meet in GoToNextStep, whose flag turns the later call into nothing.
 */
#include "ui/frontend/LoadingScreen.h"

#include "engine/core/Runtime.h"
#include "game/state/SceneIdDefine.h"
#include "services/MyPlayGameServices.h"

using namespace engine;

void LoadingScreen::Start() {
    StartRoutine(StartSequence());
}

Routine LoadingScreen::StartSequence() {
    if (MyPlayGameServices* services = MyPlayGameServices::Instance.Get()) {
        m_services = services;
        // The listener joins before SignIn is called, so a result reported during that call is not
        // missed. It holds a bare this pointer, which is why OnDestroy must remove it.
        m_subscription = services->DoneSigning.Add([this](bool ok) { DoneSigning(ok); });
        services->SignIn();
    }
    // Real time: the sign-in cannot hold the game here, whatever the time scale.
    co_await WaitForSecondsRealtime{m_authenTimeOut};
    GoToNextStep();
}

void LoadingScreen::OnDestroy() {
    if (MyPlayGameServices* services = m_services.Get())
        services->DoneSigning.Remove(m_subscription);
    m_subscription = 0;
}

void LoadingScreen::DoneSigning(bool) {
    GoToNextStep();
}

void LoadingScreen::GoToNextStep() {
    if (m_movedOn) return;
    m_movedOn = true;
    runtime().LoadScene(SceneIdDefine::MAIN_MENU_SCENE_ID);
}
