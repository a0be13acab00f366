#pragma once
// The ad controller: the current banner and interstitial networks, the rewarded-video network and
// who is rewarded when a video completes. Screens decide when ads are due (visit counters, hiding
// the content while an interstitial starts); this layer only picks the network objects, which on
// this platform log what they would show and reward at once.

#include <string>

#include "framework/CCObject.h"

class QNAdObject;

class QNAdController {
public:
    /// The single instance, created on first use.
    static QNAdController* sharedController();

    /// Logs "[QNAdController] init Ad Networks", takes HeyZap for rewarded videos and initialises
    /// the networks the project's screens name, unless ads were removed.
    void initAdNetworks();
    bool isInitialised() const { return m_initialised; }
    /// Shows a banner of `network` (a key such as "kAdMob"); a key without a banner network hides
    /// the current banner and leaves none.
    void showBanner(const std::string& network);
    /// Logs "[QNAdController] hide banner" and hides the current banner (which stays current).
    void hideBanner();
    /// Hides the current interstitial, then shows one of `network` (none for "kNoAds", "kCustom"
    /// and unknown keys).
    void showInterstitial(const std::string& network);
    void hideInterstitial();
    bool hasBannerSpace();
    bool isRewardedVideoAvailable();
    /// Who is rewarded when a video completes. The target is retained until it is replaced, so the
    /// reward never reaches a destroyed node; nullptr clears it.
    void setRewardTarget(cocos2d::CCObject* target, cocos2d::SEL_CallFunc callback);
    /// Shows a rewarded video (HeyZap when none was chosen); here the reward follows at once.
    void showRewardedVideo();
    /// A network's video completed: refreshes a visible banner and calls the reward target, which
    /// stays set.
    void rewardedVideoDidComplete();

    QNAdObject* currentBanner() const { return m_banner; }
    QNAdObject* currentInterstitial() const { return m_interstitial; }
    cocos2d::CCObject* rewardTarget() const { return m_rewardTarget; }
    /// How many banners and interstitials the screens asked for, network or not.
    int bannersShown() const { return m_bannersShown; }
    int interstitialsShown() const { return m_interstitialsShown; }

private:
    QNAdController() = default;
    bool m_initialised = false;
    QNAdObject* m_banner = nullptr;
    QNAdObject* m_interstitial = nullptr;
    QNAdObject* m_rewarded = nullptr;
    cocos2d::CCObject* m_rewardTarget = nullptr;
    cocos2d::SEL_CallFunc m_rewardCallback = nullptr;
    int m_bannersShown = 0;
    int m_interstitialsShown = 0;
};
