/*
 * Registers widget creators that map model class names to lock buttons, character-unlock buttons,
 * character selectors and event observers; unlockers are run for their effect only. The
 * random-unlock pair finds a screen's button by its action key, draws a character, points the
 * screen's selector at it and then works out the button's visibility again.
 */
#include "navigation/QNLockWidgets.h"

#include "framework/CCMenuItem.h"
#include "navigation/QNModelObjectEventObserver.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNPObjectButtonLock.h"
#include "navigation/QNPObjectButtonUnlockCharacter.h"
#include "navigation/QNPObjectCharacterSelector.h"
#include "navigation/QNPObjectEventObserver.h"
#include "navigation/QNPScreen.h"
#include "navigation/QNUnlocks.h"
#include "navigation/QNWidgetFactory.h"

using namespace cocos2d;

namespace {
// The same key that a control button's action list offers as "Unlock Random Character".
const char* const kRandomUnlockAction = "kUnlockCharacter";
}

namespace qn {

void registerLockWidgets() {
    registerWidgetCreator("QNModelObjectLockButton",
                          [](QNModel* model, QNPScreen*) -> CCNode* { return QNPObjectButtonLock::create(model); });
    registerWidgetCreator("QNModelObjectButtonCharacterUnlock", [](QNModel* model, QNPScreen*) -> CCNode* {
        return QNPObjectButtonUnlockCharacter::create(model);
    });
    registerWidgetCreator("QNModelObjectCharacterSelector", [](QNModel* model, QNPScreen*) -> CCNode* {
        return QNPObjectCharacterSelector::create(dynamic_cast<QNModelObjectCharacterSelector*>(model));
    });
    registerWidgetCreator("QNModelObjectEventObserver", [](QNModel* model, QNPScreen*) -> CCNode* {
        return QNPObjectEventObserver::create(dynamic_cast<QNModelObjectEventObserver*>(model));
    });
    // An unlocker acts as its screen loads and leaves nothing on it.
    registerWidgetCreator("QNModelObjectUnlocker", [](QNModel* model, QNPScreen*) -> CCNode* {
        evaluateUnlocker(model);
        return nullptr;
    });
}

void refreshRandomUnlockButton(QNPScreen* screen) {
    CCMenuItem* button = screen ? screen->buttonWithAction(kRandomUnlockAction) : nullptr;
    if (button) button->setVisible(!affordableLockedCharacters().empty());
}

void randomUnlockTapped(QNPScreen* screen) {
    // A negative index means no character was drawn, and then the selector is left alone.
    const int index = unlockRandomCharacter();
    if (screen && index >= 0)
        for (auto& entry : screen->objectTable())
            if (auto* selector = dynamic_cast<QNPObjectCharacterSelector*>(entry.second)) {
                // Only the first character selector found in the object table is moved.
                selector->showCharacter(index);
                break;
            }
    // Runs even when nothing was drawn, so the button hides once no locked character is
    // affordable.
    refreshRandomUnlockButton(screen);
}

} // namespace qn
