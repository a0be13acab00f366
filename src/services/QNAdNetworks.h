#pragma once
// The ad networks a project may name. This desktop reaches none of them: each network object is a
// process-wide instance that logs what it would show, and the rewarded-video networks reward at
// once. The ad controller picks the instance for a network key.

#include <string>

class QNAdObject {
public:
    virtual ~QNAdObject() = default;
    /// Prepares the network; nothing on this platform.
    virtual void init() {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void showInterstitial() {}
    virtual void hideInterstitial() {}
    virtual void showRewardedVideo() {}
    /// Whether the banner takes room from the game field (never here).
    virtual bool hasBannerSpace() { return false; }
    virtual bool isRewardedVideoAvailable() { return false; }

    /// Set by a network that shows its banner or interstitial; no network of this platform does.
    bool bannerVisible = false;
    bool interstitialShown = false;

protected:
    QNAdObject() = default;
};

/// Networks whose banner and interstitial calls are logged under their class name.
class QNAdLoggedNetwork : public QNAdObject {
public:
    void showBanner() override;
    void hideBanner() override;
    void showInterstitial() override;

protected:
    explicit QNAdLoggedNetwork(const char* name) : m_name(name) {}

private:
    const char* m_name;
};

class QNAdAdMob : public QNAdLoggedNetwork {
public:
    static QNAdAdMob* sharedInstance();

private:
    QNAdAdMob() : QNAdLoggedNetwork("QNAdAdMob") {}
};

class QNAdFacebook : public QNAdLoggedNetwork {
public:
    static QNAdFacebook* sharedInstance();

private:
    QNAdFacebook() : QNAdLoggedNetwork("QNAdFacebook") {}
};

class QNAdLeadBolt : public QNAdObject {
public:
    static QNAdLeadBolt* sharedInstance();
    void hideInterstitial() override { interstitialShown = false; }

private:
    QNAdLeadBolt() = default;
};

/// A rewarded-video network: the video "plays" and rewards at once.
class QNAdRewardedNetwork : public QNAdObject {
public:
    /// Tells the ad controller the video completed (rewardedVideoDidComplete).
    void showRewardedVideo() override;
    bool isRewardedVideoAvailable() override { return true; }
};

class QNAdHeyzap : public QNAdRewardedNetwork {
public:
    static QNAdHeyzap* sharedInstance();

private:
    QNAdHeyzap() = default;
};

class QNAdVungle : public QNAdRewardedNetwork {
public:
    static QNAdVungle* sharedInstance();

private:
    QNAdVungle() = default;
};

/// Networks that do nothing at all here.
class QNAdSilentNetwork : public QNAdObject {};

class QNAdChartboost : public QNAdSilentNetwork {
public:
    static QNAdChartboost* sharedInstance();
};

class QNAdIAd : public QNAdSilentNetwork {
public:
    static QNAdIAd* sharedInstance();
};

class QNAdRevMob : public QNAdSilentNetwork {
public:
    static QNAdRevMob* sharedInstance();
};

class QNAdAppLovin : public QNAdSilentNetwork {
public:
    static QNAdAppLovin* sharedInstance();
};

namespace qn {
/// The banner network of a key ("kAdMob", "kiAd", ...), or nullptr for "kNoAds" and unknown keys.
QNAdObject* bannerNetworkForKey(const std::string& key);
/// The interstitial network of a key, or nullptr for "kNoAds", "kCustom" and unknown keys.
QNAdObject* interstitialNetworkForKey(const std::string& key);
} // namespace qn
