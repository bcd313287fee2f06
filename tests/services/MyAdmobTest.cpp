#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "support/SdlEvents.h"
#include "engine/log/Log.h"
#include "engine/platform/AdsService.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "game/state/ConfigReader.h"
#include "services/MyAdmob.h"
#include "localization/LocalizationData.h"
#include "game/state/GameStorage.h"
#include "engine/prefs/Prefs.h"
#include "support/Harness.h"

using namespace engine;

namespace {

const std::string kConfigPath = std::string(MT_ASSET_DIR) + "/config/ads.json";

// The game's advertising component on the real configuration, with loads that take one
// second and never fail unless a test says so.
class MyAdmobTest : public ::testing::Test {
protected:
    testing_support::Headless h;
    Input& input = h.rt.Module<Input>();
    AdsService& ads = h.rt.Module<AdsService>();
    MyAdmob::Config config = MyAdmob::Config::Load(kConfigPath);
    MyAdmob* admob = nullptr;

    void SetUp() override {
        Log::SetEchoToStderr(false);
        config.sdk.loadSeconds = 1.f;
        config.sdk.failureProbability = 0.f;
    }
    void TearDown() override { Log::SetEchoToStderr(true); }

    // Creates the component; its first frame initialises the SDK and requests everything.
    void Create(std::shared_ptr<const SpriteAtlas> atlas = nullptr) {
        admob = &MyAdmob::Create(h.rt, config, std::move(atlas));
        h.Run(1);
    }
    void TapClose() {
        auto close = ads.CloseButtonRect();
        ASSERT_TRUE(close.has_value()) << "no close button to press";
        int x = int(close->x + close->w * 0.5f), y = int(close->y + close->h * 0.5f);
        input.InjectEvent(testing_support::MouseButton(x, y, true));
        input.InjectEvent(testing_support::MouseButton(x, y, false));
    }
};

// Counts the calls of the callbacks handed to ShowVideoAds, in order.
struct Calls {
    std::vector<std::string> log;
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

using Names = std::vector<std::string>;

TEST_F(MyAdmobTest, ConfigurationNamesTheBadField) {
    // The shipped file: both unit sets are known to the SDK, each id with its format.
    EXPECT_EQ(config.sdk.knownUnits.size(), 6u);
    EXPECT_EQ(config.sdk.knownUnits.at(config.testUnitCfg.videoAdsUnitID), AdFormat::Rewarded);

    std::ifstream in(kConfigPath);
    const nlohmann::json good = nlohmann::json::parse(in);
    struct Case {
        const char* label;
        std::function<void(nlohmann::json&)> spoil;
        std::string field;
    };
    const Case cases[] = {
        {"malformed id", [](auto& j) { j["unitCfg"]["videoAdsUnitID"] = "ca-app-pub-123/45"; },
         "unitCfg.videoAdsUnitID"},
        {"one id for two formats",
         [](auto& j) { j["testUnitCfg"]["bannerAdsUnitID"] = j["unitCfg"]["videoAdsUnitID"]; },
         "testUnitCfg.bannerAdsUnitID"},
        {"probability above 1", [](auto& j) { j["sdk"]["failureProbability"] = 1.5; },
         "sdk.failureProbability"},
        {"missing text", [](auto& j) { j["sdk"]["texts"].erase("adBadge"); }, "sdk.texts.adBadge"},
        {"a text that is not in the table", [](auto& j) { j["sdk"]["texts"]["bannerLine"] = "Hi"; },
         "sdk.texts.bannerLine"},
    };
    testing_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        nlohmann::json j = good;
        c.spoil(j);
        std::string path = dir.File("ads.json");
        std::ofstream(path) << j.dump();
        try {
            MyAdmob::Config::Load(path);
            ADD_FAILURE() << "accepted";
        } catch (const ConfigError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": " + c.field), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(MyAdmobTest, TheTestSwitchPicksTheUnitsOfEveryAdvertisement) {
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "test units" : "real units");
        testing_support::Headless run;
        AdsService& service = run.rt.Module<AdsService>();
        config.isTestAd = test;
        MyAdmob::Create(run.rt, config, nullptr);
        run.Run(1);
        const AdUnitCfg& want = test ? config.testUnitCfg : config.unitCfg;
        std::vector<std::string> units;
        for (const auto& ad : service.LiveAds()) units.push_back(ad.unitId);
        EXPECT_EQ(units,
                  (Names{want.bannerAdsUnitID, want.interstitialAdsUnitID, want.videoAdsUnitID}));
        run.RunFor(1.f);
        for (const auto& ad : service.LiveAds()) EXPECT_STREQ(ad.state, "Loaded") << ad.unitId;
    }
}

// The house advertisements speak the player's language, and follow a change of it.
TEST_F(MyAdmobTest, ThePromotionsTextsFollowTheStoredLanguage) {
    auto prefs = Prefs::OpenInMemory();
    GameStorage::UseStore(prefs.get());
    Create();
    EXPECT_EQ(admob->Promotion().Texts().adBadge, "Ad");
    EXPECT_EQ(admob->Promotion().Texts().rewardedRemaining, "Reward in {0} s");
    GameStorage::SetLanguage(int(LocalizationData::LangID::VIETNAMESE));
    h.Run(1);
    EXPECT_EQ(admob->Promotion().Texts().adBadge, "QC");
    EXPECT_EQ(admob->Promotion().Texts().bannerLine, "Chiếm đồng cỏ, né lũ mèo!");
    GameStorage::SetLanguage(int(LocalizationData::LangID::ENGLISH));
    h.Run(1);
    EXPECT_EQ(admob->Promotion().Texts().interstitialAction, "Keep playing");
    GameStorage::UseStore(nullptr);
}

// The revive of the fail dialog: reward and close callbacks may come in either order; the
// player is revived once and the dialog ends closed.
TEST_F(MyAdmobTest, ReviveHappensOnceWhicheverCallbackComesFirst) {
    for (bool rewardAfterClose : {false, true}) {
        SCOPED_TRACE(rewardAfterClose ? "reward after close" : "reward before close");
        testing_support::Headless run;
        Input& in = run.rt.Module<Input>();
        AdsService& service = run.rt.Module<AdsService>();
        config.sdk.rewardAfterClose = rewardAfterClose;
        MyAdmob& m = MyAdmob::Create(run.rt, config, nullptr);
        run.Run(1);
        run.RunFor(1.f);
        run.rt.Clock().SetTimeScale(0.f);  // the fail dialog pauses the game

        bool dialogOpen = true;
        int revives = 0, checks = 0;
        bool availableAtClose = true;
        auto revive = [&] {
            ++revives;
            dialogOpen = false;
            run.rt.Clock().SetTimeScale(1.f);
        };
        auto check = [&] {
            availableAtClose = m.IsVideoAdsAvailable();
            if (dialogOpen) ++checks;
        };
        ASSERT_TRUE(m.IsVideoAdsAvailable());
        m.ShowVideoAds(revive, check);
        run.RunFor(config.sdk.rewardedVideoSeconds + 0.1f);
        auto close = service.CloseButtonRect();
        ASSERT_TRUE(close.has_value());
        in.InjectEvent(testing_support::MouseButton(int(close->x + 5), int(close->y + 5), true));
        in.InjectEvent(testing_support::MouseButton(int(close->x + 5), int(close->y + 5), false));
        run.Run(5);
        EXPECT_EQ(revives, 1);
        EXPECT_FALSE(dialogOpen);
        EXPECT_EQ(checks, rewardAfterClose ? 1 : 0);
        EXPECT_FALSE(availableAtClose) << "a new video is loading when the close callback runs";
        EXPECT_FALSE(m.IsVideoAdsAvailable());
        run.RunFor(1.f);
        EXPECT_TRUE(m.IsVideoAdsAvailable()) << "the next video has loaded";
    }
}

TEST_F(MyAdmobTest, CallbacksAreKeptOnlyForAVideoOnScreen) {
    Create();
    Calls calls;
    // Nothing loaded yet: nothing is stored or called, ever.
    admob->ShowVideoAds(calls.Note("early reward"), calls.Note("early close"));
    EXPECT_FALSE(ads.IsShowingFullScreen());
    h.RunFor(1.f);

    // Closed before the end: only the close callback.
    admob->ShowVideoAds(calls.Note("A reward"), calls.Note("A close"));
    admob->ShowVideoAds(calls.Note("B reward"), calls.Note("B close"));  // on screen: ignored
    h.RunFor(1.f);
    TapClose();
    h.Run(2);
    EXPECT_EQ(calls.log, (Names{"A close"}));

    // The next video, watched to the end, calls its own callbacks once each.
    admob->ShowVideoAds(calls.Note("C reward"), calls.Note("C close"));
    EXPECT_FALSE(ads.IsShowingFullScreen()) << "the next video is still loading";
    h.RunFor(1.f);
    admob->ShowVideoAds(calls.Note("D reward"), calls.Note("D close"));
    h.RunFor(config.sdk.rewardedVideoSeconds + 0.1f);
    TapClose();
    h.RunFor(3.f);
    EXPECT_EQ(calls.log, (Names{"A close", "D reward", "D close"}));
}

TEST_F(MyAdmobTest, AClosedInterstitialIsReplacedByAFreshOne) {
    Create();
    admob->ShowInterstitialAds();  // still loading: nothing
    EXPECT_FALSE(ads.IsShowingFullScreen());
    h.RunFor(1.f);
    admob->ShowInterstitialAds();
    EXPECT_EQ(ads.ShowingFormat(), AdFormat::Interstitial);
    h.RunFor(config.sdk.interstitialCloseSeconds + 0.1f);
    TapClose();
    h.Run(1);
    EXPECT_FALSE(ads.ShowingFormat().has_value());
    admob->ShowInterstitialAds();  // the new one is loading
    EXPECT_FALSE(ads.ShowingFormat().has_value());
    int interstitials = 0;
    for (const auto& ad : ads.LiveAds()) interstitials += ad.format == AdFormat::Interstitial;
    EXPECT_EQ(interstitials, 1) << "the closed one was destroyed";
    h.RunFor(1.f);
    admob->ShowInterstitialAds();
    EXPECT_EQ(ads.ShowingFormat(), AdFormat::Interstitial);
}

// One failed load must not leave the player without videos for the whole session.
TEST_F(MyAdmobTest, FailedLoadsAreTriedAgainAfterAWait) {
    struct Case {
        float firstDelay;
        bool availableLater;
    };
    for (Case c : {Case{10.f, true}, Case{0.f, false}}) {
        SCOPED_TRACE(c.firstDelay);
        testing_support::Headless run;
        AdsService& service = run.rt.Module<AdsService>();
        config.retryFirstDelaySeconds = c.firstDelay;
        config.retryMaxDelaySeconds = 40.f;
        MyAdmob& m = MyAdmob::Create(run.rt, config, nullptr);
        service.FailNextLoads(4);  // banner, interstitial and video, then the first retry
        run.rt.Clock().SetTimeScale(0.f);
        run.Run(1);
        run.RunFor(5.f);
        EXPECT_FALSE(m.IsVideoAdsAvailable());
        EXPECT_FALSE(service.BannerRect().has_value());
        run.RunFor(8.f);  // tried again after 10 s: the banner fails once more, the rest loads
        EXPECT_EQ(m.IsVideoAdsAvailable(), c.availableLater);
        EXPECT_FALSE(service.BannerRect().has_value());
        run.RunFor(18.f);  // the second wait is twice as long
        EXPECT_FALSE(service.BannerRect().has_value());
        run.RunFor(3.f);
        EXPECT_EQ(service.BannerRect().has_value(), c.availableLater);
    }
}

TEST_F(MyAdmobTest, OneInstanceServesEveryScene) {
    h.rt.RegisterScene(0, [](Runtime&) {});
    h.rt.RegisterScene(1, [this](Runtime& rt) {
        // A scene that brings its own copy.
        rt.CreateObject("Admob copy").AddComponent<MyAdmob>([&](MyAdmob& m) {
            m.unitCfg = config.unitCfg;
            m.testUnitCfg = config.testUnitCfg;
        });
    });
    admob = &MyAdmob::Create(h.rt, config, nullptr);
    admob->HideBannerAds();  // before the banner exists: nothing happens
    h.Run(1);
    h.RunFor(1.f);
    EXPECT_TRUE(ads.BannerRect().has_value()) << "a loaded banner shows until it is hidden";
    h.rt.LoadSceneNow(0);
    h.rt.LoadSceneNow(1);
    h.Run(2);
    EXPECT_EQ(MyAdmob::Instance.Get(), admob);
    EXPECT_EQ(ads.LiveAds().size(), 3u) << "the copy requested nothing";
    admob->HideBannerAds();
    EXPECT_FALSE(ads.BannerRect().has_value());
    admob->ShowBannerAds();
    EXPECT_TRUE(ads.BannerRect().has_value());
}

// Saves the last headless frame when MT_SCREENSHOT_DIR names a folder.
void SaveShot(Renderer& r, const std::string& name) {
    if (const char* dir = std::getenv("MT_SCREENSHOT_DIR")) {
        EXPECT_TRUE(r.SaveScreenshot(std::string(dir) + "/" + name));
    }
}

// The cards cover the whole screen with the game's own art; MT_SCREENSHOT_DIR=/tmp keeps
// pictures of them to look at.
TEST_F(MyAdmobTest, CardsAndBannerAreDrawnOverTheGame) {
    Renderer& renderer = h.rt.Module<Renderer>();
    RenderOptions o;
    o.headless = true;
    ASSERT_TRUE(renderer.Open(o));
    renderer.SetAssetDirectory(MT_ASSET_DIR);
    const Color game = Color::FromHex("#2A6473");
    renderer.SetClearColor(game);
    auto atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    ASSERT_TRUE(atlas);
    Create(atlas);
    constexpr float kStep = 0.1f;  // coarse frames: only the pictures matter here
    h.RunFor(1.2f, kStep);
    auto banner = ads.BannerRect();
    ASSERT_TRUE(banner.has_value());
    EXPECT_EQ(renderer.ReadPixel(int(banner->x + banner->w / 2), 300), game);
    EXPECT_NE(renderer.ReadPixel(int(banner->x + banner->w / 2), int(banner->y + 3)), game);
    SaveShot(renderer, "ads_banner.png");

    admob->ShowVideoAds([] {}, [] {});
    h.RunFor(2.3f, kStep);
    EXPECT_EQ(renderer.ReadPixel(4, 300), Color::FromHex("#160E18")) << "the video covers all";
    SaveShot(renderer, "ads_card.png");
    h.RunFor(config.sdk.rewardedVideoSeconds, kStep);
    SaveShot(renderer, "ads_card_done.png");
    TapClose();
    h.Run(2, kStep);

    admob->ShowInterstitialAds();
    h.RunFor(1.f, kStep);
    SaveShot(renderer, "ads_interstitial_countdown.png");
    h.RunFor(config.sdk.interstitialCloseSeconds, kStep);
    EXPECT_EQ(renderer.ReadPixel(300, 300), Color::FromHex("#FFF3D6")) << "the card";
    EXPECT_NE(renderer.ReadPixel(4, 300), game) << "the backdrop";
    SaveShot(renderer, "ads_interstitial.png");
}

// Made ready ahead (the menu does it while idle), the interstitial draws nothing then, and the
// frame that shows it rasterises none of its pictures on the main thread.
TEST_F(MyAdmobTest, AnInterstitialPreparedAheadShowsWithItsPicturesMade) {
    Renderer& renderer = h.rt.Module<Renderer>();
    RenderOptions o;
    o.headless = true;
    ASSERT_TRUE(renderer.Open(o));
    const Color game = Color::FromHex("#2A6473");
    renderer.SetClearColor(game);
    auto atlas = SpriteAtlas::Load(std::string(MT_ASSET_DIR) + "/art");
    ASSERT_TRUE(atlas);
    Create(atlas);
    h.RunFor(1.2f, 0.1f);  // loaded; the banner drawn
    ads.PrepareInterstitial();
    EXPECT_GT(renderer.SpritePrefetchesPending(), 3u);
    for (int i = 0; i < 1000 && renderer.SpritePrefetchesPending() > 0; ++i) {
        SDL_Delay(2);
        h.Run(1);
    }
    h.Run(1);
    EXPECT_EQ(renderer.ReadPixel(4, 300), game) << "nothing of the card is drawn ahead";
    const std::uint64_t rasterised = renderer.SpriteRasterisations();
    admob->ShowInterstitialAds();
    h.Run(2);
    EXPECT_NE(renderer.ReadPixel(4, 300), game) << "the card is up";
    EXPECT_EQ(renderer.SpriteRasterisations(), rasterised);
}

}  // namespace
