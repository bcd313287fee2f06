/*
 * Turns one touch, or the gamepad stick while no touch holds the widget, into a deflection and
 * draws the widget. Readers and Update go through Refresh, which does the work for the first
 * caller in a frame and hands the stored result to the rest. Refresh needs the m_input that Awake
 * sets. OnDisable drops the hold and the overlay, and a later Update registers the overlay again.
 */
#include "engine/input/FloatingJoystick.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace engine {

void FloatingJoystick::Awake() {
    m_input = &runtime().Module<Input>();
}

void FloatingJoystick::Update() {
    Refresh();
    // The overlay is registered here rather than in OnEnable: the renderer may come later.
    if (m_overlay < 0 && (baseSprite || knobSprite)) {
        if ((m_renderer = runtime().FindModule<Renderer>()))
            m_overlay = m_renderer->AddOverlay([this](Renderer& r) { Draw(r); }, drawOrder);
    }
}

void FloatingJoystick::OnDisable() {
    // A number of 0 or more came from m_renderer, so the pointer is set here.
    if (m_overlay >= 0) m_renderer->RemoveOverlay(m_overlay);
    m_overlay = -1;
    m_held = false;
    m_value = {};
    // Makes the next enabled read work the state out again, even within the same frame.
    m_frame = -1;
}

bool FloatingJoystick::Visible() const {
    Refresh();
    return m_held;
}

Vec2 FloatingJoystick::Centre() const {
    Refresh();
    return m_centre;
}

Vec2 FloatingJoystick::KnobPosition() const {
    Refresh();
    return m_knob;
}

RectF FloatingJoystick::ResolvedArea() const {
    if (!areaRelative) return area;
    const Int2 w = m_input->WindowSize();
    return {area.x * float(w.x), area.y * float(w.y), area.w * float(w.x), area.h * float(w.y)};
}

bool FloatingJoystick::Inside(Vec2 p) const {
    const RectF r = ResolvedArea();
    if (r.w <= 0.f || r.h <= 0.f) return true;
    // The right and bottom edges are outside, so adjoining areas do not both claim a press.
    return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
}

const Vec2& FloatingJoystick::Refresh() const {
    const std::int64_t frame = Time().FrameCount();
    // Awake not run yet, disabled, or already worked out for this frame.
    if (!m_input || !IsActiveAndEnabled() || frame == m_frame) return m_value;
    m_frame = frame;

    const Touch* touch = m_held ? m_input->FindTouch(m_fingerId) : nullptr;
    // An ended touch stays listed for one frame, so a missing and an ended one both count as a
    // release. A new press may take over below in the same frame.
    if (m_held && (!touch || touch->phase == Touch::Phase::Ended)) m_held = false;
    if (!m_held) {
        for (int i = 0; i < m_input->TouchCount(); ++i) {
            const Touch& t = m_input->GetTouch(i);
            if (t.phase == Touch::Phase::Began && Inside(t.position) &&
                !(pressTaken && pressTaken(t.position))) {
                m_held = true;
                m_fingerId = t.fingerId;
                m_centre = t.position;
                touch = &t;
                break;
            }
        }
    }

    Vec2 value;
    if (m_held) {
        Vec2 offset = touch->position - m_centre;
        const float r = radius > 0.f ? radius : 1.f;
        // With radius 80, a drag of 160 to the right is cut to 80 and reads as 1.
        if (offset.Length() > r) offset = offset.Normalized() * r;
        m_knob = m_centre + offset;
        value = {offset.x / r, -offset.y / r};  // window y grows downward; up is positive
    } else {
        m_knob = m_centre;
        if (followGamepad) value = m_input->GamepadStick();
        // A stick at {1, 1} is longer than 1 and is cut to about {0.71, 0.71}.
        if (value.Length() > 1.f) value = value.Normalized();
    }
    if (value.Length() < deadZone) value = {};
    m_value = value;
    return m_value;
}

void FloatingJoystick::Draw(Renderer& r) const {
    if (!Visible()) return;
    auto box = [&r](Vec2 centre, float diameter) {
        const Vec2 c = r.PointsToPixels(centre);
        const Vec2 size = r.PointsToPixels({diameter, diameter});
        return RectF{c.x - size.x / 2.f, c.y - size.y / 2.f, size.x, size.y};
    };
    if (baseSprite) r.DrawSpriteScreen(*baseSprite, box(m_centre, 2.f * radius), tint);
    if (knobSprite)
        r.DrawSpriteScreen(*knobSprite, box(m_knob, knobDiameter > 0.f ? knobDiameter : radius),
                           tint);
}

}  // namespace engine
