// The game's one advertising component: a banner at the bottom of the screen, an interstitial
// between screens and a rewarded video that buys a revive or an avatar change. It loads each
// at start, shows them when the interface asks, loads a fresh interstitial or video after one
// has been closed, and hands the video's reward and close events to the caller that asked for
// the video. Its object survives scene loads; reach it through `Instance`.
//
// Everything runs on the main thread: the advertising SDK (engine::AdsService) answers from
// the frame, so the callbacks may change scene objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/AdsSettings.h"
#include "localization/LocalizationData.h"
#include "services/PromotionPainter.h"

namespace engine {
class BannerView;
class InterstitialAd;
class Runtime;
class RewardedAd;
class SpriteAtlas;
}  // namespace engine

// The promotion's texts as texts of the table, by the PromotionTexts field each fills.
using PromotionTextTable =
    std::vector<std::pair<std::string PromotionTexts::*, LocalizationData::TextID>>;
// The promotion's texts in `lang`.
PromotionTexts PromotionTextsIn(const PromotionTextTable& table, LocalizationData::LangID lang);

// The three advertising units of one set (real or test).
struct AdUnitCfg {
    std::string bannerAdsUnitID;
    std::string interstitialAdsUnitID;
    std::string videoAdsUnitID;
};

class MyAdmob : public engine::Component {
public:
    static engine::InstanceRef<MyAdmob> Instance;

    // --- Configuration (assets/config/ads.json) ---------------------------------------------
    bool isTestAd = false;  // serve the test units instead of the real ones
    AdUnitCfg unitCfg;      // the real units
    AdUnitCfg testUnitCfg;  // the test units
    // A load that failed is tried again after this many real seconds, doubling after each
    // further failure up to `retryMaxDelaySeconds`; 0 leaves a failed advertisement unloaded.
    float retryFirstDelaySeconds = 0.f;
    float retryMaxDelaySeconds = 0.f;

    // Everything ads.json holds: this component's fields, the SDK's settings (whose known
    // units are the six ids above) and the promotion's art and texts.
    struct Config {
        bool isTestAd = false;
        AdUnitCfg unitCfg;
        AdUnitCfg testUnitCfg;
        float retryFirstDelaySeconds = 0.f;
        float retryMaxDelaySeconds = 0.f;
        engine::AdsSettings sdk;
        PromotionArt art;
        // The table texts of the promotion, shown in the stored language (ads.json names
        // them, "TEXT_AD_BADGE").
        PromotionTextTable texts;

        // Reads the file; throws ConfigError naming the file and the field when it is missing
        // or a value is malformed (a unit id must look like "ca-app-pub-<16 digits>/<10
        // digits>", and no id may serve two formats).
        static Config Load(const std::string& path);
    };
    // Configures the runtime's AdsService with `config.sdk` and a PromotionPainter drawing
    // `config.art` from `atlas`, and creates the surviving object carrying this component,
    // unless a live instance exists (then that one is answered).
    static MyAdmob& Create(engine::Runtime& runtime, const Config& config,
                           std::shared_ptr<const engine::SpriteAtlas> atlas);

    // The unit of each advertisement under the current `isTestAd`.
    const std::string& BannerUnitId() const;
    const std::string& InterstitialUnitId() const;
    const std::string& VideoAdUnitId() const;

    // Publishes the instance and keeps the object across scene loads. A second copy (from a
    // scene loaded again) removes itself and leaves the live one in charge.
    void Awake() override;
    // Initialises the SDK and requests the banner, the interstitial and the rewarded video.
    void Start() override;
    // Tries failed loads again when their wait is over; follows the stored language.
    void Update() override;
    // What draws the advertisements (its texts are in the stored language).
    const PromotionPainter& Promotion() const { return *m_painter; }

    // --- For the interface ------------------------------------------------------------------
    // Show or hide the banner; nothing before the banner exists.
    void ShowBannerAds();
    void HideBannerAds();
    // Shows the interstitial if it has loaded, otherwise does nothing. Does not wait.
    void ShowInterstitialAds();
    // A rewarded video has loaded and can be shown.
    bool IsVideoAdsAvailable() const;
    // Shows the rewarded video and keeps the two callbacks until the video's events: the
    // reward callback runs when the player has earned the reward, the close callback when the
    // video has closed (a new video is then already loading), each at most once, in the order
    // the SDK reports them. With no video ready nothing happens: no callback is stored or
    // called and the pending ones stay as they are.
    void ShowVideoAds(std::function<void()> rewardCallback, std::function<void()> closeCallback);

    MyAdmob();
    ~MyAdmob() override;

private:
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardedVideo();
    void OnInterstitialAdsClosed();
    void OnVideoAdsRewarded();
    void OnVideoAdsClosed();
    // A failed load waits for its retry; a successful one resets the wait.
    struct Retry {
        int failures = 0;
        double at = -1.0;  // unscaled time of the next try, negative when none waits
    };
    void ScheduleRetry(Retry& retry);
    const AdUnitCfg& Units() const { return isTestAd ? testUnitCfg : unitCfg; }

    std::unique_ptr<engine::BannerView> m_bannerAdInstance;
    std::unique_ptr<engine::InterstitialAd> m_interstitialAdInstance;
    std::unique_ptr<engine::RewardedAd> m_rewardedAdInstance;
    // The video replaced by the last request: kept alive so that a reward the SDK reports
    // after the closed event still arrives.
    std::unique_ptr<engine::RewardedAd> m_previousRewardedAd;
    std::function<void()> OnRewardVideoAdCallback;
    std::function<void()> OnCloseVideoAdCallback;
    Retry m_bannerRetry, m_interstitialRetry, m_videoRetry;
    bool m_duplicate = false;
    std::shared_ptr<PromotionPainter> m_painter;
    PromotionTextTable m_texts;
    int m_textsLanguage = -1;  // the language the painter's texts are in
};
