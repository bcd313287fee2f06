/*
 * Keeps two direction names, the current one and the one before it, and answers held, pressed and
 * released by comparing them as text. Update and the button queries all go through Refresh, so
 * whichever runs first in a frame takes the sample and the rest reuse it.
 */
#include "game/hero/MyJoystick.h"

#include <cmath>

#include "engine/input/FloatingJoystick.h"
#include "engine/time/FrameClock.h"
#include "game/hero/MyInput.h"

using namespace engine;

InstanceRef<MyJoystick> MyJoystick::Instance;

const char* MyJoystick::DirectionOf(float h, float v) {
    // Compared in single precision: 0.2f * 0.2f is 0.040000003, so 0.2 itself is inside.
    const float deadZone = 0.2f * 0.2f;
    // The negated comparison also sends a NaN deflection to None.
    if (!(h * h + v * v > deadZone)) return MyInput::kNone;
    if (std::fabs(h) > std::fabs(v)) return h > 0.f ? MyInput::kRight : MyInput::kLeft;
    return v > 0.f ? MyInput::kUp : MyInput::kDown;
}

void MyJoystick::Awake() {
    Instance = this;
}

void MyJoystick::Update() {
    Refresh();
}

const MyJoystick::Dirs& MyJoystick::Refresh() {
    const std::int64_t frame = Time().FrameCount();
    // Hidden (button mode): the last direction stays, harmless since nobody asks then.
    if (frame == m_frame || !IsActiveAndEnabled()) return m_dirs;
    m_frame = frame;
    // Shifting twice in one frame would make both names equal and lose the press or release.
    m_dirs.previousDir = m_dirs.currentDir;
    const FloatingJoystick* widget = joystick.Get();
    const Vec2 d = widget ? widget->Direction() : Vec2{};
    m_dirs.currentDir = DirectionOf(d.x, d.y);
    return m_dirs;
}

bool MyJoystick::GetButton(const std::string& name) {
    return Refresh().currentDir == name;
}

bool MyJoystick::GetButtonDown(const std::string& name) {
    const Dirs& d = Refresh();
    return d.currentDir != d.previousDir && d.currentDir == name;
}

bool MyJoystick::GetButtonUp(const std::string& name) {
    const Dirs& d = Refresh();
    // A swing straight from Left to Up releases Left and presses Up in the same frame.
    return d.currentDir != d.previousDir && d.previousDir == name;
}
