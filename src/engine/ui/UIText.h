// A text on the interface, set in DejaVu Sans (which covers Vietnamese) unless a font is
// given: placed in its rectangle by `alignment`, broken into lines at the rectangle's width
// when `wrap`, optionally shrunk to fit (`bestFit`), with an optional drop shadow that keeps
// white labels readable on bright skins.
//
// Sizes are canvas units (the em size at the canvas's scale). A text does not catch the
// pointer by default (`raycastTarget` false), so a label never hides the button under it.
// Texts are drawn upright: RectTransform::localRotation turns images only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TextStyle.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

class Font;
class UIText;

// Labels that read at one size, such as the captions of a row of buttons: each best-fit
// member is drawn at the smallest size any member needed to fit its own rectangle the last
// time it was drawn, so one long translation does not leave its button alone in small type.
class UITextFitGroup {
public:
    // Called by a member each time it is drawn; answers the size it is to use.
    int Fit(const UIText* member, int ownPixels);
    // The size Fit would answer, `member` left out of the group.
    int Peek(const UIText* member, int ownPixels) const;
    void Leave(const UIText* member);

private:
    std::vector<std::pair<const UIText*, int>> m_members;
};

class UIText : public UIGraphic {
public:
    std::string text;  // UTF-8; '\n' breaks lines
    float fontSize = 28.f;
    std::shared_ptr<Font> font;  // nullptr: DejaVu Sans
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    // Shrink the size (down to `minSize`, never above `fontSize`) until the text fits the
    // rectangle.
    bool bestFit = false;
    float minSize = 12.f;
    // With bestFit: the labels this one keeps the same size as (null: none).
    std::shared_ptr<UITextFitGroup> fitGroup;
    // A copy drawn first, `shadowOffset` canvas units away; transparent: none.
    Color shadowColor{0.f, 0.f, 0.f, 0.f};
    Vec2 shadowOffset{0.f, 2.f};
    // Keep the rectangle's height equal to the text's height at the rectangle's width (a log
    // row whose message may take several lines); applied in the layout step.
    bool fitHeightToText = false;
    // Draw as one line from the left, clipped to the rectangle (the text of an input field).
    bool clipToRect = false;

    UIText() { raycastTarget = false; }

    // The size the text takes (canvas units), broken at `wrapWidth` canvas units when it is
    // positive and `wrap` is set.
    Vec2 PreferredSize(float wrapWidth = 0.f) const;
    // The em size it is drawn at (after best fit, and the fit group's smallest when
    // `inGroup`), render pixels. Not in its group, the text is not counted in the group.
    int DrawnPixelSize(const UIRenderState& state, bool inGroup = true);

    // --- Editing decorations (used by UIInputField) -----------------------------------------
    // Draws a caret before byte `byteIndex` of the text (negative: none) and shifts the text
    // `scrollX` canvas units to the left, clipped to the rectangle. A text with a caret is
    // drawn as one line.
    void SetCaret(int byteIndex, bool visible, Color caretColor) {
        m_caret = byteIndex;
        m_caretVisible = visible;
        m_caretColor = caretColor;
    }
    void SetScrollX(float scrollX) { m_scrollX = scrollX; }
    // The x of the caret place before byte `byteIndex`, canvas units from the left of the
    // text (0 for the start).
    float CaretOffset(int byteIndex) const;
    // The byte index of the caret place nearest to `x` canvas units from the text's left.
    int ByteIndexAt(float x) const;

    // While its scale changes from frame to frame (a view growing open or shrinking shut), the
    // text keeps the texture it was last drawn with at a still scale, scaled: no text is
    // rendered in those frames. Once the scale holds still it is drawn crisp at its size.
    void Draw(Renderer& renderer, const UIRenderState& state) override;
    // Makes the texture of its text as drawn in `state` (its fit group left as it is), kept
    // until it is drawn.
    void Prepare(Renderer& renderer, const UIRenderState& state) override;
    void OnCanvasLayout() override;
    void OnDestroy() override;

private:
    TextStyle StyleAt(float pixelSize) const;
    // Draws the texture made at the last still scale scaled to `state`, when the scale is
    // changing and that texture is there.
    bool DrawScaled(Renderer& renderer, const UIRenderState& state, Color color);
    // Where and in what colour the shadow of the text drawn in `box` at `scale` in `color`
    // goes; false when it has none.
    bool Shadow(const RectF& box, float scale, Color color, RectF& at, Color& shade) const;
    Renderer* FindRenderer() const;
    float PixelScale() const;

    int m_caret = -1;
    bool m_caretVisible = false;
    Color m_caretColor = Color::White();
    float m_scrollX = 0.f;
    // Best fit answer for the last text and box.
    std::string m_fitText;
    int m_fitBox[2] = {-1, -1};
    float m_fitMax = 0.f, m_fitMin = 0.f;
    int m_fitPixels = 0;
    // The texture drawn at the last still scale (size 0: none), and the scale of each draw.
    TextMade m_rest;
    float m_restScale = 0.f;
    HeldStill<float> m_scale;
};

}  // namespace engine
