// An interstitial: a full-screen card shown between screens. It counts down for the
// configured seconds, then offers its close button (and the back key closes it).
#pragma once

#include "engine/platform/FullScreenAd.h"

namespace engine {

class AdsService;

class InterstitialAd : public FullScreenAd {
private:
    friend class AdsService;
    using FullScreenAd::FullScreenAd;
};

}  // namespace engine
