// The advertising SDK of the phone, as a local stand-in: from the caller's side it behaves
// like a real mobile advertising SDK, with no network and nothing secret.
//
// Reach it as `runtime.Module<AdsService>()`. Configure it first (unit ids and timings:
// AdsSettings) and give it a painter (AdsPainter: what the advertisements look like), then
// initialise it and
// create banners, interstitials and rewarded videos. Every answer (initialisation done, loaded,
// failed to load, opened, closed, reward earned) is delivered on the main thread from this
// module's BeginFrame, in the order it happened, never during the call that caused it.
// Loads and cards run on real time, so they go on while the game is paused at time scale 0.
//
// What it shows is drawn by the painter through the runtime's Renderer (when there is one)
// over everything else: a banner bar along an edge of the screen, and a full-screen card for
// an interstitial or a rewarded video. A card reads the pointer and the back key from
// the Input module (when there is one); the interface must ignore presses while
// IsShowingFullScreen() answers true.
//
// Sections: set-up · initialisation · creating advertisements · what is on screen · tests and
// diagnostics · the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/AdSlot.h"
#include "engine/platform/AdsPainter.h"
#include "engine/platform/AdsSettings.h"

namespace engine {

class BannerView;
class FullScreenAd;
class InterstitialAd;
class Renderer;
class RewardedAd;

class AdsService : public RuntimeModule {
public:
    // Right after Input, so a card reads this frame's presses before anything else does.
    static constexpr int kOrder = std::numeric_limits<int>::min() + 100;
    // Among the renderer's overlays: above the interface canvas.
    static constexpr int kOverlayOrder = 1000000;

    explicit AdsService(Runtime& runtime);
    ~AdsService() override;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // --- Set-up -----------------------------------------------------------------------------
    // Replaces the settings. Loads already in flight keep the outcome they were given.
    void Configure(AdsSettings settings);
    const AdsSettings& Settings() const { return m_settings; }
    // Draws the advertisements from the next frame on. Without one nothing is drawn (the
    // behaviour is the same).
    void SetPainter(std::shared_ptr<AdsPainter> painter) { m_painter = std::move(painter); }

    // --- Initialisation ---------------------------------------------------------------------
    // Starts the SDK; `onComplete` runs on the next frame. Advertisements may be created and
    // loaded before it has run.
    void Initialize(std::function<void()> onComplete);
    bool IsInitialized() const { return m_initialized; }

    // --- Creating advertisements ------------------------------------------------------------
    // A new, unloaded advertisement for `unitId`. Whether the id is known is found out when
    // it loads (an unknown id, or one made for another format, fails to load, logged).
    std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position);
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unitId);

    // --- What is on screen (render pixels, origin top-left) ---------------------------------
    // A full-screen card is up, or one was closed by a press or the back key during this
    // frame: that press belongs to the card, so nothing below may act on it.
    bool IsShowingFullScreen() const;
    // The format of the card on screen, if any.
    std::optional<AdFormat> ShowingFormat() const;
    // Where the first visible banner is drawn, if one is visible.
    std::optional<RectF> BannerRect() const;
    // The height the visible banners take at the bottom of the screen (0 when none): the
    // interface keeps its buttons out of it.
    float BannerHeightPixels() const;
    // The card's close button, once it can be pressed (the interstitial counts down first).
    std::optional<RectF> CloseButtonRect() const;
    // Real seconds left of the interstitial's countdown or of the rewarded video (0 when
    // none is running).
    float CountdownSecondsLeft() const;

    // Has the interstitial card's pictures made ahead on worker threads, at the sizes its
    // painter draws them (Renderer::PrefetchScreenDraws), so that the frame that shows it does
    // not wait for them. Nothing while a card is up or without a painter.
    void PrepareInterstitial();

    // --- Tests and diagnostics --------------------------------------------------------------
    // The next `count` loads fail with "no fill", whatever the failure probability.
    void FailNextLoads(int count) { m_failNextLoads = count < 0 ? 0 : count; }
    struct AdInfo {
        AdFormat format;
        std::string unitId;
        const char* state;  // "Idle", "Loading", "Loaded", "Failed", "Showing", "Used"
        bool visible;       // banners: on screen
    };
    // Every advertisement not yet destroyed, in creation order.
    std::vector<AdInfo> LiveAds() const;

    // --- The frame --------------------------------------------------------------------------
    int Order() const override { return kOrder; }
    // Advances loads and the card on screen by the frame's real time, handles the card's
    // presses, then delivers the answers due, in order. Answers that these callbacks cause
    // wait for the next frame.
    void BeginFrame(Runtime& runtime) override;

private:
    friend class AdHandle;
    friend class BannerView;
    friend class FullScreenAd;
    using Slot = ads_detail::Slot;

    struct Answer {
        enum class Kind { Initialized, Loaded, FailedToLoad, Opening, Closed, Reward };
        Kind kind;
        std::shared_ptr<Slot> slot;  // null for Initialized
        AdError error;
        std::function<void()> initialized;
    };
    // The full-screen advertisement on screen.
    struct Card {
        std::shared_ptr<Slot> slot;
        double seconds = 0.0;         // real seconds on screen
        std::int64_t shownFrame = 0;  // presses count from the frame after
        bool finished = false;        // rewarded: ran to the end
    };
    std::shared_ptr<Slot> NewSlot(AdFormat format, const std::string& unitId);
    void Load(const std::shared_ptr<Slot>& slot);
    bool Show(const std::shared_ptr<Slot>& slot);
    void DestroySlot(Slot& slot);
    void Queue(Answer::Kind kind, const std::shared_ptr<Slot>& slot, AdError error = {});
    void AdvanceLoads(float seconds);
    void AdvanceCard(float seconds);
    void HandleCardInput();
    void CloseCard();
    void Deliver();
    bool CanClose() const;
    // The whole countdown (interstitial) or video (rewarded) of the card on screen.
    float CardSeconds() const;

    Renderer* FindRenderer() const;
    void EnsureOverlay();
    float Scale() const;
    Vec2 ScreenSize() const;
    AdCardLayout CardLayout() const;
    RectF BannerRectOf(const Slot& slot) const;
    // Hands what is on screen to the painter.
    void Draw(Renderer& renderer);

    Runtime& m_runtime;
    AdsSettings m_settings;
    std::shared_ptr<AdsPainter> m_painter;
    std::mt19937 m_random;
    int m_failNextLoads = 0;
    bool m_initialized = false;
    std::vector<std::weak_ptr<Slot>> m_slots;  // creation order
    std::vector<Answer> m_answers;
    std::optional<Card> m_card;
    std::int64_t m_closedByPressFrame = -1;
    Renderer* m_overlayRenderer = nullptr;
    int m_overlayId = -1;
};

}  // namespace engine
