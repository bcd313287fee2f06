// What the advertising stand-in shows: the game's own promotion, made of the game's art so
// that it looks like part of the game. A banner bar (the "Ad" pill, the logo, a pitch and a
// play button), the interstitial's card (the title band, the logo, a pitch, a little scene of
// the mouse pulling its trail towards a cherry while a cat waits, and a button) and the
// rewarded video (the mouse running along a strip of meadow past two cats, a progress bar and
// the time left, then the end card with the reward). MyAdmob hands it to engine::AdsService;
// its art and texts come from assets/config/ads.json ("sdk.art", "sdk.texts").
#pragma once

#include <memory>
#include <string>

#include "engine/platform/AdsPainter.h"

namespace engine {
class SpriteAtlas;
}

// Sprite and animation names, looked up in the atlas given to the painter. A name that is
// empty or missing from the atlas is simply not drawn.
struct PromotionArt {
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
    std::string videoGround;        // free-ground tile of the video's little meadow
    std::string videoTrail;         // trail tile the mouse leaves in the video
    std::string heroAnimation;      // the mouse running (atlas animation)
    std::string catAnimation;       // a cat (atlas animation)
    std::string bonusSprite;        // a power-up the mouse runs for
    std::string bannerPanel;        // the banner's bar (nine-slice)
};

// Texts of the promotion. "{0}" in a text is replaced by a number where noted.
struct PromotionTexts {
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

class PromotionPainter : public engine::AdsPainter {
public:
    // Without an atlas only the plain fills and the texts are drawn.
    PromotionPainter(std::shared_ptr<const engine::SpriteAtlas> atlas, PromotionArt art,
                     PromotionTexts texts);

    // Replaces the texts (the player's language changed); drawn from the next frame.
    void SetTexts(PromotionTexts texts) { m_texts = std::move(texts); }
    const PromotionTexts& Texts() const { return m_texts; }

    void DrawBanner(engine::Renderer& renderer, const engine::RectF& bar) override;
    void DrawCard(engine::Renderer& renderer, const engine::AdCard& card) override;
    // Both cards start with a fill of the whole screen.
    bool CardCoversScreen() const override { return true; }

private:
    void DrawInterstitial(engine::Renderer& renderer, const engine::AdCard& card);
    void DrawRewarded(engine::Renderer& renderer, const engine::AdCard& card);
    void DrawVideoScene(engine::Renderer& renderer, const engine::RectF& frame, float scale,
                        double seconds);
    void DrawCloseOrCountdown(engine::Renderer& renderer, const engine::AdCard& card);
    void DrawBadge(engine::Renderer& renderer, const engine::RectF& box, float scale);

    std::shared_ptr<const engine::SpriteAtlas> m_atlas;
    PromotionArt m_art;
    PromotionTexts m_texts;
};
