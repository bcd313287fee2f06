/*
 * Measures and draws a text, converting between canvas units and render pixels by the vertical
 * scale. Draw takes one of three paths: a scaled copy of the last texture while the scale is
 * changing, a normal draw with an optional shadow, or a single clipped line with a caret for
 * editing. The normal path and Prepare record m_rest and m_restScale, which the scaled path
 * depends on. Best fit searches for a pixel size, caches it, and lets the fit group lower it to
 * the smallest its members need.
 */
#include "engine/ui/UIText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool IsContinuationByte(unsigned char c) {
    // UTF-8 bytes after the first of a character have the form 10xxxxxx, so 0xA9 in the pair C3 A9
    // is one and 0xC3 is not.
    return (c & 0xC0) == 0x80;
}

// The same vertical placement, lines aligned to the left: an edited text runs from its left.
TextAnchor LeftOf(TextAnchor a) {
    // Anchors run in rows of three with the left one first, so middle centre, in row 1, becomes 3,
    // the middle left.
    return TextAnchor(VerticalPart(a) * 3);
}

}  // namespace

Renderer* UIText::FindRenderer() const {
    return runtime().FindModule<Renderer>();
}

float UIText::PixelScale() const {
    const RectTransform* rt = FindRectTransform();
    float s = rt ? std::abs(rt->LossyScale().y) : 1.f;
    // Callers divide by this, so a zero scale is answered as 1.
    return s > 0.f ? s : 1.f;
}

TextStyle UIText::StyleAt(float pixelSize) const {
    TextStyle s;
    s.font = font;
    s.bold = bold;
    s.size = std::max(1.f, std::round(pixelSize));
    s.anchor = alignment;
    s.wrap = wrap;
    return s;
}

Vec2 UIText::PreferredSize(float wrapWidth) const {
    Renderer* r = FindRenderer();
    if (!r || text.empty()) return {};
    float scale = PixelScale();
    // At scale 1.5 a 28 unit font is measured at 42 pixels, and a measured width of 300 pixels
    // comes back as 200 units.
    Vec2 px = r->MeasureText(text, StyleAt(fontSize * scale),
                             wrap && wrapWidth > 0.f ? std::max(1.f, wrapWidth * scale) : 0.f);
    return px / scale;
}

int UITextFitGroup::Fit(const UIText* member, int ownPixels) {
    int smallest = ownPixels;
    bool known = false;
    for (auto& [who, pixels] : m_members) {
        if (who == member) {
            // The member's own need is stored, not the shared answer; otherwise the group could
            // shrink but not grow back. With needs of 20, 24 and 28, each member is answered 20.
            pixels = ownPixels;
            known = true;
        } else {
            smallest = std::min(smallest, pixels);
        }
    }
    if (!known) m_members.emplace_back(member, ownPixels);
    return smallest;
}

int UITextFitGroup::Peek(const UIText* member, int ownPixels) const {
    int smallest = ownPixels;
    for (const auto& [who, pixels] : m_members)
        if (who != member) smallest = std::min(smallest, pixels);
    return smallest;
}

void UITextFitGroup::Leave(const UIText* member) {
    std::erase_if(m_members, [member](const auto& m) { return m.first == member; });
}

void UIText::OnDestroy() {
    // The group holds a raw pointer to this text, and its entry would go on limiting the other
    // members' size.
    if (fitGroup) fitGroup->Leave(this);
    UIGraphic::OnDestroy();
}

int UIText::DrawnPixelSize(const UIRenderState& state, bool inGroup) {
    float scale = std::abs(state.frame.scale.y);
    int full = std::max(1, int(std::lround(fontSize * scale)));
    if (!bestFit || text.empty()) return full;
    int box[2] = {int(state.rect.w), int(state.rect.h)};
    if (m_fitText == text && m_fitBox[0] == box[0] && m_fitBox[1] == box[1] &&
        m_fitMax == fontSize && m_fitMin == minSize)
        return fitGroup && inGroup ? fitGroup->Fit(this, m_fitPixels) : m_fitPixels;
    Renderer* r = FindRenderer();
    int lo = std::max(1, std::min(full, int(std::lround(minSize * scale))));
    // Stays at the minimum when no size fits, so the text may then overflow its box.
    int answer = lo;
    if (r) {
        auto fits = [&](int px) {
            Vec2 size = r->MeasureText(text, StyleAt(float(px)), wrap ? state.rect.w : 0.f);
            return size.x <= state.rect.w + 0.5f && size.y <= state.rect.h + 0.5f;
        };
        // The largest size that fits; sizes are whole pixels, so a few measurements do.
        int hi = full;
        // Binary search: between 12 and 28 with 22 the largest that fits, it tries 20 (fits), 24
        // (too big), 22 (fits) and 23 (too big), and answers 22.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                answer = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    m_fitText = text;
    m_fitBox[0] = box[0];
    m_fitBox[1] = box[1];
    m_fitMax = fontSize;
    m_fitMin = minSize;
    m_fitPixels = answer;
    return fitGroup && inGroup ? fitGroup->Fit(this, answer) : answer;
}

float UIText::CaretOffset(int byteIndex) const {
    Renderer* r = FindRenderer();
    if (!r || byteIndex <= 0 || text.empty()) return 0.f;
    float scale = PixelScale();
    TextStyle style = StyleAt(fontSize * scale);
    Font* f = r->ResolveFont(style);
    TTF_Font* face = f ? f->AtSize(int(style.size)) : nullptr;
    if (!face) return 0.f;
    // An index past the end measures the whole text. The index should fall between characters, or
    // the prefix ends in a broken one.
    std::string prefix = text.substr(0, std::min(size_t(byteIndex), text.size()));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face, prefix.c_str(), &w, &h) != 0) return 0.f;
    return float(w) / scale;
}

