#pragma once
// The in-app purchase service. This desktop has no store: a purchase completes at once with the
// product identifier asked for, and restoring purchases finds nothing.

#include <string>

#include "framework/CCObject.h"

class QNPurchaseService {
public:
    /// Called with the product identifier of a completed purchase.
    typedef void (cocos2d::CCObject::*SEL_PurchaseHandler)(const std::string& identifier);

    /// The single instance, created on first use.
    static QNPurchaseService* sharedService();

    /// Who hears of the next completion. The target is retained until it is replaced, so a
    /// completion never reaches a destroyed node; nullptr clears it.
    void setCompletionTarget(cocos2d::CCObject* target, SEL_PurchaseHandler callback);
    /// Buys `identifier`: with a target and callback set, the callback runs at once with it (no
    /// store here); otherwise nothing happens.
    void purchase(const std::string& identifier);
    /// The handler of restore-purchases buttons; a store without purchases restores nothing.
    void restorePurchases(cocos2d::CCObject* sender);

    cocos2d::CCObject* completionTarget() const { return m_target; }

private:
    QNPurchaseService() = default;
    cocos2d::CCObject* m_target = nullptr;
    SEL_PurchaseHandler m_callback = nullptr;
};
