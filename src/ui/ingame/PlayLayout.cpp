/*
 * Turns the configured layout and the window size into rectangles, then pushes them into the
 * scene's components. PlayLayoutConfig::Read gathers the numbers once, ComputePlayLayout derives a
 * frame from them without touching the scene, and PlayLayout::Apply writes that frame out. Update
 * calls Apply only when the render size differs from the last one applied. Board and buttons are
 * worked out in canvas units, and the frame's scale converts them to pixels for the camera and the
 * joystick.
 */
#include "ui/ingame/PlayLayout.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/FilledBackground.h"
#include "game/state/ConfigReader.h"
#include "game/state/GameStorage.h"
#include "ui/ingame/ArrowButton.h"

using namespace engine;

// The anchor serves twice, as a point of the canvas and as the box's pivot. On a 1280 x 720
// canvas, anchor (1, 1), position (-20, -20) and size 100 x 100 give x = 1280 - 20 - 100 = 1160
// and y = 720 - 20 - 100 = 600.
RectF ScreenPlace::In(Vec2 canvas) const {
    return {anchor.x * canvas.x + position.x - anchor.x * size.x,
            anchor.y * canvas.y + position.y - anchor.y * size.y, size.x, size.y};
}

namespace {

constexpr ArrowButton::Direction kDirections[] = {
    ArrowButton::Direction::Left, ArrowButton::Direction::Right, ArrowButton::Direction::Up,
    ArrowButton::Direction::Down};

using config_limits::kMaxScreenUnits;

Vec2 ReadSize(const ConfigReader& c, const std::string& field) {
    return c.Size(field, kMaxScreenUnits);
}

ScreenPlace ReadPlace(const ConfigReader& c, Vec2 size) {
    return {c.Pair("anchor", 0.f, 1.f), c.Pair("position", -kMaxScreenUnits, kMaxScreenUnits),
            size};
}

PlayLayoutConfig::Orientation ReadOrientation(const ConfigReader& layout,
                                              const ConfigReader& buttons, Vec2 buttonSize) {
    PlayLayoutConfig::Orientation o;
    o.referenceResolution = ReadSize(layout, "referenceResolution");
    o.hudBand = layout.FloatAtLeast("hudBand", 0.f, config_limits::kMaxScreenUnits);
    // Entries are stored by the direction's own value, so the order of kDirections does not matter
    // here. All four buttons share one size.
    for (ArrowButton::Direction d : kDirections)
        o.arrows[size_t(d)] = ReadPlace(buttons.Object(ArrowButton::NameOf(d)), buttonSize);
    return o;
}

// The tallest board (top edge at `top`, centred across) that keeps clear of `r`.
float TallestBeside(RectF r, float top, float centreX, float aspect) {
    // The huge value means no limit, because the caller keeps the smallest height.
    if (r.y + r.h <= top) return 1e9f;  // wholly above the board
    float above = std::max(0.f, r.y - top);
    float beside = 0.f;
    // The board is centred, so it may widen to twice the gap between the centre line and the near
    // edge of `r`. With centreX 640, a right edge at 140 and aspect 2, the width is 1000 and the
    // height 500. A box across the centre line leaves `beside` at 0.
    if (r.x + r.w <= centreX) beside = 2.f * (centreX - (r.x + r.w)) / aspect;
    else if (r.x >= centreX) beside = 2.f * (r.x - centreX) / aspect;
    // Clearing the box in one way is enough, so the larger height wins: ending above it or fitting
    // next to it.
    return std::max(above, beside);
}

RectF Grown(RectF r, float by) {
    return {r.x - by, r.y - by, r.w + 2.f * by, r.h + 2.f * by};
}

}  // namespace

PlayLayoutConfig PlayLayoutConfig::Read(const ConfigReader& file) {
    PlayLayoutConfig c;
    const ConfigReader board = file.Object("board");
    c.board = {board.Int("width", 3, config_limits::kMaxBoardSide), board.Int("height", 3, config_limits::kMaxBoardSide)};
    const ConfigReader layout = file.Object("layout");
    c.boardMargin = layout.FloatAtLeast("boardMargin", 0.f, config_limits::kMaxWorldUnits);
    const ConfigReader controls = file.Object("controls");
    const ConfigReader arrows = controls.Object("arrowButtons");
    const Vec2 buttonSize = ReadSize(arrows, "size");
    c.landscape = ReadOrientation(layout.Object("landscape"), arrows.Object("buttons"), buttonSize);
    c.portrait = ReadOrientation(layout.Object("portrait"), arrows.Object("portrait"), buttonSize);
    const ConfigReader joystick = controls.Object("joystick");
    c.joystickRadius = joystick.FloatAbove("radius", 0.f, config_limits::kMaxScreenUnits);
    const auto& a = joystick.Raw("area");
    if (!a.is_array() || a.size() != 4 || !a[0].is_number() || !a[1].is_number() ||
        !a[2].is_number() || !a[3].is_number())
        joystick.Fail("area", "expected [x, y, w, h] in fractions of the window (0 to 1)");
    c.landscapeJoystickArea = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(),
                               a[3].get<float>()};
    const ConfigReader pause = file.Object("hud").Object("pauseButton");
    c.pauseButton = ReadPlace(pause, ReadSize(pause, "size"));
    return c;
}

