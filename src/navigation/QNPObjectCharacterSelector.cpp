/*
 * Implements a swipeable character carousel. build creates price and name labels, one set of looks
 * per character, an optional pulsing suggestion button for a random affordable locked character,
 * and an unlock button. Touches come from the director's touch dispatcher between onEnter and
 * onExit: drags push m_target and m_velocity, and a plain tap jumps to the character under it.
 * Each update eases m_offset toward m_target, lays the looks out one spread apart, makes the
 * character crossing the centre current, and shows the unlock controls only for a locked current
 * character. Viewing an unlocked character writes the selection to the settings controller, and
 * the unlock paths (coins, store, rewarded video, web link) end in unlockAndSelect.
 */
#include "navigation/QNPObjectCharacterSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/CCDirector.h"
#include "framework/CCLabelBMFont.h"
#include "framework/CCMenu.h"
#include "framework/CCMenuItem.h"
#include "framework/CCSprite.h"
#include "framework/CCTouch.h"
#include "navigation/QNButtonPictures.h"
#include "navigation/QNCharacterLooks.h"
#include "navigation/QNCharacterPurchase.h"
#include "navigation/QNModelFont.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNUnlocks.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"
#include "services/QNModelSound.h"
#include "services/QNPSettingsController.h"

using namespace cocos2d;

namespace {

// Carousel motion, per frame: a flick slows by 6 %, damps further at either end, then settles.
constexpr float kDragGain = 1.2f;
// Caps the per-frame fling speed taken from one drag step.
constexpr float kMaxVelocity = 50.0f;
constexpr float kFriction = 0.94f;
constexpr float kEndDamping = 0.7f;
// Below this speed a flick counts as stopped and the carousel settles onto the current character.
constexpr float kMovingVelocity = 2.0f;
// Side of the square touch area around the selector's origin, before the model's scale is applied.
constexpr float kTouchZone = 100.0f;

void playSound(QNModel* sound) {
    if (auto* model = QNModelSound::asSound(sound)) model->playEffect(false);
}

/// The first child of a composite animation as a placed object with a picture, or nullptr.
QNModelObject* firstPictureChild(QNModel* animationModel) {
    auto* animation = dynamic_cast<QNModelAnimation*>(animationModel);
    if (!animation || animation->children().empty()) return nullptr;
    auto* child = dynamic_cast<QNModelObject*>(animation->children().front());
    return child && child->displayAnimation() ? child : nullptr;
}

} // namespace

QNPObjectCharacterSelector* QNPObjectCharacterSelector::create(QNModelObjectCharacterSelector* model) {
    if (!model) return nullptr;
    auto* selector = new QNPObjectCharacterSelector();
    // A failed init deletes the object directly, since it was not yet autoreleased.
    if (!selector->init()) {
        delete selector;
        return nullptr;
    }
    selector->autorelease();
    selector->m_model = model;
    // The model is retained for the selector's life and released in the destructor.
    model->retain();
    selector->setUserObject(model);
    selector->setZOrder(model->depth());
    selector->setPosition(model->position(0.0f, 0));
    selector->build();
    return selector;
}

QNPObjectCharacterSelector::~QNPObjectCharacterSelector() {
    CC_SAFE_RELEASE(m_model);
}

// Builds a button from the first picture child of animation, copying its placement and scale,
// inside its own touch-swallowing menu. Returns nullptr when there is no such child.
CCMenuItemSprite* QNPObjectCharacterSelector::menuButton(QNModel* animation, SEL_MenuHandler handler) {
    QNModelObject* child = firstPictureChild(animation);
    if (!child) return nullptr;
    qn::ButtonPictures pictures = qn::buttonPictures(child->displayAnimation(), nullptr);
    CCMenuItemSprite* item = CCMenuItemSprite::create(pictures.normal, pictures.selected, pictures.disabled, this, handler);
    if (!item) return nullptr;
    item->setPosition(child->position(0.0f, 0));
    item->setRotation(child->rotation(0.0f, 0));
    const CCPoint scale = child->scale(0.0f, 0);
    item->setScaleX(scale.x);
    item->setScaleY(scale.y);
    CCMenu* menu = CCMenu::createWithItem(item);
    menu->setSwallowsTouches(true);
    // The menu sits at the origin so the item's position is in the selector's space.
    menu->setPosition(CCPointZero);
    addChild(menu, 1);
    return item;
}

