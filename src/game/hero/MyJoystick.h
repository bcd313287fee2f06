// Turns the on-screen joystick's deflection into the direction names the arrow buttons use
// ("Left", "Right", "Up", "Down", or "None" inside the dead zone) and keeps the previous
// frame's name, so that the hero can ask it for presses and releases like a button.
//
// The direction is worked out once per frame, at the first question of the frame or in Update,
// whichever comes first, so every reader in a frame gets the same answer whatever the update
// order. While its object is inactive (button mode) it keeps its last direction.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldLocal.h"

namespace engine {
class FloatingJoystick;
}

class MyJoystick : public engine::Component {
public:
    static engine::InstanceRef<MyJoystick> Instance;

    // Set by the scene: the widget read every frame.
    engine::Ref<engine::FloatingJoystick> joystick;

    // The direction name of a deflection (right and up positive): "None" when h² + v² is not
    // above 0.2² (so 0.2 along one axis is still "None"); horizontal only when |h| > |v|, so a
    // diagonal of equal parts counts as vertical.
    static const char* DirectionOf(float h, float v);

    // Publishes Instance.
    void Awake() override;
    void Update() override;

    // This frame's direction equals `name`.
    bool GetButton(const std::string& name);
    // The direction changed this frame and is now `name`.
    bool GetButtonDown(const std::string& name);
    // The direction changed this frame and was `name`.
    bool GetButtonUp(const std::string& name);

    const std::string& CurrentDir() { return Refresh().currentDir; }

private:
    struct Dirs {
        std::string currentDir = "None";
        std::string previousDir = "None";
    };
    const Dirs& Refresh();

    Dirs m_dirs;
    std::int64_t m_frame = -1;  // the frame m_dirs was worked out for
};
