/*
 * Builds a screen layer from a screen model and runs it: loadWithKey turns each child model into a
 * widget node, records the model and node as a pair in m_objects, and adds the node to m_content,
 * with every button inside its own tag-100 menu. init then points each button's tap at a handler,
 * update advances the stage clock and every widget, and closeThen holds navigation back until the
 * closing stage has played. The same table serves highlight movement, action lookups and removal;
 * the screen retains each node it records and releases it on removal or destruction. Ad counters
 * kept on the model decide, at each entry, whether a banner or an interstitial shows.
 */
#include "navigation/QNPScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/CCDirector.h"
#include "framework/CCMenu.h"
#include "framework/CCMenuItem.h"
#include "framework/CCScene.h"
#include "framework/SimpleAudioEngine.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "navigation/QNModelObjectEventObserver.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNNode.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNModelObjectButtonPurchase.h"
#include "navigation/QNPObjectAccelerometer.h"
#include "navigation/QNPObjectButtonPowerup.h"
#include "navigation/QNPObjectButtonPurchase.h"
#include "navigation/QNScreenWidget.h"
#include "navigation/QNWidgetFactory.h"
#include "services/QNAdController.h"
#include "services/QNModelSound.h"
#include "services/QNPSettingsController.h"
#include "services/QNPurchaseService.h"
#include "world/QNPScreenScene.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace {

// True for the model classes that become tappable menu items, which loadWithKey wraps each in a
// menu of its own; a linear search over the ten names.
bool isButtonClass(const std::string& cls) {
    static const char* const kClasses[] = {
        "QNModelObjectButton",       "QNModelObjectButtonPowerup",      "QNModelObjectButtonPurchase",
        "QNModelObjectButtonUrl",    "QNModelObjectButtonControl",      "QNModelObjectButtonFacebook",
        "QNModelObjectButtonSwitch", "QNModelObjectButtonSoundControl", "QNModelObjectButtonCharacterUnlock",
        "QNModelObjectLockButton"};
    return std::find(std::begin(kClasses), std::end(kClasses), cls) != std::end(kClasses);
}

// Model classes whose widgets go straight into the content node, with no menu around them.
bool isPlacedWidgetClass(const std::string& cls) {
    return cls == "QNModelObjectImage" || cls == "QNModelObjectManipulator" ||
           cls == "QNModelObjectEventObserver" || cls == "QNModelObjectCharacterSelector" ||
           cls == "QNModelObjectLoadingBar" || cls == "QNModelObjectSwipeControl" ||
           cls == "QNModelObjectLabel";
}

// Returns fallback when the model is null, has no attribute of that name, or the attribute is not
// a boolean.
bool boolAttribute(QNModel* model, const char* name, bool fallback) {
    auto* attribute = dynamic_cast<QNPAttributeBoolean*>(model ? model->attributeNamed(name) : nullptr);
    return attribute ? attribute->value() : fallback;
}

/// A button the highlight may rest on: visible (with its menu) and enabled.
bool isSelectable(CCMenuItem* item) {
    // An item with no parent is judged on its own visible and enabled flags.
    if (!item || !item->isVisible() || !item->isEnabled()) return false;
    CCNode* menu = item->getParent();
    return !menu || menu->isVisible();
}

// Null for any node that is not a screen widget, so callers can walk the whole table and skip the
// rest.
qn::QNScreenWidget* widgetOf(CCNode* node) {
    return dynamic_cast<qn::QNScreenWidget*>(node);
}

} // namespace

// The content node and the sound controller live as long as the screen and are released in the
// destructor; the content node is attached to the screen only by loadWithKey.
QNPScreen::QNPScreen() {
    m_content = CCNode::create();
    m_content->retain();
    m_soundController = new QNSoundController(this);
}