void QNPObjectCharacterSelector::build() {
    const long long font = m_model->labelFontId();
    const int spacing = (int)m_model->labelVerticalSpacing();
    // Labels are optional: an id with no font leaves them null, and each later use checks for
    // that.
    if ((m_priceLabel = QNModelFont::createLabelForId(font))) {
        m_priceLabel->setAnchorPoint(ccp(0.5f, 0.5f));
        m_priceLabel->setScale(0.9f);
        // With a spacing of 40, the price sits at y -70 and the name at y 60.
        m_priceLabel->setPosition(ccp(0, -spacing - 30));
        addChild(m_priceLabel, 2);
    }
    if (m_model->labelVisibility() && (m_nameLabel = QNModelFont::createLabelForId(font))) {
        m_nameLabel->setPosition(ccp(0, spacing + 20));
        addChild(m_nameLabel, 2);
    }
    // m_looks is indexed like the character list, so index i means character i throughout.
    const std::vector<QNModel*> characters = qn::characterModels();
    for (QNModel* character : characters) {
        qn::CharacterLooks built = qn::buildCharacterLooks(character, this);
        Looks looks;
        looks.regular = built.regular;
        looks.selected = built.selected;
        looks.locked = built.locked;
        m_looks.push_back(looks);
    }
    const std::vector<int> candidates = qn::affordableLockedCharacters();
    if (!candidates.empty()) m_suggestion = candidates[std::rand() % candidates.size()];

    if ((m_suggestionButton = menuButton(m_model->unlockSuggestion(), menu_selector(QNPObjectCharacterSelector::suggestionTapped))))
        m_suggestionScale = m_suggestionButton->getScaleX();
    m_unlockButton = menuButton(m_model->unlockButton(), menu_selector(QNPObjectCharacterSelector::unlockCurrentTapped));
    if (!m_unlockButton) {
        // Without a picture the whole animation shows, over a transparent touch area of its size.
        if (auto* animation = dynamic_cast<QNModelAnimation*>(m_model->unlockButton())) {
            m_unlockAnimation = QNPAnimationObject::create(animation, this, false);
            if (m_unlockAnimation) {
                addChild(m_unlockAnimation, 1);
                CCSprite* area = qn::transparentButtonSprite();
                const CCRect bounds = m_unlockAnimation->bounds();
                // The touch area takes the animation's bounds size and is centred on the bounds.
                area->setContentSize(bounds.size);
                CCMenuItemSprite* item = CCMenuItemSprite::create(
                    area, nullptr, this, menu_selector(QNPObjectCharacterSelector::unlockCurrentTapped));
                item->setPosition(ccp(bounds.getMidX(), bounds.getMidY()));
                CCMenu* menu = CCMenu::createWithItem(item);
                menu->setSwallowsTouches(true);
                menu->setPosition(CCPointZero);
                addChild(menu, 1);
                m_unlockButton = item;
            }
        }
    }
    m_rememberedSelection = QNPSettingsController::sharedSettings()->selectedCharacter();
    m_current = m_rememberedSelection;
    // A stored selection out of range falls back to the first character.
    if (m_current < 0 || m_current >= (int)m_looks.size()) m_current = 0;
    // Offset and target start with character m_current centred: with spread 200 and index 3, both
    // are -600.
    m_offset = m_target = -m_model->spread() * m_current;
    showCharacter(m_current);
    refreshLooks();
    update(0.0f);
}

void QNPObjectCharacterSelector::onEnter() {
    CCNode::onEnter();
    // The delegate is registered without swallowing, so other touch handlers still see the same
    // touches.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void QNPObjectCharacterSelector::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // Clears a drag cut short by leaving, so the carousel does not return stuck in drag mode.
    m_dragging = false;
    CCNode::onExit();
}

void QNPObjectCharacterSelector::setWidgetStage(int stage) {
    m_stage = stage;
    // A new stage restarts the time at which the model's opacity, scale and position are read.
    m_time = 0.0f;
}

bool QNPObjectCharacterSelector::isUnlocked(int index) const {
    return QNPSettingsController::sharedSettings()->isCharacterUnlocked(index);
}

bool QNPObjectCharacterSelector::inZone(const CCPoint& location) {
    const CCPoint scale = m_model->scale(m_time, m_stage);
    // The zone follows the model's current scale: at scale 0.5 it is 50 by 50 around the origin.
    const float w = kTouchZone * std::fabs(scale.x), h = kTouchZone * std::fabs(scale.y);
    const CCPoint local = convertToNodeSpace(location);
    return std::fabs(local.x) <= w / 2 && std::fabs(local.y) <= h / 2;
}

