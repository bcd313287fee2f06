// Keyboard keys by their place on the keyboard, whatever the layout prints on them: the USB
// usage numbers that SDL's scancodes also use, so a key read from SDL needs no table. Only
// the keys the engine and the game name are listed; any other key is still a Key by number.
#pragma once

namespace engine {

enum class Key : int {
    Unknown = 0,
    A = 4,
    D = 7,
    S = 22,
    V = 25,
    W = 26,
    X = 27,
    Return = 40,
    Escape = 41,
    Backspace = 42,
    F9 = 66,
    F10 = 67,
    F11 = 68,
    Home = 74,
    Delete = 76,
    End = 77,
    Right = 79,
    Left = 80,
    Down = 81,
    Up = 82,
    KeypadEnter = 88,
    LeftCtrl = 224,
    RightCtrl = 228,
    Back = 270,  // a phone's back key
};

}  // namespace engine
