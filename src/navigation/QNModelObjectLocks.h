#pragma once
// The models of progress gates: lock buttons (a navigation button that first must be unlocked
// through play, coins or a store purchase), unlockers (open a lock or a character when their
// screen loads), single character-unlock buttons and the character selector carousel.

#include <string>

#include "objects/QNModelObject.h"
#include "navigation/QNModelObjectButton.h"

/// "Lock Button": its Name keys its entry in the lock-state table.
class QNModelObjectLockButton : public QNModelObjectButton {
public:
    QNModelObjectLockButton();

    QNModel* lockedImage() const;
    QNModel* lockedImageSelected() const;
    /// "Unlock": kDefaultUnlock, kInGameCurrency or kInAppPurchase.
    std::string unlockMethod() const;
    float price() const;
    std::string storeIdentifier() const;
    /// "Destination": kNodesDestination, kSceneDestination or kNextSceneDestination.
    std::string destination() const;
    /// The chosen level section's id for kSceneDestination ("Scene" as decimal text); 0 when unset.
    int sceneId() const;
    std::string sceneText() const;
    bool autoFollow() const;
    bool autoLock() const;

    /// Choosing "Next Scene" turns the button into a restart button.
    void attributeChanged(QNPAttribute* attribute) override;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectLockButton(); }
};

/// "Single Unlock": shows one character and selects or buys it.
class QNModelObjectButtonCharacterUnlock : public QNModelObjectButton {
public:
    QNModelObjectButtonCharacterUnlock();
    /// The "Character" value read as a model id; 0 when unset or not a number.
    unsigned characterId() const;
    /// The "Character" choices: one per character asset, its id labelled with its name.
    void refreshChoices();
    /// refreshChoices on every registered character-unlock button.
    static void refreshAll();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectButtonCharacterUnlock(); }
};

/// Opens a lock or a character when its screen loads.
class QNModelObjectUnlocker : public QNModelObject {
public:
    QNModelObjectUnlocker();
    /// "Unlock Type": kCharacterUnlock or kButtonUnlock.
    std::string unlockType() const;
    /// "Object": a character name, kUnlockNext, kUnlockCurrent or a lock button's Name.
    std::string object() const;

    /// The "Object" choices for a button unlock (the lock buttons' Names) on every unlocker.
    static void refreshAllLockChoices();
    /// The "Object" choices for a character unlock (the characters' names) on every unlocker.
    static void refreshAllCharacterChoices();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectUnlocker(); }
};

/// The swipeable carousel of every character.
class QNModelObjectCharacterSelector : public QNModelObject {
public:
    QNModelObjectCharacterSelector();
    bool labelVisibility() const;
    float labelVerticalSpacing() const;
    /// The "Label Name" font id; 0 when unset.
    long long labelFontId() const;
    QNModel* unlockButton() const;
    QNModel* unlockSuggestion() const;
    QNModel* unlockYesSound() const;
    QNModel* unlockNoSound() const;
    /// "Spread": the distance between two characters; never 0 (a zero spread would divide by 0).
    float spread() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectCharacterSelector(); }
};

namespace qn {
/// The character assets in the controller's order: a character's index is its place here.
std::vector<QNModel*> characterModels();
/// A character's "Purchase Method", "Price", "Store Identifier" and "Web Link".
std::string characterPurchaseMethod(const QNModel* character);
float characterPrice(const QNModel* character);
std::string characterString(const QNModel* character, const char* name);
} // namespace qn
