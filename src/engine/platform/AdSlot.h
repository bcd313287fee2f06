// Internal to the advertising stand-in: the state one advertisement shares between its handle
// and the service. Not for use outside src/engine/platform.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdTypes.h"

namespace engine {

class AdsService;

namespace ads_detail {

struct Slot {
    enum class State { Idle, Loading, Loaded, Failed, Showing, Used, Destroyed };

    AdsService* service = nullptr;  // cleared when the service goes first
    AdFormat format = AdFormat::Banner;
    std::string unitId;
    State state = State::Idle;

    // The load in flight: real seconds left and its outcome, decided when it was asked for.
    float loadSecondsLeft = 0.f;
    bool loadWillFail = false;
    AdError loadError;

    // Banners only.
    AdSize size;
    AdPosition position = AdPosition::Bottom;
    bool hidden = false;

    Event<> loaded;
    Event<const AdError&> failedToLoad;
    Event<> opening;
    Event<> closed;
    Event<const Reward&> earnedReward;
};

const char* StateName(Slot::State state);

}  // namespace ads_detail
}  // namespace engine
