#pragma once
// Where the input back-end's OIS events go: every key and joystick event is passed on to the
// shell's event handler (when one is set), and keys, buttons and the hat switch with a keypad
// meaning also go to the framework's keypad dispatcher. The desktop full-screen shortcut is taken
// here, before either path sees the key. Real devices and scripted input share this path.

#include <OISJoyStick.h>
#include <OISKeyboard.h>

#include "shell/WindowModeShortcut.h"

namespace qn {

class DeviceRouter : public OIS::KeyListener, public OIS::JoyStickListener {
public:
    /// The one router the input back-end delivers to.
    static DeviceRouter& shared();

    /// Sets the shell's event handler the events are passed on to (not owned; null for none).
    void setHandlers(OIS::KeyListener* keys, OIS::JoyStickListener* joystick);
    OIS::KeyListener* keyHandler() const { return m_keys; }
    OIS::JoyStickListener* joystickHandler() const { return m_joystick; }
    /// Forgets held modifier keys, shortcut presses and hat positions (a new run; tests).
    void reset();

    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;
    bool buttonPressed(const OIS::JoyStickEvent& arg, int button) override;
    bool buttonReleased(const OIS::JoyStickEvent& arg, int button) override;
    bool axisMoved(const OIS::JoyStickEvent& arg, int axis) override;
    bool povMoved(const OIS::JoyStickEvent& arg, int index) override;

private:
    OIS::KeyListener* m_keys = nullptr;
    OIS::JoyStickListener* m_joystick = nullptr;
    WindowModeShortcut m_shortcut;
    int m_pov[4] = {0, 0, 0, 0}; ///< each hat's last direction (OIS::Pov bits)
};

} // namespace qn
