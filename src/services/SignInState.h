// Where the player's sign-in to the game service stands.
#pragma once

enum class SignInState {
    Signed = 0,     // the last sign-in attempt succeeded
    NotSigned = 1,  // never attempted, or the last attempt failed
    Signing = 2,    // an attempt is under way
};
