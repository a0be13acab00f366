/*
 * Drives a powerup button. setModel builds the count and timer labels from the powerup model and
 * may start a refill. Each frame, update reads the inventory from the settings controller to set
 * visibility, the enabled state and the label texts. usePowerup spends one item into the running
 * world scene. The target fires on release through activate, or on press through selected when the
 * model forces action on press; the shown count and seconds are cached so the labels are rewritten
 * only when they change.
 */
#include "navigation/QNPObjectButtonPowerup.h"

#include <cstdio>

#include "framework/CCLabelBMFont.h"
#include "navigation/QNModelFont.h"
#include "navigation/QNModelObjectButtonPowerup.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPScreen.h"
#include "navigation/QNPScreenUi.h"
#include "services/QNPSettingsController.h"
#include "world/QNPScreenScene.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace {
/// How far above the count label the timer label sits.
constexpr float kTimerRaise = 30.0f;
} // namespace

QNPObjectButtonPowerup* QNPObjectButtonPowerup::create(QNModelObjectButtonPowerup* model, QNPScreen* screen) {
    if (!model) return nullptr;
    auto* button = new QNPObjectButtonPowerup();
    button->autorelease();
    // A failed init returns nullptr; the button was already autoreleased, so the pool frees it.
    if (!button->initImages(model)) return nullptr;
    button->setUpFromModel(model);
    // Handlers of the press and release are cleared by the framework's target.
    if (screen) button->setTarget(screen, menu_selector(QNPScreen::powerupButtonTapped));
    return button;
}

// Builds a centred, bottom-anchored label from the first project font, scaled and offset by the
// model and lifted by raise. For example, a 100x60 button with offset (0,-40) puts the count at
// (50,-10) and the timer, raised by 30, at (50,20). It reads m_powerupModel, so it is called only
// after setModel's null check.
CCLabelBMFont* QNPObjectButtonPowerup::makeLabel(float raise) {
    // Without any font in the project the counts go unshown; the button works all the same.
    CCLabelBMFont* label = QNModelFont::createLabel(QNModelFont::firstFont());
    if (!label) return nullptr;
    label->setAnchorPoint(ccp(0.5f, 0.0f));
    label->setAlignment(kCCTextAlignmentCenter);
    label->setScale(m_powerupModel->labelScale());
    const CCSize size = getContentSize();
    const CCPoint offset = m_powerupModel->labelOffset();
    label->setPosition(ccp(size.width * 0.5f + offset.x, size.height * 0.5f + offset.y + raise));
    addChild(label);
    return label;
}

void QNPObjectButtonPowerup::setModel(QNModelObjectButton* model) {
    QNPObjectButton::setModel(model);
    m_powerupModel = dynamic_cast<QNModelObjectButtonPowerup*>(model);
    // A model of another kind leaves m_powerupModel null, so update and usePowerup return early.
    if (!m_powerupModel) return;
    // Labels of a previous model are removed first, so calling setModel again does not stack
    // labels.
    if (m_countLabel) m_countLabel->removeFromParent();
    if (m_timerLabel) m_timerLabel->removeFromParent();
    m_countLabel = m_timerLabel = nullptr;
    if (!m_powerupModel->unlimitedUse()) m_countLabel = makeLabel(0.0f);
    m_powerup = m_powerupModel->powerup();
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    if (m_powerup && m_countLabel) {
        m_shownCount = settings->inventoryCount(m_powerup);
        m_countLabel->setString(std::to_string(m_shownCount));
    }
    // A timer label exists only with a positive refill timeout, and a refill starts at once when
    // the stock is below the model's maximum.
    if (m_powerupModel->refillTimeout() > 0) {
        m_timerLabel = makeLabel(kTimerRaise);
        if (m_powerup && settings->inventoryCount(m_powerup) < m_powerupModel->maxRefill()) startRefill();
    }
    // One immediate update puts visibility, enabled state and texts right before the first frame.
    update(0.0f);
}

