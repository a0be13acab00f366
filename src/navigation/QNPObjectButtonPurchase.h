#pragma once
// The purchase button: buys a powerup pack (into the inventory, or used at once) or the removal of
// ads, paid with coins, through the purchase service or for a rewarded video. A one-time purchase
// keeps its button hidden for good once made (its entry in the lock-state table, under the
// button's Name, says so); a button with an interval hides after a tap until its screen is built
// again.

#include <string>

#include "navigation/QNPObjectButton.h"

class QNModelObjectButtonPurchase;

class QNPObjectButtonPurchase : public QNPObjectButton {
public:
    /// Counts one showing of `model` and, when the purchase is due, builds its button targeted at
    /// `screen`'s purchaseButtonTapped; autoreleased. nullptr when not due (or without a model).
    static QNPObjectButtonPurchase* create(QNModelObjectButtonPurchase* model, QNPScreen* screen);

    /// The powerup, whether rewarded, and the hidden state of a made one-time purchase or of a
    /// remove-ads purchase once ads are removed.
    void setModel(QNModelObjectButton* model) override;
    /// Shown while the purchase is on offer: never while waiting, disabled or already bought; a
    /// rewarded one only with a video available; in a world only below the visibility threshold.
    void update(float dt) override;

    /// A tap: buys by the purchase method, then waits when the model has an interval.
    void purchase();
    /// Pays "Price" coins (when there are enough) and delivers; also the rewarded-video reward.
    void buyWithCoins();
    /// Delivers a purchase the store (or a coin purchase, as "non IAP purchase") completed.
    void purchaseDidComplete(const std::string& identifier);

    QNModelObjectButtonPurchase* purchaseModel() const { return m_purchaseModel; }
    QNModel* powerup() const { return m_powerup; }
    bool isRewarded() const { return m_rewarded; }
    /// Whether this one-time purchase was made (its lock-state entry is false).
    bool isBought() const;

    /// What coin purchases and store completions log and pass as identifier.
    static constexpr const char* kCoinPurchaseIdentifier = "non IAP purchase";

private:
    QNPObjectButtonPurchase() = default;
    void markBought();
    void hideAndDisable();

    QNModelObjectButtonPurchase* m_purchaseModel = nullptr;
    QNModel* m_powerup = nullptr;
    bool m_rewarded = false;
    // The Name of the lock-state entry, looked up each time: a settings reset empties the table.
    std::string m_oneTimeEntry;
};