QNPScreen::~QNPScreen() {
    // Gives up any model this screen handed to the shared accelerometer, as onExit does, for a
    // screen destroyed without exiting first.
    QNPObjectAccelerometer::sharedAccelerometer()->screenLeaving(this);
    m_closeAction = nullptr;
    // Balances the retain that enterObject took for each recorded node.
    for (auto& entry : m_objects) entry.second->release();
    m_objects.clear();
    CC_SAFE_RELEASE(m_content);
    CC_SAFE_RELEASE(m_model);
    CC_SAFE_RELEASE(m_soundController);
}

QNModelScreen* QNPScreen::modelForKey(const std::string& key) {
    return QNModelScreen::modelForKey(key);
}

// Scans in table order and returns the first observer whose event type is kGameOver.
std::string QNPScreen::gameOverObserverName() const {
    for (auto& entry : m_objects) {
        auto* observer = dynamic_cast<QNModelObjectEventObserver*>(entry.first);
        if (observer && observer->eventType() == "kGameOver") return observer->displayName();
    }
    return std::string();
}

std::string QNPScreen::key() const {
    return m_model ? m_model->key() : std::string();
}

bool QNPScreen::loadWithKey(const std::string& key) {
    // Both clocks restart, so a reload begins its opening stage and its ad reveal from zero.
    m_stageTime = 0.0f;
    m_adRevealDelay = 0.0f;
    // Drops the previous model before a reload; m_model stays null until the new one is chosen
    // below.
    CC_SAFE_RELEASE_NULL(m_model);
    QNModelScreen* model = modelForKey(key);
    if (model) {
        // The screen takes its own reference to a registered model.
        model->retain();
    } else {
        // A key without a model still gives a working, empty screen. While the data is still being
        // read the placeholder stays unregistered: it would take an id a real model needs and
        // shadow the real screen of that key once it is loaded.
        model = new QNModelScreen();
        // An empty key gets a fresh one, so the placeholder still has a key of its own.
        model->setKey(key.empty() ? QNModelScreen::freshKey() : key);
        QNModelController* controller = QNModelController::sharedModelController();
        if (controller->loadingProgress() >= 100) {
            controller->addRuntimeModel(model);
            model->retain();
        }
    }
    m_model = model;
    // The content node is attached on the first load only; a later load reuses it.
    if (!m_content->getParent()) addChild(m_content, kContentZOrder);

    for (QNModel* child : m_model->children()) {
        const std::string& cls = child->className();
        // Each button goes alone into a menu tagged kButtonMenuTag so removeObjectForModel and
        // setButtonsEnabled can find the wrapper. The menu swallows touches unless the model's
        // Block Touch is false, and sits at the origin so the button keeps its own position.
        if (isButtonClass(cls)) {
            CCNode* button = qn::createWidgetForModel(child, this);
            if (!button) continue;
            CCMenu* menu = CCMenu::create();
            menu->setSwallowsTouches(boolAttribute(child, "Block Touch", true));
            menu->setAnchorPoint(CCPointZero);
            menu->setPosition(CCPointZero);
            menu->setTag(kButtonMenuTag);
            enterObject(child, button, menu);
            // The menu takes the button's z-order, so depth among the content node's children
            // still follows the models.
            m_content->addChild(menu, button->getZOrder());
        } else if (isPlacedWidgetClass(cls)) {
            CCNode* node = qn::createWidgetForModel(child, this);
            if (!node) continue;
            enterObject(child, node, m_content);
            // A label gets one update with zero elapsed time so its text is set before the first
            // frame.
            if (cls == "QNModelObjectLabel")
                if (qn::QNScreenWidget* widget = widgetOf(node)) widget->updateWidget(0.0f);
        } else if (cls == "QNModelObjectAccelerometer" || cls == "QNModelObjectUnlocker") {
            // These act at once (the shared accelerometer takes its model, an unlocker is
            // evaluated); nothing is added to the screen.
            qn::createWidgetForModel(child, this);
        }
    }
    // Starts the opening stage, which also restarts every widget's clock.
    setStage(0);
    return true;
}

