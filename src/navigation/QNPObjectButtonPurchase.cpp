/*
 * Implements the purchase button. create counts a showing and builds the button only when the
 * model says the purchase is due. setModel caches the powerup, the rewarded flag and the one-time
 * entry, and update hides the button whenever the offer does not apply. A tap reaches purchase,
 * which routes by method to the purchase service, the ad controller or straight to buyWithCoins;
 * the store's answer arrives in purchaseDidComplete and a video's reward in buyWithCoins. Both
 * delivery paths credit the inventory, use the powerup at once or remove ads, then save the
 * settings and mark a one-time purchase bought in the lock-state table.
 */
#include "navigation/QNPObjectButtonPurchase.h"

#include <algorithm>

#include "model/QNModelController.h"
#include "navigation/QNLockStates.h"
#include "navigation/QNLockWidgets.h"
#include "navigation/QNModelObjectButtonPurchase.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPScreen.h"
#include "services/QNAdController.h"
#include "services/QNModelSound.h"
#include "services/QNPSettingsController.h"
#include "services/QNPurchaseService.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

QNPObjectButtonPurchase* QNPObjectButtonPurchase::create(QNModelObjectButtonPurchase* model, QNPScreen* screen) {
    if (!model) return nullptr;
    // Counting comes before the due check, so showings that produce no button are counted too.
    model->countShowing();
    if (!model->isDue()) return nullptr;
    auto* button = new QNPObjectButtonPurchase();
    button->autorelease();
    if (!button->initImages(model)) return nullptr;
    button->setUpFromModel(model);
    if (screen) button->setTarget(screen, menu_selector(QNPScreen::purchaseButtonTapped));
    return button;
}

void QNPObjectButtonPurchase::setModel(QNModelObjectButton* model) {
    QNPObjectButton::setModel(model);
    m_purchaseModel = dynamic_cast<QNModelObjectButtonPurchase*>(model);
    m_powerup = nullptr;
    m_oneTimeEntry.clear();
    if (!m_purchaseModel) return;
    // Only a non-ad purchase carries a powerup; a remove-ads button is hidden at once when ads are
    // already removed.
    if (!m_purchaseModel->removesAds())
        m_powerup = m_purchaseModel->powerup();
    else if (QNPSettingsController::sharedSettings()->removeAds())
        hideAndDisable();
    m_rewarded = m_purchaseModel->isRewarded();
    // Once means once, whatever the interval.
    if (m_purchaseModel->oneTimePurchase()) {
        // The display name keys this purchase's entry in the lock-state table.
        m_oneTimeEntry = m_purchaseModel->displayName();
        if (isBought()) hideAndDisable();
    }
}

bool QNPObjectButtonPurchase::isBought() const {
    // A new entry is entered as true: not bought yet.
    return !m_oneTimeEntry.empty() && !qn::lockState(m_oneTimeEntry);
}

void QNPObjectButtonPurchase::hideAndDisable() {
    setVisible(false);
    setEnabled(false);
}

void QNPObjectButtonPurchase::markBought() {
    if (!m_purchaseModel || !m_purchaseModel->oneTimePurchase()) return;
    // Writing false into the entry is what isBought, here and in later setModel calls, reads as
    // bought.
    if (!m_oneTimeEntry.empty()) qn::lockState(m_oneTimeEntry) = false;
    hideAndDisable();
}

void QNPObjectButtonPurchase::update(float dt) {
    QNPObjectButton::update(dt);
    if (!m_purchaseModel) return;
    const bool adsGone = m_purchaseModel->removesAds() && QNPSettingsController::sharedSettings()->removeAds();
    // purchase sets waiting for models with an interval and nothing here clears it, so the button
    // stays hidden while it remains set.
    if (m_purchaseModel->waiting || !isEnabled() || isBought() || adsGone) {
        setVisible(false);
        return;
    }
    // A rewarded button also needs a loaded video and a due model.
    if (m_rewarded && !(QNAdController::sharedController()->isRewardedVideoAvailable() && m_purchaseModel->isDue())) {
        setVisible(false);
        return;
    }
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    const float threshold = m_purchaseModel->visibilityThreshold();
    if (threshold > 0.0f && nav->worldLayer())
        setVisible(qn::scoreRecord(nav->worldKey()).distance.current < threshold);
    else
        setVisible(true);
}

