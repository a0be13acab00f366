/*
 * Implements the single-character button. create wraps a transparent sprite, and setModel resolves
 * the model's character id to an index and builds that character's three looks as children. Each
 * update picks the look from the settings controller's unlock and selection state, fades the looks
 * with the model's opacity and counts down a pending web-link unlock. activate selects an unlocked
 * character or starts a purchase for a locked one. The purchase service and the ad controller call
 * back into purchaseDidComplete and rewardedVideoDidComplete.
 */
#include "navigation/QNPObjectButtonUnlockCharacter.h"

#include "framework/CCSprite.h"
#include "navigation/QNButtonPictures.h"
#include "navigation/QNCharacterLooks.h"
#include "navigation/QNCharacterPurchase.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNUnlocks.h"
#include "presentation/QNPAnimationObject.h"
#include "services/QNPSettingsController.h"

using namespace cocos2d;

QNPObjectButtonUnlockCharacter* QNPObjectButtonUnlockCharacter::create(QNModel* model) {
    auto* unlock = dynamic_cast<QNModelObjectButtonCharacterUnlock*>(model);
    if (!unlock) return nullptr;
    auto* button = new QNPObjectButtonUnlockCharacter();
    button->autorelease();
    // The transparent sprite supplies the touch area; the visible pictures are the character looks
    // that setModel adds.
    if (!button->initWithNormalSprite(qn::transparentButtonSprite(), nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    button->setZOrder(unlock->depth());
    button->setModel(unlock);
    button->m_playback.applyTransform(button);
    button->setUserObject(unlock);
    button->setAutohide(unlock->autohide());
    return button;
}

void QNPObjectButtonUnlockCharacter::dropLooks() {
    // Each look pointer is cleared even when already null, so setModel starts from no looks.
    for (QNPAnimationObject** look : {&m_regular, &m_locked, &m_selected}) {
        if (*look) (*look)->removeFromParent();
        *look = nullptr;
    }
}

void QNPObjectButtonUnlockCharacter::setModel(QNModelObjectButton* model) {
    QNPObjectButton::setModel(model);
    dropLooks();
    auto* unlock = dynamic_cast<QNModelObjectButtonCharacterUnlock*>(model);
    // A button naming no known character must not act on character 0.
    m_characterIndex = unlock ? qn::characterIndexOfId(unlock->characterId()) : -1;
    if (m_characterIndex < 0) return;
    qn::CharacterLooks looks = qn::buildCharacterLooks(qn::characterAt(m_characterIndex), this);
    m_regular = looks.regular;
    m_locked = looks.locked;
    m_selected = looks.selected;
    for (QNPAnimationObject* look : {m_regular, m_locked, m_selected})
        if (look) look->setPosition(ccp(50, 50));
}

void QNPObjectButtonUnlockCharacter::showLook(int look) {
    m_look = look;
    // A missing selected or locked look falls back to the regular one, and any other look value
    // shows regular; only the chosen node is made visible.
    QNPAnimationObject* shown = look == kLookSelected ? (m_selected ? m_selected : m_regular)
                                : look == kLookLocked ? (m_locked ? m_locked : m_regular)
                                                      : m_regular;
    for (QNPAnimationObject* node : {m_regular, m_locked, m_selected})
        if (node) node->setVisible(node == shown);
}

void QNPObjectButtonUnlockCharacter::update(float dt) {
    retain(); // the button update may navigate away from the screen holding this button
    QNPObjectButton::update(dt);
    if (m_characterIndex >= 0) {
        QNPSettingsController* settings = QNPSettingsController::sharedSettings();
        if (!settings->isCharacterUnlocked(m_characterIndex))
            showLook(kLookLocked);
        else
            showLook(settings->selectedCharacter() == m_characterIndex ? kLookSelected : kLookRegular);
        // The countdown runs in frames, not seconds: starting from kWebLinkUnlockFrames (10), the
        // unlock runs on the tenth update after the link opened.
        if (m_pendingUnlock && --m_countdown <= 0) {
            m_pendingUnlock = false;
            unlockCharacter();
        }
        // Without a model the looks stay fully opaque.
        const float opacity = m_model ? m_model->opacity(time(), stage()) : 1.0f;
        for (QNPAnimationObject* node : {m_regular, m_locked, m_selected}) {
            if (!node) continue;
            node->setOpacity(opacity);
            node->update(dt);
        }
    }
    release();
}

void QNPObjectButtonUnlockCharacter::activate() {
    // Taps on an inert or disabled button are ignored.
    if (m_characterIndex < 0 || !m_model || !isEnabled()) return;
    if (m_look == kLookLocked) {
        purchase();
    } else if (m_look == kLookRegular && m_model->opacity(time(), stage()) != 0.0f) {
        QNPSettingsController::sharedSettings()->setSelectedCharacter(m_characterIndex);
        showLook(kLookSelected);
    }
}

void QNPObjectButtonUnlockCharacter::purchase() {
    QNModel* character = qn::characterAt(m_characterIndex);
    if (!character) return;
    const std::string method = qn::characterPurchaseMethod(character);
    if (method == "kInGameCurrency") {
        // payCoins decides affordability; a refusal leaves only a log line.
        if (qn::payCoins(qn::characterPrice(character))) {
            unlockCharacter();
        } else {
            CCLog("not enought coins to unlock");
        }
    } else if (qn::buyCharacterOutsideGame(character, method, this)) {
        m_pendingUnlock = true;
        m_countdown = kWebLinkUnlockFrames;
    }
}

void QNPObjectButtonUnlockCharacter::unlockCharacter() {
    // The selected look is shown only when the unlock went through.
    if (!qn::unlockAndSelectCharacter(m_characterIndex)) return;
    showLook(kLookSelected);
}

void QNPObjectButtonUnlockCharacter::purchaseDidComplete(const std::string& identifier) {
    QNModel* character = qn::characterAt(m_characterIndex);
    // Answers for other products are ignored.
    if (!character || identifier != qn::characterString(character, "Store Identifier")) return;
    rewardedVideoDidComplete();
}

void QNPObjectButtonUnlockCharacter::rewardedVideoDidComplete() {
    // A late answer after the screen has gone reaches only the store.
    if (getParent())
        unlockCharacter();
    else
        qn::unlockAndSelectCharacter(m_characterIndex);
}
