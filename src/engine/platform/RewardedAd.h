// A rewarded video: a full-screen video of the configured length with a visible countdown
// bar. It can be closed at any time (close button or back key); only a video that has run to
// the end raises OnUserEarnedReward, once, just before OnAdClosed (or just after it when the
// settings ask for that order).
#pragma once

#include "engine/platform/FullScreenAd.h"

namespace engine {

class AdsService;

class RewardedAd : public FullScreenAd {
public:
    Event<const Reward&>& OnUserEarnedReward();

private:
    friend class AdsService;
    using FullScreenAd::FullScreenAd;
};

}  // namespace engine
