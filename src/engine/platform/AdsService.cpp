/*
 * Simulates an advertising SDK in process, with timers in place of a network. A load fixes its
 * outcome when it is requested, BeginFrame counts its time down, and the result enters a queue of
 * answers that is delivered at the end of that step. Showing a full-screen ad fills the single
 * card slot, which input or destruction empties again. The ad slots are owned by their handles,
 * queued answers and the card; the service's own list holds weak pointers, so each use must lock
 * them. Layout is computed afresh from the renderer's current size, so drawing and hit tests
 * agree.
 */
#include "engine/platform/AdsService.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/BannerView.h"
#include "engine/platform/InterstitialAd.h"
#include "engine/platform/RewardedAd.h"
#include "engine/render/Renderer.h"

namespace engine {

using State = ads_detail::Slot::State;

namespace {

// Half-open test: the left and top edges are inside, the right and bottom ones are not. With x =
// 1180 and w = 76, 1180 hits and 1256 misses.
bool Inside(const RectF& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

}  // namespace

// Reading m_settings here relies on it being declared before m_random, since members are
// initialised in declaration order.
AdsService::AdsService(Runtime& runtime) : m_runtime(runtime), m_random(m_settings.seed) {}

AdsService::~AdsService() {
    // Handles can outlive the service; with the pointer cleared, their later loads and shows do
    // nothing.
    for (auto& weak : m_slots)
        if (auto slot = weak.lock()) slot->service = nullptr;
    // The renderer goes before this module; remove the overlay only from a live one.
    if (Renderer* r = m_runtime.FindModule<Renderer>(); r && r == m_overlayRenderer)
        r->RemoveOverlay(m_overlayId);
}

// --- Set-up ----------------------------------------------------------------------------------

void AdsService::Configure(AdsSettings settings) {
    m_settings = std::move(settings);
    // Restarts the random sequence, so the same seed and the same series of loads give the same
    // failures again.
    m_random.seed(m_settings.seed);
}

// --- Initialisation --------------------------------------------------------------------------

void AdsService::Initialize(std::function<void()> onComplete) {
    // Only queues the answer; IsInitialized() stays false until Deliver reaches it.
    Answer a{Answer::Kind::Initialized, nullptr, {}, std::move(onComplete)};
    m_answers.push_back(std::move(a));
}

// --- Creating advertisements -----------------------------------------------------------------

std::shared_ptr<ads_detail::Slot> AdsService::NewSlot(AdFormat format, const std::string& unitId) {
    auto slot = std::make_shared<Slot>();
    slot->service = this;
    slot->format = format;
    slot->unitId = unitId;
    // Slots whose last owner is gone are dropped here, so the list does not grow with each ad ever
    // created. The remaining ones keep their creation order, which BannerRect and LiveAds rely on.
    std::erase_if(m_slots, [](const std::weak_ptr<Slot>& w) { return w.expired(); });
    m_slots.push_back(slot);
    return slot;
}

std::unique_ptr<BannerView> AdsService::CreateBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) {
    auto slot = NewSlot(AdFormat::Banner, unitId);
    slot->size = size;
    slot->position = position;
    return std::unique_ptr<BannerView>(new BannerView(std::move(slot)));
}

std::unique_ptr<InterstitialAd> AdsService::CreateInterstitial(const std::string& unitId) {
    return std::unique_ptr<InterstitialAd>(
        new InterstitialAd(NewSlot(AdFormat::Interstitial, unitId)));
}

std::unique_ptr<RewardedAd> AdsService::CreateRewarded(const std::string& unitId) {
    return std::unique_ptr<RewardedAd>(new RewardedAd(NewSlot(AdFormat::Rewarded, unitId)));
}

// --- Requests from the handles ---------------------------------------------------------------

void AdsService::Load(const std::shared_ptr<Slot>& slot) {
    // A loaded, failed or used ad may load again. Reloading a visible banner takes it off the
    // screen until the new load succeeds, because only the Loaded state is drawn.
    if (slot->state == State::Loading || slot->state == State::Showing) {
        Log::Warning(std::string("ads: the ") + AdFormatName(slot->format) + " \"" + slot->unitId +
                     "\" is " + (slot->state == State::Loading ? "loading" : "on screen") +
                     "; the new load request is ignored");
        return;
    }
    slot->state = State::Loading;
    // A negative setting counts as zero. Even then the load finishes in AdvanceLoads, not inside
    // this call.
    slot->loadSecondsLeft = std::max(0.f, m_settings.loadSeconds);
    slot->loadWillFail = false;
    slot->loadError = {};

    // Configuration mistakes are tested before simulated failures, so a load with a wrong id does
    // not use up one of the failures requested through FailNextLoads.
    auto known = m_settings.knownUnits.find(slot->unitId);
    if (known == m_settings.knownUnits.end()) {
        slot->loadWillFail = true;
        slot->loadError = {AdError::InvalidRequest, "unknown ad unit id \"" + slot->unitId + "\""};
    } else if (known->second != slot->format) {
        slot->loadWillFail = true;
        slot->loadError = {AdError::InvalidRequest, "ad unit \"" + slot->unitId + "\" is for " +
                                                        AdFormatName(known->second) + " ads, not " +
                                                        AdFormatName(slot->format) + " ads"};
    } else if (m_failNextLoads > 0) {
        // A forced failure draws no random number, so it leaves the seeded sequence where it was.
        --m_failNextLoads;
        slot->loadWillFail = true;
        slot->loadError = {AdError::NoFill, "no fill"};
    } else if (m_settings.failureProbability > 0.f &&
               std::uniform_real_distribution<float>(0.f, 1.f)(m_random) <
                   m_settings.failureProbability) {
        slot->loadWillFail = true;
        slot->loadError = {AdError::NoFill, "no fill"};
    }
    // Only the two configuration errors are logged here; a simulated "no fill" reaches the caller
    // through the failure event alone.
    if (slot->loadError.code == AdError::InvalidRequest)
        Log::Error(std::string("ads: the ") + AdFormatName(slot->format) +
                   " load will fail: " + slot->loadError.message);
}

bool AdsService::Show(const std::shared_ptr<Slot>& slot) {
    const char* format = AdFormatName(slot->format);
    if (slot->state != State::Loaded) {
        Log::Warning(std::string("ads: the ") + format + " \"" + slot->unitId +
                     "\" is not ready to be shown");
        return false;
    }
    // There is room for one card at a time. The refused ad stays Loaded and can be shown once the
    // other has closed.
    if (m_card) {
        Log::Warning(std::string("ads: another advertisement is on screen; the ") + format +
                     " is not shown");
        return false;
    }
    slot->state = State::Showing;
    // The frame number keeps the press that led to this call from also closing the card. An ad
    // shown in frame 50 starts its clock and accepts input from frame 51.
    m_card = Card{slot, 0.0, m_runtime.Clock().FrameCount(), false};
    Queue(Answer::Kind::Opening, slot);
    return true;
}

void AdsService::DestroySlot(Slot& slot) {
    // Compares addresses, so destroying one ad leaves another ad's card up.
    if (m_card && m_card->slot.get() == &slot) m_card.reset();
}

void AdsService::Queue(Answer::Kind kind, const std::shared_ptr<Slot>& slot, AdError error) {
    // The answer shares ownership of the slot, so the slot stays valid until delivery even if its
    // handle is gone by then.
    m_answers.push_back(Answer{kind, slot, std::move(error), nullptr});
}

// --- The frame -------------------------------------------------------------------------------

void AdsService::BeginFrame(Runtime& runtime) {
    // Tried every frame until it succeeds, so the renderer may be added after this service.
    EnsureOverlay();
    float seconds = runtime.Clock().UnscaledDeltaTime();
    // Loads and card advance before input and delivery, so a countdown that ends in this frame can
    // be closed in this frame, and a finished load is reported without another frame's delay.
    AdvanceLoads(seconds);
    AdvanceCard(seconds);
    HandleCardInput();
    Deliver();
}

void AdsService::AdvanceLoads(float seconds) {
    // No callback runs inside this loop; results are only queued, so m_slots cannot change while
    // it is being walked.
    for (auto& weak : m_slots) {
        auto slot = weak.lock();
        if (!slot || slot->state != State::Loading) continue;
        slot->loadSecondsLeft -= seconds;
        // The small tolerance absorbs rounding from repeated subtraction: a remainder of 0.0000005
        // s counts as finished instead of costing one more frame.
        if (slot->loadSecondsLeft > 1e-6f) continue;
        if (slot->loadWillFail) {
            slot->state = State::Failed;
            // The error is copied into the answer, so a new load that resets the slot's error
            // cannot change what is reported.
            Queue(Answer::Kind::FailedToLoad, slot, slot->loadError);
        } else {
            slot->state = State::Loaded;
            Queue(Answer::Kind::Loaded, slot);
        }
    }
}

void AdsService::AdvanceCard(float seconds) {
    if (!m_card || m_card->shownFrame >= m_runtime.Clock().FrameCount()) return;
    m_card->seconds += seconds;
    // The end of the video only sets the flag that earns the reward; the card stays up until the
    // player closes it.
    if (m_card->slot->format == AdFormat::Rewarded &&
        m_card->seconds + 1e-6 >= m_settings.rewardedVideoSeconds)
        m_card->finished = true;
}

bool AdsService::CanClose() const {
    if (!m_card) return false;
    // A rewarded video can be closed at any time, and closing it early forfeits the reward. An
    // interstitial must first run through its countdown.
    if (m_card->slot->format != AdFormat::Interstitial) return true;
    return m_card->seconds + 1e-6 >= m_settings.interstitialCloseSeconds;
}

void AdsService::HandleCardInput() {
    if (!m_card || m_card->shownFrame >= m_runtime.Clock().FrameCount()) return;
    Input* input = m_runtime.FindModule<Input>();
    if (!input) return;
    bool close = false;
    // Back obeys the same countdown as the button, so pressing it too early does nothing.
    if (input->BackPressed()) close = CanClose();
    if (input->PointerWentDown() && CanClose()) {
        Vec2 p = input->PointerPosition();
        // The card's rectangles are in render pixels, so the pointer must be converted before the
        // hit test.
        if (Renderer* r = FindRenderer()) p = r->PointsToPixels(p);
        AdCardLayout l = CardLayout();
        close = close || Inside(l.close, p) ||
                (m_card->slot->format == AdFormat::Interstitial && Inside(l.action, p));
    }
    if (!close) return;
    // Lets IsShowingFullScreen() stay true for the rest of this frame although the card is already
    // gone, so the same press does not reach the interface beneath.
    m_closedByPressFrame = m_runtime.Clock().FrameCount();
    CloseCard();
}

void AdsService::CloseCard() {
    // Needs a card on screen. Moving it to a local keeps the slot alive after m_card is emptied.
    Card card = std::move(*m_card);
    m_card.reset();
    // Used is not Loaded, so the ad must be loaded again before another Show can succeed.
    card.slot->state = State::Used;
    // The setting decides only whether the reward is queued before or after the closed answer; a
    // video closed before its end queues none.
    bool reward = card.finished && card.slot->format == AdFormat::Rewarded;
    if (reward && !m_settings.rewardAfterClose) Queue(Answer::Kind::Reward, card.slot);
    Queue(Answer::Kind::Closed, card.slot);
    if (reward && m_settings.rewardAfterClose) Queue(Answer::Kind::Reward, card.slot);
}

void AdsService::Deliver() {
    // Answers caused by these callbacks wait for the next frame.
    std::vector<Answer> due = std::move(m_answers);
    // New answers go into this emptied list, so callbacks can add to it without disturbing the
    // loop over `due`.
    m_answers.clear();
    for (Answer& a : due) {
        if (a.kind == Answer::Kind::Initialized) {
            // Set before the callback, which therefore already sees IsInitialized() as true.
            m_initialized = true;
            if (a.initialized) a.initialized();
            continue;
        }
        // Checked for each answer because an earlier callback in this batch may have destroyed the
        // ad. If a closed handler does so, a reward queued behind it is dropped.
        if (a.slot->state == State::Destroyed) continue;
        switch (a.kind) {
            case Answer::Kind::Loaded:
                a.slot->loaded.Invoke();
                break;
            case Answer::Kind::FailedToLoad:
                a.slot->failedToLoad.Invoke(a.error);
                break;
            case Answer::Kind::Opening:
                a.slot->opening.Invoke();
                break;
            case Answer::Kind::Closed:
                a.slot->closed.Invoke();
                break;
            case Answer::Kind::Reward:
                // The reward is read from the settings at delivery, so a Configure call made after
                // the card closed still affects it.
                a.slot->earnedReward.Invoke(m_settings.reward);
                break;
            case Answer::Kind::Initialized:
                break;
        }
    }
}

// --- What is on screen -----------------------------------------------------------------------

bool AdsService::IsShowingFullScreen() const {
    return m_card.has_value() || m_closedByPressFrame == m_runtime.Clock().FrameCount();
}

std::optional<AdFormat> AdsService::ShowingFormat() const {
    if (!m_card) return std::nullopt;
    return m_card->slot->format;
}

std::optional<RectF> AdsService::BannerRect() const {
    // Slots are in creation order, so of several visible banners the oldest one is reported.
    for (auto& weak : m_slots) {
        auto slot = weak.lock();
        if (slot && slot->format == AdFormat::Banner && slot->state == State::Loaded &&
            !slot->hidden)
            return BannerRectOf(*slot);
    }
    return std::nullopt;
}

float AdsService::BannerHeightPixels() const {
    // Takes the tallest banner, not the sum, since they all sit on the same bottom edge: heights
    // of 50 and 90 give 90.
    float height = 0.f;
    for (auto& weak : m_slots) {
        auto slot = weak.lock();
        if (slot && slot->format == AdFormat::Banner && slot->state == State::Loaded &&
            !slot->hidden && slot->position == AdPosition::Bottom)
            height = std::max(height, BannerRectOf(*slot).h);
    }
    return height;
}

std::optional<RectF> AdsService::CloseButtonRect() const {
    if (!CanClose()) return std::nullopt;
    return CardLayout().close;
}

float AdsService::CountdownSecondsLeft() const {
    if (!m_card) return 0.f;
    // Clamped because a card can stay up past its time: 7 s into a 5 s countdown gives 0, not -2.
    return std::max(0.f, CardSeconds() - float(m_card->seconds));
}

float AdsService::CardSeconds() const {
    // Reads the card without a check, so callers must make sure that one is on screen.
    return m_card->slot->format == AdFormat::Interstitial ? m_settings.interstitialCloseSeconds
                                                          : m_settings.rewardedVideoSeconds;
}

std::vector<AdsService::AdInfo> AdsService::LiveAds() const {
    std::vector<AdInfo> out;
    for (auto& weak : m_slots) {
        auto slot = weak.lock();
        if (!slot || slot->state == State::Destroyed) continue;
        // A banner is visible while loaded and not hidden, a full-screen ad only while its card is
        // up.
        bool visible = slot->format == AdFormat::Banner
                           ? slot->state == State::Loaded && !slot->hidden
                           : slot->state == State::Showing;
        out.push_back({slot->format, slot->unitId, ads_detail::StateName(slot->state), visible});
    }
    return out;
}

// --- Drawing ---------------------------------------------------------------------------------

void AdsService::Draw(Renderer& renderer) {
    if (!m_painter) return;
    for (auto& weak : m_slots) {
        auto slot = weak.lock();
        if (slot && slot->format == AdFormat::Banner && slot->state == State::Loaded &&
            !slot->hidden)
            m_painter->DrawBanner(renderer, BannerRectOf(*slot));
    }
    if (!m_card) return;
    AdCard card;
    card.format = m_card->slot->format;
    card.layout = CardLayout();
    card.seconds = m_card->seconds;
    card.canClose = CanClose();
    card.finished = m_card->finished;
    card.secondsLeft = CountdownSecondsLeft();
    card.lengthSeconds = CardSeconds();
    m_painter->DrawCard(renderer, card);
}

void AdsService::PrepareInterstitial() {
    Renderer* renderer = FindRenderer();
    // CardLayout picks its branch from the card on screen. Without one it returns the interstitial
    // layout, which is the one needed here.
    if (!m_painter || !renderer || m_card) return;
    AdCard card;
    card.format = AdFormat::Interstitial;
    card.layout = CardLayout();
    card.secondsLeft = card.lengthSeconds = m_settings.interstitialCloseSeconds;
    renderer->PrefetchScreenDraws([&] { m_painter->DrawCard(*renderer, card); });
}

// --- Layout ----------------------------------------------------------------------------------

Renderer* AdsService::FindRenderer() const {
    return m_runtime.FindModule<Renderer>();
}

void AdsService::EnsureOverlay() {
    if (m_overlayId >= 0) return;
    Renderer* r = FindRenderer();
    if (!r) return;
    // Remembered so that the destructor can tell whether the renderer it finds is the one holding
    // this overlay. The overlay's callbacks capture `this`, so they must not outlive the service.
    m_overlayRenderer = r;
    m_overlayId = r->AddOverlay([this](Renderer& renderer) { Draw(renderer); }, kOverlayOrder);
    r->SetOverlayCovers(m_overlayId,
                        [this] { return m_card && m_painter && m_painter->CardCoversScreen(); });
}

float AdsService::Scale() const {
    Renderer* r = FindRenderer();
    return r ? r->ViewportScale() : 1.f;
}

Vec2 AdsService::ScreenSize() const {
    Renderer* r = FindRenderer();
    // Without a renderer, a 1280 x 720 screen at scale 1 keeps layout and hit tests working.
    Int2 size = r ? r->RenderSize() : Int2{1280, 720};
    return {float(size.x), float(size.y)};
}

RectF AdsService::BannerRectOf(const Slot& slot) const {
    Vec2 screen = ScreenSize();
    // With 2 design pixels per dp and scale 1, a 320 x 50 dp banner is 640 x 100 pixels; at the
    // bottom of a 1280 x 720 screen it lies at x = 320, y = 620.
    float perDp = m_settings.designPixelsPerDp * Scale();
    float w = std::min(screen.x, slot.size.width * perDp);
    float h = std::min(screen.y, slot.size.height * perDp);
    float y = slot.position == AdPosition::Bottom ? screen.y - h : 0.f;
    return {std::round((screen.x - w) * 0.5f), std::round(y), std::round(w), std::round(h)};
}

AdCardLayout AdsService::CardLayout() const {
    AdCardLayout l;
    Vec2 screen = ScreenSize();
    float s = Scale();
    l.scale = s;
    l.screen = {0.f, 0.f, screen.x, screen.y};
    float margin = 24.f * s;
    float closeSize = 76.f * s;
    l.close = {screen.x - margin - closeSize, margin, closeSize, closeSize};
    // Centres the badge vertically on the close button: at scale 1, 24 + (76 - 40) / 2 = 42.
    l.badge = {margin, margin + (closeSize - 40.f * s) * 0.5f, 64.f * s, 40.f * s};
    if (m_card && m_card->slot->format == AdFormat::Rewarded) {
        // The video keeps 16:9 between the top row (badge, heading, close) and the bar below.
        float top = margin * 2.f + closeSize;
        float bottom = 120.f * s;
        // The tighter of width and height decides. At 1280 x 720 and scale 1 the width allows
        // 1232, but the height left is 720 - 124 - 120 = 476, which gives about 846 x 476; the bar
        // then starts at y = 628.
        float w = std::min(screen.x - 2.f * margin, (screen.y - top - bottom) * 16.f / 9.f);
        float h = w * 9.f / 16.f;
        l.panel = {(screen.x - w) * 0.5f, top, w, h};
        l.bar = {l.panel.x, l.panel.y + h + 28.f * s, w, 10.f * s};
    } else {
        float w = 760.f * s, h = 540.f * s;
        // At 1280 x 720 and scale 1 the panel lies at (260, 102), 12 pixels below centre.
        l.panel = {(screen.x - w) * 0.5f, (screen.y - h) * 0.5f + 12.f * s, w, h};
        float bw = 320.f * s, bh = 88.f * s;
        // Measured up from the panel's bottom edge, so the button follows the panel: 102 + 540 -
        // 88 - 36 = 518 at scale 1 on a 720-pixel-high screen.
        l.action = {(screen.x - bw) * 0.5f, l.panel.y + h - bh - 36.f * s, bw, bh};
    }
    return l;
}

}  // namespace engine