bool QNPObjectCharacterSelector::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isVisible()) return false;
    m_velocity = 0.0f;
    // The touch is claimed only inside the zone, but any touch stops a running fling.
    const bool claimed = inZone(touch->getLocation());
    refreshLooks();
    return claimed;
}

void QNPObjectCharacterSelector::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!isVisible()) return;
    // A drag starts once a move lands inside the zone, then continues outside it until the touch
    // ends.
    if (inZone(touch->getLocation())) m_dragging = true;
    if (m_dragging) {
        const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
        m_target += kDragGain * dx;
        // The same step moves the target and sets the fling velocity, clamped to ±50: a 50-pixel
        // move adds 60 to the target and sets the velocity to 50.
        m_velocity = std::clamp(kDragGain * dx, -kMaxVelocity, kMaxVelocity);
    }
    refreshLooks();
}

void QNPObjectCharacterSelector::ccTouchEnded(CCTouch* touch, CCEvent*) {
    if (isVisible() && !m_dragging) {
        const float spread = m_model->spread();
        float x = convertToNodeSpace(touch->getLocation()).x;
        // Rounds the tap to the nearest slot: with spread 200, a tap at x 250 becomes 350 and
        // picks m_current + 1, while a tap at -90 becomes -190 and stays on m_current.
        x = x > 0 ? x + spread / 2 : x - spread / 2;
        const int index = m_current + (int)(x / spread);
        if (index >= 0 && index < (int)m_looks.size()) showCharacter(index);
    }
    m_dragging = false;
    refreshLooks();
}

void QNPObjectCharacterSelector::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    // A cancelled touch that was not a drag can still pick a character, as a tap would.
    ccTouchEnded(touch, event);
}

void QNPObjectCharacterSelector::showCharacter(int index) {
    QNModel* character = qn::characterAt(index);
    if (!character) return;
    m_current = index;
    // The price label shows only for a nonzero coin price.
    const bool priced = qn::characterPurchaseMethod(character) == "kInGameCurrency" && qn::characterPrice(character) != 0;
    if (m_priceLabel) {
        m_priceLabel->setString(std::to_string((int)qn::characterPrice(character)).c_str());
        m_priceLabel->setVisible(priced);
    }
    if (m_nameLabel) m_nameLabel->setString(character->displayName().c_str());
    // Viewing an unlocked character makes it the selected one; a locked one becomes current
    // without being selected.
    if (isUnlocked(index)) {
        QNPSettingsController::sharedSettings()->setSelectedCharacter(index);
        m_rememberedSelection = index;
    }
}

void QNPObjectCharacterSelector::unlockAndSelect(int index) {
    // A failed unlock plays no sound and leaves the remembered selection alone.
    if (!qn::unlockAndSelectCharacter(index)) return;
    m_rememberedSelection = index;
    playSound(m_model->unlockYesSound());
}

void QNPObjectCharacterSelector::attemptUnlock(int index) {
    QNModel* character = qn::characterAt(index);
    if (!character) return;
    const std::string method = qn::characterPurchaseMethod(character);
    if (method == "kInGameCurrency") {
        if (qn::payCoins(qn::characterPrice(character))) {
            unlockAndSelect(index);
        } else {
            playSound(m_model->unlockNoSound());
            CCLog("not enought coins to unlock");
        }
    } else if (qn::buyCharacterOutsideGame(character, method, this)) {
        m_pendingUnlock = true;
        m_countdown = kWebLinkUnlockFrames;
    }
    refreshLooks();
}

void QNPObjectCharacterSelector::purchaseDidComplete(const std::string& identifier) {
    CCLog("[QNPObjectButtonPurchase] purchase did complete: %s", identifier.c_str());
    const std::vector<QNModel*> characters = qn::characterModels();
    // A store answer unlocks every character sold under that identifier, not only the current one.
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (qn::characterPurchaseMethod(characters[i]) == "kInAppPurchase" &&
            qn::characterString(characters[i], "Store Identifier") == identifier)
            unlockAndSelect((int)i);
    refreshLooks();
}

void QNPObjectCharacterSelector::rewardedVideoDidComplete() {
    // The reward unlocks whichever character is current when it arrives.
    unlockAndSelect(m_current);
    refreshLooks();
}

void QNPObjectCharacterSelector::unlockCurrentTapped(CCObject*) {
    attemptUnlock(m_current);
}

void QNPObjectCharacterSelector::suggestionTapped(CCObject*) {
    if (m_suggestion < 0) return;
    // The suggestion is used once: it is cleared after the attempt, successful or not, which hides
    // the suggestion button in update.
    m_current = m_suggestion;
    attemptUnlock(m_current);
    m_suggestion = -1;
    showCharacter(m_current);
}

