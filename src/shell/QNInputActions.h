#pragma once
// The names of the numbers that input travels as: gameplay action ids (what a key, a gamepad
// button, an on-screen control or a swipe asks of the game), the input controller's menu key
// codes, and the framework keypad codes that reach keypad delegates.

namespace qn {

/// Gameplay action ids, as the general settings' key bindings, control buttons and components
/// name them.
enum InputAction : int {
    kActionNone = 0,
    kActionMoveUp = 1,
    kActionMoveDown = 2,
    kActionMoveRight = 3,
    kActionMoveLeft = 4,
    kActionJump = 5,
    kActionRotateLeft = 6,
    kActionRotateRight = 7,
    kActionShoot = 8,
    kActionMotorClockwise = 9,
    kActionMotorCounterClockwise = 10,
    /// A component-action control pressed / released (subscribers and listeners only).
    kActionComponentOn = 11,
    kActionComponentOff = 12,
    kActionSwipeLeft = 13,
    kActionSwipeRight = 14,
    kActionSwipeUp = 15,
    kActionSwipeDown = 16,
};

/// The first and last action that drives characters or motor joints.
constexpr int kFirstCharacterAction = kActionMoveUp;
constexpr int kLastCharacterAction = kActionMotorCounterClockwise;

/// Codes of the input controller's `menuKey`: 1-10 press a gameplay action, 11 presses the
/// highlighted button, 12-15 move the highlight.
enum MenuKey : int {
    kMenuKeyMoveLeft = 1,
    kMenuKeyMoveRight = 2,
    kMenuKeyMoveUp = 3,
    kMenuKeyMoveDown = 4,
    kMenuKeyShoot = 5,
    kMenuKeyJump = 6,
    kMenuKeyMotorClockwise = 7,
    kMenuKeyMotorCounterClockwise = 8,
    kMenuKeyRotateLeft = 9,
    kMenuKeyRotateRight = 10,
    kMenuKeySelect = 11,
    kMenuKeyHighlightUp = 12,
    kMenuKeyHighlightDown = 13,
    kMenuKeyHighlightLeft = 14,
    kMenuKeyHighlightRight = 15,
};

/// Framework keypad codes that reach keypad delegates' onKeyDown / onKeyUp.
constexpr int kKeypadCodeBack = 4;
constexpr int kKeypadCodeUp = 19;
constexpr int kKeypadCodeDown = 20;
constexpr int kKeypadCodeLeft = 21;
constexpr int kKeypadCodeRight = 22;
constexpr int kKeypadCodeEnter = 23;
constexpr int kKeypadCodeButtonA = 96;
constexpr int kKeypadCodeButtonB = 97;
constexpr int kKeypadCodeButtonX = 99;
constexpr int kKeypadCodeButtonY = 100;

} // namespace qn