int UIText::ByteIndexAt(float x) const {
    int best = 0;
    float bestDistance = std::abs(x);
    for (size_t i = 1; i <= text.size(); ++i) {
        // Caret places lie only between whole characters; the end of the text is one as well.
        if (i < text.size() && IsContinuationByte((unsigned char)text[i])) continue;
        float d = std::abs(CaretOffset(int(i)) - x);
        // A tie keeps the earlier place. With places at 0, 10 and 20, x = 14 picks the one at 10.
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

void UIText::OnCanvasLayout() {
    if (!fitHeightToText) return;
    RectTransform& rt = rectTransform();
    RectF rect = rt.Rect();
    float height = text.empty() ? 0.f : PreferredSize(rect.w).y;
    // The height that comes from the anchors alone. With a rectangle 100 high and sizeDelta.y -20
    // it is 120, so a text 50 high sets sizeDelta.y to -70, and repeating the step changes
    // nothing.
    float anchorSpan = rect.h - rt.sizeDelta.y;
    rt.sizeDelta.y = height - anchorSpan;
}

void UIText::Prepare(Renderer& renderer, const UIRenderState& state) {
    if (text.empty()) return;
    // Left out of its fit group: a text not shown when the view opens must not shrink the
    // others.
    int px = DrawnPixelSize(state, false);
    if (bestFit && fitGroup) px = fitGroup->Peek(this, px);
    const TextStyle style = StyleAt(float(px));
    renderer.PrepareTextScreen(text, style, state.rect);
    // Remembered so that the first frames of an opening view can scale this texture.
    m_rest = Renderer::TextMadeFor(style, state.rect);
    m_restScale = std::abs(state.frame.scale.y);
}

bool UIText::Shadow(const RectF& box, float scale, Color color, RectF& at, Color& shade) const {
    if (!(shadowColor.a > 0.f && color.a > 0.f)) return false;
    shade = shadowColor;
    // The shadow fades with the text: 0.5 under a text at 0.4 is drawn at 0.2.
    shade.a *= color.a;
    at = {box.x + shadowOffset.x * scale, box.y + shadowOffset.y * scale, box.w, box.h};
    return true;
}

bool UIText::DrawScaled(Renderer& renderer, const UIRenderState& state, Color c) {
    const float scale = std::abs(state.frame.scale.y);
    // Asked before any return, so that each call records the scale for the next frame's
    // comparison.
    const bool still = m_scale.Ask(renderer.FrameNumber(), scale);
    if (still || m_rest.size == 0 || !(m_restScale > 0.f) || scale == m_restScale) return false;
    const TextStyle style = StyleAt(float(m_rest.size));
    const float k = scale / m_restScale;
    RectF at;
    Color shade;
    if (Shadow(state.rect, scale, c, at, shade) &&
        !renderer.DrawTextScaledScreen(text, style, m_rest, k, at, shade))
        return false;
    return renderer.DrawTextScaledScreen(text, style, m_rest, k, state.rect, c);
}

void UIText::Draw(Renderer& renderer, const UIRenderState& state) {
    Color c = DrawColor(state);
    bool editing = clipToRect || m_caret >= 0 || m_scrollX != 0.f;
    // An empty field still has to show its caret.
    if (text.empty() && !(editing && m_caretVisible)) return;
    if (!editing && DrawScaled(renderer, state, c)) return;
    float scale = std::abs(state.frame.scale.y);
    int px = DrawnPixelSize(state);
    TextStyle style = StyleAt(float(px));
    RectF box = state.rect;
    if (!editing) {
        m_rest = Renderer::TextMadeFor(style, box);
        m_restScale = scale;
        RectF at;
        Color shade;
        if (Shadow(box, scale, c, at, shade)) renderer.DrawTextScreen(text, style, at, shade);
        renderer.DrawTextScreen(text, style, box, c);
        return;
    }
    // One line from the left, scrolled and clipped to the rectangle.
    style.wrap = false;
    style.anchor = LeftOf(alignment);
    // Setting a clip replaces the mask's, so the two are intersected to keep the text inside a
    // scrolling viewport.
    RectF clip = state.clipped ? RectIntersection(state.clip, box) : box;
    renderer.SetClipScreen(&clip);
    float shift = m_scrollX * scale;
    Vec2 textSize = renderer.MeasureText(text, style);
    // The line starts left of the box by the scroll and is wide enough for the whole text: box x
    // 10 and width 100, shift 30, text 150 give x -20 and width 151.
    RectF lineBox{box.x - shift, box.y, std::max(box.w + shift, textSize.x + 1.f), box.h};
    renderer.DrawTextScreen(text, style, lineBox, c);
    if (m_caret >= 0 && m_caretVisible) {
        Font* f = renderer.ResolveFont(style);
        TTF_Font* face = f ? f->AtSize(px) : nullptr;
        float lineHeight = face ? float(TTF_FontHeight(face)) : float(px);
        float x = lineBox.x + CaretOffset(m_caret) * scale;
        // The vertical part is 0, 1 or 2 halves of the free height: a line of 30 in a box of 40
        // starts 0, 5 or 10 down.
        float y = box.y + (box.h - lineHeight) * 0.5f * float(VerticalPart(style.anchor));
        float w = std::max(1.f, std::round(2.f * scale));
        Color cc = m_caretColor;
        cc.a *= state.alpha;
        renderer.FillRectScreen({std::round(x), std::round(y), w, lineHeight}, cc);
    }
    // Hands back the clip that was in force, for whatever is drawn next.
    renderer.SetClipScreen(state.clipped ? &state.clip : nullptr);
}

}  // namespace engine
