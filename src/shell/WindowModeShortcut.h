#pragma once
// The desktop full-screen shortcut: F11, or Return / keypad Enter while an Alt key is held, switches
// between full screen and a window through the same path as the options screen's window-mode
// buttons (the stored flag, then the window-mode request, which saves the settings). A project that
// binds the key to an action, or shows a button for it on the top screen, keeps the key for itself.
// The shortcut's press and its release reach nothing else.

#include <OISKeyboard.h>

#include <set>

namespace qn {

class WindowModeShortcut {
public:
    /// Sees every key press; true when it was the shortcut (the mode has been switched).
    bool keyPressed(OIS::KeyCode key);
    /// Sees every key release; true when it ends a shortcut press.
    bool keyReleased(OIS::KeyCode key);
    /// Forgets the held Alt keys and shortcut presses.
    void reset();

private:
    bool isShortcut(OIS::KeyCode key) const;

    bool m_leftAlt = false;
    bool m_rightAlt = false;
    std::set<int> m_swallowed;
};

/// Switches the window mode the way the options buttons do: full screen when the window is a
/// window now, else a window.
void toggleWindowMode();

} // namespace qn