void QNPScreen::enterObject(QNModel* model, CCNode* node, CCNode* parent) {
    // Retained so the table keeps the node even after it leaves the node tree;
    // removeObjectForModel and the destructor release it.
    node->retain();
    m_objects.emplace_back(model, node);
    // Creators give the node the model's depth as its z-order.
    parent->addChild(node, node->getZOrder());
}

bool QNPScreen::init() {
    if (!CCLayer::init()) return false;
    // Walks the table loadWithKey filled, so loading must come first, as QNPScreenUi::init does.
    for (auto& entry : m_objects) {
        auto* item = dynamic_cast<CCMenuItem*>(entry.second);
        if (!item) continue;
        const std::string& cls = entry.first->className();
        // Powerup and purchase buttons keep whatever target they already have; every other button
        // gets buttonTapped, which closes and then performs its action.
        if (cls != "QNModelObjectButtonPowerup" && cls != "QNModelObjectButtonPurchase")
            item->setTarget(this, menu_selector(QNPScreen::buttonTapped));
        // Checked after the default, so restore-purchases and game-services buttons end up with
        // their own handler in place of buttonTapped.
        const std::string action = qn::buttonActionOf(entry.first);
        if (action == "kRestorePurchasesButton")
            item->setTarget(this, menu_selector(QNPScreen::restorePurchasesTapped));
        if (action == "kGameServices") item->setTarget(this, menu_selector(QNPScreen::openGameServices));
    }
    m_soundController->wireButtons();
    return true;
}

void QNPScreen::setStage(int stage) {
    // Every widget receives the new stage before the clocks restart, so each starts its stage
    // animation from time zero.
    m_stage = stage;
    for (auto& entry : m_objects)
        if (qn::QNScreenWidget* widget = widgetOf(entry.second)) widget->setWidgetStage(stage);
    restartObjectAnimations();
}

void QNPScreen::restartObjectAnimations() {
    m_stageTime = 0.0f;
    for (auto& entry : m_objects)
        if (qn::QNScreenWidget* widget = widgetOf(entry.second)) widget->restartWidgetAnimation();
}

void QNPScreen::update(float dt) {
    m_stageTime += dt;
    if (m_model) {
        // Frame counts run at 30 per second: 45 open frames end the opening stage after 1.5 s. In
        // the idle stage with looping on, entering stage 1 again resets the stage time, so the
        // idle animation restarts every idleFrames / 30 s.
        if (m_stage == 0 && m_stageTime >= m_model->openFrames() / 30.0f)
            setStage(1);
        else if (m_stage == 1 && m_model->loopIdleAnimation() && m_stageTime >= m_model->idleFrames() / 30.0f)
            setStage(1);
    }
    // A widget's update may navigate and so change the table; walk a copy.
    m_updateNodes.clear();
    for (auto& entry : m_objects) m_updateNodes.push_back(entry.second);
    for (CCNode* node : m_updateNodes)
        if (qn::QNScreenWidget* widget = widgetOf(node)) widget->updateWidget(dt);
    // Counts down the half second showAds set. With dt 0.2 the delay goes 0.5, 0.3, 0.1, -0.1, and
    // the content reappears on the next frame.
    if (m_adRevealDelay > 0.0f) {
        m_adRevealDelay -= dt;
    } else if (m_contentHiddenForAd) {
        m_contentHiddenForAd = false;
        m_content->setVisible(true);
    }
}

void QNPScreen::closeThen(std::function<void()> action) {
    // An empty action is ignored and does not start the closing stage.
    if (!action) return;
    // One close at a time: a second tap while closing would navigate twice.
    if (m_closeAction) return;
    const int frames = m_model ? m_model->closeFrames() : 0;
    // With no closing frames, or no model, the action runs at once on the caller's stack.
    if (frames < 1) {
        action();
        return;
    }
    // Stored before scheduling, so isClosing reports true and later calls return early until
    // runCloseAction takes the action; 15 close frames wait 0.5 s.
    m_closeAction = std::move(action);
    scheduleOnce(schedule_selector(QNPScreen::runCloseAction), frames / 30.0f);
    setStage(2);
}

