#pragma once
// The purchase button model ("Purchase Button"): buys a powerup pack or the removal of ads, with
// coins, through the purchase service or for a rewarded video; once or again and again; offered on
// every n-th building of its screen.

#include <string>

#include "navigation/QNModelObjectButton.h"

class QNPAttributeEnum;

class QNModelObjectButtonPurchase : public QNModelObjectButton {
public:
    QNModelObjectButtonPurchase();

    /// Reads the attributes, takes an older "In App Purchase" flag as the purchase method, and
    /// resets the showing countdown.
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;
    /// Editor visibility of the method and type dependent settings.
    void attributeChanged(QNPAttribute* attribute) override;

    /// The powerup asset "Powerup Selection" names, or nullptr.
    QNModel* powerup() const;
    /// "Type" is "Remove Ads".
    bool removesAds() const;
    /// "kInGameCurrency", "kInAppPurchase" or "kRewardedVideos".
    std::string purchaseMethod() const;
    bool isRewarded() const { return purchaseMethod() == "kRewardedVideos"; }
    float visibilityThreshold() const;
    /// Offered on every n-th building of its screen; 0 (and 1) every time.
    int interval() const;
    bool buyAndUse() const;
    int quantity() const;
    QNModel* purchaseCompleteSound() const;
    float price() const;
    bool oneTimePurchase() const;
    std::string storeIdentifier() const;

    /// Showing countdown := "Interval", not waiting (after loading, and when loading ends).
    void resetShowing();
    /// One more building of its screen: the countdown goes down and waiting ends.
    void countShowing();
    /// Not waiting, and "Interval" is 0 or (countdown - 1) is a multiple of it.
    bool isDue() const;

    /// Waiting: tapped with an interval, hidden until its screen is built again.
    bool waiting = false;
    int showCountdown = 0;

    /// Resets the showing of every registered purchase model (loading has ended).
    static void resetAllShowings();
    /// Recomputes the powerup choices of every registered purchase button.
    static void refreshAllPowerupChoices();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectButtonPurchase(); }

private:
    QNPAttributeEnum* m_type = nullptr;
    QNPAttributeEnum* m_method = nullptr;
};
