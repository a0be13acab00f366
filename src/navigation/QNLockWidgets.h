#pragma once
// Locks and characters on screens: the widget creators of lock buttons, character-unlock buttons,
// character selectors, event observers and unlockers, and the random-unlock button of a screen.

class QNPScreen;

namespace qn {

/// Registers the creators of the lock, character and observer widgets.
void registerLockWidgets();
/// Shows the screen's first random-unlock button exactly when a locked character is affordable.
void refreshRandomUnlockButton(QNPScreen* screen);
/// The random unlock from `screen`: the screen's character selector shows the character drawn,
/// and the button's visibility follows what is left.
void randomUnlockTapped(QNPScreen* screen);

} // namespace qn