void QNPScreen::runCloseAction(float) {
    // Moved out and cleared before running, so the action itself may call closeThen again.
    std::function<void()> action = std::move(m_closeAction);
    m_closeAction = nullptr;
    retain(); // the action may replace the scene that holds this screen
    if (action) action();
    // Nothing replaced the screen: it must not stay in its closing pose.
    CCDirector* director = CCDirector::sharedDirector();
    // Still in stage 2 with a parent and no scene replacement pending means the action left this
    // screen in place, so it goes back to idle.
    if (m_stage == 2 && getParent() && !director->hasPendingScene()) setStage(1);
    // Balances the retain above; this may drop the last reference to the screen.
    release();
}

void QNPScreen::onEnter() {
    CCLayer::onEnter();
    // Ads are evaluated on every entry into the running tree, and this is what advances the
    // model's ad counters.
    showAds();
}

void QNPScreen::onExit() {
    QNPObjectAccelerometer::sharedAccelerometer()->screenLeaving(this);
    CCLayer::onExit();
}

void QNPScreen::removeFromParent() {
    if (CCArray* children = m_content->getChildren())
        for (CCObject* child : children->data()) static_cast<CCNode*>(child)->setVisible(false);
    CCLayer::removeFromParent();
}

void QNPScreen::stopBackgroundMusic() {
    CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic();
}

void QNPScreen::playScreenMusic() {
    QNModelScreen* source = m_model;
    // The start screen is built before the data is read: its music comes from the loaded model.
    if (m_model && m_model->key() == "QNPScreenStart")
        if (QNModelScreen* loaded = modelForKey(m_model->key())) source = loaded;
    // Own music: stop(-1) is called on that sound before it restarts as background music with the
    // model's loop flag.
    if (QNModelSound* own = QNModelSound::asSound(source ? source->music() : nullptr)) {
        own->stop(-1);
        own->playBackgroundMusic(source->loopMusic());
        return;
    }
    // A world's overlay is built before it is added to the world (again at every restart): while
    // the navigation state holds a world, a screen without music of its own plays that world's.
    const std::string& worldKey = QNPNavigationController::sharedController()->worldKey();
    // Fallback order: the parent world's model, then the world the navigation state names when its
    // model exists, then the main menu model; if the chosen model has no music, nothing plays.
    if (QNPScreenScene* world = parentWorld())
        source = world->model();
    else if (!worldKey.empty() && modelForKey(worldKey))
        source = modelForKey(worldKey);
    else
        source = modelForKey("QNPScreenMainMenu");
    if (QNModelSound* music = QNModelSound::asSound(source ? source->music() : nullptr))
        music->playBackgroundMusic(source->loopMusic());
}

void QNPScreen::hideAds() {
    CCLog("[%s] hide ads", key().c_str());
    QNAdController::sharedController()->hideBanner();
    QNAdController::sharedController()->hideInterstitial();
}

void QNPScreen::hideAdsUnlessBannerDue() {
    if (!shouldShowBanner()) hideAds();
}

void QNPScreen::removeAds() {
    hideAds();
    for (auto& entry : m_objects) {
        // Only purchase buttons whose model removes ads are hidden and disabled, so they can be
        // neither tapped nor highlighted.
        auto* purchase = dynamic_cast<QNModelObjectButtonPurchase*>(entry.first);
        auto* item = dynamic_cast<CCMenuItem*>(entry.second);
        if (!purchase || !item || !purchase->removesAds()) continue;
        item->setVisible(false);
        item->setEnabled(false);
    }
    // Recurses into direct children that are screens.
    if (CCArray* children = getChildren())
        for (CCObject* child : children->data())
            if (auto* screen = dynamic_cast<QNPScreen*>(child)) screen->removeAds();
}

std::vector<CCMenuItem*> QNPScreen::buttons() const {
    std::vector<CCMenuItem*> items;
    for (auto& entry : m_objects)
        if (auto* item = dynamic_cast<CCMenuItem*>(entry.second)) items.push_back(item);
    return items;
}

