// Purchase buttons on menu screens built by the program's own widget builders, and the ad
// controller, purchase service and platform services beneath them: when a purchase is offered,
// what a purchase delivers, and that the services' targets stay alive for their callbacks.

#include <gtest/gtest.h>

#include "NavModels.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCDirector.h"
#include "framework/CCScene.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeString.h"
#include "navigation/QNLockStates.h"
#include "navigation/QNModelObjectButtonPurchase.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectButtonPurchase.h"
#include "navigation/QNPScreenUi.h"
#include "platform/DebugLog.h"
#include "services/QNAdController.h"
#include "services/QNAdNetworks.h"
#include "services/QNPSettingsController.h"
#include "services/QNPurchaseService.h"
#include "services/QNPlatformServices.h"
#include "shell/ProgramAssembly.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;
using namespace navtest;

namespace {

// Shorthand for the shared navigation controller; SetUp and TearDown both reset it, so each test
// opens its screens from a fresh start.
QNPNavigationController* nav() {
    return QNPNavigationController::sharedController();
}

// Precondition for all three setters: the model declares an attribute of exactly this name whose
// class matches the cast, since static_cast checks neither.
void setFloat(QNModel* model, const char* name, float v) {
    static_cast<QNPAttributeFloat*>(model->attributeNamed(name))->set(v);
}
void setBool(QNModel* model, const char* name, bool v) {
    static_cast<QNPAttributeBoolean*>(model->attributeNamed(name))->set(v);
}
// Enum choices are set as strings; purchase() passes the powerup's numeric id through
// std::to_string, and the tests pass type keys such as "kPurchaseRemoveAds".
void setEnum(QNModel* model, const char* name, const std::string& v) {
    static_cast<QNPAttributeEnum*>(model->attributeNamed(name))->set(v);
}

// Each test starts from a newly assembled program with default settings, an empty lock table and a
// blank score record; one powerup model is there for buttons to sell, and startNode is the start
// screen's node that shop() links from.
class ShopButtons : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleaning the model controller and the navigation first means assembleProgram does not
        // run on top of models or screens left by an earlier test.
        controller()->clean();
        nav()->reset();
        qn::assembleProgram();
        QNPSettingsController::resetSettings();
        qn::clearLockStates();
        // Replaces the score record the tests read coins from with a default-constructed one, so
        // coin totals never carry over between tests.
        qn::scoreRecord("") = qn::QNScoreRecord();
        // Captured log lines go into `log`, where count() searches them; TearDown sets the capture
        // back to nullptr so it never points into a fixture that is gone.
        qn::setLogCapture(&log);
        powerup = new QNModel("QNModelAssetPowerup", "Boost");
        controller()->addModel(powerup);
        startNode = node<QNNodeUIStart>(screen("QNPScreenStart"));
    }
    void TearDown() override {
        // The ad controller, purchase service and settings are singletons that outlive the
        // fixture, so their targets and the remove-ads flag are cleared before the pool pop
        // releases the buttons.
        QNAdController::sharedController()->setRewardTarget(nullptr, nullptr);
        QNPurchaseService::sharedService()->setCompletionTarget(nullptr, nullptr);
        QNPSettingsController::sharedSettings()->setRemoveAds(false);
        nav()->reset();
        CCDirector::sharedDirector()->purgeDirector();
        CCPoolManager::sharedPoolManager()->pop();
        controller()->clean();
        qn::setLogCapture(nullptr);
    }

    /// A registered purchase button buying `powerup` for `price` coins.
    QNModelObjectButtonPurchase* purchase(const std::string& name, float price = 0) {
        // The button model sells `powerup` by id and is registered with the controller, so the
        // screen built from it can find it; a price of 0 needs no coins.
        auto* model = new QNModelObjectButtonPurchase();
        static_cast<QNPAttributeString*>(model->attributeNamed("Name"))->set(name);
        setEnum(model, "Powerup Selection", std::to_string(powerup->id()));
        setFloat(model, "Price", price);
        controller()->addModel(model);
        return model;
    }
    /// A menu "Shop" of `buttons`, opened from the start node.
    void shop(std::initializer_list<QNModel*> buttons) {
        // The start node's "Load" output leads to the shop screen; an ASSERT inside a void helper
        // only returns from the helper, so a failed open does not stop the calling test by itself.
        link(startNode, "Load", node<QNNodeUI>(screen("Shop", buttons)));
        ASSERT_TRUE(nav()->openScreen("Load", false));
    }
    /// Builds the shop screen once more; its purchase button, or nullptr when none was built.
    QNPObjectButtonPurchase* build(QNModel* model) {
        // Each call builds a new QNPScreenUi and keeps it in `shown`, so a test can look up other
        // buttons of the same build; the dynamic_cast gives nullptr when no purchase button was
        // made for the model on this build.
        QNPScreenUi* ui = QNPScreenUi::create();
        EXPECT_NE(ui, nullptr);
        shown = ui;
        return ui ? dynamic_cast<QNPObjectButtonPurchase*>(ui->nodeForModel(model)) : nullptr;
    }
    /// The button's frame on its screen: what decides whether it shows.
    static bool offered(QNPObjectButtonPurchase* button) {
        // A null button counts as not offered; the zero-length update lets the button apply its
        // per-frame rules before visibility and enabled state are read.
        if (!button) return false;
        button->update(0.0f);
        return button->isVisible() && button->isEnabled();
    }
    int inventory() const { return QNPSettingsController::sharedSettings()->inventoryCount(powerup); }
    // The search restarts one character after each hit, so overlapping hits count: "aa" in "aaa"
    // gives 2.
    int count(const std::string& text) const {
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    QNModel* powerup = nullptr;
    QNNodeUIStart* startNode = nullptr;
    QNPScreenUi* shown = nullptr;
    std::string log;
};

