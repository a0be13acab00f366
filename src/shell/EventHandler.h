#pragma once
// The one listener of the keyboard and the gamepad. Keys are translated into the editor's key
// codes; a key bound to a button shown on the top screen presses that button, otherwise a key bound
// in the general settings becomes a gameplay action of the shared input controller. Gamepad
// buttons and axes go to the running world's input controller.
//
// A release goes where its press went: to the same screen's buttons, or as the same action to the
// same input controller, whatever runs by the time the key comes up. The handler keeps a reference
// to that screen or controller while the key is held.

#include <OISJoyStick.h>
#include <OISKeyboard.h>

#include <map>

class QNPInputController;
class QNPScreen;

namespace qn {

/// The editor key code of an OIS key code: printable keys are their upper-case character, other
/// keys 0x01000000 + n; keys outside the table give 0 (no key).
int editorKeyCode(int oisKeyCode);
/// The gameplay action bound to an editor key code in the general settings (1-10, first binding
/// in the order up, down, left, right, motor CW, motor CCW, rotate left, rotate right, shoot,
/// jump); kActionNone for none. Code 0 is no key and matches nothing.
int boundAction(int editorCode);

class EventHandler : public OIS::KeyListener, public OIS::JoyStickListener {
public:
    static EventHandler& shared();

    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;
    bool buttonPressed(const OIS::JoyStickEvent& arg, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& arg, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& arg, int axis) override;
    bool sliderMoved(const OIS::JoyStickEvent&, int) override { return true; }
    /// Logged only; the keypad path turns the hat into arrow keys (see KeypadKeys.h).
    bool povMoved(const OIS::JoyStickEvent& arg, int index) override;
    bool vector3Moved(const OIS::JoyStickEvent&, int) override { return true; }

    /// Forgets where held keys and buttons went, dropping the references kept for their release
    /// (the end of a run; tests).
    void forgetHeld();
    /// How many keys and gamepad buttons are held with a destination.
    std::size_t heldCount() const { return m_keys.size() + m_buttons.size(); }

private:
    /// Where a key press went.
    struct KeyPress {
        /// The screen whose buttons took it (retained), or nullptr.
        QNPScreen* screen = nullptr;
        /// The input controller that took it as `action` (retained), or nullptr.
        QNPInputController* controller = nullptr;
        int action = 0;
    };
    void drop(KeyPress& press);

    std::map<int, KeyPress> m_keys;               ///< by OIS key code
    std::map<int, QNPInputController*> m_buttons; ///< by gamepad button, retained
};

} // namespace qn