void QNPScreen::pressHighlightedButton() {
    CCLog("press hilight button");
    // The first selected button in table order is activated; with none selected nothing happens.
    for (CCMenuItem* item : buttons()) {
        if (!item->isSelected()) continue;
        CCLog("button activated");
        item->activate();
        return;
    }
}

void QNPScreen::moveHighlight(int direction) {
    CCLog("hlight button: %d", direction);
    // Only the four direction codes 12 to 15 are handled; any other value is ignored.
    if (direction < 12 || direction > 15) return;
    std::vector<CCMenuItem*> items;
    for (CCMenuItem* item : buttons())
        if (isSelectable(item)) items.push_back(item);
    if (items.empty()) return;
    CCMenuItem* current = nullptr;
    for (CCMenuItem* item : items)
        if (item->isSelected()) {
            current = item;
            break;
        }
    // With nothing highlighted yet, the first selectable button becomes the highlight and the move
    // is measured from it.
    if (!current) {
        current = items.front();
        current->selected();
    }
    const CCPoint reference = current->getPosition();
    CCMenuItem* winner = nullptr;
    // A start distance larger than any on-screen gap, so the first candidate found always sets a
    // winner.
    float best = 1000000.0f;
    for (CCMenuItem* item : items) {
        if (item == current || item->isSelected()) continue;
        const float dx = item->getPosition().x - reference.x, dy = item->getPosition().y - reference.y;
        const bool vertical = direction == 12 || direction == 13;
        const float across = vertical ? dx : dy, along = vertical ? dy : dx;
        // A candidate must lie within 100 points across the direction of travel and strictly ahead
        // along it; the nearest along wins. Moving up (12) from (200,300): (250,400) is 50 across
        // and 100 ahead, (180,350) is 20 across and 50 ahead, so (180,350) wins; (350,320) is 150
        // across and skipped.
        if (std::fabs(across) > 100.0f) continue;
        // Up and right count as forward because y grows upward and x grows to the right.
        const bool forward = direction == 12 || direction == 15;
        if (forward ? !(along > 0.0f) : !(along < 0.0f)) continue;
        if (std::fabs(along) < best) {
            best = std::fabs(along);
            winner = item;
        }
    }
    // No candidate in that direction leaves the highlight where it is.
    if (!winner) return;
    current->unselected();
    if (!winner->isSelected()) winner->selected();
}

void QNPScreen::highlightDefaultButton() {
    CCLog("QNPScreenUi -  hilightDefaultButton");
    CCMenuItem* chosen = nullptr;
    int depth = 0;
    for (CCMenuItem* item : buttons()) {
        if (!isSelectable(item)) continue;
        // Picks the highest z-order; because of >=, a later button in table order wins a tie, so
        // z-orders 3, 5, 5 choose the third.
        if (!chosen || item->getZOrder() >= depth) {
            chosen = item;
            depth = item->getZOrder();
        }
    }
    if (chosen && !chosen->isSelected()) chosen->selected();
}

CCNode* QNPScreen::nodeForModel(const QNModel* model) const {
    for (auto& entry : m_objects)
        if (entry.first == model) return entry.second;
    return nullptr;
}

void QNPScreen::removeObjectForModel(QNModel* model) {
    if (!model) return;
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        // Matches by model id, not by pointer.
        if (it->first->id() != model->id()) continue;
        CCNode* node = it->second;
        // Erased before the node is detached, and the loop returns right after, so the erased
        // iterator is never used again.
        m_objects.erase(it);
        // A button leaves with its own menu.
        CCNode* parent = node->getParent();
        // A tag-100 menu sitting directly in the content node is the button's own wrapper and
        // leaves together with it.
        if (parent && parent->getTag() == kButtonMenuTag && parent->getParent() == m_content)
            parent->removeFromParent();
        else
            node->removeFromParent();
        // Balances the retain from enterObject.
        node->release();
        return;
    }
}

