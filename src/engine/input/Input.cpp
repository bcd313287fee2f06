/*
 * Turns SDL events into the keyboard, mouse, touch, text and gamepad state of one frame.
 * BeginFrame clears the last frame's edges, then takes carried, injected and polled events in that
 * order and applies each through Handle. An event whose control was already pressed or released
 * this frame is carried to the next, so a quick tap is not lost. Direction keys and d-pad buttons
 * are also reported to VirtualInput, each under a source id of its own. Back takers are asked
 * last, once the events are applied.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <type_traits>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRect.h"

namespace engine {

// Buttons and keys are cast between the engine's numbering and SDL's without a table, so a
// mismatch has to stop the build.
static_assert(Input::kLeftButton == SDL_BUTTON_LEFT && Input::kMiddleButton == SDL_BUTTON_MIDDLE &&
              Input::kRightButton == SDL_BUTTON_RIGHT);
static_assert(int(Key::A) == SDL_SCANCODE_A && int(Key::D) == SDL_SCANCODE_D &&
              int(Key::S) == SDL_SCANCODE_S && int(Key::V) == SDL_SCANCODE_V &&
              int(Key::W) == SDL_SCANCODE_W && int(Key::X) == SDL_SCANCODE_X);
static_assert(int(Key::Return) == SDL_SCANCODE_RETURN && int(Key::Escape) == SDL_SCANCODE_ESCAPE &&
              int(Key::Backspace) == SDL_SCANCODE_BACKSPACE && int(Key::F9) == SDL_SCANCODE_F9 &&
              int(Key::F10) == SDL_SCANCODE_F10 && int(Key::F11) == SDL_SCANCODE_F11);
static_assert(int(Key::Home) == SDL_SCANCODE_HOME && int(Key::Delete) == SDL_SCANCODE_DELETE &&
              int(Key::End) == SDL_SCANCODE_END && int(Key::Right) == SDL_SCANCODE_RIGHT &&
              int(Key::Left) == SDL_SCANCODE_LEFT && int(Key::Down) == SDL_SCANCODE_DOWN &&
              int(Key::Up) == SDL_SCANCODE_UP);
static_assert(int(Key::KeypadEnter) == SDL_SCANCODE_KP_ENTER &&
              int(Key::LeftCtrl) == SDL_SCANCODE_LCTRL &&
              int(Key::RightCtrl) == SDL_SCANCODE_RCTRL && int(Key::Back) == SDL_SCANCODE_AC_BACK);
static_assert(std::is_same_v<SDL_GameController, _SDL_GameController> &&
              std::is_same_v<SDL_JoystickID, std::int32_t>);

namespace {

// Fixed registry sources: one per physical key and one per gamepad button, so that holding
// both Right and D keeps "Right" held until both are released.
constexpr VirtualInput::SourceId kKeySources = VirtualInput::SourceId{1} << 32;
// Differs from kKeySources in the bits above the low 32, which keeps a key and a pad button with
// the same low number apart.
constexpr VirtualInput::SourceId kPadSources = VirtualInput::SourceId{2} << 32;

VirtualInput::SourceId KeySource(int key) {
    return kKeySources | unsigned(key);
}
VirtualInput::SourceId PadSource(SDL_JoystickID pad, int button) {
    // The button fills the low byte and the pad's id sits above it. Button 12 on pad 1 adds 256 +
    // 12 = 268 to kPadSources, on pad 2 it adds 524, so two pads can hold the same direction
    // independently.
    return kPadSources | (VirtualInput::SourceId(std::uint32_t(pad)) << 8) | unsigned(button);
}

// Scancodes name physical positions, so the W, A, S, D block works the same on other keyboard
// layouts. A key without a direction answers nullptr.
const char* DirectionOfKey(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            return "Left";
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            return "Right";
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            return "Up";
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            return "Down";
        default:
            return nullptr;
    }
}

const char* DirectionOfPadButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Down";
        default:
            return nullptr;
    }
}

float StickAxis(Sint16 value) {
    // The range of Sint16 is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it
    // back.
    return std::clamp(float(value) / 32767.f, -1.f, 1.f);
}

}  // namespace

// Asking for VirtualInput here creates it if need be, so the m_virtual reference is valid for the
// whole life of this object.
Input::Input(Runtime& runtime) : m_runtime(runtime), m_virtual(runtime.Module<VirtualInput>()) {}

Input::~Input() {
    // Controllers are closed before their subsystem is shut down. An entry may hold no controller,
    // because button and axis events create entries for pads that were not opened here.
    for (auto& [id, pad] : m_controllers)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    m_controllers.clear();
    // Gives back only what FirstVideoFrame started itself; a subsystem that somebody else
    // initialised stays up.
    if (m_controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- Frame ----------------------------------------------------------------------------------

void Input::InjectEvent(const SDL_Event& event) {
    // Waits for the next BeginFrame, which takes injected events even when SDL's video is not
    // running.
    m_injected.push_back(event);
}

void Input::BeginFrame(Runtime&) {
    // Without video SDL is not polled, and a frame runs on carried and injected events alone.
    const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (video && !m_videoSeen) FirstVideoFrame();
    StartFrame();

    std::vector<SDL_Event> queue;
    // Carried events are older than the rest and go first. The swap also empties m_carried, so the
    // loop below can refill it without touching the queue it walks.
    queue.swap(m_carried);
    queue.insert(queue.end(), m_injected.begin(), m_injected.end());
    m_injected.clear();
    if (video) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) queue.push_back(e);
    }

    // Controls that already have an event waiting. Their later events must wait too, or they would
    // overtake it. Press, release, press, release of one key arriving together are spread over
    // four frames, one edge in each.
    std::set<Control> carried;
    for (const SDL_Event& e : queue) {
        Control c{};
        const bool hasControl = ControlOf(e, c);
        // Must be asked before Handle, which changes the held state that the answer is compared
        // with.
        const bool edge = hasControl && IsEdge(e);
        if (hasControl && (carried.count(c) || (edge && m_edgedThisFrame.count(c)))) {
            carried.insert(c);
            m_carried.push_back(e);
            continue;
        }
        Handle(e);
        if (edge) m_edgedThisFrame.insert(c);
    }
    // Takers run once a frame, after the loop, however many back presses came in.
    if (m_backPressed) OfferBackToTakers();
}

void Input::OfferBackToTakers() {
    // A taker may add or remove takers while it runs: ask a copy, newest first.
    const auto takers = m_backTakers;
    // The first taker to answer true consumes the press: older takers are not asked and the rest
    // of the frame reads no back press. Empty functions are passed over.
    for (auto it = takers.rbegin(); it != takers.rend(); ++it)
        if (it->second && it->second()) {
            m_backPressed = false;
            return;
        }
}

int Input::AddBackTaker(std::function<bool()> taker) {
    // The number is stored before the counter moves on, so the id returned is the one kept in the
    // list. Takers added later are asked earlier.
    m_backTakers.emplace_back(m_nextBackTaker, std::move(taker));
    return m_nextBackTaker++;
}

void Input::RemoveBackTaker(int id) {
    // An id that is not in the list removes nothing.
    std::erase_if(m_backTakers, [id](const auto& t) { return t.first == id; });
}

// Resets what lasts a single frame: presses, releases, repeats, wheel and text. Held keys, held
// buttons and the touches still down carry over.
void Input::StartFrame() {
    m_keysDown.clear();
    m_keysUp.clear();
    m_keysRepeated.clear();
    // A queued back press becomes this frame's, and clearing the queue makes sure it is delivered
    // once.
    m_backPressed = m_backQueued;
    m_backQueued = false;
    m_focusLost = false;
    m_mouseDown.clear();
    m_mouseUp.clear();
    m_wheel = {};
    m_text.clear();
    m_edgedThisFrame.clear();
    // Ended touches have been visible for a full frame and leave now. The others start as
    // Stationary, and this frame's events then move or end them.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (Touch& t : m_touches) {
        t.phase = Touch::Phase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::FirstVideoFrame() {
    // Set first so that this runs once. A field that asked for text before video was up has
    // m_textInput set already, and text entry is then not switched off below.
    m_videoSeen = true;
    // SDL starts with text entry on at desktop; here it is on only while a field wants it.
    if (!m_textInput) SDL_StopTextInput();
    // A failure only costs the gamepads: it is logged and the frame goes on.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            m_controllerSubsystem = true;
        else
            Log::Warning(std::string("Gamepads are unavailable: ") + SDL_GetError());
    }
    // Pads plugged in before now announce themselves with device-added events.
}

// Which key, button or finger an event belongs to, for keeping a tap's release apart from its
// press. Mouse motion belongs to the left button so that it stays behind a carried release.
bool Input::ControlOf(const SDL_Event& e, Control& out) const {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out = {ControlKind::Key, e.key.keysym.scancode};
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out = {ControlKind::Mouse, e.button.button};
            return true;
        case SDL_MOUSEMOTION:
            out = {ControlKind::Mouse, SDL_BUTTON_LEFT};
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out = {ControlKind::Finger, e.tfinger.fingerId};
            return true;
        // Wheel, text, window and gamepad events have no control here, so they are not carried and
        // are handled in the frame they arrive.
        default:
            return false;
    }
}

// Whether the event would press or release its control (against the state before it).
bool Input::IsEdge(const SDL_Event& e) const {
    switch (e.type) {
        case SDL_KEYDOWN:
            // An auto-repeat changes no held state, so it does not count as an edge and cannot by
            // itself hold back the key's release.
            return !e.key.repeat && !GetKey(Key(e.key.keysym.scancode));
        case SDL_KEYUP:
            return GetKey(Key(e.key.keysym.scancode));
        case SDL_MOUSEBUTTONDOWN:
            return !GetMouseButton(e.button.button);
        case SDL_MOUSEBUTTONUP:
            return GetMouseButton(e.button.button);
        case SDL_FINGERDOWN:
            return FindTouch(e.tfinger.fingerId) == nullptr;
        case SDL_FINGERUP:
            return FindTouch(e.tfinger.fingerId) != nullptr;
        default:
            return false;
    }
}

void Input::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            m_runtime.Quit();
            break;
        case SDL_WINDOWEVENT:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            HandleWindow(e);
            break;
        default:
            // Ignoring devices drops keyboard, pointer, text and gamepad events, while the quit
            // and window events above still get through.
            if (!m_devicesIgnored) HandleDevice(e);
            break;
    }
}

void Input::HandleDevice(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            HandleMouseMotion(e.motion);
            break;
        case SDL_MOUSEWHEEL: {
            Vec2 d{e.wheel.preciseX, e.wheel.preciseY};
            // SDL reports flipped wheels with the sign reversed; negating gives one direction for
            // both settings.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
            // Several wheel events in one frame add up.
            m_wheel += d;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(e.tfinger, e.type);
            break;
        case SDL_TEXTINPUT:
            m_text.emplace_back(e.text.text);
            // Committed text ends the composition in progress, so the unfinished version must not
            // stay on display beside it.
            m_composition.clear();
            break;
        case SDL_TEXTEDITING:
            m_composition = e.edit.text;
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            HandleController(e);
            break;
        default:
            break;
    }
}

// --- Keyboard -------------------------------------------------------------------------------

bool Input::GetKeyDownOrRepeat(Key key) const {
    // True on the first press and again on each of the system's auto-repeats, which suits caret
    // movement and deleting.
    return GetKeyDown(key) || m_keysRepeated.count(int(key)) > 0;
}

Key Input::KeyNamed(const std::string& name) {
    // SDL answers its unknown scancode, 0, for a name it does not recognise, so callers get Key(0)
    // rather than an error.
    return Key(SDL_GetScancodeFromName(name.c_str()));
}

void Input::HandleKey(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Scancode key = k.keysym.scancode;
    if (down) {
        // A press of a key that is already held is no new press. It can only count as a repeat,
        // and it does not reach the back, fullscreen or direction handling below.
        if (GetKey(Key(key))) {
            if (k.repeat) m_keysRepeated.insert(key);
            return;
        }
        m_keysHeld.insert(key);
        m_keysDown.insert(key);
        // While a field takes text, Escape is still recorded as a key press but does not count as
        // back.
        if ((key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) && !m_textInput)
            m_backPressed = true;
        // The modifier state travels with the event, so it is the one at the moment of the press.
        const bool altEnter = (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) &&
                              (k.keysym.mod & KMOD_ALT) != 0;
        if (key == SDL_SCANCODE_F11 || altEnter) ToggleFullscreen();
    } else {
        // Ignores the release of a key whose press was not recorded, such as one pressed while
        // devices were ignored. So each key-up has a matching key-down.
        if (!GetKey(Key(key))) return;
        m_keysHeld.erase(key);
        m_keysUp.insert(key);
    }
    // Reached only when the held state has changed, so repeats do not press the direction again.
    ReportDirection(key, down);
}

void Input::ReportDirection(int key, bool down) {
    const char* name = DirectionOfKey(SDL_Scancode(key));
    if (!name) return;
    // Releases pass even during text entry: a direction key held when the field opened must still
    // let go of its direction.
    if (!down) {
        m_virtual.SetButtonUp(name, KeySource(key));
        return;
    }
    // While a field takes text, W, A, S and D are letters and the arrows move its caret.
    if (m_textInput) return;
    m_virtual.SetButtonDown(name, KeySource(key));
}

// --- Pointer and touches --------------------------------------------------------------------

const Touch& Input::GetTouch(int index) const {
    // Asking past TouchCount(): loop over 0..TouchCount()-1 only.
    assert(index >= 0 && index < TouchCount() && "Input::GetTouch: no touch with that index");
    return m_touches[size_t(index)];
}

// The pointer leads into m_touches, so it must not be kept across BeginFrame, which adds and
// removes touches. A touch that ended this frame is still found, so callers check its phase.
const Touch* Input::FindTouch(std::int64_t fingerId) const {
    for (const Touch& t : m_touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::HandleMouseButton(const SDL_MouseButtonEvent& b, bool down) {
    const Vec2 pos{float(b.x), float(b.y)};
    // The pointer follows every button event, even one that repeats a known state and is dropped
    // below.
    m_pointer = pos;
    // On phones SDL also turns each finger into mouse events; the finger events make the
    // touches there, so those copies move only the pointer.
    const bool mouseTouch = b.button == SDL_BUTTON_LEFT && b.which != SDL_TOUCH_MOUSEID;
    if (down) {
        // The insert fails when the button is already held, so a duplicate press makes neither a
        // second edge nor a second touch.
        if (!m_mouseHeld.insert(b.button).second) return;
        m_mouseDown.insert(b.button);
        if (mouseTouch) TouchDown(Touch::kMouseFingerId, pos);
    } else {
        // A release without a recorded press erases nothing and is ignored.
        if (!m_mouseHeld.erase(b.button)) return;
        m_mouseUp.insert(b.button);
        if (mouseTouch) TouchUp(Touch::kMouseFingerId, pos);
    }
}

void Input::HandleMouseMotion(const SDL_MouseMotionEvent& m) {
    m_pointer = {float(m.x), float(m.y)};
    // With the left button up there is no mouse touch, so plain hovering moves the pointer and
    // nothing else.
    if (m.which != SDL_TOUCH_MOUSEID) TouchMove(Touch::kMouseFingerId, m_pointer);
}

void Input::HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
    // The size to use when there is no video or the event's window cannot be found.
    Int2 size = WindowSize();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        if (SDL_Window* w = SDL_GetWindowFromID(f.windowID)) SDL_GetWindowSize(w, &size.x, &size.y);
    // SDL gives finger positions as fractions of the window: {0.5, 0.25} in an 800 by 600 window
    // becomes {400, 150}, the same units as the mouse.
    const Vec2 pos{f.x * float(size.x), f.y * float(size.y)};
    if (type == SDL_FINGERDOWN)
        TouchDown(f.fingerId, pos);
    else if (type == SDL_FINGERUP)
        TouchUp(f.fingerId, pos);
    else
        TouchMove(f.fingerId, pos);
}

void Input::TouchDown(std::int64_t id, Vec2 pos) {
    if (FindTouch(id)) return;
    m_touches.push_back({id, pos, {}, Touch::Phase::Began});
}

void Input::TouchMove(std::int64_t id, Vec2 pos) {
    for (Touch& t : m_touches) {
        if (t.fingerId != id || t.phase == Touch::Phase::Ended) continue;
        // The movement adds up over the frame: steps of 3 and 4 to the right read as 7.
        t.deltaPosition += pos - t.position;
        t.position = pos;
        // A touch that began this frame stays Began even if it also moved, so readers looking for
        // new presses do not miss it.
        if (t.phase == Touch::Phase::Stationary) t.phase = Touch::Phase::Moved;
    }
}

void Input::TouchUp(std::int64_t id, Vec2 pos) {
    for (Touch& t : m_touches) {
        if (t.fingerId != id) continue;
        // The last stretch up to the release point still counts as movement. The touch then stays
        // listed as Ended until the next StartFrame removes it.
        t.deltaPosition += pos - t.position;
        t.position = pos;
        t.phase = Touch::Phase::Ended;
    }
}

// --- Text entry -----------------------------------------------------------------------------

void Input::StartTextInput() {
    // The wish is recorded even without video; FirstVideoFrame looks at it when video comes up.
    m_textInput = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    m_textInput = false;
    // An unfinished composition is dropped, so it does not turn up in the next field.
    m_composition.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void Input::SetTextInputRect(const IntRect& rect) {
    SDL_Rect r = ToSdl(rect);
    // Tells SDL where the typing happens, so that the system can place its candidate list next to
    // it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetTextInputRect(&r);
}

// --- Gamepads -------------------------------------------------------------------------------

Vec2 Input::GamepadStick() const {
    // The pad pushed furthest wins outright; sticks are not added together. With no pad, or all at
    // rest, the answer is zero. Squared lengths are enough for comparing.
    Vec2 best;
    for (const auto& [id, pad] : m_controllers)
        if (pad.stick.SqrLength() > best.SqrLength()) best = pad.stick;
    return best;
}

void Input::HandleController(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
            const int index = e.cdevice.which;  // a device index here, an instance id below
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
            // A negative id means the index names no device, and a known id already has its entry.
            if (id < 0 || m_controllers.count(id)) return;
            SDL_GameController* gc = SDL_GameControllerOpen(index);
            if (!gc) {
                Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
                return;
            }
            m_controllers[id].controller = gc;
            const char* name = SDL_GameControllerName(gc);
            // SDL may have no name for a pad and answers null, which a string cannot be built
            // from.
            Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = e.cdevice.which;
            // Lets go of each d-pad direction the pad may have been holding, since no button-up
            // will follow once it is gone. It comes before the lookup so that it also happens for
            // a pad without an entry. The loop relies on SDL numbering the four d-pad buttons in a
            // row, from up to right.
            for (int b = SDL_CONTROLLER_BUTTON_DPAD_UP; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b)
                m_virtual.ReleaseSource(PadSource(id, b));
            auto it = m_controllers.find(id);
            if (it == m_controllers.end()) return;
            if (it->second.controller) {
                SDL_GameControllerClose(it->second.controller);
                Log::Info("Gamepad disconnected");
            }
            // The stick's last position goes with the entry, so GamepadStick stops reporting it.
            m_controllers.erase(it);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const int button = e.cbutton.button;
            // Makes an entry without a controller for a pad that was not opened here, as with
            // injected events; an existing entry is left alone.
            m_controllers.try_emplace(e.cbutton.which);
            if (const char* name = DirectionOfPadButton(button)) {
                const auto source = PadSource(e.cbutton.which, button);
                down ? m_virtual.SetButtonDown(name, source) : m_virtual.SetButtonUp(name, source);
            }
            // Unlike Escape, these count as back during text entry too.
            if (down && (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK))
                m_backPressed = true;
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Creates the entry if needed. Each event carries one axis, so the other keeps its
            // last value.
            Pad& pad = m_controllers[e.caxis.which];
            // SDL's stick y grows downward; the game's up is positive.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stick.x = StickAxis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stick.y = -StickAxis(e.caxis.value);
            return;
        }
        default:
            return;
    }
}

// --- Window hooks ---------------------------------------------------------------------------

void Input::SetWindowEventHandler(std::function<void(const SDL_Event&)> handler) {
    m_windowHandler = std::move(handler);
}

void Input::SetFullscreenToggle(std::function<void()> toggle) {
    m_fullscreenToggle = std::move(toggle);
}

void Input::HandleWindow(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        // Switching fullscreen makes some window managers take the focus away for a moment;
        // that is not the player leaving the game.
        if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
             e.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
            !m_devicesIgnored && SDL_GetTicks64() >= m_focusLossIgnoredUntil)
            m_focusLost = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED) {
            // These two events carry the new width and height themselves.
            m_windowSize = {e.window.data1, e.window.data2};
        } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
            // Other window events carry no size, so SDL is asked; this fills in the size even if
            // the window is never resized. If the window is not found, the old size stays.
            if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID))
                SDL_GetWindowSize(w, &m_windowSize.x, &m_windowSize.y);
        }
    }
    // A handler set by the program takes the place of the renderer's own handling rather than
    // adding to it. The renderer is only looked up, so a window event does not create one.
    if (m_windowHandler)
        m_windowHandler(e);
    else if (Renderer* r = m_runtime.FindModule<Renderer>())
        r->HandleWindowEvent(e);
}

void Input::ToggleFullscreen() {
    // Set before the switch, so that focus events it causes already fall within the grace period.
    m_focusLossIgnoredUntil = SDL_GetTicks64() + kFullscreenFocusGraceMs;
    if (m_fullscreenToggle)
        m_fullscreenToggle();
    else if (Renderer* r = m_runtime.FindModule<Renderer>())
        r->ToggleFullscreen();
}

Int2 Input::WindowSize() const {
    // The size from the latest window event comes first, then the renderer's.
    if (m_windowSize.x > 0 && m_windowSize.y > 0) return m_windowSize;
    if (const Renderer* r = m_runtime.FindModule<Renderer>()) return r->WindowSize();
    // With neither source the stored size is returned as it is, so callers must cope with a width
    // or height that is not positive.
    return m_windowSize;
}

}  // namespace engine
