/*
 * Keeps one purchase service whose single retained target and callback hear of completions. With
 * no store on this desktop, purchase calls that callback at once with the identifier asked for,
 * and restoring only logs. setCompletionTarget must come before purchase, or purchase does
 * nothing.
 */
#include "services/QNPurchaseService.h"

using namespace cocos2d;

QNPurchaseService* QNPurchaseService::sharedService() {
    static QNPurchaseService* instance = new QNPurchaseService();
    return instance;
}

void QNPurchaseService::setCompletionTarget(CCObject* target, SEL_PurchaseHandler callback) {
    // Retain before release, so setting the same target again does not free it in between.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_target);
    m_target = target;
    m_callback = callback;
}

void QNPurchaseService::purchase(const std::string& identifier) {
    if (!m_target || !m_callback) return;
    CCLog("[QNPurchaseService] purchase: %s (no store here: completed at once)", identifier.c_str());
    // The target is held for the call, so a handler that replaces the completion target (and so
    // releases this one) does not destroy its own object mid-call.
    CCObject* target = m_target;
    target->retain();
    (target->*m_callback)(identifier);
    target->release();
}

void QNPurchaseService::restorePurchases(CCObject* sender) {
    (void)sender;
    CCLog("[QNPurchaseService] restore purchases: no store here, nothing to restore");
}