void QNPObjectButtonPurchase::purchase() {
    if (!m_purchaseModel) return;
    // The tap may navigate or replace the service targets; this button lives through it.
    retain();
    const std::string method = m_purchaseModel->purchaseMethod();
    if (method == "kInAppPurchase") {
        const std::string identifier = m_purchaseModel->storeIdentifier();
        // An empty store identifier makes an in-app tap do nothing beyond the waiting step below.
        if (!identifier.empty()) {
            QNPurchaseService* service = QNPurchaseService::sharedService();
            service->setCompletionTarget(
                this, (QNPurchaseService::SEL_PurchaseHandler)&QNPObjectButtonPurchase::purchaseDidComplete);
            service->purchase(identifier);
        }
    } else if (method == "kRewardedVideos") {
        QNAdController* ads = QNAdController::sharedController();
        // The reward callback is buyWithCoins, so a rewarded purchase still pays the model's price
        // in coins; a price of 0 makes it free.
        ads->setRewardTarget(this, callfunc_selector(QNPObjectButtonPurchase::buyWithCoins));
        ads->showRewardedVideo();
    } else {
        // Any other method name is treated as a coin purchase.
        buyWithCoins();
    }
    // A nonzero interval hides the button right after the tap, whatever the purchase's outcome.
    if (m_purchaseModel->interval() != 0) {
        m_purchaseModel->waiting = true;
        setVisible(false);
    }
    release();
}

void QNPObjectButtonPurchase::buyWithCoins() {
    if (!m_purchaseModel) return;
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    // Coins come from the shared score record; the price comes off total, and current is clamped
    // so it does not exceed the new total.
    qn::QNScoreItem& coins = qn::scoreRecord("").coins;
    // A negative price in the data would hand out coins: it counts as free.
    const float price = std::max(0.0f, m_purchaseModel->price());
    if (coins.total >= price) {
        // The float price is truncated when taken: 12.5 needs a total of at least 12.5 and removes
        // 12.
        coins.total -= (long long)price;
        if (coins.current > coins.total) coins.current = coins.total;
        if (m_purchaseModel->removesAds()) {
            // Paid for is paid for: the removal completes with or without "Buy And Use".
            purchaseDidComplete(kCoinPurchaseIdentifier);
        } else if (m_purchaseModel->buyAndUse()) {
            // Buy and use hands the powerup to the running screen instead of the inventory; with
            // no running screen, nothing is delivered.
            if (QNPScreen* running = QNPScreen::runningScreen()) running->usePowerup(m_powerup, true);
        } else if (m_powerup) {
            // Otherwise the inventory grows by the model's quantity, so 2 in stock plus a pack of
            // 5 gives 7.
            settings->setInventoryCount(m_powerup, settings->inventoryCount(m_powerup) + m_purchaseModel->quantity());
        }
        settings->save();
        // markBought does nothing for a purchase that is not one-time.
        markBought();
        // Heard only when something was bought: a refused purchase sounds like nothing.
        if (QNModelSound* sound = QNModelSound::asSound(m_purchaseModel->purchaseCompleteSound()))
            sound->playEffect(false);
    }
    // A rewarded reward resets each screen model's interstitial counter, whether or not the coins
    // sufficed.
    if (m_rewarded)
        for (QNModel* model : QNModelController::sharedModelController()->modelsOfClass("QNModelScreen"))
            if (auto* screen = dynamic_cast<QNModelScreen*>(model)) screen->interstitialCounter = 0;
    // Coins spent here may leave no character affordable, or a reward may make one so.
    if (QNPScreen* top = QNPNavigationController::sharedController()->topScreenLayer())
        qn::refreshRandomUnlockButton(top);
}

void QNPObjectButtonPurchase::purchaseDidComplete(const std::string& identifier) {
    if (!m_purchaseModel) return;
    // A store completion marks a one-time purchase bought before the identifier is checked.
    markBought();
    CCLog("[QNPObjectButtonPurchase] purchase did comlete: %s", identifier.c_str());
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    if (!m_purchaseModel->removesAds()) {
        // Only the product this button sells is delivered; any other identifier just leads to the
        // save below.
        if (m_purchaseModel->storeIdentifier() == identifier) {
            if (m_purchaseModel->buyAndUse()) {
                // A world drops it at the character; a menu credits a coin powerup's rewards.
                if (QNPScreen* running = QNPScreen::runningScreen()) running->usePowerup(m_powerup, true);
            } else if (m_powerup) {
                settings->setInventoryCount(m_powerup,
                                            settings->inventoryCount(m_powerup) + m_purchaseModel->quantity());
            }
        }
    } else {
        // Completing remove-ads stores the flag, hides this button and tells the running screen to
        // remove its ads.
        settings->setRemoveAds(true);
        hideAndDisable();
        if (QNPScreen* running = QNPScreen::runningScreen()) running->removeAds();
    }
    settings->save();
    // buyWithCoins plays the sound itself for coin purchases, so the coin identifier skips it
    // here.
    if (identifier != kCoinPurchaseIdentifier)
        if (QNModelSound* sound = QNModelSound::asSound(m_purchaseModel->purchaseCompleteSound()))
            sound->playEffect(false);
}
