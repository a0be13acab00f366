/*
 * Builds the purchase button's attributes on top of the powerup selection: a type that chooses
 * between buying a powerup and removing ads, and monetization settings whose visible fields follow
 * the purchase method. Each button also keeps a showing countdown, reset from "Interval" on load
 * and lowered by countShowing, which isDue turns into a verdict on whether the button is offered.
 * Static helpers reset every countdown and refresh every powerup list through the model
 * controller.
 */
#include "navigation/QNModelObjectButtonPurchase.h"

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeString.h"
#include "navigation/QNModelObjectButtonPowerup.h"

using namespace cocos2d;

QNModelObjectButtonPurchase::QNModelObjectButtonPurchase() : QNModelObjectButton("QNModelObjectButtonPurchase") {
    qn::makePowerupSelection(m_action);
    // As in the powerup button, the enumeration was renamed just before, so this lookup returns
    // the group.
    auto* actionGroup = dynamic_cast<QNPAttributeGroup*>(attributeNamed("Action"));
    m_type = static_cast<QNPAttributeEnum*>(addAttribute("Type", QNPAttribute::kTypeEnum, 0, actionGroup));
    // Moved so the type sits right after the selection in the attribute order.
    moveAttribute(m_type, indexOfAttribute(m_action) + 1);
    m_type->setChoices({{"kPurchasePowerup", "Action"}, {"kPurchaseRemoveAds", "Remove Ads"}});
    m_type->setDefault("kPurchasePowerup");
    // These two sit outside any group, at the top level.
    addAttribute("Visibility Threshold", QNPAttribute::kTypeFloat);
    addAttribute("Interval", QNPAttribute::kTypeFloat);
    auto* money = static_cast<QNPAttributeGroup*>(addAttribute("Monetization", QNPAttribute::kTypeGroup));
    addAttribute("Buy And Use", QNPAttribute::kTypeBoolean, 0, money);
    static_cast<QNPAttributeFloat*>(addAttribute("Quantity", QNPAttribute::kTypeFloat, 0, money))->setDefault(1.0f);
    addAttribute("Purchase Complete", QNPAttribute::kTypeSound, 0, money);
    m_method = static_cast<QNPAttributeEnum*>(addAttribute("Purchase Method", QNPAttribute::kTypeEnum, 0, money));
    m_method->setChoices({{"kInGameCurrency", "In Game Currency"},
                           {"kInAppPurchase", "In App Purchase"},
                           {"kRewardedVideos", "Rewarded Videos"}});
    m_method->setDefault("kInGameCurrency");
    addAttribute("Price", QNPAttribute::kTypeFloat, 0, money);
    addAttribute("One Time Purchase", QNPAttribute::kTypeBoolean, 0, money);
    addAttribute("Store Identifier", QNPAttribute::kTypeString, 0, money)->hide();
    auto* network = static_cast<QNPAttributeEnum*>(addAttribute("Ad Network", QNPAttribute::kTypeEnum, 0, money));
    network->setChoices({{"kHeyzap", "HeyZap"}});
    network->setDefault("kHeyzap");
    network->hide();
}

bool QNModelObjectButtonPurchase::initWithDictionary(const CCPlistView& dict) {
    if (!QNModelObjectButton::initWithDictionary(dict)) return false;
    // Older projects flagged store purchases with a boolean of their own.
    const CCPlistView old = dict.valueForKey("In App Purchase");
    // Only the text "1" or "true" counts; anything else, including a missing key, keeps the method
    // just loaded.
    if (qn::textFor(old, "value") == "1" || qn::textFor(old, "value") == "true") m_method->set("kInAppPurchase");
    // Runs after loading, so the countdown starts from the loaded Interval and not from the
    // constructor's.
    resetShowing();
    return true;
}