TEST_F(ShopButtons, AnIntervalOfThreeOffersThePurchaseOnTheSecondFifthAndEighthBuilding) {
    QNModelObjectButtonPurchase* buy = purchase("Buy");
    setFloat(buy, "Interval", 3);
    buy->resetShowing();
    shop({buy});
    std::vector<int> builtOn;
    // Eight builds, recording which ones produced a button: with an interval of 3 the expected
    // builds are 2, 5 and 8, so two builds are skipped before each offer.
    for (int building = 1; building <= 8; ++building)
        if (build(buy)) builtOn.push_back(building);
    EXPECT_EQ(builtOn, (std::vector<int>{2, 5, 8}));

    // The loading sequence starts the countdown again.
    QNModelObjectButtonPurchase::resetAllShowings();
    EXPECT_EQ(build(buy), nullptr);
    QNPObjectButtonPurchase* button = build(buy);
    ASSERT_NE(button, nullptr);
    // A tap hides it and it waits: its frames keep it hidden.
    button->purchase();
    EXPECT_TRUE(buy->waiting);
    EXPECT_FALSE(offered(button));
}

TEST_F(ShopButtons, CoinsBuyWholeCoinPricesAndTheRunsCoinsNeverExceedWhatIsLeft) {
    // At a price of 10.7, 10 coins buy nothing and 11 coins buy the item and leave 1, as the
    // asserts below trace; Quantity 2 adds two powerups per purchase.
    QNModelObjectButtonPurchase* buy = purchase("Buy", 10.7f);
    setFloat(buy, "Quantity", 2);
    shop({buy});
    QNPObjectButtonPurchase* button = build(buy);
    ASSERT_NE(button, nullptr);
    qn::QNScoreItem& coins = qn::scoreRecord("").coins;
    coins.total = 10;
    coins.current = 10;
    button->purchase();
    EXPECT_EQ(coins.total, 10);
    EXPECT_EQ(inventory(), 0);
    // current stays at 10 while total is raised to 11, so after the payment total is 1 and current
    // is brought down to match it.
    coins.total = 11;
    button->purchase();
    EXPECT_EQ(coins.total, 1);
    EXPECT_EQ(coins.current, 1) << "the run's coins never exceed what is left";
    EXPECT_EQ(inventory(), 2);
}