void QNPObjectButtonPowerup::startRefill() {
    if (!m_powerup || !m_powerupModel) return;
    // The refill runs in the settings controller, keyed by the powerup's id; the button keeps no
    // timer of its own.
    QNPSettingsController::sharedSettings()->startRefill(m_powerup->id(), m_powerupModel->refillTimeout(),
                                                         m_powerupModel->maxRefill());
}

void QNPObjectButtonPowerup::activate() {
    // With forced action on press, selected has already fired the target, so release must not fire
    // it a second time.
    if (m_powerupModel && m_powerupModel->forceActionOnPress()) return;
    CCMenuItemSprite::activate();
}

void QNPObjectButtonPowerup::selected() {
    QNPObjectButton::selected();
    // Calls the base activate directly, bypassing this class's override, which returns early for a
    // forced-press model.
    if (m_powerupModel && m_powerupModel->forceActionOnPress()) CCMenuItemSprite::activate();
}

void QNPObjectButtonPowerup::usePowerup() {
    // Only a running screen that is a world scene can take the powerup; a menu gets nothing.
    auto* world = dynamic_cast<QNPScreenScene*>(QNPScreen::runningScreen());
    if (!world || !m_powerupModel) return;
    // A button whose powerup is gone has nothing to drop, "Unlimited Use" or not.
    if (m_powerup) {
        QNPSettingsController* settings = QNPSettingsController::sharedSettings();
        const int count = settings->inventoryCount(m_powerup);
        const bool above = m_powerupModel->dropsAboveCharacter();
        // Unlimited use spends nothing. Otherwise the drop needs count > 0 and lowers the stored
        // count by one, so 3 becomes 2 and 0 drops nothing.
        if (m_powerupModel->unlimitedUse()) {
            world->usePowerup(m_powerup, above);
        } else if (count > 0) {
            world->usePowerup(m_powerup, above);
            settings->setInventoryCount(m_powerup, count - 1);
        }
    }
    // The refill restarts after each use by a button with a timeout, including a use that dropped
    // nothing.
    if (m_powerupModel->refillTimeout() > 0) startRefill();
}

void QNPObjectButtonPowerup::update(float dt) {
    QNPObjectButton::update(dt);
    if (!m_powerupModel) return;
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    const float threshold = m_powerupModel->visibilityThreshold();
    if (threshold > 0.0f && nav->worldLayer()) {
        const qn::QNScoreRecord& record = qn::scoreRecord(nav->worldKey());
        // The button shows only once the current distance reaches that percentage of the best:
        // threshold 50 with best 800 needs 400 or more. The negated comparison also hides it when
        // a value is NaN.
        if (!(record.distance.current >= threshold / 100.0f * record.distance.best)) {
            setVisible(false);
            return;
        }
    }
    setVisible(true);
    if (!m_powerup) return;
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    const int count = settings->inventoryCount(m_powerup);
    // Enabling needs stock or unlimited use, and, when a top screen exists, that it is a screen UI
    // with buttons enabled; otherwise the enabled state stays as it was. Empty stock disables the
    // button.
    if (count > 0 || m_powerupModel->unlimitedUse()) {
        auto* top = dynamic_cast<QNPScreenUi*>(nav->topScreenLayer());
        if (!nav->topScreenLayer() || (top && top->buttonsEnabled())) setEnabled(true);
    } else {
        setEnabled(false);
    }
    // Texts change rarely: the labels are set only when their number changes.
    if (m_countLabel && count != m_shownCount) {
        m_shownCount = count;
        m_countLabel->setString(std::to_string(count));
    }
    if (!m_timerLabel) return;
    // The timer shows only while the stock is below the maximum refill.
    if (count < m_powerupModel->maxRefill()) {
        const int s = settings->secondsUntilRefill(m_powerup->id());
        if (s != m_shownSeconds) {
            m_shownSeconds = s;
            char text[32];
            // Splits seconds into hours, minutes and seconds: 3725 gives 01:02:05.
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, (s % 3600) / 60, (s % 3600) % 60);
            m_timerLabel->setString(text);
        }
        m_timerLabel->setVisible(true);
    } else {
        m_timerLabel->setVisible(false);
    }
}
