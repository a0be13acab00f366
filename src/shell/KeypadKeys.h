#pragma once
// The second path of a key press: besides the OIS event to the shell's event handler, some keys
// and gamepad buttons also reach the framework's keypad dispatcher. Real and scripted key events
// both go through these functions, and so does a gamepad's hat switch, which moves like the arrow
// keys.

#include <OISKeyboard.h>

#include "shell/QNInputActions.h"

namespace qn {

/// What a key or button means to the keypad dispatcher.
struct KeypadKey {
    enum Kind {
        /// Not a keypad key.
        None,
        /// keyBackClicked on press only (Escape, Backspace).
        Back,
        /// keyMenuClicked on press only (F1).
        Menu,
        /// `code` to onKeyDown on press and onKeyUp on release.
        Code,
    };
    Kind kind = None;
    int code = 0;
};

/// The keypad meaning of a keyboard key.
KeypadKey keypadKeyForKey(OIS::KeyCode key);
/// The keypad meaning of a gamepad button (game-controller order: 0 A, 2 X, 3 Y).
KeypadKey keypadKeyForPadButton(int button);

/// Sends `key` (pressed or released) to the director's keypad dispatcher when it is a keypad key.
void dispatchKeypadKey(const KeypadKey& key, bool down);
/// Shorthands for a keyboard key and a gamepad button.
inline void dispatchKeyToKeypad(OIS::KeyCode key, bool down) {
    dispatchKeypadKey(keypadKeyForKey(key), down);
}
inline void dispatchPadButtonToKeypad(int button, bool down) {
    dispatchKeypadKey(keypadKeyForPadButton(button), down);
}
/// A hat switch is four arrow keys: each direction (OIS::Pov bit) that `after` drops from `before`
/// goes up, then each one it adds goes down (a diagonal holds two).
void dispatchPovToKeypad(int before, int after);

} // namespace qn