TEST_F(ShopButtons, AOneTimePurchaseStaysBoughtWhateverItsIntervalUntilTheSettingsReset) {
    QNModelObjectButtonPurchase* buy = purchase("Once");
    setBool(buy, "One Time Purchase", true);
    setFloat(buy, "Interval", 2);
    buy->resetShowing();
    shop({buy});
    QNPObjectButtonPurchase* button = build(buy);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(offered(button));
    button->purchase();
    EXPECT_EQ(inventory(), 1);
    // Lock states are keyed by the button's name, "Once" here.
    EXPECT_FALSE(qn::lockState("Once"));
    EXPECT_FALSE(offered(button));
    // Offered again two buildings later: still bought, still hidden.
    build(buy);
    QNPObjectButtonPurchase* again = build(buy);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(offered(again));
    // A reset empties the table; the live button looks its entry up again and is for sale.
    qn::clearLockStates();
    // The purchase left the button disabled; enabling it again means offered() now depends only on
    // the frame's own isBought lookup in the cleared table.
    again->setEnabled(true);
    EXPECT_FALSE(again->isBought());
    EXPECT_TRUE(offered(again));
}

TEST_F(ShopButtons, RemovingAdsWithCoinsCompletesTheRemovalAndHidesEveryRemoveAdsButton) {
    QNModelObjectButtonPurchase* removal = purchase("No Ads", 3);
    setEnum(removal, "Type", "kPurchaseRemoveAds");
    QNModelObjectButtonPurchase* other = purchase("No Ads Either", 3);
    setEnum(other, "Type", "kPurchaseRemoveAds");
    shop({removal, other});
    // Unlike build(), this screen is put into a running scene, and one main-loop step runs with
    // it, so both remove-ads buttons are live in the director's scene when the purchase goes out.
    QNPScreenUi* ui = QNPScreenUi::create();
    ASSERT_NE(ui, nullptr);
    CCScene* scene = CCScene::create();
    scene->addChild(ui, 0, 0);
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
    auto* button = dynamic_cast<QNPObjectButtonPurchase*>(ui->nodeForModel(removal));
    auto* second = dynamic_cast<QNPObjectButtonPurchase*>(ui->nodeForModel(other));
    ASSERT_TRUE(button && second);
    qn::scoreRecord("").coins.total = 5;
    // Worked numbers: 5 coins minus a price of 3 leaves the 2 asserted below.
    button->purchase(); // no "Buy And Use": paid all the same
    EXPECT_TRUE(QNPSettingsController::sharedSettings()->removeAds());
    EXPECT_EQ(qn::scoreRecord("").coins.total, 2);
    EXPECT_EQ(count("[QNPObjectButtonPurchase] purchase did comlete: non IAP purchase"), 1) << log;
    EXPECT_EQ(count("[Shop] hide ads"), 1);
    EXPECT_FALSE(offered(button));
    EXPECT_FALSE(offered(second));
}

