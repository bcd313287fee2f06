/*
 * Turns a configuration section into a working joystick: it checks the values, creates the widget
 * from them and then attaches the reader that points at that widget.
 */
#include "game/hero/JoystickPrefab.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "game/hero/MyJoystick.h"
#include "game/state/ConfigReader.h"

using namespace engine;

using namespace config_limits;

// Every field is read before the first component is added, so a bad value throws while the root
// still has neither component.
void BuildJoystick(GameObject& root, const ConfigReader& cfg, const SpriteAtlas& atlas) {
    const auto& a = cfg.Raw("area");
    // The size is checked before any element is read, and the loop stops at the first bad element,
    // so get is called only on numbers.
    bool areaOk = a.is_array() && a.size() == 4;
    for (size_t i = 0; areaOk && i < 4; ++i)
        areaOk = a[i].is_number() && a[i].get<float>() >= 0.f && a[i].get<float>() <= 1.f;
    if (!areaOk) cfg.Fail("area", "expected [x, y, w, h] in fractions of the window (0 to 1)");
    const RectF area{a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
    // The range check above lets 0 through, which is fine for x and y but would leave no area to
    // press.
    if (area.w <= 0.f || area.h <= 0.f) cfg.Fail("area", "expected a width and height above 0");
    const float radius = cfg.FloatAbove("radius", 0.f, kMaxScreenUnits);
    const float knobDiameter = cfg.FloatAbove("knobDiameter", 0.f, kMaxScreenUnits);
    SpritePtr base = cfg.Sprite("baseSprite", atlas);
    SpritePtr knob = cfg.Sprite("knobSprite", atlas);
    const Color tint = cfg.Colour("tint");
    const int drawOrder = cfg.Int("drawOrder", -kMaxSortingOrder, kMaxSortingOrder);
    const bool followGamepad = cfg.Bool("followGamepad");

    FloatingJoystick& widget = root.AddComponent<FloatingJoystick>([&](FloatingJoystick& j) {
        j.area = area;
        j.areaRelative = true;
        j.radius = radius;
        j.deadZone = 0.f;
        j.followGamepad = followGamepad;
        j.baseSprite = base;
        j.knobSprite = knob;
        j.knobDiameter = knobDiameter;
        j.tint = tint;
        j.drawOrder = drawOrder;
        // A press on an interface button (or a dialog) inside the area is not the joystick's.
        Runtime& rt = root.GetRuntime();
        // The event system is looked up at each press, and without one no press counts as taken.
        // The runtime is captured by reference, so it must outlive the widget.
        j.pressTaken = [&rt](Vec2 windowPoint) {
            EventSystem* events = rt.FindModule<EventSystem>();
            return events && events->IsPointerOverUI(windowPoint);
        };
    });
    root.AddComponent<MyJoystick>([&](MyJoystick& m) { m.joystick = &widget; });
}