void QNPScreen::showAds() {
    // Nothing runs, not even the counters, without a model or once ads are removed in settings.
    if (!m_model || QNPSettingsController::sharedSettings()->removeAds()) return;
    CCLog("[%s] banner: %s interstitial: %s", m_model->key().c_str(), m_model->adBanner().c_str(),
          m_model->adInterstitial().c_str());
    QNAdController* ads = QNAdController::sharedController();
    // The banner counter rises on each call and the banner shows when the counter reaches the
    // frequency: with frequency 3 it shows on every third entry, and with 0 or 1 on every entry.
    if (++m_model->bannerCounter >= (int)m_model->adBannerFreq()) {
        m_model->bannerCounter = 0;
        ads->showBanner(m_model->adBanner());
    }
    // A skip uses up one entry without advancing the interstitial counter; the banner has already
    // been handled above.
    if (skipNextInterstitial) {
        skipNextInterstitial = false;
        return;
    }
    if (++m_model->interstitialCounter >= (int)m_model->adInterstitialsFreq()) {
        // Content is hidden for half a second under a real interstitial and update reveals it
        // again; kNoAds still resets the counter and is passed to the ad controller.
        if (m_model->adInterstitial() != "kNoAds") {
            m_content->setVisible(false);
            m_adRevealDelay = 0.5f;
            m_contentHiddenForAd = true;
        }
        m_model->interstitialCounter = 0;
        ads->showInterstitial(m_model->adInterstitial());
    }
}

bool QNPScreen::shouldShowBanner() {
    if (!m_model || QNPSettingsController::sharedSettings()->removeAds()) return false;
    // Predicts the next showAds without changing the counter: counter 1 with frequency 2 gives 2,
    // which is not below 2, so a banner is due.
    if (m_model->bannerCounter + 1 < (int)m_model->adBannerFreq()) return false;
    if (m_model->adBanner() == "kNoAds") return false;
    CCLog("[QNPScreen] banner will show for: %s", m_model->key().c_str());
    return true;
}

QNPScreenScene* QNPScreen::parentWorld() {
    return dynamic_cast<QNPScreenScene*>(getParent());
}

void QNPScreen::suspendScreen() {
    stopBackgroundMusic();
    QNAdController::sharedController()->hideBanner();
    QNAdController::sharedController()->hideInterstitial();
}

void QNPScreen::closeOverlay() {
    // Music stops and ads hide before the screen underneath is restored; a parent screen gets its
    // content shown and its ads evaluated again, which advances its counters.
    stopBackgroundMusic();
    hideAds();
    if (QNPScreenScene* world = parentWorld()) {
        world->resumeWorld();
    } else if (auto* parent = dynamic_cast<QNPScreen*>(getParent())) {
        parent->contentNode()->setVisible(true);
        parent->showAds();
    }
    removeFromParent();
}

void QNPScreen::usePowerup(QNModel* powerupModel, bool above) {
    (void)above;
    if (!powerupModel) return;
    auto* type = dynamic_cast<QNPAttributeEnum*>(powerupModel->attributeNamed("Powerup Type"));
    // Only coin powerups credit anything; a missing reward attribute counts as 0, and values are
    // truncated to int.
    if (!type || type->selectedValue() != "kPowerupCoin") return;
    auto number = [&](const char* name) {
        auto* value = dynamic_cast<QNPAttributeFloat*>(powerupModel->attributeNamed(name));
        return value ? (int)value->value() : 0;
    };
    const int coins = number("Reward Coins"), points = number("Reward Points");
    // Adds the reward to current and total and raises best to current when exceeded: current 10,
    // best 12 and a reward of 5 give current 15, total plus 5, best 15.
    auto credit = [&](qn::QNScoreRecord& record) {
        for (auto pair : {std::make_pair(&record.coins, coins), std::make_pair(&record.points, points)}) {
            pair.first->current += pair.second;
            pair.first->total += pair.second;
            pair.first->best = std::max(pair.first->best, pair.first->current);
        }
    };
    // Credited under the empty key on every coin powerup, again under the world key while a world
    // layer exists, and the settings are saved afterwards.
    credit(qn::scoreRecord(""));
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    if (nav->worldLayer()) credit(qn::scoreRecord(nav->worldKey()));
    QNPSettingsController::sharedSettings()->save();
}