TEST_F(ShopButtons, StoreAndVideoCompletionsReachTheButtonThatAskedEvenAfterItsScreenIsGone) {
    QNModelObjectButtonPurchase* first = purchase("First");
    setEnum(first, "Purchase Method", "kInAppPurchase");
    // With a store identifier and the in-app method, purchase() completes at once here, as the
    // logged line and the inventory of 1 show.
    static_cast<QNPAttributeString*>(first->attributeNamed("Store Identifier"))->set("com.game.first");
    QNModelObjectButtonPurchase* video = purchase("Video");
    setEnum(video, "Purchase Method", "kRewardedVideos");
    shop({first, video});
    QNPObjectButtonPurchase* store = build(first);
    auto* rewarded = dynamic_cast<QNPObjectButtonPurchase*>(shown->nodeForModel(video));
    ASSERT_TRUE(store && rewarded);
    store->purchase();
    EXPECT_EQ(count("purchase did comlete: com.game.first"), 1) << log;
    EXPECT_EQ(inventory(), 1);
    EXPECT_EQ(QNPurchaseService::sharedService()->completionTarget(), store);

    // The ad networks are initialised only now, so the rewarded button's offered() check runs
    // after that.
    QNAdController::sharedController()->initAdNetworks();
    EXPECT_TRUE(offered(rewarded)) << "HeyZap always has a video here";
    rewarded->purchase();
    EXPECT_EQ(inventory(), 2);

    // The screens go; the services keep their targets alive for a late completion.
    shown = nullptr;
    // Popping releases the autoreleased screens and buttons; pushing opens a new pool so that
    // TearDown still has one to pop.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    QNAdController::sharedController()->rewardedVideoDidComplete();
    QNPurchaseService::sharedService()->purchase("com.game.first");
    // Each late completion adds one powerup to the buttons kept by the services: 2 before, 4
    // after.
    EXPECT_EQ(inventory(), 4);
}

TEST_F(ShopButtons, AdNetworksAnswerAsThisPlatformDoes) {
    QNAdController* ads = QNAdController::sharedController();
    // A video before any reward target completes and rewards nobody.
    ads->setRewardTarget(nullptr, nullptr);
    ads->showRewardedVideo();
    // "kAdMob" makes that network's shared instance the current banner; "kNoAds" then hides it and
    // leaves none, so show and hide are each logged once.
    ads->showBanner("kAdMob");
    EXPECT_EQ(ads->currentBanner(), QNAdAdMob::sharedInstance());
    ads->showBanner("kNoAds");
    EXPECT_EQ(ads->currentBanner(), nullptr);
    EXPECT_EQ(count("[QNAdAdMob] show banner"), 1);
    EXPECT_EQ(count("[QNAdAdMob] hide banner"), 1);
    // An unknown network key also leaves no current banner.
    ads->showBanner("kSomethingElse");
    EXPECT_EQ(ads->currentBanner(), nullptr);
    // The flag is set to true beforehand; the first interstitial leaves it true, and the second is
    // preceded by a hide that clears it.
    QNAdLeadBolt::sharedInstance()->interstitialShown = true;
    ads->showInterstitial("kLeadBolt");
    EXPECT_TRUE(QNAdLeadBolt::sharedInstance()->interstitialShown);
    ads->showInterstitial("kLeadBolt");
    EXPECT_FALSE(QNAdLeadBolt::sharedInstance()->interstitialShown) << "hidden before the second";
    // "kCustom" leaves no current interstitial, and this platform reports no space for a banner.
    ads->showInterstitial("kCustom");
    EXPECT_EQ(ads->currentInterstitial(), nullptr);
    EXPECT_FALSE(ads->hasBannerSpace());

    // A confirmation answers yes at once, and only with somebody to answer.
    struct Asker : CCObject {
        // Asker records every answer the confirmation handler passes in.
        void answer(int a) { answers.push_back(a); }
        std::vector<int> answers;
    };
    auto* asker = new Asker();
    // Without a handler nothing is recorded; with one the answer 1 arrives once, so the vector
    // holds a single entry.
    QNPlatformServices::sharedServices()->confirm("Sure?", asker, nullptr);
    QNPlatformServices::sharedServices()->confirm("Sure?", asker,
                                                  (QNPlatformServices::SEL_ConfirmHandler)&Asker::answer);
    EXPECT_EQ(asker->answers, std::vector<int>{1});
    // A confirmation with no target and no handler is also accepted.
    QNPlatformServices::sharedServices()->confirm("", nullptr, nullptr);
    asker->release();
    EXPECT_EQ(QNPlatformServices::sharedServices()->shareScore(), -1) << "no world runs";
}

} // namespace
