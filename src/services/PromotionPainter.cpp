/*
 * Paints the promotion straight from the arguments of each call: positions come from the layout or
 * bar rectangle, and motion comes from the card's elapsed seconds, so no animation state is kept
 * between frames. DrawCard picks one of two full-screen paintings, and both end with the shared
 * close-or-countdown and badge helpers so that these lie on top. Sprites are looked up by name
 * through Art at draw time, and the DrawIf helpers skip the ones that come back null. Draw order
 * is layer order throughout: what is drawn later covers what came before.
 */
#include "services/PromotionPainter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"

using namespace engine;

namespace {

// The art set's palette.
constexpr Color kInk{0x2B / 255.f, 0x1B / 255.f, 0x2E / 255.f, 1.f};
constexpr Color kInkSoft{0x4A / 255.f, 0x33 / 255.f, 0x50 / 255.f, 1.f};
constexpr Color kNight{0x16 / 255.f, 0x0E / 255.f, 0x18 / 255.f, 1.f};
constexpr Color kCream{0xFF / 255.f, 0xF3 / 255.f, 0xD6 / 255.f, 1.f};
constexpr Color kSun{0xFF / 255.f, 0xC9 / 255.f, 0x3C / 255.f, 1.f};
constexpr Color kWhite = Color::White();

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

// Replaces just the first "{0}": "{0} s left" with 7 gives "7 s left". A text without the
// placeholder comes back unchanged.
std::string FormatNumber(const std::string& text, int value) {
    std::string out = text;
    if (auto at = out.find("{0}"); at != std::string::npos)
        out.replace(at, 3, std::to_string(value));
    return out;
}

// Takes the centre and returns a rectangle by its top-left corner: centre (100, 50) with size 40 x
// 20 gives {80, 40, 40, 20}.
RectF Centred(float cx, float cy, float w, float h) {
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

// `sprite` scaled to cover `box` (keeping its aspect), centred on it.
RectF Cover(const Sprite& sprite, const RectF& box) {
    // The larger of the two ratios fills both sides and lets the other overflow: a 1000 x 500
    // picture on an 800 x 600 box gets max(0.8, 1.2) = 1.2 and is drawn 1200 x 600, with 200
    // beyond the box on the left and right. A sprite without pixels returns the box itself, which
    // avoids dividing by zero.
    Int2 px = sprite.SourcePixels();
    if (px.x <= 0 || px.y <= 0) return box;
    float k = std::max(box.w / float(px.x), box.h / float(px.y));
    return Centred(box.x + box.w * 0.5f, box.y + box.h * 0.5f, px.x * k, px.y * k);
}

TextStyle Style(float size, bool bold, TextAnchor anchor = TextAnchor::MiddleCenter,
                bool wrap = false) {
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.anchor = anchor;
    s.wrap = wrap;
    return s;
}

// A short-lived view of the atlas, made on the stack of each drawing method. It holds a plain
// pointer and owns nothing, so it must not outlive the painter's m_atlas. A null atlas or an empty
// name yields nullptr.
class Art {
public:
    explicit Art(const SpriteAtlas* atlas) : m_atlas(atlas) {}
    SpritePtr Get(const std::string& name) const {
        return m_atlas && !name.empty() ? m_atlas->Get(name) : nullptr;
    }
    // The frame of an atlas animation shown after `seconds`.
    SpritePtr Frame(const std::string& animation, double seconds) const {
        if (!m_atlas || animation.empty()) return nullptr;
        const SpriteAtlas::Animation* a = m_atlas->GetAnimation(animation);
        if (!a || a->frames.empty()) return nullptr;
        // Loops the animation: at 10 frames a second with 4 frames, 0.75 s gives 7, and 7 % 4
        // shows frame 3. Negative time is raised to 0 first, because converting a negative value
        // to size_t is undefined.
        auto i = size_t(std::max(0.0, seconds) * a->fps) % a->frames.size();
        return a->frames[i];
    }

private:
    const SpriteAtlas* m_atlas;
};

// Lets callers pass a lookup result unchecked; a null sprite draws nothing and the rest of the
// picture stays as it is.
void DrawIf(Renderer& r, const SpritePtr& sprite, const RectF& dst, Color c = kWhite,
            float grey = 0.f) {
    if (sprite) r.DrawSpriteScreen(*sprite, dst, c, grey);
}

void DrawSlicedIf(Renderer& r, const SpritePtr& sprite, const RectF& dst, float border,
                  Color c = kWhite, float grey = 0.f) {
    if (sprite) r.DrawSpriteSlicedScreen(*sprite, dst, border, c, grey);
}

}  // namespace

PromotionPainter::PromotionPainter(std::shared_ptr<const SpriteAtlas> atlas, PromotionArt art,
                                   PromotionTexts texts)
    : m_atlas(std::move(atlas)), m_art(std::move(art)), m_texts(std::move(texts)) {}

// Uses only the position and height of `box`; the width follows from the text, so callers may pass
// 0 for it. An empty text drops the pill as well.
void PromotionPainter::DrawBadge(Renderer& r, const RectF& box, float s) {
    const std::string& text = m_texts.adBadge;
    if (text.empty()) return;
    TextStyle style = Style(box.h * 0.55f, true);
    // At least 1.6 heights wide, otherwise the text plus 0.45 heights on either side: for a height
    // of 40, a text 50 wide gives 86, while one 20 wide gives 56 and is widened to 64.
    float w = std::max(box.h * 1.6f, r.MeasureText(text, style).x + box.h * 0.9f);
    RectF pill{box.x, box.y, w, box.h};
    DrawSlicedIf(r, Art(m_atlas.get()).Get(m_art.badge), pill, box.h / 56.f);
    r.DrawTextScreen(text, style, {pill.x, pill.y - s, pill.w, pill.h}, kWhite);
}

// Shows either the close button or the number of seconds left, never both, in the same place of
// the layout.
void PromotionPainter::DrawCloseOrCountdown(Renderer& r, const AdCard& card) {
    Art art(m_atlas.get());
    const RectF& c = card.layout.close;
    if (card.canClose) {
        // Once the reward is earned the close button beats gently: it is the way to collect.
        float grow = card.finished ? 1.f + 0.06f * float(std::sin(card.seconds * 6.0)) : 1.f;
        // Scaled about its centre, between 0.94 and 1.06 of its size in a beat of about one
        // second, so the button stays in place. Only the drawing grows; the layout's rectangle is
        // untouched.
        DrawIf(r, art.Get(m_art.closeButton),
               Centred(c.x + c.w * 0.5f, c.y + c.h * 0.5f, c.w * grow, c.h * grow));
        return;
    }
    DrawIf(r, art.Get(m_art.countdownDisc), c);
    // Rounds up, so 2.3 s reads 3. The small subtraction keeps float noise from adding a second:
    // 3.00005 still reads 3 and not 4. The lower bound of 1 below keeps a 0 from showing while
    // closing is not yet allowed.
    int left = int(std::ceil(card.secondsLeft - 1e-4f));
    r.DrawTextScreen(std::to_string(std::max(1, left)), Style(c.h * 0.46f, true),
                     {c.x, c.y - c.h * 0.05f, c.w, c.h}, kWhite);
}

// Sizes are fractions of the bar's height, so the strip scales as a whole. At a height of 100 the
// padding is 17, the logo 210 x 70 and the button 68; in a bar 800 wide the pitch gets the 411 or
// so left between logo and button.
void PromotionPainter::DrawBanner(Renderer& r, const RectF& b) {
    Art art(m_atlas.get());
    float h = b.h, pad = h * 0.17f;
    DrawSlicedIf(r, art.Get(m_art.bannerPanel), b, h / 120.f);

    // [Ad] [logo] [pitch, up to two lines] [play]
    float badgeH = h * 0.3f;
    // Width 0 is a placeholder, as DrawBadge works out its own. The logo's x below reserves the
    // pill's minimum width of 1.6 heights.
    RectF badge{b.x + pad, b.y + (h - badgeH) * 0.5f, 0.f, badgeH};
    DrawBadge(r, badge, h / 80.f);
    float x = badge.x + badgeH * 1.6f + pad * 0.5f;

    float logoH = h * 0.7f;
    RectF logo{x, b.y + (h - logoH) * 0.5f, logoH * 3.f, logoH};
    DrawIf(r, art.Get(m_art.logo), logo);

    float button = h * 0.68f;
    RectF play{b.x + b.w - pad - button, b.y + (h - button) * 0.5f, button, button};
    DrawIf(r, art.Get(m_art.actionButtonRound), play);
    DrawIf(r, art.Get(m_art.playIcon),
           Centred(play.x + play.w * 0.53f, play.y + play.h * 0.47f, button * 0.5f, button * 0.5f));

    float textX = logo.x + logo.w + pad * 0.6f;
    RectF text{textX, b.y, play.x - pad * 0.6f - textX, h};
    r.DrawTextScreen(m_texts.bannerLine,
                     Style(h * 0.22f, true, TextAnchor::MiddleCenter, true), text, kInk);
}

void PromotionPainter::DrawCard(Renderer& r, const AdCard& card) {
    // Any format other than Interstitial is painted as the rewarded video.
    if (card.format == AdFormat::Interstitial)
        DrawInterstitial(r, card);
    else
        DrawRewarded(r, card);
}

void PromotionPainter::DrawInterstitial(Renderer& r, const AdCard& card) {
    Art art(m_atlas.get());
    const AdCardLayout& l = card.layout;
    float s = l.scale;
    double t = card.seconds;

    // Covers the whole screen before anything else, which CardCoversScreen promises, even when the
    // backdrop is not in the atlas.
    r.FillRectScreen(l.screen, kInk);
    if (SpritePtr back = art.Get(m_art.backdrop))
        r.DrawSpriteScreen(*back, Cover(*back, l.screen));
    DrawIf(r, art.Get(m_art.dim), l.screen);

    const RectF& p = l.panel;
    DrawSlicedIf(r, art.Get(m_art.card), p, 1.25f * s);
    r.DrawTextScreen(m_texts.interstitialTitle, Style(32.f * s, true),
                     {p.x, p.y + 4.f * s, p.w, 68.f * s}, kWhite);

    // y runs down the card as a cursor. At scale 1, from the panel's top: the logo fills 86 to
    // 246, the pitch 252 to 316, and the scene's row is centred at 362. Changing one step moves
    // everything below it.
    float y = p.y + 86.f * s;
    DrawIf(r, art.Get(m_art.logo),
           Centred(p.x + p.w * 0.5f, y + 80.f * s, 480.f * s, 160.f * s));
    y += 166.f * s;
    r.DrawTextScreen(m_texts.interstitialLine,
                     Style(27.f * s, true, TextAnchor::MiddleCenter, true),
                     {p.x + 60.f * s, y, p.w - 120.f * s, 64.f * s}, kInk);
    y += 70.f * s;

    // A little scene of the game: the mouse pulls its trail towards a cherry, a cat waits.
    float tile = 44.f * s, row = y + 40.f * s;
    // Half the scene's width: at scale 1 it reaches from -22 (left edge of the first trail tile)
    // to about 512 (right edge of the cat), so its middle lies near 245 and the scene sits centred
    // on the card.
    float startX = p.x + p.w * 0.5f - 245.f * s;
    SpritePtr trail = art.Get(m_art.videoTrail);
    for (int i = 0; i < 5; ++i)
        DrawIf(r, trail, Centred(startX + i * tile, row + 6.f * s, tile, tile));
    float bob = float(std::sin(t * 5.0)) * 3.f * s;
    DrawIf(r, art.Frame(m_art.heroAnimation, t),
           Centred(startX + 5.2f * tile, row - 2.f * s, 84.f * s, 84.f * s));
    DrawIf(r, art.Get(m_art.bonusSprite),
           Centred(startX + 7.6f * tile, row + bob, 60.f * s, 60.f * s));
    DrawIf(r, art.Frame(m_art.catAnimation, t),
           Centred(startX + 10.6f * tile, row - 4.f * s, 92.f * s, 92.f * s));

    // Until the card may be closed the button is greyed and slightly transparent, so it reads as
    // disabled. This affects the look only; no input is handled here.
    bool ready = card.canClose;
    DrawSlicedIf(r, art.Get(m_art.actionButton), l.action, s,
                 ready ? kWhite : WithAlpha(kWhite, 0.75f), ready ? 0.f : 0.85f);
    r.DrawTextScreen(m_texts.interstitialAction, Style(32.f * s, true),
                     {l.action.x, l.action.y - 5.f * s, l.action.w, l.action.h},
                     ready ? kWhite : WithAlpha(kWhite, 0.8f));

    DrawCloseOrCountdown(r, card);
    DrawBadge(r, l.badge, s);
}

// Works the whole scene out from `t`, so the trail and the cherry follow from where the mouse is
// and start afresh with each lap.
void PromotionPainter::DrawVideoScene(Renderer& r, const RectF& f, float s, double t) {
    Art art(m_atlas.get());
    // The backdrop, the ground and the mouse reach past the frame, so drawing is clipped to it.
    // Each way out must pass the reset at the end, or what is drawn next would be cut to the frame
    // too.
    r.SetClipScreen(&f);
    r.FillRectScreen(f, kInk);
    if (SpritePtr back = art.Get(m_art.backdrop))
        r.DrawSpriteScreen(*back, Cover(*back, f));

    // Three rows of free ground; the mouse runs along the middle one, laying its trail.
    float tile = f.h / 6.5f;
    // One column more than covers the width: a frame 1150 x 650 has tiles of 100 and 12 + 1 = 13
    // columns. The spare one also gives the mouse room to run fully out of sight.
    int columns = int(std::ceil(f.w / tile)) + 1;
    float top = f.y + f.h - 3.6f * tile;
    SpritePtr ground = art.Get(m_art.videoGround);
    SpritePtr trail = art.Get(m_art.videoTrail);
    // Tiles are drawn half a unit larger than their spacing, so neighbours overlap and no seams
    // show between them.
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < columns; ++c)
            DrawIf(r, ground, {f.x + c * tile, top + row * tile, tile + 0.5f, tile + 0.5f});