void QNPScreen::buttonTapped(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    // The model is taken from the item's user object when that object is a model.
    QNModel* model = item ? dynamic_cast<QNModel*>(item->getUserObject()) : nullptr;
    if (!model) {
        // Buttons keep their model as user object; fall back to the table.
        for (auto& entry : m_objects)
            if (entry.second == item) model = entry.first;
    }
    if (!model) return;
    // performButtonAction runs only after the closing stage has played, with the model captured as
    // a pointer.
    closeThen([this, model]() { performButtonAction(model); });
}

void QNPScreen::powerupButtonTapped(CCObject* sender) {
    // Senders of any other type are ignored.
    if (auto* button = dynamic_cast<QNPObjectButtonPowerup*>(sender)) button->usePowerup();
}

void QNPScreen::purchaseButtonTapped(CCObject* sender) {
    if (auto* button = dynamic_cast<QNPObjectButtonPurchase*>(sender)) button->purchase();
}

void QNPScreen::restorePurchasesTapped(CCObject* sender) {
    QNPurchaseService::sharedService()->restorePurchases(sender);
}

void QNPScreen::performButtonAction(QNModel* buttonModel) {
    (void)buttonModel;
}

void QNPScreen::openGameServices(CCObject* sender) {
    (void)sender;
}

CCMenuItem* QNPScreen::buttonWithAction(const std::string& action) const {
    for (auto& entry : m_objects)
        if (auto* item = dynamic_cast<CCMenuItem*>(entry.second))
            if (qn::buttonActionOf(entry.first) == action) return item;
    return nullptr;
}

std::vector<CCMenuItem*> QNPScreen::buttonsWithAction(const std::string& action) const {
    std::vector<CCMenuItem*> items;
    for (auto& entry : m_objects)
        if (auto* item = dynamic_cast<CCMenuItem*>(entry.second))
            if (qn::buttonActionOf(entry.first) == action) items.push_back(item);
    return items;
}

void QNPScreen::setTargetForAction(const std::string& action, CCObject* target, SEL_MenuHandler selector) {
    for (CCMenuItem* item : buttonsWithAction(action)) item->setTarget(target, selector);
}

void QNPScreen::runScene(CCScene* scene) {
    // Stops this screen's timers first, which also cancels a scheduled close action, so nothing
    // fires during the transition.
    unscheduleAllSelectors();
    unscheduleUpdate();
    if (CCArray* children = m_content->getChildren())
        for (CCObject* child : children->data()) static_cast<CCNode*>(child)->setVisible(false);
    // The incoming screen is taken from the scene's child with tag 0; when that child is missing
    // or is not a screen, ads are hidden.
    auto* incoming = scene ? dynamic_cast<QNPScreen*>(scene->getChildByTag(0)) : nullptr;
    if (!incoming || !incoming->shouldShowBanner()) hideAds();
    if (scene) CCDirector::sharedDirector()->replaceScene(scene);
}

QNPScreen* QNPScreen::runningScreen() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    // Only the first child of the running scene is considered; a missing or empty scene gives
    // nullptr.
    if (!scene || !scene->getChildren() || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<QNPScreen*>(scene->getChildren()->objectAtIndex(0));
}

QNPScreen* QNPScreen::innermostRunningScreen() {
    QNPScreen* screen = runningScreen();
    // Descends to the first child screen at each level and stops at a screen that has none.
    while (screen) {
        QNPScreen* inner = nullptr;
        if (CCArray* children = screen->getChildren())
            for (CCObject* child : children->data())
                if ((inner = dynamic_cast<QNPScreen*>(child))) break;
        if (!inner) break;
        screen = inner;
    }
    return screen;
}
