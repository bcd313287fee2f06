// How the advertising stand-in's advertisements look: the service decides when a banner or a
// full-screen card is on screen, where its parts are and how far its timers have run; a
// painter the application supplies (AdsService::SetPainter) draws them, over everything else,
// through the renderer's screen-space calls. Without a painter nothing is drawn and everything
// else behaves the same.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/AdTypes.h"

namespace engine {

class Renderer;

// Where the parts of a full-screen card are, in render pixels (origin top-left, y down).
struct AdCardLayout {
    float scale = 1.f;  // render pixels per design pixel
    RectF screen{};     // the whole render target
    RectF close{};      // the close button (and, before it can be pressed, the countdown)
    RectF badge{};      // the mark that says this is an advertisement
    RectF panel{};      // interstitial: its card; rewarded: the video's frame
    RectF action{};     // interstitial: the button that also closes it
    RectF bar{};        // rewarded: the progress bar under the video
};

// The full-screen card on screen, as its painter sees it in this frame.
struct AdCard {
    AdFormat format = AdFormat::Interstitial;
    AdCardLayout layout;
    double seconds = 0.0;       // real seconds on screen
    bool canClose = false;      // the close button (and the interstitial's action) works
    bool finished = false;      // rewarded: the video has run to its end
    float secondsLeft = 0.f;    // of the interstitial's countdown or of the video
    float lengthSeconds = 0.f;  // the whole countdown or video
};

class AdsPainter {
public:
    virtual ~AdsPainter() = default;
    // A visible banner, `bar` in render pixels.
    virtual void DrawBanner(Renderer& renderer, const RectF& bar) = 0;
    // The full-screen card, drawn after the banners.
    virtual void DrawCard(Renderer& renderer, const AdCard& card) = 0;
    // Whether DrawCard covers the whole screen with opaque pixels: what is beneath is then
    // not seen, and its pictures may come late (Renderer::SetOverlayCovers).
    virtual bool CardCoversScreen() const { return false; }
};

}  // namespace engine
