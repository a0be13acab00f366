/*
 * Carries out the event handler's routing. OIS key codes are looked up in a fixed table of editor
 * key codes. A pressed key is offered first to the key-bound buttons of the innermost running
 * screen, then to the action bound in the general settings. Gamepad buttons and axes go to the
 * running world's input controller. Each key or button with a destination is recorded in m_keys or
 * m_buttons with a retained reference, and its release looks that record up, so it reaches
 * whatever took the press. forgetHeld drops records whose release never came.
 */
#include "shell/EventHandler.h"

#include <map>

#include "framework/CCDirector.h"
#include "framework/CCScene.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNKeyBoundButtons.h"
#include "navigation/QNPScreen.h"
#include "platform/Input.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"

namespace qn {
namespace {

using cocos2d::CCLog;

// Added to the non-printable editor codes so they stay apart from the character codes, which are
// all below 127.
constexpr int kSpecial = 0x01000000;

const std::map<int, int>& keyTable() {
    // The lambda builds the map once, on first use; later calls return the same map.
    static const std::map<int, int> table = [] {
        std::map<int, int> t;
        t[OIS::KC_GRAVE] = '`';
        const char digits[] = "1234567890";
        // The digit, letter-row and F1-F10 loops rely on those OIS key codes following one
        // another. F11 and F12 do not follow F10 in OIS, so they are set one by one.
        for (int i = 0; i < 10; ++i) t[OIS::KC_1 + i] = digits[i];
        t[OIS::KC_MINUS] = '-';
        t[OIS::KC_EQUALS] = '=';
        const char top[] = "QWERTYUIOP", middle[] = "ASDFGHJKL", bottom[] = "ZXCVBNM";
        for (int i = 0; i < 10; ++i) t[OIS::KC_Q + i] = top[i];
        for (int i = 0; i < 9; ++i) t[OIS::KC_A + i] = middle[i];
        for (int i = 0; i < 7; ++i) t[OIS::KC_Z + i] = bottom[i];
        t[OIS::KC_LBRACKET] = '[';
        t[OIS::KC_RBRACKET] = ']';
        t[OIS::KC_BACKSLASH] = '\\';
        t[OIS::KC_SEMICOLON] = ';';
        t[OIS::KC_APOSTROPHE] = '\'';
        t[OIS::KC_COMMA] = ',';
        t[OIS::KC_PERIOD] = '.';
        t[OIS::KC_SLASH] = '/';
        t[OIS::KC_LEFT] = kSpecial + 0x12;
        t[OIS::KC_DOWN] = kSpecial + 0x15;
        t[OIS::KC_RIGHT] = kSpecial + 0x14;
        t[OIS::KC_UP] = kSpecial + 0x13;
        t[OIS::KC_ESCAPE] = kSpecial;
        for (int i = 0; i < 10; ++i) t[OIS::KC_F1 + i] = kSpecial + 0x30 + i;
        t[OIS::KC_F11] = kSpecial + 0x3A;
        t[OIS::KC_F12] = kSpecial + 0x3B;
        t[OIS::KC_HOME] = kSpecial + 0x10;
        t[OIS::KC_END] = kSpecial + 0x11;
        t[OIS::KC_INSERT] = kSpecial + 0x06;
        t[OIS::KC_DELETE] = kSpecial + 0x07;
        t[OIS::KC_TAB] = kSpecial + 0x01;
        t[OIS::KC_CAPITAL] = kSpecial + 0x24;
        t[OIS::KC_LSHIFT] = kSpecial + 0x20;
        t[OIS::KC_LCONTROL] = kSpecial + 0x21;
        t[OIS::KC_LMENU] = kSpecial + 0x23;
        t[OIS::KC_SPACE] = ' ';
        t[OIS::KC_DIVIDE] = '/';
        t[OIS::KC_MULTIPLY] = '*';
        t[OIS::KC_SUBTRACT] = '-';
        t[OIS::KC_ADD] = '+';
        t[OIS::KC_NUMPADENTER] = kSpecial + 0x05;
        return t;
    }();
    return table;
}

} // namespace

int editorKeyCode(int oisKeyCode) {
    auto it = keyTable().find(oisKeyCode);
    // Keys missing from the table give 0; KC_RETURN is one of them, unlike KC_NUMPADENTER.
    return it == keyTable().end() ? 0 : it->second;
}

int boundAction(int code) {
    if (code == 0) return kActionNone; // no key: an unbound (0) setting must not fire on it
    QNModelGeneralSettings* settings = QNModelGeneralSettings::generalSettings();
    if (!settings) return kActionNone;
    // The settings are read on each call, so a changed binding applies to the next key. For
    // example, if moveUpKey and shootKey both equal the code, the loop returns kActionMoveUp, from
    // the earlier row.
    const std::pair<int, int> bindings[] = {{settings->moveUpKey(), kActionMoveUp},
                                            {settings->moveDownKey(), kActionMoveDown},
                                            {settings->moveLeftKey(), kActionMoveLeft},
                                            {settings->moveRightKey(), kActionMoveRight},
                                            {settings->motorCWKey(), kActionMotorClockwise},
                                            {settings->motorCCWKey(), kActionMotorCounterClockwise},
                                            {settings->rotateLeftKey(), kActionRotateLeft},
                                            {settings->rotateRightKey(), kActionRotateRight},
                                            {settings->shootKey(), kActionShoot},
                                            {settings->jumpKey(), kActionJump}};
    for (const auto& binding : bindings)
        if (binding.first == code) return binding.second;
    return kActionNone;
}

EventHandler& EventHandler::shared() {
    static EventHandler handler;
    return handler;
}

void EventHandler::drop(KeyPress& press) {
    // Autoreleased, not released: the last reference may be ours, and the screen or controller
    // should not go away in the middle of the event that let go of it.
    if (press.screen) press.screen->autorelease();
    if (press.controller) press.controller->autorelease();
    press = KeyPress();
}

// Releases the kept references at once rather than autoreleasing them as drop does, and sends no
// release to any screen or controller.
void EventHandler::forgetHeld() {
    for (auto& [key, press] : m_keys) {
        if (press.screen) press.screen->release();
        if (press.controller) press.controller->release();
    }
    m_keys.clear();
    for (auto& [button, controller] : m_buttons) controller->release();
    m_buttons.clear();
}

bool EventHandler::keyPressed(const OIS::KeyEvent& arg) {
    // Only printable ASCII goes into the log line; anything else prints as a space.
    const char typed = arg.text >= 32 && arg.text < 127 ? static_cast<char>(arg.text) : ' ';
    CCLog(" KeyPressed {%d, %s} Character (%c)", (int)arg.key, oisKeyName(arg.key), typed);
    const int code = editorKeyCode(arg.key);
    // A second press without a release (two keyboards) first lets go of the first one.
    if (m_keys.count(arg.key)) keyReleased(arg);
    if (code == 0) return true;
    // Keys go to the top screen: the innermost screen of the running scene.
    QNPScreen* screen = QNPScreen::innermostRunningScreen();
    if (screen) screen->retain(); // a press may navigate
    // With no running screen, no buttons are tried, and the key falls through to its bound action.
    const bool pressedButtons = screen && QNPInputController::pressKeyButtons(code, screen);
    if (pressedButtons) {
        KeyPress press;
        press.screen = screen; // keeps the reference taken above
        m_keys[arg.key] = press;
        return true;
    }
    // The screen did not take the key, so the reference taken for it is given back.
    if (screen) screen->release();
    const int action = boundAction(code);
    if (action == kActionNone) return true;
    KeyPress press;
    press.controller = QNPInputController::sharedInputController();
    // The record is stored before actionPressed runs, so a release during that call would already
    // find it.
    press.controller->retain();
    press.action = action;
    m_keys[arg.key] = press;
    press.controller->actionPressed(action, nullptr);
    return true;
}

bool EventHandler::keyReleased(const OIS::KeyEvent& arg) {
    CCLog("KeyReleased {%s}", oisKeyName(arg.key));
    auto held = m_keys.find(arg.key);
    if (held == m_keys.end()) return true; // its press went nowhere
    // The record is copied and erased before any screen or controller is called, so a new press of
    // the same key during those calls starts a fresh record.
    KeyPress press = held->second;
    m_keys.erase(held);
    const int code = editorKeyCode(arg.key);
    if (press.screen) {
        // Only a screen still on stage runs the button's action; one that left lets go quietly.
        if (press.screen->isRunning())
            QNPInputController::releaseKeyButtons(code, press.screen);
        else
            unselectKeyButtons(code, press.screen);
    }
    // Sent with the action stored at press time, even if the binding has changed since.
    if (press.controller) press.controller->actionReleased(press.action, nullptr);
    drop(press);
    return true;
}

bool EventHandler::buttonPressed(const OIS::JoyStickEvent&, int button) {
    CCLog("Button Pressed : %d", button);
    auto held = m_buttons.find(button);
    // A second press of the same button without a release lets go of the earlier controller's
    // reference, and sends that controller no release.
    if (held != m_buttons.end()) {
        held->second->autorelease();
        m_buttons.erase(held);
    }
    QNPInputController* world = QNPInputController::runningWorldController();
    if (!world) return true; // no world: the press is only logged
    world->retain();
    m_buttons[button] = world;
    // The record keeps the world that took the press, and buttonReleased sends the release there
    // even if another world is running by then.
    world->gamepadButtonPressed(button);
    return true;
}

bool EventHandler::buttonReleased(const OIS::JoyStickEvent&, int button) {
    CCLog("Button Released : %d", button);
    auto held = m_buttons.find(button);
    if (held == m_buttons.end()) return true;
    QNPInputController* controller = held->second;
    m_buttons.erase(held);
    controller->gamepadButtonReleased(button);
    // Autoreleased after the call, so the controller stays alive through its own release handling.
    controller->autorelease();
    return true;
}

bool EventHandler::axisMoved(const OIS::JoyStickEvent& arg, int axis) {
    // An axis index outside mAxes reads as 0, and that 0 is still passed to the world controller.
    const int value = axis >= 0 && axis < (int)arg.state.mAxes.size() ? arg.state.mAxes[axis].abs : 0;
    CCLog("Axis Moved : %d - %d", value, axis);
    if (QNPInputController* world = QNPInputController::runningWorldController())
        world->gamepadAxisMoved(value, axis);
    return true;
}

bool EventHandler::povMoved(const OIS::JoyStickEvent& arg, int index) {
    // Only hats 0-3 are read, and any other index logs direction 0. Nothing is forwarded from
    // here.
    const int direction = index >= 0 && index < 4 ? arg.state.mPOV[index].direction : 0;
    CCLog("POV Moved : %d - %d", direction, index);
    return true;
}

} // namespace qn
