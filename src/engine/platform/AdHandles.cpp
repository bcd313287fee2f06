/*
 * Gives callers their side of an advertisement: each handle forwards to a slot it shares with the
 * service. Loading and showing go through the service, while banner visibility and state queries
 * use the slot directly. The service's pointer in the slot may be null, so calls that need it
 * check first. Destroying a handle marks the slot, which stays marked for whoever still holds it.
 */
#include "engine/log/Log.h"
#include "engine/platform/AdHandle.h"
#include "engine/platform/AdSlot.h"
#include "engine/platform/AdsService.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/FullScreenAd.h"
#include "engine/platform/RewardedAd.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new format is not handled.
    return "?";
}

namespace ads_detail {

const char* StateName(Slot::State state) {
    switch (state) {
        case Slot::State::Idle:
            return "Idle";
        case Slot::State::Loading:
            return "Loading";
        case Slot::State::Loaded:
            return "Loaded";
        case Slot::State::Failed:
            return "Failed";
        case Slot::State::Showing:
            return "Showing";
        case Slot::State::Used:
            return "Used";
        case Slot::State::Destroyed:
            return "Destroyed";
    }
    return "?";
}

}  // namespace ads_detail

using State = ads_detail::Slot::State;

// --- AdHandle --------------------------------------------------------------------------------

AdHandle::AdHandle(std::shared_ptr<ads_detail::Slot> slot) : m_slot(std::move(slot)) {}

AdHandle::~AdHandle() {
    Destroy();
}

const std::string& AdHandle::UnitId() const {
    return m_slot->unitId;
}

void AdHandle::LoadAd(const AdRequest& /*request*/) {
    if (m_slot->service) m_slot->service->Load(m_slot);
}

bool AdHandle::IsLoaded() const {
    // False again once the ad is showing or used, so a full-screen ad counts as loaded only until
    // it is shown.
    return m_slot->state == State::Loaded;
}

void AdHandle::Destroy() {
    // Makes a second call harmless, as happens when the destructor follows an explicit Destroy().
    if (m_slot->state == State::Destroyed) return;
    // Takes a card of this ad off the screen without queueing a closed or reward answer.
    if (m_slot->service) m_slot->service->DestroySlot(*m_slot);
    m_slot->state = State::Destroyed;
}

Event<>& AdHandle::OnAdLoaded() {
    return m_slot->loaded;
}
Event<const AdError&>& AdHandle::OnAdFailedToLoad() {
    return m_slot->failedToLoad;
}

// --- BannerView ------------------------------------------------------------------------------

void BannerView::Show() {
    if (m_slot->state != State::Destroyed) m_slot->hidden = false;
}

void BannerView::Hide() {
    if (m_slot->state != State::Destroyed) m_slot->hidden = true;
}

bool BannerView::IsVisible() const {
    return m_slot->state == State::Loaded && !m_slot->hidden;
}

// --- Full-screen advertisements --------------------------------------------------------------

bool FullScreenAd::Show() {
    // Once the service is gone this answers false instead of following a null pointer.
    return m_slot->service && m_slot->service->Show(m_slot);
}

Event<>& FullScreenAd::OnAdOpening() {
    return m_slot->opening;
}
Event<>& FullScreenAd::OnAdClosed() {
    return m_slot->closed;
}

Event<const Reward&>& RewardedAd::OnUserEarnedReward() {
    return m_slot->earnedReward;
}

}  // namespace engine
