#pragma once
// The powerup button: spends one powerup of the inventory and drops it into the running world at
// the character. It shows how many are left and, while a timed refill runs, the time to the next
// one; it fires on release, or on press when the model asks.

#include "navigation/QNPObjectButton.h"

namespace cocos2d {
class CCLabelBMFont;
}

class QNModelObjectButtonPowerup;

class QNPObjectButtonPowerup : public QNPObjectButton {
public:
    /// The button of `model`, targeted at `screen`'s powerupButtonTapped; autoreleased, nullptr
    /// without a model.
    static QNPObjectButtonPowerup* create(QNModelObjectButtonPowerup* model, QNPScreen* screen);

    /// The count label (unless unlimited), the timer label (with a refill timeout) and a refill
    /// started when the inventory is below "Max Refill".
    void setModel(QNModelObjectButton* model) override;
    /// The target runs here only when the button fires on release.
    void activate() override;
    /// The button's press; fires here when "Force Action on Press" is set.
    void selected() override;
    /// Visibility threshold, enabled state from the inventory, count and timer labels.
    void update(float dt) override;

    /// Spends one powerup into the running world (any number with "Unlimited Use") and starts a
    /// refill when the button has a refill timeout. Nothing without a powerup or outside a world.
    void usePowerup();

    QNModelObjectButtonPowerup* powerupModel() const { return m_powerupModel; }
    QNModel* powerup() const { return m_powerup; }
    cocos2d::CCLabelBMFont* countLabel() const { return m_countLabel; }
    cocos2d::CCLabelBMFont* timerLabel() const { return m_timerLabel; }

private:
    QNPObjectButtonPowerup() = default;
    cocos2d::CCLabelBMFont* makeLabel(float raise);
    void startRefill();

    QNModelObjectButtonPowerup* m_powerupModel = nullptr;
    QNModel* m_powerup = nullptr;
    cocos2d::CCLabelBMFont* m_countLabel = nullptr;
    cocos2d::CCLabelBMFont* m_timerLabel = nullptr;
    int m_shownCount = -1;
    int m_shownSeconds = -1;
};
