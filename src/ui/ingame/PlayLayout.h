// Where the play scene puts its board, its HUD and its on-screen controls for the window's
// current shape, worked out again whenever the window changes size.
//
// A window at least as wide as it is tall is laid out landscape: the interface scales a
// 1280 x 720 reference, the HUD runs along the top, the arrow buttons sit in the bottom
// corners. A taller window is laid out portrait: the interface scales a 720 x 1280 reference
// (so its buttons keep their size in finger terms), the HUD runs along the top, the board takes
// the width below it and the controls the band below the board.
//
// In both, the board is the largest rectangle of its own shape that is centred across the
// screen, starts under the HUD band and keeps `boardMargin` canvas units from the screen's
// edges, the pause button and every default place of an arrow button: the default controls never
// cover a cell. (Places the player picked in the layout editor are the player's business.) The
// camera then draws the whole window and maps the board onto that rectangle.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Canvas;
class FloatingJoystick;
}  // namespace engine
class ArrowButton;
class ConfigReader;
class FilledBackground;

// A box placed like RectTransform::Place: its pivot (= anchor fraction) at `position` from the
// anchor point of the screen, in canvas units (y down).
struct ScreenPlace {
    engine::Vec2 anchor, position, size;
    engine::RectF In(engine::Vec2 canvas) const;
};

struct PlayLayoutConfig {
    struct Orientation {
        engine::Vec2 referenceResolution;
        float hudBand = 0.f;  // canvas units at the top kept for the HUD
        std::array<ScreenPlace, 4> arrows;  // ArrowButton::Direction order
    };
    engine::Int2 board{1, 1};  // cells
    float boardMargin = 0.f;
    ScreenPlace pauseButton;
    float joystickRadius = 0.f;  // window pixels
    engine::RectF landscapeJoystickArea{0.f, 0.f, 1.f, 1.f};  // fractions of the window
    Orientation landscape, portrait;

    // From the play scene's file: board width/height, layout (boardMargin, landscape/portrait
    // referenceResolution and hudBand), controls.arrowButtons (size, buttons: the landscape
    // places, portrait: the portrait places), controls.joystick (radius, area: the landscape
    // area) and hud.pauseButton.
    // Throws ConfigError naming the field of a bad value.
    static PlayLayoutConfig Read(const ConfigReader& playScene);
};

// The layout for one window size. Rectangles are in canvas units (origin top-left, y down).
struct PlayLayoutFrame {
    bool portrait = false;
    float scale = 1.f;          // render pixels per canvas unit
    engine::Vec2 canvas;        // the canvas in canvas units
    engine::RectF board{};
    std::array<engine::RectF, 4> arrows{};
    // Where a press summons the joystick, in fractions of the window (FloatingJoystick's
    // relative area): the landscape area leaves the HUD band and the bottom row alone; the
    // portrait one is the band under the board, far enough down that the stick never covers it.
    engine::RectF joystickArea{};
};

PlayLayoutFrame ComputePlayLayout(const PlayLayoutConfig& config, engine::Vec2 screenPixels);

// Keeps the scene laid out: on its first frame and whenever the render size changes it sets
// the canvas's reference resolution, the arrow buttons' default (or stored) places, the
// joystick's area, the camera (drawing the whole window, the board on its rectangle) and the
// background picture's size.
class PlayLayout : public engine::Component {
public:
    PlayLayoutConfig config;
    engine::Ref<engine::Camera> m_camera;
    engine::Ref<engine::Canvas> m_canvas;
    std::array<engine::Ref<ArrowButton>, 4> m_arrows;
    engine::Ref<engine::FloatingJoystick> m_joystick;
    engine::Ref<FilledBackground> m_background;

    void Update() override;
    // Lays the scene out for the current render size now.
    void Apply();
    const PlayLayoutFrame& Current() const { return m_frame; }

private:
    engine::Int2 m_appliedSize{0, 0};
    PlayLayoutFrame m_frame;
};
