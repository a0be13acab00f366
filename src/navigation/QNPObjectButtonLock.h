#pragma once
// A lock button: a navigation button that leads on only once its lock-state entry is open. While
// locked it shows its locked pictures and a tap tries to unlock it (coins or a store purchase);
// once open a tap goes to its destination (a menu, a chosen level section or the next one) and
// "Auto Lock" closes it again behind the player.

#include <string>

#include "navigation/QNPObjectButton.h"

class QNModelObjectLockButton;

class QNPObjectButtonLock : public QNPObjectButton {
public:
    /// The lock button of `model` (a QNModelObjectLockButton), placed like any button;
    /// autoreleased, nullptr for another model.
    static QNPObjectButtonLock* create(QNModel* model);
    ~QNPObjectButtonLock() override;

    /// Reads the lock-state entry and rebuilds the pictures.
    void setModel(QNModelObjectButton* model) override;
    /// Follows the entry (pictures rebuilt on a change), then the button update.
    void update(float dt) override;
    /// Open: destination, auto lock, then the tap. Locked: the unlock attempt, then a save.
    void activate() override;

    bool isLocked() const { return m_locked; }
    /// Opens the entry; with "Auto Follow" goes on at once, otherwise saves.
    void unlock();
    /// The purchase service's answer for `identifier`: opens the lock when it is this button's
    /// product (only the entry when the button is no longer on a screen).
    void purchaseDidComplete(const std::string& identifier);

private:
    QNPObjectButtonLock() = default;
    QNModelObjectLockButton* lockModel() const;
    /// The current value of the entry; a button without a model is always locked. The entry is
    /// looked up by name each time: emptying the table must not leave a dangling reference.
    bool entryLocked() const;
    void rebuildPictures();

    bool m_locked = true;
    int m_refreshHandle = 0;
};
