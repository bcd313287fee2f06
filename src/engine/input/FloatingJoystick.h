// The on-screen floating joystick: it appears under the finger when a press starts inside its
// area, its knob follows the drag within `radius` of where the press began, and it hides again
// on release. Deflections are read as Horizontal() and Vertical() in [-1, 1], right and up
// positive. Without a press, a gamepad's left stick deflects it (the widget stays hidden).
//
// The state of a frame is worked out once, on the first question of the frame (or in Update),
// from that frame's touches, so every reader in the frame gets the same answer whatever the
// update order.
//
// While Visible() it draws itself over the scene through the runtime's Renderer (if there is
// one): `baseSprite` `2 * radius` wide centred on Centre(), `knobSprite` centred on
// KnobPosition(). Without sprites it draws nothing, and a canvas may draw it from the same
// answers instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Input;
class Renderer;

class FloatingJoystick : public Component {
public:
    // Where a press summons the joystick, in window coordinates (y down); an empty rectangle
    // means the whole window. With `areaRelative` the rectangle is in fractions of the window
    // (0..1), so it follows resizes: {0, 0.5, 0.5, 0.5} is the lower-left quarter.
    RectF area{0.f, 0.f, 0.f, 0.f};
    bool areaRelative = false;
    // How far the knob travels from the centre, in window coordinates; full deflection there.
    float radius = 80.f;
    // Deflections shorter than this (0..1) read as 0; longer ones are kept as they are.
    float deadZone = 0.f;
    // A gamepad's left stick deflects the joystick while no finger holds it.
    bool followGamepad = true;
    // Answers true for a press (window coordinates) that belongs to something drawn over the
    // joystick's area, such as an interface button: such a press does not summon it.
    std::function<bool(Vec2 windowPoint)> pressTaken;
    // Drawing (see above). Sizes are in window coordinates; a knob diameter of 0 is the radius.
    SpritePtr baseSprite;
    SpritePtr knobSprite;
    float knobDiameter = 0.f;
    Color tint = Color::White();
    int drawOrder = 100;  // among the renderer's overlays

    float Horizontal() const { return Refresh().x; }
    float Vertical() const { return Refresh().y; }
    Vec2 Direction() const { return Refresh(); }
    // A finger holds the joystick (it is shown).
    bool Visible() const;
    // Where the press began and where the knob is, window coordinates.
    Vec2 Centre() const;
    Vec2 KnobPosition() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    const Vec2& Refresh() const;
    void Draw(Renderer& renderer) const;
    RectF ResolvedArea() const;
    bool Inside(Vec2 p) const;

    Input* m_input = nullptr;
    Renderer* m_renderer = nullptr;  // where the overlay is registered
    int m_overlay = -1;
    // Worked out once per frame (see the header comment), hence mutable.
    mutable std::int64_t m_frame = -1;
    mutable bool m_held = false;
    mutable std::int64_t m_fingerId = 0;
    mutable Vec2 m_centre;
    mutable Vec2 m_knob;
    mutable Vec2 m_value;
};

}  // namespace engine