    constexpr double kLap = 4.5;  // seconds for one run across
    double lap = std::fmod(t, kLap) / kLap;
    // Runs from one tile left of the frame to `columns` tiles right of its left edge, -100 to 1300
    // in the example above. Both ends are outside the clip, so the jump back at the end of a lap
    // is not seen.
    float heroX = f.x + float(-1.0 + lap * (columns + 1)) * tile;
    float midY = top + tile * 1.5f;
    // Lays a tile once the mouse's centre has passed its right edge: at 2.5 tiles, tiles 0 and 1
    // are drawn.
    for (int c = 0; f.x + (c + 1) * tile <= heroX; ++c)
        DrawIf(r, trail, {f.x + c * tile, top + tile, tile + 0.5f, tile + 0.5f});

    float bonusX = f.x + f.w * 0.72f;
    // The cherry disappears as the mouse's centre comes within 0.3 tiles of it, as if eaten, and
    // is back on the next lap.
    if (heroX < bonusX - tile * 0.3f)
        DrawIf(r, art.Get(m_art.bonusSprite),
               Centred(bonusX, midY + float(std::sin(t * 5.0)) * tile * 0.06f, tile * 0.9f,
                       tile * 0.9f));

    float cat = tile * 1.35f;
    DrawIf(
        r, art.Frame(m_art.catAnimation, t),
        Centred(f.x + f.w * float(0.42 + 0.22 * std::sin(t * 1.6)), top + tile * 0.45f, cat, cat));
    // The second cat has its own speed and range and runs its animation 0.4 s ahead, so the two do
    // not move in step.
    DrawIf(
        r, art.Frame(m_art.catAnimation, t + 0.4),
        Centred(f.x + f.w * float(0.30 + 0.2 * std::cos(t * 1.1)), top + tile * 2.45f, cat, cat));
    DrawIf(r, art.Frame(m_art.heroAnimation, t),
           Centred(heroX, midY - tile * 0.08f, tile * 1.3f, tile * 1.3f));

