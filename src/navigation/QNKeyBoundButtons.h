#pragma once
// The buttons bound to keyboard keys: one process-wide table from editor key code to the buttons
// that carry it, in registration order. A key presses only the buttons shown on the screen it
// went to, so a key bound on a screen covered by an overlay does nothing there.

class QNPObjectButton;
class QNPScreen;

namespace qn {

/// Code 0 is no key: nothing registers under it.
void registerKeyButton(int code, QNPObjectButton* button);
/// Drops every registration of `button`.
void unregisterKeyButton(QNPObjectButton* button);
/// Drops the registration of `button` under `code`.
void unregisterKeyButton(int code, QNPObjectButton* button);
/// Whether some button under `code` is shown on `screen`.
bool hasKeyButtons(int code, QNPScreen* screen);
/// Presses (selects) every button under `code` whose own screen is `screen`; whether any did.
/// The walk goes over a retained snapshot: a press may navigate and destroy the others.
bool pressKeyButtons(int code, QNPScreen* screen);
/// Releases every button under `code` whose own screen is `screen` (unselect, then its action);
/// whether any did.
bool releaseKeyButtons(int code, QNPScreen* screen);
/// Unselects every button under `code` whose own screen is `screen`, without running its action
/// (a key let go after its screen left the stage); whether any did.
bool unselectKeyButtons(int code, QNPScreen* screen);

} // namespace qn
