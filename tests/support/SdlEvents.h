// Events as SDL would deliver them, for feeding Input::InjectEvent.
#pragma once

#include <SDL.h>

#include <cstring>
#include <string>

namespace testing_support {

// `repeat` marks the further key-down events that SDL sends while a key is held, so a test can
// tell them from the first press.
inline SDL_Event KeyEvent(SDL_Scancode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = key;
    // SDL derives the key code from the scancode through the current keyboard layout, so tests
    // should rely on the scancode.
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    return e;
}

// Coordinates are whole window pixels, unlike those of Finger.
inline SDL_Event MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A left-button press, release or a move, by SDL event type.
inline SDL_Event MouseEvent(Uint32 type, int x, int y) {
    // Any type other than motion or button-down becomes a release.
    return type == SDL_MOUSEMOTION ? MouseMove(x, y)
                                   : MouseButton(x, y, type == SDL_MOUSEBUTTONDOWN);
}

// SDL gives touch positions as fractions of the window, from 0 to 1, so the centre is (0.5, 0.5)
// at any size.
inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `pad` is the joystick instance id that SDL puts in controller events, not a device index.
inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(button);
    return e;
}

// Sticks span -32768 to 32767 with 0 at rest, while triggers run from 0 to 32767.
inline SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

// The meaning of the two numbers depends on `id`: for a size change they are width and height.
inline SDL_Event Window(SDL_WindowEventID id, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(id);
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}

inline SDL_Event Text(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event's text buffer has a fixed size, so longer text is cut, and the cut counts bytes,
    // not characters.
    std::strncpy(e.text.text, utf8.c_str(), sizeof(e.text.text) - 1);
    return e;
}

}  // namespace testing_support
