/*
 * Maps keyboard keys and gamepad buttons to keypad meanings and sends them to the director's
 * keypad dispatcher. The hat switch becomes arrow-key downs and ups by comparing its old and new
 * direction bits.
 */
#include "shell/KeypadKeys.h"

#include "framework/CCDirector.h"
#include "framework/CCKeypadDispatcher.h"

#include <OISJoyStick.h>

namespace qn {

KeypadKey keypadKeyForKey(OIS::KeyCode key) {
    switch (key) {
    case OIS::KC_ESCAPE:
    case OIS::KC_BACK:
        return {KeypadKey::Back, 0};
    case OIS::KC_F1:
        return {KeypadKey::Menu, 0};
    case OIS::KC_UP:
        return {KeypadKey::Code, kKeypadCodeUp};
    case OIS::KC_DOWN:
        return {KeypadKey::Code, kKeypadCodeDown};
    case OIS::KC_LEFT:
        return {KeypadKey::Code, kKeypadCodeLeft};
    case OIS::KC_RIGHT:
        return {KeypadKey::Code, kKeypadCodeRight};
    case OIS::KC_RETURN:
    case OIS::KC_NUMPADENTER:
        return {KeypadKey::Code, kKeypadCodeEnter};
    default:
        // Any other key is None, which dispatchKeypadKey ignores.
        return {};
    }
}

KeypadKey keypadKeyForPadButton(int button) {
    switch (button) {
    case 0:
        return {KeypadKey::Code, kKeypadCodeButtonA};
    case 2:
        return {KeypadKey::Code, kKeypadCodeButtonX};
    case 3:
        return {KeypadKey::Code, kKeypadCodeButtonY};
    default:
        // Button 1 and every index not listed have no keypad meaning.
        return {};
    }
}

void dispatchPovToKeypad(int before, int after) {
    static const struct {
        int bit;
        int code;
    } kArrows[] = {{OIS::Pov::North, kKeypadCodeUp},
                   {OIS::Pov::South, kKeypadCodeDown},
                   {OIS::Pov::West, kKeypadCodeLeft},
                   {OIS::Pov::East, kKeypadCodeRight}};
    // Ups go out before downs. For example, going from North|East to North|West, East goes up,
    // then West goes down, and North sends nothing.
    for (const auto& arrow : kArrows)
        if ((before & arrow.bit) && !(after & arrow.bit))
            dispatchKeypadKey({KeypadKey::Code, arrow.code}, false);
    for (const auto& arrow : kArrows)
        if (!(before & arrow.bit) && (after & arrow.bit))
            dispatchKeypadKey({KeypadKey::Code, arrow.code}, true);
}

void dispatchKeypadKey(const KeypadKey& key, bool down) {
    if (key.kind == KeypadKey::None) return;
    cocos2d::CCKeypadDispatcher* keypad = cocos2d::CCDirector::sharedDirector()->getKeypadDispatcher();
    // Nothing is sent while the director has no keypad dispatcher.
    if (!keypad) return;
    switch (key.kind) {
    case KeypadKey::Back:
        // A release of Back or Menu sends nothing.
        if (down) keypad->dispatchKeypadMSG(cocos2d::kTypeBackClicked);
        break;
    case KeypadKey::Menu:
        if (down) keypad->dispatchKeypadMSG(cocos2d::kTypeMenuClicked);
        break;
    case KeypadKey::Code:
        if (down)
            keypad->dispatchKeyDown(key.code);
        else
            keypad->dispatchKeyUp(key.code);
        break;
    case KeypadKey::None:
        break;
    }
}

} // namespace qn
