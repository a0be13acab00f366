/*
 * Runs lock buttons, whose look and tap depend on a named entry in the lock-state table. The
 * pictures are rebuilt from that entry on setModel, on any update where the entry changed, and
 * when the table is emptied, through the refresh callback registered at creation and removed in
 * the destructor. A tap on an open lock sets the start section and navigates. A tap on a locked
 * one pays coins or starts a store purchase, whose answer may arrive after the button has left the
 * screen.
 */
#include "navigation/QNPObjectButtonLock.h"

#include "framework/CCSprite.h"
#include "framework/CCTexture2D.h"
#include "navigation/QNButtonPictures.h"
#include "navigation/QNLockStates.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNUnlocks.h"
#include "services/QNPSettingsController.h"
#include "services/QNPurchaseService.h"

using namespace cocos2d;

QNPObjectButtonLock* QNPObjectButtonLock::create(QNModel* model) {
    auto* lock = dynamic_cast<QNModelObjectLockButton*>(model);
    if (!lock) return nullptr;
    auto* button = new QNPObjectButtonLock();
    button->autorelease();
    // The transparent sprite only lets init succeed; setModel below puts in the real pictures.
    if (!button->initWithNormalSprite(qn::transparentButtonSprite(), nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    button->setModel(lock);
    button->m_playback.applyTransform(button);
    button->setZOrder(lock->depth());
    button->setUserObject(lock);
    button->setAutohide(lock->autohide());
    // Emptying the lock-state table (a settings reset or load) makes every live lock look again.
    button->m_refreshHandle = qn::addLockRefresh([button]() { button->setModel(button->m_model); });
    return button;
}

QNPObjectButtonLock::~QNPObjectButtonLock() {
    qn::removeLockRefresh(m_refreshHandle);
}

QNModelObjectLockButton* QNPObjectButtonLock::lockModel() const {
    return dynamic_cast<QNModelObjectLockButton*>(m_model);
}

bool QNPObjectButtonLock::entryLocked() const {
    QNModelObjectLockButton* model = lockModel();
    // A true entry means locked.
    return !model || qn::lockState(model->displayName());
}

void QNPObjectButtonLock::setModel(QNModelObjectButton* model) {
    QNPObjectButton::setModel(model);
    m_locked = entryLocked();
    rebuildPictures();
}

void QNPObjectButtonLock::rebuildPictures() {
    QNModelObjectLockButton* model = lockModel();
    if (!model) return;
    // While locked it uses the locked pictures; once open, the normal display and pressed
    // pictures.
    QNModel* picture = m_locked ? model->lockedImage() : model->displayAnimation();
    QNModel* pressed = m_locked ? model->lockedImageSelected() : model->selectedImage();
    qn::ButtonPictures pictures = qn::buttonPictures(picture, pressed);
    setNormalImage(pictures.normal);
    setSelectedImage(pictures.selected);
    setDisabledImage(pictures.disabled);
}

void QNPObjectButtonLock::update(float dt) {
    // The entry is checked on every frame, so an entry opened elsewhere changes the pictures
    // without a setModel call.
    if (lockModel() && entryLocked() != m_locked) {
        m_locked = !m_locked;
        rebuildPictures();
    }
    QNPObjectButton::update(dt);
}

void QNPObjectButtonLock::activate() {
    QNModelObjectLockButton* model = lockModel();
    if (!model || !isEnabled()) return;
    if (!m_locked) {
        QNPNavigationController* nav = QNPNavigationController::sharedController();
        const std::string destination = model->destination();
        // Any other destination leaves the start section unchanged; the next scene is counted from
        // the current start section.
        if (destination == "kSceneDestination")
            nav->setStartSection(model->sceneId());
        else if (destination == "kNextSceneDestination")
            nav->setStartSection(nav->nextSectionInWorld(nav->startSection()));
        // The entry is closed before the base tap runs, so it is already locked when navigation
        // happens.
        if (model->autoLock()) qn::lockState(model->displayName()) = true;
        QNPObjectButton::activate();
        return;
    }
    const std::string method = model->unlockMethod();
    if (method == "kInGameCurrency") {
        // Unlocks only when the coins were paid; a failed payment still reaches the save below.
        if (qn::payCoins(model->price())) unlock();
    } else if (method == "kInAppPurchase") {
        const std::string identifier = model->storeIdentifier();
        // An empty identifier starts no purchase.
        if (!identifier.empty()) {
            // The service keeps this button alive until its answer, which may come after the
            // screen has gone.
            QNPurchaseService* store = QNPurchaseService::sharedService();
            store->setCompletionTarget(
                this, (QNPurchaseService::SEL_PurchaseHandler)&QNPObjectButtonLock::purchaseDidComplete);
            store->purchase(identifier);
        }
    }
    QNPSettingsController::sharedSettings()->save();
}

void QNPObjectButtonLock::unlock() {
    QNModelObjectLockButton* model = lockModel();
    if (!model) return;
    qn::lockState(model->displayName()) = false;
    // update(0) flips m_locked first; without it, the auto-follow activate would still see the
    // lock closed and try to unlock again.
    update(0.0f);
    if (model->autoFollow())
        activate();
    else
        QNPSettingsController::sharedSettings()->save();
}

void QNPObjectButtonLock::purchaseDidComplete(const std::string& identifier) {
    QNModelObjectLockButton* model = lockModel();
    // Another product's answer opens nothing here.
    if (!model || identifier != model->storeIdentifier()) return;
    if (getParent()) {
        unlock();
        return;
    }
    // Off screen only the entry opens: there is nothing to follow.
    qn::lockState(model->displayName()) = false;
    QNPSettingsController::sharedSettings()->save();
}