void QNModelObjectButtonPurchase::attributeChanged(QNPAttribute* attribute) {
    QNModelObjectButton::attributeChanged(attribute);
    auto shown = [this](const char* name, bool visible) {
        if (QNPAttribute* a = attributeNamed(name)) visible ? a->show() : a->hide();
    };
    if (attribute == m_type) {
        removesAds() ? m_action->hide() : m_action->show();
    } else if (attribute == m_method) {
        const std::string method = purchaseMethod();
        // Exactly one of the three method fields shows, the one that matches the chosen method.
        shown("Price", method == "kInGameCurrency");
        shown("Store Identifier", method == "kInAppPurchase");
        shown("Ad Network", method == "kRewardedVideos");
    } else if (attribute == attributeNamed("Buy And Use")) {
        // Quantity shows only when the purchase is not used at once.
        shown("Quantity", !buyAndUse());
    }
}

QNModel* QNModelObjectButtonPurchase::powerup() const {
    return qn::selectedPowerup(m_action);
}

bool QNModelObjectButtonPurchase::removesAds() const {
    return m_type->selectedValue() == "kPurchaseRemoveAds";
}

std::string QNModelObjectButtonPurchase::purchaseMethod() const {
    return m_method->selectedValue();
}

float QNModelObjectButtonPurchase::visibilityThreshold() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Visibility Threshold"));
    return a ? a->value() : 0.0f;
}

int QNModelObjectButtonPurchase::interval() const {
    return qn::integerValue(this, "Interval");
}

bool QNModelObjectButtonPurchase::buyAndUse() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Buy And Use"));
    return a && a->value();
}

int QNModelObjectButtonPurchase::quantity() const {
    return qn::integerValue(this, "Quantity");
}

QNModel* QNModelObjectButtonPurchase::purchaseCompleteSound() const {
    auto* a = dynamic_cast<QNPAttributeSound*>(attributeNamed("Purchase Complete"));
    return a ? a->target() : nullptr;
}

float QNModelObjectButtonPurchase::price() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Price"));
    return a ? a->value() : 0.0f;
}

bool QNModelObjectButtonPurchase::oneTimePurchase() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("One Time Purchase"));
    return a && a->value();
}

std::string QNModelObjectButtonPurchase::storeIdentifier() const {
    return stringValue("Store Identifier");
}

void QNModelObjectButtonPurchase::resetShowing() {
    // The countdown restarts at the interval: with Interval 3 it begins at 3.
    showCountdown = interval();
    waiting = false;
}

void QNModelObjectButtonPurchase::countShowing() {
    --showCountdown;
    // Each counted showing also clears the waiting flag, so the next isDue can answer.
    waiting = false;
}

bool QNModelObjectButtonPurchase::isDue() const {
    if (waiting) return false;
    // Worked for interval 3 after a reset: countdown 3 gives 2 % 3 = 2 and countdown 2 gives 1,
    // both not due; 1 gives 0, due; 0 and -1 give -1 and -2; -2 gives -3 % 3 = 0, due again, so
    // every third step is due. An interval of 0 makes every call due unless waiting is set.
    const int n = interval();
    // C++'s remainder takes the dividend's sign, as the offering rule wants (-1 mod 3 is -1).
    return n == 0 || (showCountdown - 1) % n == 0;
}

// Each purchase model restarts its countdown from its own Interval.
void QNModelObjectButtonPurchase::resetAllShowings() {
    for (QNModel* model : QNModelController::sharedModelController()->modelsOfClass("QNModelObjectButtonPurchase"))
        if (auto* purchase = dynamic_cast<QNModelObjectButtonPurchase*>(model)) purchase->resetShowing();
}

// The same refresh as the powerup buttons get, applied to purchase models.
void QNModelObjectButtonPurchase::refreshAllPowerupChoices() {
    for (QNModel* model : QNModelController::sharedModelController()->modelsOfClass("QNModelObjectButtonPurchase"))
        if (auto* purchase = dynamic_cast<QNModelObjectButtonPurchase*>(model))
            qn::refreshPowerupChoices(purchase->m_action);
}
