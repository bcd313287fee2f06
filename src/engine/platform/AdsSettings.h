// How the advertising stand-in behaves: the unit ids it knows, how long loads take and how
// often they fail, the timings of its full-screen cards and the banner's drawn size. Read
// from configuration by the application and handed to AdsService::Configure; what the
// advertisements show is up to the painter it is given (AdsPainter.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/AdTypes.h"

namespace engine {

struct AdsSettings {
    // The unit ids the stand-in serves and the format each one is for. A load for any other
    // id, or for a known id of another format, fails (logged).
    std::map<std::string, AdFormat> knownUnits;
    // Real seconds from LoadAd to the loaded or failed answer, whatever the time scale.
    float loadSeconds = 1.f;
    // The chance (0..1) that a load fails with "no fill"; drawn when LoadAd is called.
    float failureProbability = 0.f;
    // Seed of the stand-in's own generator (the game's random sequence is not touched).
    std::uint32_t seed = 1;
    // Real seconds the interstitial counts down before it can be closed.
    float interstitialCloseSeconds = 3.f;
    // Real seconds the rewarded video plays before its reward is earned.
    float rewardedVideoSeconds = 6.f;
    // Some SDK versions report the reward after the closed event rather than before it.
    bool rewardAfterClose = false;
    // What a rewarded video grants.
    Reward reward{"reward", 1.0};
    // Design pixels (of the renderer's design resolution) per dp: the banner's drawn size.
    float designPixelsPerDp = 1.f;
};

}  // namespace engine