    DrawIf(r, art.Get(m_art.logo), {f.x + 22.f * s, f.y + 16.f * s, 300.f * s, 100.f * s});
    r.SetClipScreen(nullptr);
}

// Paints the video, then the end card over it once finished, then the controls. The scene keeps
// moving under the end card.
void PromotionPainter::DrawRewarded(Renderer& r, const AdCard& card) {
    Art art(m_atlas.get());
    const AdCardLayout& l = card.layout;
    float s = l.scale;
    const RectF& f = l.panel;

    r.FillRectScreen(l.screen, kNight);
    DrawVideoScene(r, f, s, card.seconds);

    if (card.finished) {
        // The end card: the reward, and how to collect it.
        r.FillRectScreen(f, WithAlpha(kInk, 0.55f));
        RectF end = Centred(f.x + f.w * 0.5f, f.y + f.h * 0.5f + 20.f * s, 500.f * s, 230.f * s);
        DrawSlicedIf(r, art.Get(m_art.endCard), end, s);
        float grow = 1.f + 0.05f * float(std::sin(card.seconds * 4.0));
        // Centred on the panel's top edge, so half of it rises above; its lower half ends about 60
        // units down, where the first text starts.
        DrawIf(r, art.Get(m_art.rewardIcon),
               Centred(end.x + end.w * 0.5f, end.y, 120.f * s * grow, 120.f * s * grow));
        r.DrawTextScreen(m_texts.rewardedEarned, Style(42.f * s, true),
                         {end.x, end.y + 60.f * s, end.w, 70.f * s}, kInk);
        r.DrawTextScreen(m_texts.rewardedCollect, Style(25.f * s, false),
                         {end.x, end.y + 130.f * s, end.w, 50.f * s}, kInkSoft);
    }

    // The top row: the badge, the heading, the close button.
    float headX = l.badge.x + 120.f * s;
    r.DrawTextScreen(m_texts.rewardedHeading, Style(26.f * s, true),
                     {headX, l.close.y, l.close.x - 16.f * s - headX, l.close.h}, kCream);

    // The bar and the time left under the video.
    float length = std::max(1e-3f, card.lengthSeconds);
    // The floor on the length prevents a division by zero, and the clamp holds the bar at full
    // when time runs past the end: 36 s of 30 gives 1.2, drawn as 1.
    float done = std::clamp(float(card.seconds) / length, 0.f, 1.f);
    r.FillRectScreen(l.bar, WithAlpha(kWhite, 0.22f));
    r.FillRectScreen({l.bar.x, l.bar.y, l.bar.w * done, l.bar.h}, kSun);
    float knob = l.bar.h * 2.2f;
    r.FillRectScreen(
        Centred(l.bar.x + l.bar.w * done, l.bar.y + l.bar.h * 0.5f, knob * 0.45f, knob), kWhite);

    float icon = 44.f * s, rowY = l.bar.y + l.bar.h + 14.f * s;
    DrawIf(r, art.Get(m_art.videoIcon), {l.bar.x, rowY, icon, icon});
    // Rounded like the number on the countdown disc, so the two agree: 4.2 s left reads 5 in both.
    std::string left = card.finished
                           ? m_texts.rewardedCollect
                           : FormatNumber(m_texts.rewardedRemaining,
                                          int(std::ceil(card.secondsLeft - 1e-4f)));
    r.DrawTextScreen(left, Style(24.f * s, true, TextAnchor::MiddleLeft),
                     {l.bar.x + icon + 12.f * s, rowY, l.bar.w, icon}, kWhite);

    DrawCloseOrCountdown(r, card);
    DrawBadge(r, l.badge, s);
}

