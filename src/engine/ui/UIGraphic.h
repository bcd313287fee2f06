// The base of the widgets that draw something (UIImage, UIText...): a colour, whether it
// catches the pointer, and the drawing hook the canvas calls.
#pragma once

#include <cstdint>

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIFrame.h"

namespace engine {

class Canvas;
class Renderer;

// Whether what a graphic is drawn at (its scale, its size in pixels) is what it was drawn at in
// the frame before: an animated view changes it from frame to frame. Asked once a draw, with
// the renderer's frame number.
template <class T>
class HeldStill {
public:
    bool Ask(std::uint64_t frame, const T& now) {
        const bool still = m_frame != 0 && m_frame + 1 == frame && now == m_last;
        m_frame = frame;
        m_last = now;
        return still;
    }

private:
    std::uint64_t m_frame = 0;
    T m_last{};
};

// What the canvas knows about an object when it draws or hit-tests it.
struct UIRenderState {
    UIFrame frame;             // own units to render pixels
    RectF rect{};              // the object's rectangle on the screen, render pixels
    float alpha = 1.f;         // the product of the canvas groups above (and on) the object
    bool interactable = true;  // no canvas group above forbids interaction
    bool clipped = false;      // a UIRectMask above limits drawing and hits to `clip`
    RectF clip{};
    const Canvas* canvas = nullptr;
};

class UIGraphic : public UIBehaviour {
public:
    Color color = Color::White();
    // Whether the pointer can hit this graphic. The top-most hit graphic (in drawing order)
    // receives the pointer's events, and nothing behind it does.
    bool raycastTarget = true;

    // Draws the graphic. Called by its canvas with the clip of the masks above in place.
    virtual void Draw(Renderer& renderer, const UIRenderState& state) = 0;
    // Makes ahead what drawing it in `state` would first have to make (pictures, font sizes),
    // drawing nothing: its canvas calls it for a view not shown yet (see
    // Canvas::PrepareHidden). Nothing by default.
    virtual void Prepare(Renderer& renderer, const UIRenderState& state) {
        (void)renderer;
        (void)state;
    }
    // Whether the screen point (render pixels) hits the graphic: by default inside its
    // rectangle (and inside the masks' clip).
    virtual bool HitTest(Vec2 screen, const UIRenderState& state) const;

    // The opacity of `color`, for fades.
    float Alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // A tint multiplied into the colour when drawn; set by a UISelectable to show its state
    // (normal, highlighted, pressed, disabled). White when no selectable drives it.
    void SetStateTint(Color tint) { m_stateTint = tint; }
    Color StateTint() const { return m_stateTint; }
    // The colour the graphic is drawn with: colour x state tint, opacity x the groups' alpha.
    Color DrawColor(const UIRenderState& state) const;

private:
    Color m_stateTint = Color::White();
};

}  // namespace engine
