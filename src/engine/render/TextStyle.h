// How a text is set: font, size, where it sits in its box, wrapping.
#pragma once

#include <memory>

namespace engine {

class Font;

// Where a text sits relative to its anchor point or inside its box; the horizontal part also
// aligns the lines of a multi-line text.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 left, 1 centre, 2 right.
constexpr int HorizontalPart(TextAnchor a) { return int(a) % 3; }
// 0 upper, 1 middle, 2 lower.
constexpr int VerticalPart(TextAnchor a) { return int(a) / 3; }

struct TextStyle {
    // nullptr: the renderer's default font (DejaVu Sans), bold when `bold`.
    std::shared_ptr<Font> font;
    bool bold = false;
    // The em size in render pixels (screen text) or world units (TextRenderer).
    float size = 24.f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // Screen text only: break lines at the box's width (lines always break at '\n').
    bool wrap = false;
};

// How a screen text is rendered for its box: its em size and wrap width, render pixels (see
// Renderer::TextMadeFor).
struct TextMade {
    int size = 0;
    int wrap = 0;  // 0: broken at '\n' only
};

}  // namespace engine
