// Device input: keyboard, pointer, touches, text entry, mouse wheel and gamepads, gathered once
// per frame from SDL events, plus the window-level events (quit, resize, fullscreen).
//
// Reach it as `runtime.Module<Input>()`; its BeginFrame runs before every other module's, so
// the whole frame (Start, Update, routines, LateUpdate) reads one fixed state. Create it while
// assembling a scene or in another module's constructor, never inside a module hook (the
// runtime must not gain modules while it runs them).
//
// Events come from SDL_PollEvent when SDL video is initialised, and always from InjectEvent
// (tests and the scripted-input driver); injected events are handled first.
//
// Taps are never lost: when a press and a release of one key, mouse button or finger arrive
// in the same frame, the press is seen in this frame and the release (with what follows it for
// that control) in the next one.
//
// Desktop conveniences: the arrow keys and WASD report "Left", "Right", "Up", "Down" to the
// virtual-input registry exactly as on-screen direction buttons do, and so does a gamepad's
// d-pad; Escape, the phone's back key and a gamepad's B or Back button are the back key; F11
// and Alt+Enter toggle fullscreen; the mouse acts as a touch. While a field takes text the
// keyboard is the field's: no key reports a direction (the arrows move its caret) and Escape
// (which ends the editing) is not the back key.
//
// Sections: frame · keyboard · pointer and touches · text · gamepads · window hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/input/VirtualInput.h"

// SDL's event types, named for the entry points that take them: including SDL is left to the
// platform layer and the tests that make events.
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_TouchFingerEvent;
struct _SDL_GameController;  // SDL_GameController

namespace engine {

class Input : public RuntimeModule {
public:
    static constexpr int kOrder = std::numeric_limits<int>::min();

    explicit Input(Runtime& runtime);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- Frame ------------------------------------------------------------------------------
    int Order() const override { return kOrder; }
    // Ends the previous frame's edges, then handles the carried, injected and polled events.
    void BeginFrame(Runtime&) override;
    // Queues an event for the next BeginFrame, as if SDL had delivered it.
    void InjectEvent(const SDL_Event& event);
    // The registry the keyboard and gamepads report to.
    VirtualInput& Virtual() { return m_virtual; }

    // --- Keyboard (by physical key) ---------------------------------------------------------
    bool GetKey(Key key) const { return m_keysHeld.count(int(key)) > 0; }
    bool GetKeyDown(Key key) const { return m_keysDown.count(int(key)) > 0; }
    bool GetKeyUp(Key key) const { return m_keysUp.count(int(key)) > 0; }
    // Went down, or repeated while held (the system's key repeat): for text editing keys.
    bool GetKeyDownOrRepeat(Key key) const;
    // The key SDL calls `name` ("F9", "Escape", "A"...; any case), Key::Unknown when none is.
    static Key KeyNamed(const std::string& name);
    // The back key (Escape, the phone's back key, a gamepad's B or Back) went down this frame.
    bool BackPressed() const { return m_backPressed; }
    // The window lost the input focus or was minimised this frame (a desktop game pauses);
    // not in the half second after a fullscreen switch.
    bool FocusLost() const { return m_focusLost; }
    // A replay's back key / focus loss: BackPressed() / FocusLost() answer true for the rest of
    // this frame.
    void PressBack() { m_backPressed = true; }
    void LoseFocus() { m_focusLost = true; }
    // While ignored, keyboard, pointer, touch, text and gamepad events and the loss of the
    // window's focus change nothing (a replay plays alone); quitting and the window's other
    // events are still handled.
    void SetDevicesIgnored(bool ignored) { m_devicesIgnored = ignored; }
    // The back key goes down at the start of the next frame, as if pressed, so the modules that
    // read it before Update (a full-screen advertisement) see it too (a bot).
    void QueueBackPress() { m_backQueued = true; }
    // An overlay that answers the back key before anything else reads it (a developer tool
    // that closes on it): when a back press arrives, the takers are asked, the newest first,
    // and the first that answers true has used it: BackPressed() stays false for that frame.
    // Answers an id for RemoveBackTaker.
    int AddBackTaker(std::function<bool()> taker);
    void RemoveBackTaker(int id);

