// The loading scene's component: it signs the player in to the game service and moves on to
// the main menu as soon as the sign-in has ended (whatever its result) or `m_authenTimeOut`
// seconds have passed, whichever comes first. A sign-in still running at the time-out goes
// on; its result reaches the main menu's own handler.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class MyPlayGameServices;

class LoadingScreen : public engine::Component {
public:
    // --- Set by the scene -------------------------------------------------------------------
    // The longest wait for the sign-in, in seconds of real time (a paused game still moves
    // on).
    float m_authenTimeOut = 2.f;

    // Starts the sign-in and the time-out.
    void Start() override;
    // Leaves the game service's sign-in listeners.
    void OnDestroy() override;

    // The sign-in has ended: moves on at once, whatever `isSuccess` says.
    void DoneSigning(bool isSuccess);
    // Loads the main menu (once).
    void GoToNextStep();

private:
    engine::Routine StartSequence();

    engine::Ref<MyPlayGameServices> m_services;
    engine::SubscriptionId m_subscription = 0;
    bool m_movedOn = false;
};
