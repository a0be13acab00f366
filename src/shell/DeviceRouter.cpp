/*
 * Routes OIS keyboard and joystick events from one shared router to the handlers given by
 * setHandlers. It also mirrors keys, pad buttons and POV changes onto the keypad. A key taken by
 * the shortcut tracker reaches neither the handler nor the keypad. reset clears that tracker and
 * the remembered POV directions.
 */
#include "shell/DeviceRouter.h"

#include "shell/KeypadKeys.h"

namespace qn {

DeviceRouter& DeviceRouter::shared() {
    static DeviceRouter router;
    return router;
}

void DeviceRouter::setHandlers(OIS::KeyListener* keys, OIS::JoyStickListener* joystick) {
    m_keys = keys;
    m_joystick = joystick;
}

void DeviceRouter::reset() {
    m_shortcut.reset();
    for (int& direction : m_pov) direction = 0;
}

bool DeviceRouter::keyPressed(const OIS::KeyEvent& arg) {
    if (m_shortcut.keyPressed(arg.key)) return true;
    if (m_keys) m_keys->keyPressed(arg);
    dispatchKeyToKeypad(arg.key, true);
    // Returns true whatever happened, so OIS sees every event as handled.
    return true;
}

bool DeviceRouter::keyReleased(const OIS::KeyEvent& arg) {
    if (m_shortcut.keyReleased(arg.key)) return true;
    if (m_keys) m_keys->keyReleased(arg);
    dispatchKeyToKeypad(arg.key, false);
    return true;
}

bool DeviceRouter::buttonPressed(const OIS::JoyStickEvent& arg, int button) {
    if (m_joystick) m_joystick->buttonPressed(arg, button);
    dispatchPadButtonToKeypad(button, true);
    return true;
}

bool DeviceRouter::buttonReleased(const OIS::JoyStickEvent& arg, int button) {
    if (m_joystick) m_joystick->buttonReleased(arg, button);
    dispatchPadButtonToKeypad(button, false);
    return true;
}

bool DeviceRouter::axisMoved(const OIS::JoyStickEvent& arg, int axis) {
    if (m_joystick) m_joystick->axisMoved(arg, axis);
    return true;
}

bool DeviceRouter::povMoved(const OIS::JoyStickEvent& arg, int index) {
    if (m_joystick) m_joystick->povMoved(arg, index);
    // Only four POV indices are remembered; other indices reach the joystick handler but not the
    // keypad.
    if (index < 0 || index >= 4) return true;
    const int direction = arg.state.mPOV[index].direction;
    // The old direction is kept and passed to the keypad along with the new one.
    const int before = m_pov[index];
    m_pov[index] = direction;
    dispatchPovToKeypad(before, direction);
    return true;
}

} // namespace qn