    // --- Pointer and touches ----------------------------------------------------------------
    // The pointer (mouse, or the touch SDL turns into a mouse on phones), window coordinates.
    Vec2 PointerPosition() const { return m_pointer; }
    // The primary (left) button or touch.
    bool PointerHeld() const { return GetMouseButton(kLeftButton); }
    bool PointerWentDown() const { return GetMouseButtonDown(kLeftButton); }
    bool PointerWentUp() const { return GetMouseButtonUp(kLeftButton); }
    // Any mouse button, numbered as SDL numbers them: left, middle, right, then the others.
    static constexpr int kLeftButton = 1, kMiddleButton = 2, kRightButton = 3;
    bool GetMouseButton(int button) const { return m_mouseHeld.count(button) > 0; }
    bool GetMouseButtonDown(int button) const { return m_mouseDown.count(button) > 0; }
    bool GetMouseButtonUp(int button) const { return m_mouseUp.count(button) > 0; }
    // Wheel movement this frame; y > 0 is away from the user, x > 0 to the right.
    Vec2 WheelDelta() const { return m_wheel; }
    // Fingers on the screen in the order they touched down, those lifted this frame included
    // (phase Ended). On desktop the left mouse button acts as a finger with
    // Touch::kMouseFingerId.
    int TouchCount() const { return int(m_touches.size()); }
    // Asserts 0 <= index < TouchCount() (asking past the end is the caller's mistake).
    const Touch& GetTouch(int index) const;
    // The touch with this finger id, or nullptr.
    const Touch* FindTouch(std::int64_t fingerId) const;
    // The window's size in window coordinates, followed from window events (before any, the
    // renderer's); fingers are placed with it. Set it when SDL reports no window (tests).
    Int2 WindowSize() const;
    void SetWindowSize(Int2 size) { m_windowSize = size; }

    // --- Text entry -------------------------------------------------------------------------
    // Starts / stops text entry (on phones this shows / hides the on-screen keyboard). Text
    // entry is off until an input field starts it.
    void StartTextInput();
    void StopTextInput();
    bool IsTextInputActive() const { return m_textInput; }
    // Where the text is being typed, in window coordinates (places the system's IME window).
    void SetTextInputRect(const IntRect& rect);
    // The UTF-8 text typed this frame, in the order it arrived.
    const std::vector<std::string>& TextTyped() const { return m_text; }
    // Text the system's input method is composing (not yet typed), empty when none.
    const std::string& Composition() const { return m_composition; }

    // --- Gamepads ---------------------------------------------------------------------------
    // The left stick of the gamepad pushed furthest, each axis in [-1, 1], right and up
    // positive; zero without a gamepad.
    Vec2 GamepadStick() const;

    // --- Window hooks -----------------------------------------------------------------------
    // Receives every SDL_WINDOWEVENT and render-device reset. Without a handler they go to the
    // runtime's Renderer, if it has one.
    void SetWindowEventHandler(std::function<void(const SDL_Event&)> handler);
    // Called when the player asks for fullscreen / windowed (F11, Alt+Enter). Without a hook,
    // the runtime's Renderer toggles, if it has one.
    void SetFullscreenToggle(std::function<void()> toggle);

private:
    enum class ControlKind { Key, Mouse, Finger };
    using Control = std::pair<ControlKind, std::int64_t>;

    bool ControlOf(const SDL_Event& e, Control& out) const;
    bool IsEdge(const SDL_Event& e) const;
    void StartFrame();
    void OfferBackToTakers();
    void Handle(const SDL_Event& e);
    void HandleDevice(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& k, bool down);
    bool m_devicesIgnored = false;
    void HandleMouseButton(const SDL_MouseButtonEvent& b, bool down);
    void HandleMouseMotion(const SDL_MouseMotionEvent& m);
    void HandleFinger(const SDL_TouchFingerEvent& f, std::uint32_t type);
    void HandleController(const SDL_Event& e);
    void HandleWindow(const SDL_Event& e);
    void ToggleFullscreen();
    void TouchDown(std::int64_t id, Vec2 pos);
    void TouchMove(std::int64_t id, Vec2 pos);
    void TouchUp(std::int64_t id, Vec2 pos);
    void ReportDirection(int key, bool down);
    void FirstVideoFrame();

    struct Pad {
        _SDL_GameController* controller = nullptr;  // null for injected-only pads
        Vec2 stick;
    };

    Runtime& m_runtime;
    VirtualInput& m_virtual;
    std::vector<SDL_Event> m_injected;
    std::vector<SDL_Event> m_carried;    // waiting for the next frame (see "taps")
    std::set<Control> m_edgedThisFrame;  // controls that pressed or released this frame

    std::set<int> m_keysHeld, m_keysDown, m_keysUp, m_keysRepeated;
    bool m_backPressed = false;
    bool m_focusLost = false;
    bool m_backQueued = false;
    // A focus loss this soon after a fullscreen switch is the switch's own (SDL ticks, ms).
    static constexpr std::uint64_t kFullscreenFocusGraceMs = 500;
    std::uint64_t m_focusLossIgnoredUntil = 0;
    Vec2 m_pointer;
    std::set<int> m_mouseHeld, m_mouseDown, m_mouseUp;
    Vec2 m_wheel;
    std::vector<Touch> m_touches;
    Int2 m_windowSize;
    bool m_textInput = false;
    std::vector<std::pair<int, std::function<bool()>>> m_backTakers;
    int m_nextBackTaker = 1;
    std::vector<std::string> m_text;
    std::string m_composition;
    std::map<std::int32_t, Pad> m_controllers;  // by SDL joystick instance id

    std::function<void(const SDL_Event&)> m_windowHandler;
    std::function<void()> m_fullscreenToggle;
    bool m_videoSeen = false;
    bool m_controllerSubsystem = false;  // this module initialised it
};

}  // namespace engine
