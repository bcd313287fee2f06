// The one place the game reads the player's directions, the back key, the pointer and the
// first touch. A direction comes either from the virtual-input registry (the on-screen arrow
// buttons, and on desktop the arrow keys, WASD and a gamepad's d-pad) or from the on-screen
// joystick (MyJoystick); the stored control mode decides which at every query, so a mode
// changed in the pause dialog counts from the next question on. The two are never combined.
//
// Also here: a global input lock, the stack of open interface panels with a back-key test for
// the top one, and a pointer position that never leaves the screen.
//
// All state is class-wide and lives for the whole process: nothing unlocks the input or empties
// the panel stack by itself, not even a scene change.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
}

class MyInput {
public:
    MyInput() = default;  // holds nothing: every operation is class-wide

    // The only names under which directions are asked for and produced (exact, case-sensitive).
    static constexpr const char* kLeft = "Left";
    static constexpr const char* kRight = "Right";
    static constexpr const char* kUp = "Up";
    static constexpr const char* kDown = "Down";
    static constexpr const char* kNone = "None";  // the joystick at rest; no button has it

    // --- Lock -------------------------------------------------------------------------------
    // While locked, directions answer false, axes 0, the pointer holds its last position and
    // no touch begins. The back key is not locked.
    static void Lock() { s_isLock = true; }
    static void Unlock() { s_isLock = false; }
    static bool IsLocked() { return s_isLock; }

    // --- Interface panels -------------------------------------------------------------------
    // Any object may serve as a panel's identity; the stack holds handles, so a destroyed
    // panel is never taken for a new object. Popping an empty stack does nothing.
    static void PushUIPanel(const engine::Object* panel);
    static void PopUIPanel();
    // Whether `panel` is the top of the stack (the same object). An empty stack has no top;
    // a null panel, or a top that has been destroyed, is never the top.
    static bool IsTopPanel(const engine::Object* panel);
    static int UIPanelCount() { return int(s_uiPanels.size()); }
    // The back key (Escape, the phone's back key) went down this frame, and `panel` is null or
    // the top panel.
    static bool GetButtonBackDown(engine::Runtime& runtime, const engine::Object* panel);

    // --- Directions and axes ----------------------------------------------------------------
    // Held now / became active this frame / stopped being active this frame. Answered by the
    // registry in control mode Buttons, by MyJoystick in mode Joystick, false in any other
    // stored mode (and while locked, or when the source is missing).
    static bool GetButton(engine::Runtime& runtime, const std::string& buttonName);
    static bool GetButtonDown(engine::Runtime& runtime, const std::string& buttonName);
    static bool GetButtonUp(engine::Runtime& runtime, const std::string& buttonName);
    // The registry's current value of the named axis; 0 while locked.
    static float GetAxis(engine::Runtime& runtime, const std::string& axisName);

    // --- Pointer and touches ----------------------------------------------------------------
    // The pointer in window coordinates (y down, z 0). A position outside the window, or any
    // query while locked, answers the last accepted position ((0, 0, 0) before the first).
    static engine::Vec3 GetMousePosition(engine::Runtime& runtime);
    // Whether the first touch began this frame; `pos` receives its position, (0, 0) when there
    // is none or while locked. A held or moving first touch gives its position but false.
    static bool IsTouchDown(engine::Runtime& runtime, engine::Vec2& pos);

    // The screen rectangle the last pointer query used: (0, 0, width, height).
    struct ScreenRect {
        float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    };
    static ScreenRect LastScreenRect() { return s_screenRect; }

private:
    enum class Query { Held, Down, Up };
    static bool Ask(engine::Runtime& runtime, const std::string& name, Query query);
    static int StoredControlMode();

    static bool s_isLock;
    static ScreenRect s_screenRect;
    static engine::Vec3 s_prevMousePos;
    static std::vector<engine::Ref<const engine::Object>> s_uiPanels;
};