void QNPObjectCharacterSelector::refreshLooks() {
    for (int i = 0; i < (int)m_looks.size(); ++i) {
        Looks& looks = m_looks[i];
        // An unlocked character shows the selected look when current and present, otherwise
        // regular; a locked one shows the locked look, or regular when it has none.
        if (isUnlocked(i)) {
            if (looks.selected) looks.selected->setVisible(i == m_current);
            if (looks.regular) looks.regular->setVisible(!(looks.selected && i == m_current));
            if (looks.locked) looks.locked->setVisible(false);
        } else {
            if (looks.selected) looks.selected->setVisible(false);
            if (looks.locked) looks.locked->setVisible(true);
            if (looks.regular) looks.regular->setVisible(!looks.locked);
        }
    }
}

void QNPObjectCharacterSelector::update(float dt) {
    m_time += dt;
    if (m_pendingUnlock && --m_countdown <= 0) {
        m_pendingUnlock = false;
        // The web-link unlock goes to the character that is current when the countdown ends.
        unlockAndSelect(m_current);
    }
    const int selected = QNPSettingsController::sharedSettings()->selectedCharacter();
    // Selections made elsewhere, such as by an unlock, are picked up here and the carousel
    // recentres on them.
    if (selected != m_rememberedSelection) {
        m_rememberedSelection = selected;
        if (selected >= 0 && selected < (int)m_looks.size()) m_current = selected;
        refreshLooks();
    }
    const float spread = m_model->spread();
    const int last = (int)m_looks.size() - 1;
    if (!m_dragging) {
        // A flick coasts, losing 6 % per frame and 30 % more at either end. Once slow, the target
        // sits 30 % of the way from the offset to the current slot: offset -500, spread 200 and
        // index 3 give -530.
        if (std::fabs(m_velocity) > kMovingVelocity) {
            m_velocity *= kFriction;
            m_target += m_velocity;
            if (m_current == 0 || m_current == last) m_velocity *= kEndDamping;
        } else {
            m_target = m_offset * 0.7f - spread * m_current * 0.3f;
        }
    }
    // The offset then moves a quarter of the way to the target: offset -500 and target -530 give
    // -507.5.
    m_offset = m_target * 0.25f + m_offset * 0.75f;
    const float opacity = m_model->opacity(m_time, m_stage);
    const int half = (int)(spread / 2);
    const bool moving = m_dragging || std::fabs(m_velocity) > kMovingVelocity;
    for (int i = 0; i <= last; ++i) {
        const float x = spread * i + m_offset;
        for (QNPAnimationObject* node : {m_looks[i].regular, m_looks[i].selected, m_looks[i].locked}) {
            if (!node) continue;
            node->setOpacity(opacity);
            node->setPosition(ccp(x, 0));
            node->update(dt);
        }
        // While moving, whichever character comes within half a spread of the origin becomes
        // current and, when unlocked, selected.
        if (moving && i != m_current && x > -half && x < half) {
            showCharacter(i);
            refreshLooks();
        }
    }
    const bool unlocked = isUnlocked(m_current);
    QNModel* character = qn::characterAt(m_current);
    // The unlock controls and the price show only while the current character is locked.
    if (unlocked) {
        if (m_priceLabel) m_priceLabel->setVisible(false);
        if (m_unlockButton) m_unlockButton->setVisible(false);
        if (m_unlockAnimation) m_unlockAnimation->setVisible(false);
    } else {
        if (m_unlockButton) m_unlockButton->setVisible(true);
        if (m_unlockAnimation) m_unlockAnimation->setVisible(true);
        if (m_priceLabel)
            m_priceLabel->setVisible(character && qn::characterPurchaseMethod(character) == "kInGameCurrency" &&
                                     qn::characterPrice(character) != 0);
    }
    if (m_suggestionButton) {
        m_suggestionButton->setVisible(m_suggestion >= 0);
        if (m_suggestion >= 0) {
            m_pulse += 3.0f * dt;
            // The suggestion pulses by up to 5 % of its scale, about one cycle every 2.1 seconds.
            m_suggestionButton->setScale(m_suggestionScale * (1.0f + std::sin(m_pulse) / 20.0f));
        }
    }
    if (m_unlockAnimation) m_unlockAnimation->update(dt);
    // The selector's own position follows the model at the current time and stage.
    setPosition(m_model->position(m_time, m_stage));
}
