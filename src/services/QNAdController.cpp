/*
 * Keeps the current banner, interstitial and rewarded-video network objects, plus the target
 * rewarded when a video completes. initAdNetworks reads each screen model's "Ad Banner" and "Ad
 * Interstitial" choices and initialises the networks they name. The show calls map a key to a
 * process-wide network object through the lookups in QNAdNetworks. Rewarded networks call back
 * into rewardedVideoDidComplete, which refreshes a visible banner and invokes the stored member
 * function on the retained target.
 */
#include "services/QNAdController.h"

#include "model/QNModel.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeEnum.h"
#include "services/QNAdNetworks.h"
#include "services/QNPSettingsController.h"

using namespace cocos2d;

namespace {

// A missing attribute, or one that is not an enum, gives an empty string, which matches no network
// key.
std::string enumValue(QNModel* model, const char* name) {
    auto* attribute = dynamic_cast<QNPAttributeEnum*>(model->attributeNamed(name));
    return attribute ? attribute->selectedValue() : std::string();
}

} // namespace

QNAdController* QNAdController::sharedController() {
    // The instance is created on first call and never deleted.
    static QNAdController* instance = new QNAdController();
    return instance;
}

void QNAdController::initAdNetworks() {
    CCLog("[QNAdController] init Ad Networks");
    m_initialised = true;
    // The rewarded network is set before the removeAds check, so rewarded videos stay available
    // after ads are removed.
    m_rewarded = QNAdHeyzap::sharedInstance();
    m_rewarded->init();
    if (QNPSettingsController::sharedSettings()->removeAds()) return;
    // A network named by several screens has init called once per naming screen.
    for (QNModel* screen : QNModelController::sharedModelController()->modelsOfClass("QNModelScreen")) {
        const std::string banner = enumValue(screen, "Ad Banner");
        const std::string interstitial = enumValue(screen, "Ad Interstitial");
        auto either = [&](const char* key) { return banner == key || interstitial == key; };
        // Chartboost, Vungle and LeadBolt are initialised only when named as interstitials; the
        // rest are initialised when named in either slot.
        if (interstitial == "kChartboost") QNAdChartboost::sharedInstance()->init();
        if (interstitial == "kVungle") QNAdVungle::sharedInstance()->init();
        if (either("kAdMob")) QNAdAdMob::sharedInstance()->init();
        if (either("kiAd")) QNAdIAd::sharedInstance()->init();
        if (either("kRevMob")) QNAdRevMob::sharedInstance()->init();
        if (either("kFacebook")) QNAdFacebook::sharedInstance()->init();
        if (either("kAppLovin")) QNAdAppLovin::sharedInstance()->init();
        if (interstitial == "kLeadBolt") QNAdLeadBolt::sharedInstance()->init();
    }
}

void QNAdController::showBanner(const std::string& network) {
    // The counter counts requests, including ones that show nothing.
    ++m_bannersShown;
    if (m_banner && m_banner->bannerVisible) {
        CCLog("[QNAdController] banner already visible");
        return;
    }
    if (QNAdObject* next = qn::bannerNetworkForKey(network)) {
        m_banner = next;
        m_banner->showBanner();
    } else if (m_banner) {
        m_banner->hideBanner();
        m_banner = nullptr;
    }
}

void QNAdController::hideBanner() {
    CCLog("[QNAdController] hide banner");
    if (m_banner) m_banner->hideBanner();
}

void QNAdController::showInterstitial(const std::string& network) {
    ++m_interstitialsShown;
    // The previous interstitial is always hidden, even when the new key resolves to the same
    // network or to none.
    if (m_interstitial) m_interstitial->hideInterstitial();
    m_interstitial = qn::interstitialNetworkForKey(network);
    if (m_interstitial) m_interstitial->showInterstitial();
}

void QNAdController::hideInterstitial() {
    if (m_interstitial) m_interstitial->hideInterstitial();
}

bool QNAdController::hasBannerSpace() {
    return m_banner && m_banner->hasBannerSpace();
}

bool QNAdController::isRewardedVideoAvailable() {
    return m_rewarded && m_rewarded->isRewardedVideoAvailable();
}

void QNAdController::setRewardTarget(CCObject* target, SEL_CallFunc callback) {
    // Retaining before releasing keeps a target alive when the same target is passed again.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_rewardTarget);
    m_rewardTarget = target;
    m_rewardCallback = callback;
}

void QNAdController::showRewardedVideo() {
    // This fallback covers calls made before initAdNetworks has run.
    if (!m_rewarded) m_rewarded = QNAdHeyzap::sharedInstance();
    CCLog("[QNAdController] show rewarded video (no network here: rewarded at once)");
    m_rewarded->showRewardedVideo();
}

void QNAdController::rewardedVideoDidComplete() {
    if (m_banner && m_banner->bannerVisible) {
        CCLog("[QNAdController] Updating current banner");
        // Hiding and then showing again is how the visible banner gets refreshed.
        m_banner->hideBanner();
        m_banner->showBanner();
    }
    // Both a target and a callback are required, and a cleared target makes completion do nothing.
    if (!m_rewardTarget || !m_rewardCallback) return;
    // The reward may replace the target (a button buying again); it stays alive for the call.
    CCObject* target = m_rewardTarget;
    target->retain();
    (target->*m_rewardCallback)();
    target->release();
}
