/*
 * Supplies the ad network objects used on this platform, plus the key lookups the ad controller
 * uses. Logged networks print each banner or interstitial call under their class name. Rewarded
 * networks finish a video immediately by calling the controller's completion. Each concrete
 * network is a single instance created on first request.
 */
#include "services/QNAdNetworks.h"

#include <cstring>

#include "framework/CCObject.h"
#include "services/QNAdController.h"

using namespace cocos2d;

// m_name is the class name passed by the subclass constructor, giving lines such as "[QNAdAdMob]
// show banner".
void QNAdLoggedNetwork::showBanner() {
    CCLog("[%s] show banner", m_name);
}

void QNAdLoggedNetwork::hideBanner() {
    CCLog("[%s] hide banner", m_name);
}

void QNAdLoggedNetwork::showInterstitial() {
    CCLog("[%s] show interstitial", m_name);
}

void QNAdRewardedNetwork::showRewardedVideo() {
    // The reward runs synchronously, inside the caller's showRewardedVideo, before that call
    // returns.
    QNAdController::sharedController()->rewardedVideoDidComplete();
}

// Each network lives until the process ends, like the native SDK objects it stands for.
#define QN_AD_INSTANCE(Class)                                                                        \
    Class* Class::sharedInstance() {                                                                 \
        static Class* instance = new Class();                                                        \
        return instance;                                                                             \
    }

// Each expansion defines sharedInstance with a function-local static, which C++ initialises once,
// on the first call.
QN_AD_INSTANCE(QNAdAdMob)
QN_AD_INSTANCE(QNAdFacebook)
QN_AD_INSTANCE(QNAdLeadBolt)
QN_AD_INSTANCE(QNAdHeyzap)
QN_AD_INSTANCE(QNAdVungle)
QN_AD_INSTANCE(QNAdChartboost)
QN_AD_INSTANCE(QNAdIAd)
QN_AD_INSTANCE(QNAdRevMob)
QN_AD_INSTANCE(QNAdAppLovin)

#undef QN_AD_INSTANCE

namespace qn {

QNAdObject* bannerNetworkForKey(const std::string& key) {
    if (key == "kAdMob") return QNAdAdMob::sharedInstance();
    if (key == "kiAd") return QNAdIAd::sharedInstance();
    if (key == "kRevMob") return QNAdRevMob::sharedInstance();
    if (key == "kAppLovin") return QNAdAppLovin::sharedInstance();
    if (key == "kLeadBolt") return QNAdLeadBolt::sharedInstance();
    if (key == "kFacebook") return QNAdFacebook::sharedInstance();
    if (key == "kHeyzap") return QNAdHeyzap::sharedInstance();
    // "kNoAds", "kCustom" and any unknown key give nullptr.
    return nullptr;
}

QNAdObject* interstitialNetworkForKey(const std::string& key) {
    if (key == "kChartboost") return QNAdChartboost::sharedInstance();
    // Chartboost and Vungle resolve only as interstitials, never as banners.
    if (key == "kVungle") return QNAdVungle::sharedInstance();
    // The same network objects serve banners and interstitials.
    return bannerNetworkForKey(key);
}

} // namespace qn
