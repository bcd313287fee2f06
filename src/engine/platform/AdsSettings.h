// How the advertising stand-in behaves: the unit ids it knows, how long loads take and how
// often they fail, the timings of its full-screen cards, and the art and texts of the game's
// own promotion that it shows. Read from configuration by the game (assets/config/ads.json)
// and handed to AdsService::Configure.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/platform/AdTypes.h"

namespace engine {

// Sprite names (looked up in the atlas given to AdsService::SetAtlas). A name that is empty
// or missing from the atlas is simply not drawn.
struct AdsArt {
    std::string backdrop;           // full-screen picture behind the interstitial (cover fit)
    std::string dim;                // darkening over the backdrop
    std::string card;               // the interstitial's card (nine-slice, title band on top)
    std::string logo;               // the game's title
    std::string badge;              // the "Ad" pill (nine-slice)
    std::string closeButton;        // the round close button
    std::string countdownDisc;      // round disc under the countdown number
    std::string actionButton;       // the interstitial's button (nine-slice)
    std::string actionButtonRound;  // the banner's round button
    std::string playIcon;           // the glyph on the banner's button
    std::string videoIcon;          // the rewarded video's mark
    std::string rewardIcon;         // shown when the reward is earned
    std::string endCard;            // the panel of the video's end card (nine-slice)
    std::string videoGround;        // free-ground tile of the video's little board
    std::string videoTrail;         // trail tile the hero leaves in the video
    std::string heroAnimation;      // the hero running (atlas animation)
    std::string catAnimation;       // a cat (atlas animation)
    std::string bonusSprite;        // a power-up the hero runs for
    std::string bannerPanel;        // the banner's bar (nine-slice)
};

// Texts of the promotion. "{0}" in a text is replaced by a number where noted.
struct AdsTexts {
    std::string adBadge;             // marks every advertisement
    std::string interstitialTitle;   // in the card's title band
    std::string interstitialLine;    // the pitch under the logo
    std::string interstitialAction;  // the card's button (closes once the countdown is over)
    std::string rewardedHeading;     // over the video
    std::string rewardedRemaining;   // under the bar; {0}: whole seconds left
    std::string rewardedEarned;      // when the video has run to the end
    std::string rewardedCollect;     // how to collect it
    std::string bannerLine;          // the banner's pitch
};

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
    AdsArt art;
    AdsTexts texts;
};

}  // namespace engine
