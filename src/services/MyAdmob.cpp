/*
 * Reads the advertising settings, hands them with a painter to the SDK module and then tries to
 * keep a banner, an interstitial and a rewarded video ready. Load fills the Config that Create
 * copies into the component, and Start makes the first three requests. From there the SDK's events
 * drive the flow: a failed load sets a wait that Update turns into another LoadAd on the same
 * object, while a closed interstitial or video is replaced by a new object. The SDK and the
 * component share one painter, so a language change noticed in Update reaches what is drawn.
 */
#include "services/MyAdmob.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "game/state/GameStorage.h"
#include "engine/platform/AdsService.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/RewardedAd.h"
#include "engine/render/SpriteAtlas.h"
#include "game/state/ConfigReader.h"

using namespace engine;

InstanceRef<MyAdmob> MyAdmob::Instance;

// --- Configuration ---------------------------------------------------------------------------

namespace {

// "ca-app-pub-" then 16 digits, "/" and 10 digits: the shape of a publisher's unit id.
bool IsWellFormedUnitId(const std::string& id) {
    // The prefix has 11 characters, so a well-formed id has 11 + 16 + 1 + 10 = 38. Checking the
    // length first also settles how many digits follow the slash.
    const std::string prefix = "ca-app-pub-";
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        // The slash belongs at index 11 + 16 = 27; every other position after the prefix must hold
        // a digit.
        bool slash = i == prefix.size() + 16;
        // isdigit is undefined for negative values other than EOF, hence the cast for a char that
        // may be signed.
        if (slash ? id[i] != '/' : !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

std::string UnitId(const ConfigReader& units, const std::string& field) {
    std::string id = units.String(field);
    if (!IsWellFormedUnitId(id))
        units.Fail(field,
                   "\"" + id + "\" is not an ad unit id (ca-app-pub-<16 digits>/<10 digits>)");
    return id;
}

// Reads one set of three units and records each id with its format in `known`. Load passes the
// same map for the real and the test set, so a clash between the two sets is found as well as one
// within a set.
AdUnitCfg ReadUnits(const ConfigReader& file, const std::string& field,
                    std::map<std::string, AdFormat>& known) {
    ConfigReader units = file.Object(field);
    AdUnitCfg cfg;
    std::pair<std::string*, std::pair<const char*, AdFormat>> entries[] = {
        {&cfg.bannerAdsUnitID, {"bannerAdsUnitID", AdFormat::Banner}},
        {&cfg.interstitialAdsUnitID, {"interstitialAdsUnitID", AdFormat::Interstitial}},
        {&cfg.videoAdsUnitID, {"videoAdsUnitID", AdFormat::Rewarded}},
    };
    for (auto& [target, what] : entries) {
        *target = UnitId(units, what.first);
        // emplace leaves an existing entry alone, so the first format read for an id stands. An id
        // used as the banner in both sets passes; the same id as banner in one and interstitial in
        // the other fails.
        auto [it, added] = known.emplace(*target, what.second);
        if (!added && it->second != what.second)
            units.Fail(what.first,
                       "\"" + *target + "\" is already the " + AdFormatName(it->second) + " unit");
    }
    return cfg;
}

PromotionArt ReadArt(const ConfigReader& art) {
    PromotionArt a;
    // Pairs each destination with its field name, so one loop reads them all. The pointers lead
    // into the local `a` and are used only before it is returned.
    std::pair<std::string*, const char*> fields[] = {
        {&a.backdrop, "backdrop"},
        {&a.dim, "dim"},
        {&a.card, "card"},
        {&a.logo, "logo"},
        {&a.badge, "badge"},
        {&a.closeButton, "closeButton"},
        {&a.countdownDisc, "countdownDisc"},
        {&a.actionButton, "actionButton"},
        {&a.actionButtonRound, "actionButtonRound"},
        {&a.playIcon, "playIcon"},
        {&a.videoIcon, "videoIcon"},
        {&a.rewardIcon, "rewardIcon"},
        {&a.endCard, "endCard"},
        {&a.videoGround, "videoGround"},
        {&a.videoTrail, "videoTrail"},
        {&a.heroAnimation, "heroAnimation"},
        {&a.catAnimation, "catAnimation"},
        {&a.bonusSprite, "bonusSprite"},
        {&a.bannerPanel, "bannerPanel"},
    };
    for (auto& [target, name] : fields) *target = art.String(name);
    return a;
}

// Each text of the promotion names a text of the table, so that it follows the language.
PromotionTextTable ReadTexts(
    const ConfigReader& texts) {
    // Pointers to members, not to one object's strings: the table outlives this call and is
    // applied to a fresh PromotionTexts whenever the language changes.
    const std::pair<std::string PromotionTexts::*, const char*> fields[] = {
        {&PromotionTexts::adBadge, "adBadge"},
        {&PromotionTexts::interstitialTitle, "interstitialTitle"},
        {&PromotionTexts::interstitialLine, "interstitialLine"},
        {&PromotionTexts::interstitialAction, "interstitialAction"},
        {&PromotionTexts::rewardedHeading, "rewardedHeading"},
        {&PromotionTexts::rewardedRemaining, "rewardedRemaining"},
        {&PromotionTexts::rewardedEarned, "rewardedEarned"},
        {&PromotionTexts::rewardedCollect, "rewardedCollect"},
        {&PromotionTexts::bannerLine, "bannerLine"},
    };
    PromotionTextTable out;
    for (auto& [member, name] : fields) {
        const std::string id = texts.String(name);
        // Names are resolved while loading, so a misspelt one stops the load with its field named
        // instead of turning up later as a missing text.
        auto text = LocalizationData::FromName(id);
        if (!text) texts.Fail(name, "no text named \"" + id + "\" in the text table");
        out.emplace_back(member, *text);
    }
    return out;
}

}  // namespace

MyAdmob::Config MyAdmob::Config::Load(const std::string& path) {
    ConfigReader file = ConfigReader::FromFile(path);
    Config c;
    c.isTestAd = file.Bool("isTestAd");
    // The map being filled is part of the SDK settings, so the ids that pass here are also the
    // ones Configure receives as known units.
    c.unitCfg = ReadUnits(file, "unitCfg", c.sdk.knownUnits);
    c.testUnitCfg = ReadUnits(file, "testUnitCfg", c.sdk.knownUnits);

    ConfigReader retry = file.Object("retry");
    c.retryFirstDelaySeconds =
        retry.FloatAtLeast("firstDelaySeconds", 0.f, config_limits::kMaxSeconds);
    // The first delay is the lower bound here, so it has to be read before this line. A first
    // delay of 8 makes a maximum of 5 an error.
    c.retryMaxDelaySeconds =
        retry.FloatAtLeast("maxDelaySeconds", c.retryFirstDelaySeconds, config_limits::kMaxSeconds);

    ConfigReader sdk = file.Object("sdk");
    c.sdk.loadSeconds = sdk.FloatAtLeast("loadSeconds", 0.f, config_limits::kMaxSeconds);
    c.sdk.failureProbability = sdk.Float("failureProbability", 0.f, 1.f);
    c.sdk.interstitialCloseSeconds =
        sdk.FloatAtLeast("interstitialCloseSeconds", 0.f, config_limits::kMaxSeconds);
    c.sdk.rewardedVideoSeconds =
        sdk.FloatAbove("rewardedVideoSeconds", 0.f, config_limits::kMaxSeconds);
    c.sdk.designPixelsPerDp = sdk.FloatAbove("designPixelsPerDp", 0.f, 100.f);
    ConfigReader reward = sdk.Object("reward");
    c.sdk.reward = {reward.String("type"), reward.FloatAbove("amount", 0.f)};
    c.art = ReadArt(sdk.Object("art"));
    c.texts = ReadTexts(sdk.Object("texts"));
    return c;
}

PromotionTexts PromotionTextsIn(const PromotionTextTable& table, LocalizationData::LangID lang) {
    PromotionTexts t;
    // A field the table does not list keeps its default, an empty string. ReadTexts lists nine
    // fields.
    for (const auto& [member, id] : table) t.*member = LocalizationData::GetText(lang, id);
    return t;
}

MyAdmob& MyAdmob::Create(Runtime& runtime, const Config& config,
                         std::shared_ptr<const SpriteAtlas> atlas) {
    // Tested before anything is configured, so a second call changes neither the live component
    // nor the SDK's settings; its `config` and `atlas` go unused.
    if (MyAdmob* live = Instance.Get()) return *live;
    AdsService& ads = runtime.Module<AdsService>();
    ads.Configure(config.sdk);
    // The texts start in English; the first Update exchanges them for those of the stored
    // language.
    auto painter = std::make_shared<PromotionPainter>(
        std::move(atlas), config.art, PromotionTextsIn(config.texts, LocalizationData::LangID::ENGLISH));
    // The SDK module and the component hold the same painter, which is how a later SetTexts
    // reaches the advertisements being drawn.
    ads.SetPainter(painter);
    GameObject& o = runtime.CreateObject("Admob");
    return o.AddComponent<MyAdmob>([&](MyAdmob& m) {
        m.m_painter = painter;
        m.isTestAd = config.isTestAd;
        m.unitCfg = config.unitCfg;
        m.testUnitCfg = config.testUnitCfg;
        m.retryFirstDelaySeconds = config.retryFirstDelaySeconds;
        m.retryMaxDelaySeconds = config.retryMaxDelaySeconds;
        m.m_texts = config.texts;
    });
}

// The ids are read when an advertisement is created. A change of `isTestAd` while running
// therefore reaches the interstitial and the video at their next request, while the banner,
// created once in Start, keeps its unit.
const std::string& MyAdmob::BannerUnitId() const {
    return Units().bannerAdsUnitID;
}
const std::string& MyAdmob::InterstitialUnitId() const {
    return Units().interstitialAdsUnitID;
}
const std::string& MyAdmob::VideoAdUnitId() const {
    return Units().videoAdsUnitID;
}

// --- Lifecycle -------------------------------------------------------------------------------

MyAdmob::MyAdmob() = default;
// Defined here because the header only forward-declares the advertisement classes, and unique_ptr
// needs the complete types to delete them.
MyAdmob::~MyAdmob() = default;

void MyAdmob::Awake() {
    if (Instance.Alive() && Instance.Get() != this) {
        // A scene that brings its own copy meets the one kept from before: that one serves.
        Log::Warning("MyAdmob: an advertising component is already running; this copy leaves");
        // Start returns on this flag, so the leaving copy creates no second set of advertisements.
        m_duplicate = true;
        runtime().Destroy(*this);
        return;
    }
    Instance = this;
    runtime().DontDestroyOnLoad(gameObject());
}

void MyAdmob::Start() {
    if (m_duplicate) return;
    // The completion callback is empty: the requests below follow at once and do not wait for it.
    runtime().Module<AdsService>().Initialize([] {});
    RequestBanner();
    RequestInterstitial();
    RequestRewardedVideo();
}

void MyAdmob::Update() {
    if (m_painter && !m_texts.empty()) {
        const int lang = GameStorage::GetLanguage();
        // The remembered language begins at -1, which differs from any valid one, so the texts are
        // set on the first pass and afterwards only when the stored language changes.
        if (lang != m_textsLanguage) {
            m_textsLanguage = lang;
            m_painter->SetTexts(PromotionTextsIn(m_texts, LocalizationData::LangID(lang)));
        }
    }
    // Unscaled time keeps the retries running while the game's time scale is zero; ScheduleRetry
    // uses the same clock.
    double now = Time().UnscaledTime();
    auto due = [now](Retry& r) {
        // A negative time means that nothing waits. The tiny tolerance keeps a rounding error from
        // putting a due retry off by a frame.
        if (r.at < 0.0 || now + 1e-9 < r.at) return false;
        // Cleared before the load starts, so one failure leads to one new try. The failure count
        // stays, which lets the next wait grow if this try fails too.
        r.at = -1.0;
        return true;
    };
    AdRequest request = AdRequest::Builder().Build();
    if (due(m_bannerRetry) && m_bannerAdInstance) m_bannerAdInstance->LoadAd(request);
    if (due(m_interstitialRetry) && m_interstitialAdInstance)
        m_interstitialAdInstance->LoadAd(request);
    if (due(m_videoRetry) && m_rewardedAdInstance) m_rewardedAdInstance->LoadAd(request);
}

// Counts the failure and sets the time of the next try. With a first delay of 5 and a maximum of
// 60, successive failures wait 5, 10, 20, 40 and then 60 seconds: the fifth doubles to 80 and is
// cut back. A successful load resets the count, so the next failure waits 5 again.
void MyAdmob::ScheduleRetry(Retry& retry) {
    ++retry.failures;
    if (retryFirstDelaySeconds <= 0.f) return;
    double delay = retryFirstDelaySeconds;
    // Stopping at the maximum also keeps the loop short and the delay finite, however many
    // failures have piled up.
    for (int i = 1; i < retry.failures && delay < retryMaxDelaySeconds; ++i) delay *= 2.0;
    // The fields are public and may be set without Load's check; if the maximum is below the first
    // delay, the first delay is used.
    delay = std::min(delay, double(std::max(retryMaxDelaySeconds, retryFirstDelaySeconds)));
    retry.at = Time().UnscaledTime() + delay;
}

// --- Requests --------------------------------------------------------------------------------

void MyAdmob::RequestBanner() {
    m_bannerAdInstance = runtime().Module<AdsService>().CreateBanner(
        BannerUnitId(), AdSize::Banner(), AdPosition::Bottom);
    // The handlers go on before LoadAd, so no result of this load goes unheard. The other two
    // requests keep the same order.
    m_bannerAdInstance->OnAdLoaded().Add([this] { m_bannerRetry = {}; });
    m_bannerAdInstance->OnAdFailedToLoad().Add(
        [this](const AdError&) { ScheduleRetry(m_bannerRetry); });
    m_bannerAdInstance->LoadAd(AdRequest::Builder().Build());
}

void MyAdmob::RequestInterstitial() {
    if (m_interstitialAdInstance) m_interstitialAdInstance->Destroy();
    m_interstitialAdInstance =
        runtime().Module<AdsService>().CreateInterstitial(InterstitialUnitId());
    // Drops a wait left from the replaced advertisement, so that Update does not load the new one
    // a second time.
    m_interstitialRetry = {};
    m_interstitialAdInstance->OnAdClosed().Add([this] { OnInterstitialAdsClosed(); });
    m_interstitialAdInstance->OnAdLoaded().Add([this] { m_interstitialRetry = {}; });
    m_interstitialAdInstance->OnAdFailedToLoad().Add(
        [this](const AdError&) { ScheduleRetry(m_interstitialRetry); });
    m_interstitialAdInstance->LoadAd(AdRequest::Builder().Build());
}

void MyAdmob::RequestRewardedVideo() {
    // This runs inside the old video's closed event, so the old object must outlive the call. It
    // is held until the next request, which releases it; on the first request there is nothing to
    // move.
    m_previousRewardedAd = std::move(m_rewardedAdInstance);
    m_rewardedAdInstance = runtime().Module<AdsService>().CreateRewarded(VideoAdUnitId());
    m_videoRetry = {};
    m_rewardedAdInstance->OnUserEarnedReward().Add([this](const Reward&) { OnVideoAdsRewarded(); });
    m_rewardedAdInstance->OnAdClosed().Add([this] { OnVideoAdsClosed(); });
    m_rewardedAdInstance->OnAdLoaded().Add([this] { m_videoRetry = {}; });
    m_rewardedAdInstance->OnAdFailedToLoad().Add(
        [this](const AdError&) { ScheduleRetry(m_videoRetry); });
    m_rewardedAdInstance->LoadAd(AdRequest::Builder().Build());
}

// --- For the interface -----------------------------------------------------------------------

void MyAdmob::ShowBannerAds() {
    if (m_bannerAdInstance) m_bannerAdInstance->Show();
}

void MyAdmob::HideBannerAds() {
    if (m_bannerAdInstance) m_bannerAdInstance->Hide();
}

void MyAdmob::ShowInterstitialAds() {
    // Showing does not start a load: if none is ready, the pending load or its retry carries on
    // and the caller simply goes on without an advertisement.
    if (m_interstitialAdInstance && m_interstitialAdInstance->IsLoaded())
        m_interstitialAdInstance->Show();
}

bool MyAdmob::IsVideoAdsAvailable() const {
    return m_rewardedAdInstance && m_rewardedAdInstance->IsLoaded();
}

void MyAdmob::ShowVideoAds(std::function<void()> rewardCallback,
                           std::function<void()> closeCallback) {
    if (!IsVideoAdsAvailable()) return;
    // The callbacks are kept only for a video that is really on screen (another full-screen
    // advertisement may be up); its events come on a later frame.
    if (!m_rewardedAdInstance->Show()) return;
    // Replaces what an earlier video left behind, such as the reward callback of one that closed
    // before the reward was earned. Either function may be empty; the handlers test before
    // calling.
    OnRewardVideoAdCallback = std::move(rewardCallback);
    OnCloseVideoAdCallback = std::move(closeCallback);
}

// --- SDK events ------------------------------------------------------------------------------

void MyAdmob::OnInterstitialAdsClosed() {
    RequestInterstitial();
}

void MyAdmob::OnVideoAdsRewarded() {
    // Taken out before the call, so a callback that shows another video keeps its own.
    if (auto callback = std::exchange(OnRewardVideoAdCallback, nullptr)) callback();
}

void MyAdmob::OnVideoAdsClosed() {
    // The new request comes first, so the close callback finds the replacement already in place
    // and loading. The reward callback is left alone, since the reward may still be reported after
    // the close.
    RequestRewardedVideo();
    if (auto callback = std::exchange(OnCloseVideoAdCallback, nullptr)) callback();
}
