/*
 * Runs the advertisement service in a headless runtime and checks which answers arrive, in what
 * order and after how much time. A test creates an ad from the service, subscribes to its events,
 * requests a load and then runs frames, since answers arrive only while frames run. The handlers
 * append short texts to one shared list, which the test compares with the expected sequence. Taps
 * and keys are injected as input events and take effect in the next frame. The waits in the tests
 * are derived from the durations configured before each test, so the two must be changed together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/input/Input.h"
#include "support/SdlEvents.h"
#include "engine/log/Log.h"
#include "engine/platform/AdsPainter.h"
#include "engine/platform/AdsService.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/RewardedAd.h"
#include "engine/render/Renderer.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// SetUp registers these ids, each for one format. A load with an unregistered id, or with one of
// another format, fails.
const std::string kBanner = "ca-app-pub-1000000000000001/1000000001";
const std::string kInterstitial = "ca-app-pub-1000000000000001/1000000002";
const std::string kVideo = "ca-app-pub-1000000000000001/1000000003";

// Collects the log lines of a test.
class LogCapture {
public:
    // The handler keeps a pointer to this object, so an instance must stay where it was built
    // until the destructor removes the handler.
    LogCapture() {
        Log::SetEchoToStderr(false);
        m_id = Log::AddHandler(
            [this](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
    }
    ~LogCapture() {
        Log::RemoveHandler(m_id);
        Log::SetEchoToStderr(true);
    }
    // Matches any part of a line, so a test can look for an id without knowing the full wording.
    bool Has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    std::uint64_t m_id;
};

// The runtime is declared before input and ads because both are references obtained from it. Ads
// are locals of the tests, so they are destroyed before the fixture whose members their handlers
// use.
class AdsServiceTest : public ::testing::Test {
protected:
    testing_support::Headless h;
    Input& input = h.rt.Module<Input>();
    AdsService& ads = h.rt.Module<AdsService>();
    LogCapture logs;
    // Every answer, in the order it arrived, with the frame it arrived in.
    std::vector<std::string> events;
    // Lines up with events only while both are filled through Record and neither is cleared.
    // LoadedInterstitial and LoadedVideo clear events alone.
    std::vector<std::int64_t> frames;

    void SetUp() override {
        AdsSettings s;
        s.knownUnits = {{kBanner, AdFormat::Banner},
                        {kInterstitial, AdFormat::Interstitial},
                        {kVideo, AdFormat::Rewarded}};
        s.loadSeconds = 1.f;
        s.interstitialCloseSeconds = 3.f;
        s.rewardedVideoSeconds = 5.f;
        ads.Configure(s);
    }
    void Record(const std::string& what) {
        // EXPECT, not ASSERT, so an answer on the wrong thread is still recorded and the order can
        // be compared as well.
        EXPECT_EQ(std::this_thread::get_id(), mainThread) << what << " off the main thread";
        events.push_back(what);
        frames.push_back(h.rt.Clock().FrameCount());
    }
    template <typename Ad>
    void Watch(Ad& ad, const std::string& name) {
        // The name is captured by value because the handlers run long after this call has
        // returned.
        ad.OnAdLoaded().Add([this, name] { Record(name + " loaded"); });
        ad.OnAdFailedToLoad().Add(
            [this, name](const AdError& e) { Record(name + " failed: " + e.message); });
        // A discarded constexpr branch is not instantiated, so BannerView can be watched without
        // having the full-screen events, and InterstitialAd without a reward event.
        if constexpr (std::is_base_of_v<FullScreenAd, Ad>) {
            ad.OnAdOpening().Add([this, name] { Record(name + " opened"); });
            ad.OnAdClosed().Add([this, name] { Record(name + " closed"); });
        }
        if constexpr (std::is_same_v<Ad, RewardedAd>)
            ad.OnUserEarnedReward().Add([this, name](const Reward&) { Record(name + " reward"); });
    }
    std::unique_ptr<InterstitialAd> LoadedInterstitial() {
        auto ad = ads.CreateInterstitial(kInterstitial);
        Watch(*ad, "interstitial");
        ad->LoadAd(AdRequest::Builder().Build());
        // Exactly the configured loadSeconds. Other ads of the test move on by the same second.
        h.RunFor(1.f);
        EXPECT_TRUE(ad->IsLoaded());
        // Drops the "loaded" entry, and anything recorded earlier, so expected lists start with
        // "opened".
        events.clear();
        return ad;
    }
    std::unique_ptr<RewardedAd> LoadedVideo() {
        auto ad = ads.CreateRewarded(kVideo);
        Watch(*ad, "video");
        ad->LoadAd(AdRequest::Builder().Build());
        h.RunFor(1.f);
        EXPECT_TRUE(ad->IsLoaded());
        events.clear();
        return ad;
    }
    // A tap (press and release) at a point of the screen, seen by the next frame.
    void Tap(Vec2 at) {
        // Coordinates are cut to whole pixels. Press and release are both queued before a frame
        // runs, so one frame sees the full tap.
        input.InjectEvent(testing_support::MouseButton(int(at.x), int(at.y), true));
        input.InjectEvent(testing_support::MouseButton(int(at.x), int(at.y), false));
    }
    void TapClose() {
        auto close = ads.CloseButtonRect();
        // ASSERT leaves only this helper: without a close button the failure is reported, nothing
        // is tapped and the calling test goes on.
        ASSERT_TRUE(close.has_value()) << "no close button to press";
        Tap({close->x + close->w * 0.5f, close->y + close->h * 0.5f});
    }
    void Back() {
        // Escape plays the part of the back key.
        input.InjectEvent(testing_support::KeyEvent(SDL_SCANCODE_ESCAPE, true));
        input.InjectEvent(testing_support::KeyEvent(SDL_SCANCODE_ESCAPE, false));
    }
    // Taken when the fixture is built, on the thread that also runs the test body; Record compares
    // against it.
    std::thread::id mainThread = std::this_thread::get_id();
};

using Events = std::vector<std::string>;

// The game shows videos while paused: loads and cards must run on real time.
TEST_F(AdsServiceTest, LoadsAnswerAfterTheirRealTimeInRequestOrderWhilePaused) {
    h.rt.Clock().SetTimeScale(0.f);
    bool initialised = false;
    ads.Initialize([&] { initialised = true; });
    auto banner = ads.CreateBanner(kBanner, AdSize::Banner(), AdPosition::Bottom);
    auto interstitial = ads.CreateInterstitial(kInterstitial);
    auto video = ads.CreateRewarded(kVideo);
    Watch(*banner, "banner");
    Watch(*interstitial, "interstitial");
    Watch(*video, "video");
    // The switch is used up by the next load, so the order of the LoadAd calls, not of creation,
    // decides that the banner fails.
    ads.FailNextLoads(1);
    AdRequest request = AdRequest::Builder().Build();
    banner->LoadAd(request);  // fails: the switch
    interstitial->LoadAd(request);
    video->LoadAd(request);
    EXPECT_FALSE(initialised) << "answers never come during the call";

    // Just short of the 1 second a load takes. Initialisation has answered by then, the loads have
    // not; the 0.1 below completes them.
    h.RunFor(0.9f);
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(video->IsLoaded());
    h.RunFor(0.1f);
    EXPECT_EQ(events, (Events{"banner failed: no fill", "interstitial loaded", "video loaded"}));
    EXPECT_TRUE(interstitial->IsLoaded() && video->IsLoaded());
    EXPECT_FALSE(banner->IsLoaded());
    // Frame numbers only grow, so equal first and last entries put the middle answer in the same
    // frame too.
    EXPECT_EQ(frames.front(), frames.back()) << "loads of the same length answer together";
    EXPECT_EQ(h.rt.Clock().Time(), 0.0) << "no scaled time passed";
}

TEST_F(AdsServiceTest, LoadFailuresNameTheirCause) {
    struct Case {
        const char* label;
        std::string unit;
        bool fullScreen;  // an interstitial, else a banner
        // Only 0 and 1 are used, which keeps chance out of the result.
        float probability;
        std::string error;  // empty: loads
    };
    const Case cases[] = {
        {"unknown id", "ca-app-pub-9999999999999999/9999999999", true, 0.f, "unknown ad unit id"},
        {"id of another format", kBanner, true, 0.f, "is for banner ads, not interstitial ads"},
        {"certain failure", kInterstitial, true, 1.f, "no fill"},
        {"never failing", kBanner, false, 0.f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts from the current settings, so the known units and durations from SetUp survive
        // and just the probability changes.
        AdsSettings s = ads.Settings();
        s.failureProbability = c.probability;
        ads.Configure(s);
        events.clear();
        logs.lines.clear();
        // The base handle is enough for loading and its two answers. It is replaced in each round,
        // so no ad of an earlier case can answer in a later one.
        std::unique_ptr<AdHandle> ad;
        if (c.fullScreen)
            ad = ads.CreateInterstitial(c.unit);
        else
            ad = ads.CreateBanner(c.unit, AdSize::Banner(), AdPosition::Bottom);
        ad->OnAdLoaded().Add([&] { events.push_back("loaded"); });
        ad->OnAdFailedToLoad().Add([&](const AdError& e) { events.push_back(e.message); });
        ad->LoadAd(AdRequest::Builder().Build());
        h.RunFor(1.f);
        // Exactly one answer: a load must not both succeed and fail, nor answer twice. It also
        // guards the index below.
        ASSERT_EQ(events.size(), 1u);
        if (c.error.empty()) {
            EXPECT_EQ(events[0], "loaded");
            EXPECT_TRUE(ad->IsLoaded());
        } else {
            EXPECT_NE(events[0].find(c.error), std::string::npos) << events[0];
            EXPECT_FALSE(ad->IsLoaded());
        }
        // Among the texts in the table, only "unknown ad unit id" contains "unit", so the log is
        // checked in that case.
        if (c.error.find("unit") != std::string::npos) {
            EXPECT_TRUE(logs.Has(c.unit)) << "an id mistake is logged with the id";
        }
    }
}

TEST_F(AdsServiceTest, AFailedLoadCanBeLoadedAgain) {
    auto video = ads.CreateRewarded(kVideo);
    Watch(*video, "video");
    ads.FailNextLoads(1);
    video->LoadAd(AdRequest::Builder().Build());
    h.RunFor(1.f);
    // The same handle is used again. The first load used up the switch, so this one succeeds.
    video->LoadAd(AdRequest::Builder().Build());
    h.RunFor(1.f);
    EXPECT_EQ(events, (Events{"video failed: no fill", "video loaded"}));
}

// The interstitial counts down on real time; nothing closes it before, and the press that
// closes it belongs to it for the rest of its frame.
TEST_F(AdsServiceTest, InterstitialClosesOnlyAfterItsCountdown) {
    auto ad = LoadedInterstitial();
    h.rt.Clock().SetTimeScale(0.f);
    ASSERT_TRUE(ad->Show());
    EXPECT_TRUE(ads.IsShowingFullScreen());
    // Show spends the load at once, before any frame runs, which is why the second Show is
    // refused.
    EXPECT_FALSE(ad->IsLoaded()) << "shown once per load";
    EXPECT_FALSE(ad->Show());
    EXPECT_FALSE(ads.CloseButtonRect().has_value());
    // The opened event needs a frame; Show itself does not raise it.
    h.Run(1);
    EXPECT_EQ(events, (Events{"interstitial opened"}));

    h.RunFor(1.f);
    // One second and one frame of the 3 seconds have passed; the tolerance covers the extra frame.
    EXPECT_NEAR(ads.CountdownSecondsLeft(), 2.f, 0.05f);
    Back();
    Tap({1280.f - 62.f, 62.f});  // where the close button will be, top right
    Tap({640.f, 360.f});         // the card itself
    // Brings the total to about 2.8 seconds, still under 3, so the back key and both taps must
    // have had no effect. The 0.3 further down passes the limit.
    h.RunFor(1.8f);
    EXPECT_EQ(events, (Events{"interstitial opened"}));
    EXPECT_TRUE(ads.IsShowingFullScreen());

    h.RunFor(0.3f);
    TapClose();
    h.Run(1);
    EXPECT_EQ(events, (Events{"interstitial opened", "interstitial closed"}));
    EXPECT_TRUE(ads.IsShowingFullScreen()) << "the closing press is the card's";
    // For the rest of the closing frame the two queries differ: the screen still counts as taken,
    // but no format is showing. Code that checks IsShowingFullScreen before using a press
    // therefore ignores this one.
    EXPECT_FALSE(ads.ShowingFormat().has_value());
    h.Run(1);
    EXPECT_FALSE(ads.IsShowingFullScreen());
    EXPECT_FALSE(ad->Show()) << "a closed interstitial must be loaded again";
}

TEST_F(AdsServiceTest, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* label;
        // Measured against the 5 second video: 5.1 is past the end, 2 is well before it.
        float watchSeconds;
        bool back;  // close with the back key, else the close button
        bool rewardAfterClose;
        Events want;
    };
    const Case cases[] = {
        {"watched, then closed",
         5.1f,
         false,
         false,
         {"video opened", "video reward", "video closed"}},
        {"closed early", 2.f, false, false, {"video opened", "video closed"}},
        {"back key early", 2.f, true, false, {"video opened", "video closed"}},
        {"reward after close", 5.1f, true, true, {"video opened", "video closed", "video reward"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AdsSettings s = ads.Settings();
        s.rewardAfterClose = c.rewardAfterClose;
        ads.Configure(s);
        auto video = LoadedVideo();
        // Stays 0 for the following cases, so their loads also run while paused.
        h.rt.Clock().SetTimeScale(0.f);
        ASSERT_TRUE(video->Show());
        h.RunFor(c.watchSeconds);
        // Even after 5.1 seconds the earned reward is held back until the video is closed.
        // rewardAfterClose only decides on which side of the closed event it comes.
        EXPECT_EQ(events, (Events{"video opened"})) << "nothing more while it is on screen";
        if (c.back)
            Back();
        else
            TapClose();
        // Several frames, so that a reward coming after the close and the release of the screen
        // both have time to happen.
        h.Run(3);
        EXPECT_EQ(events, c.want);
        EXPECT_FALSE(ads.IsShowingFullScreen());
    }
}

TEST_F(AdsServiceTest, OneFullScreenAdvertisementAtATime) {
    auto interstitial = LoadedInterstitial();
    auto video = LoadedVideo();
    auto unloaded = ads.CreateRewarded(kVideo);
    EXPECT_FALSE(unloaded->Show());
    ASSERT_TRUE(interstitial->Show());
    // Refused because the screen is taken, not for want of a load, as with the ad above.
    EXPECT_FALSE(video->Show());
    EXPECT_TRUE(video->IsLoaded()) << "a refused show keeps the video for later";
    EXPECT_EQ(ads.ShowingFormat(), AdFormat::Interstitial);
}

TEST_F(AdsServiceTest, ADestroyedAdvertisementAnswersNothingMore) {
    // Destroyed with its load on the way.
    auto video = ads.CreateRewarded(kVideo);
    Watch(*video, "video");
    video->LoadAd(AdRequest::Builder().Build());
    // Frees the handle before the answer is due; running 1.5 seconds then passes the moment when
    // it would have come.
    video.reset();
    h.RunFor(1.5f);
    EXPECT_TRUE(events.empty());

    // Destroyed on screen: the card goes, without a closed event.
    auto interstitial = LoadedInterstitial();
    ASSERT_TRUE(interstitial->Show());
    // Destroy leaves the handle itself in place, so Show can still be called on it below and must
    // return false. No frame has run since Show, so the opened event is dropped as well.
    interstitial->Destroy();
    EXPECT_FALSE(ads.IsShowingFullScreen());
    h.Run(2);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(interstitial->Show());

    // Replaced from its own closed event, the way the game requests the next one.
    auto current = LoadedInterstitial();
    // The assignment destroys the ad whose closed event is being delivered, so the service must
    // not rely on that ad once the handler returns.
    current->OnAdClosed().Add([&] { current = ads.CreateInterstitial(kInterstitial); });
    ASSERT_TRUE(current->Show());
    h.RunFor(3.1f);
    TapClose();
    h.Run(1);
    EXPECT_EQ(events, (Events{"interstitial opened", "interstitial closed"}));
    // The handles destroyed above are no longer listed. What remains is the replacement, which is
    // "Idle" because it was never asked to load.
    EXPECT_EQ(ads.LiveAds().size(), 1u);
    EXPECT_STREQ(ads.LiveAds()[0].state, "Idle");
}

TEST_F(AdsServiceTest, BannerShowsOnceLoadedUnlessHidden) {
    auto shown = ads.CreateBanner(kBanner, AdSize::Banner(), AdPosition::Bottom);
    auto hidden = ads.CreateBanner(kBanner, AdSize::Banner(), AdPosition::Bottom);
    // Hidden before its load, so the load must finish without making it visible.
    hidden->Hide();
    shown->LoadAd(AdRequest::Builder().Build());
    hidden->LoadAd(AdRequest::Builder().Build());
    EXPECT_FALSE(ads.BannerRect().has_value());
    EXPECT_EQ(ads.BannerHeightPixels(), 0.f);
    h.RunFor(1.f);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_FALSE(hidden->IsVisible());
    auto rect = ads.BannerRect();
    ASSERT_TRUE(rect.has_value());
    // 320 x 50 dp at one design pixel per dp, centred on the bottom edge of 1280 x 720.
    EXPECT_EQ(rect->w, 320.f);
    EXPECT_EQ(rect->h, 50.f);
    // (1280 - 320) / 2 = 480.
    EXPECT_EQ(rect->x, 480.f);
    EXPECT_EQ(rect->y + rect->h, 720.f);
    EXPECT_EQ(ads.BannerHeightPixels(), 50.f);
    shown->Hide();
    EXPECT_EQ(ads.BannerHeightPixels(), 0.f);
    // Already loaded while hidden, so it takes up its height at once, with no new load and no
    // frame in between.
    hidden->Show();
    EXPECT_EQ(ads.BannerHeightPixels(), 50.f);
    EXPECT_FALSE(ads.IsShowingFullScreen()) << "a banner takes no full screen";
}

}  // namespace

// What the painter is handed each drawn frame.
struct RecordingPainter : AdsPainter {
    std::vector<RectF> banners;
    std::vector<AdCard> cards;
    void DrawBanner(Renderer&, const RectF& bar) override { banners.push_back(bar); }
    void DrawCard(Renderer&, const AdCard& card) override { cards.push_back(card); }
};

TEST_F(AdsServiceTest, ThePainterDrawsWhatIsOnScreenWithItsTimers) {
    Renderer& renderer = h.rt.Module<Renderer>();
    RenderOptions o;
    o.headless = true;
    ASSERT_TRUE(renderer.Open(o));
    auto painter = std::make_shared<RecordingPainter>();
    ads.SetPainter(painter);
    auto banner = ads.CreateBanner(kBanner, AdSize::Banner(), AdPosition::Bottom);
    // No separate wait is needed: the second run inside LoadedInterstitial completes this load
    // too.
    banner->LoadAd(AdRequest::Builder().Build());
    auto interstitial = LoadedInterstitial();
    ASSERT_FALSE(painter->banners.empty());
    EXPECT_EQ(painter->banners.back(), *ads.BannerRect());
    EXPECT_TRUE(painter->cards.empty()) << "no card before one is shown";

    ASSERT_TRUE(interstitial->Show());
    h.RunFor(1.f);
    ASSERT_FALSE(painter->cards.empty());
    // A copy, because later frames append to cards and may move its elements.
    const AdCard counting = painter->cards.back();
    EXPECT_EQ(counting.format, AdFormat::Interstitial);
    EXPECT_FALSE(counting.canClose);
    EXPECT_FLOAT_EQ(counting.secondsLeft, ads.CountdownSecondsLeft());
    // Time shown and time left add up to the whole length: about 1 + 2 = 3.
    EXPECT_NEAR(counting.secondsLeft + float(counting.seconds), 3.f, 1e-4f);
    EXPECT_EQ(counting.lengthSeconds, 3.f);

    h.RunFor(2.1f);
    const AdCard ready = painter->cards.back();
    EXPECT_TRUE(ready.canClose);
    EXPECT_EQ(ready.layout.close, *ads.CloseButtonRect()) << "drawn where a press closes it";
    TapClose();
    // The first frame reads the press and still belongs to the card. Cards are cleared after the
    // second, so whatever the last frame draws is new.
    h.Run(2);
    painter->cards.clear();
    h.Run(1);
    EXPECT_TRUE(painter->cards.empty()) << "a closed card is not drawn";
}