PlayLayoutFrame ComputePlayLayout(const PlayLayoutConfig& config, Vec2 screen) {
    PlayLayoutFrame f;
    f.portrait = screen.y > screen.x;
    const PlayLayoutConfig::Orientation& o = f.portrait ? config.portrait : config.landscape;
    f.scale = Canvas::ComputeScale(screen, o.referenceResolution, Canvas::ScaleMode::Expand, 0.f);
    // From here on the window is measured in canvas units: at a scale of 1.5, 1920 x 1080 pixels
    // become 1280 x 720.
    f.canvas = screen / f.scale;
    for (size_t i = 0; i < o.arrows.size(); ++i) f.arrows[i] = o.arrows[i].In(f.canvas);

    const float m = config.boardMargin;
    const float aspect = float(config.board.x) / float(config.board.y);
    const float top = o.hudBand;
    const float centreX = f.canvas.x * 0.5f;
    // The limit before any button counts: the height below the band, or the width less both
    // margins turned into a height. A 720 x 1280 canvas with margin 10, band 100 and aspect 1
    // gives min(1170, 700) = 700.
    float h = std::min(f.canvas.y - m - top, (f.canvas.x - 2.f * m) / aspect);
    // Growing each button by the margin makes a board that just touches the grown box stay that
    // margin away from the button itself.
    for (const RectF& r : f.arrows)
        h = std::min(h, TallestBeside(Grown(r, m), top, centreX, aspect));
    h = std::min(h, TallestBeside(Grown(config.pauseButton.In(f.canvas), m), top, centreX, aspect));
    // When the buttons leave no room the height could reach 0 or less; this floor keeps
    // pixelsPerCell, a divisor in Apply, above zero.
    h = std::max(h, 1.f);
    const float w = h * aspect;
    f.board = {centreX - w * 0.5f, top, w, h};

    if (f.portrait) {
        // The board's bottom is in canvas units and the radius in pixels, so only the first is
        // scaled. A bottom with margin of 900 at scale 1.5, radius 90 and a 1920 pixel window give
        // (1350 + 90) / 1920 = 0.75, leaving the lowest quarter. The limits keep a thin strip when
        // the board reaches too low.
        const float y = std::min(1.f, ((top + h + m) * f.scale + config.joystickRadius) / screen.y);
        f.joystickArea = {0.f, y, 1.f, std::max(1.f - y, 0.01f)};
    } else {
        f.joystickArea = config.landscapeJoystickArea;
    }
    return f;
}

void PlayLayout::Update() {
    Renderer* r = runtime().FindModule<Renderer>();
    const Int2 size = r ? r->RenderSize() : Int2{1280, 720};
    // m_appliedSize starts at 0 x 0, so the first frame with a real size lays the scene out.
    if (size.x == m_appliedSize.x && size.y == m_appliedSize.y) return;
    Apply();
}

void PlayLayout::Apply() {
    Renderer* r = runtime().FindModule<Renderer>();
    const Int2 size = r ? r->RenderSize() : Int2{1280, 720};
    m_appliedSize = size;
    const Vec2 screen{float(size.x), float(size.y)};
    m_frame = ComputePlayLayout(config, screen);
    const PlayLayoutConfig::Orientation& o = m_frame.portrait ? config.portrait : config.landscape;

    // The canvas must use the same reference as ComputePlayLayout did, or its real scale would
    // differ from m_frame.scale and the board would no longer line up with the interface.
    if (Canvas* canvas = m_canvas.Get()) canvas->referenceResolution = o.referenceResolution;
    // The player's own places, made in a window of the same shape, win over the defaults.
    const bool stored = GameStorage::DidStoreArrowBtnPos(m_frame.portrait);
    for (ArrowButton::Direction d : kDirections) {
        ArrowButton* button = m_arrows[size_t(d)].Get();
        RectTransform* rt = button ? button->m_rectTransform.Get() : nullptr;
        if (!rt) continue;
        button->m_portrait = m_frame.portrait;
        const ScreenPlace& place = o.arrows[size_t(d)];
        // Place comes first even for stored places: it sets the anchor and size, and the stored
        // value then replaces only the offset.
        rt->Place(place.anchor, place.position, place.size);
        if (stored) rt->anchoredPosition = GameStorage::GetArrowBtnPos(int(d), m_frame.portrait);
    }
    if (FloatingJoystick* joystick = m_joystick.Get()) {
        joystick->area = m_frame.joystickArea;
        joystick->areaRelative = true;
    }
    if (Camera* camera = m_camera.Get()) {
        const RectF b = m_frame.board;
        const float pixelsPerCell = b.w * m_frame.scale / float(config.board.x);
        const Vec2 boardCentre{(b.x + b.w * 0.5f) * m_frame.scale,
                               (b.y + b.h * 0.5f) * m_frame.scale};
        camera->fillTarget = true;
        // A cell is one world unit, and this is half the window's height in cells: 1080 pixels at
        // 54 per cell give 10.
        camera->orthographicSize = screen.y / (2.f * pixelsPerCell);
        // The board is centred on the world origin, world y up.
        const Vec3 p = camera->transform().Position();
        // The camera moves opposite to the board's offset from the screen's middle. Screen y runs
        // down and world y up, so only x is negated: a board centre 54 pixels too low, at 54 per
        // cell, puts the camera at y = 1. Its z is kept.
        camera->transform().SetPosition({-(boardCentre.x - screen.x * 0.5f) / pixelsPerCell,
                                         (boardCentre.y - screen.y * 0.5f) / pixelsPerCell, p.z});
    }
    if (FilledBackground* background = m_background.Get()) background->Cover();
}
