/*
 * Turns a key chord into a switch between full screen and a window. keyPressed records the Alt
 * keys before it tests the chord. Each key it consumes goes into a set, so keyReleased swallows
 * the matching release as well. reset forgets both.
 */
#include "shell/WindowModeShortcut.h"

#include "framework/CCObject.h"
#include "navigation/QNPScreen.h"
#include "navigation/QNPScreenUi.h"
#include "services/QNPSettingsController.h"
#include "services/QNPlatformServices.h"
#include "shell/EventHandler.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"
#include "shell/WindowShell.h"

namespace qn {

void toggleWindowMode() {
    // The target is the opposite of the mode the shell has recorded.
    const bool fullScreen = !shellState().currentFullScreen;
    cocos2d::CCLog("[EventHandler] - window mode key: %s", fullScreen ? "full screen" : "windowed");
    // The top UI screen takes it as if its button was pressed, so its window-mode buttons follow.
    if (auto* screen = dynamic_cast<QNPScreenUi*>(QNPScreen::innermostRunningScreen())) {
        if (fullScreen)
            screen->actionFullscreen(nullptr);
        else
            screen->actionWindowed(nullptr);
        return;
    }
    QNPSettingsController::sharedSettings()->setFullScreen(fullScreen);
    QNPlatformServices::sharedServices()->setWindowMode(fullScreen);
}

bool WindowModeShortcut::isShortcut(OIS::KeyCode key) const {
    const bool enter = key == OIS::KC_RETURN || key == OIS::KC_NUMPADENTER;
    // Only F11, or either Enter key with at least one Alt held, goes on to the checks below.
    if (key != OIS::KC_F11 && !(enter && (m_leftAlt || m_rightAlt))) return false;
    const int code = editorKeyCode(key);
    if (code == 0) return true; // no key code: the project cannot have taken it
    if (boundAction(code) != kActionNone) return false;
    // A key that the project binds to an action, or shows as a button on the innermost screen,
    // stays with the project.
    return !QNPInputController::hasKeyButtons(code, QNPScreen::innermostRunningScreen());
}

bool WindowModeShortcut::keyPressed(OIS::KeyCode key) {
    if (key == OIS::KC_LMENU) m_leftAlt = true;
    if (key == OIS::KC_RMENU) m_rightAlt = true;
    if (!isShortcut(key)) return false;
    m_swallowed.insert(key);
    toggleWindowMode();
    return true;
}

bool WindowModeShortcut::keyReleased(OIS::KeyCode key) {
    if (key == OIS::KC_LMENU) m_leftAlt = false;
    if (key == OIS::KC_RMENU) m_rightAlt = false;
    // An Alt release never returns true, because an Alt press is never recorded.
    return m_swallowed.erase(key) > 0;
}

void WindowModeShortcut::reset() {
    m_leftAlt = m_rightAlt = false;
    m_swallowed.clear();
}

} // namespace qn
