#pragma once
// A single character's button: it shows the character's regular, locked or selected icon as the
// store says, selects the character when it is unlocked and otherwise runs its purchase (coins,
// a store purchase, a rewarded video or a web link).

#include <string>

#include "navigation/QNPObjectButton.h"

class QNPAnimationObject;

class QNPObjectButtonUnlockCharacter : public QNPObjectButton {
public:
    enum Look { kLookRegular = 1, kLookLocked = 2, kLookSelected = 3 };
    /// Frames between opening a web link and the unlock that follows it.
    static constexpr int kWebLinkUnlockFrames = 10;

    /// The button of `model` (a QNModelObjectButtonCharacterUnlock); autoreleased, nullptr for
    /// another model.
    static QNPObjectButtonUnlockCharacter* create(QNModel* model);

    /// Builds the looks of the chosen character; a "Character" naming no character leaves the
    /// button inert (no looks, no index).
    void setModel(QNModelObjectButton* model) override;
    void update(float dt) override;
    void activate() override;

    int look() const { return m_look; }
    /// The character's index, or -1 when the button names no known character.
    int characterIndex() const { return m_characterIndex; }
    /// Unlocks and selects the character, shows the selected look.
    void unlockCharacter();
    /// The purchase service's answer: unlocks when `identifier` is the character's product.
    void purchaseDidComplete(const std::string& identifier);
    /// The ad controller's reward: unlocks the character.
    void rewardedVideoDidComplete();

private:
    QNPObjectButtonUnlockCharacter() = default;
    void purchase();
    void showLook(int look);
    void dropLooks();

    QNPAnimationObject* m_regular = nullptr;
    QNPAnimationObject* m_locked = nullptr;
    QNPAnimationObject* m_selected = nullptr;
    int m_look = kLookRegular;
    int m_characterIndex = -1;
    bool m_pendingUnlock = false;
    int m_countdown = 0;
};
