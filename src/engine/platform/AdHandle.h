// What every advertisement handle of the stand-in SDK can do: load, tell whether it has
// loaded, report the load's answer, and be destroyed. Handles come from AdsService's Create
// functions and are owned by the caller; destroying the handle destroys the advertisement.
//
// Answers are asynchronous: they never come during the call that caused them, but from the
// runtime's frame (AdsService::BeginFrame), on the main thread, in the order they happened.
// A destroyed advertisement answers nothing more, even if an answer was already on its way.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdTypes.h"

namespace engine {

namespace ads_detail {
struct Slot;
}

class AdHandle {
public:
    virtual ~AdHandle();
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    const std::string& UnitId() const;

    // Starts loading. After the configured load time (real seconds, whatever the time scale)
    // OnAdLoaded or OnAdFailedToLoad is raised. Ignored (logged) while a load is in flight or
    // the advertisement is on screen; loading again after an answer starts a fresh load.
    void LoadAd(const AdRequest& request);
    // Loaded and not yet shown: a full-screen advertisement can be shown once per load.
    bool IsLoaded() const;
    // Frees the advertisement: answers on their way are dropped, and a card on screen goes
    // away without a closed event. The handle stays safe to call (it does nothing).
    void Destroy();

    Event<>& OnAdLoaded();
    Event<const AdError&>& OnAdFailedToLoad();

protected:
    explicit AdHandle(std::shared_ptr<ads_detail::Slot> slot);
    std::shared_ptr<ads_detail::Slot> m_slot;
};

}  // namespace engine
