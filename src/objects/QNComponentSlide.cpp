/*
 * Lets an owner slide while its control is active: the slide swaps in a collision shape, shows a
 * hidden animation child and plays a sound, and undoes all of it on stop. A press sets
 * m_requested. startSlide only begins sliding when the owner is enabled, so a press on a busy
 * owner waits and update retries it each frame. update also ends a swipe's timed slide, finishes a
 * shape restore that m_swap had to defer, and keeps the animation's visibility equal to m_sliding.
 * setOwner must run before the animation exists, and m_swap always works on the owner as an asset.
 */
#include "objects/QNComponentSlide.h"

#include "objects/QNModelComponentMotion.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

// A null model gives nullptr, so callers must check the result before adding it.
QNComponentSlide* QNComponentSlide::create(QNModelComponentSlide* model) {
    if (!model) return nullptr;
    auto* component = new QNComponentSlide();
    component->initWithModel(model);
    component->autorelease();
    return component;
}

QNComponentSlide::~QNComponentSlide() {
    // The sound is stopped before the references go, so a slide destroyed mid-way does not leave
    // its sound playing.
    stopSound();
    CC_SAFE_RELEASE(m_node);
    CC_SAFE_RELEASE(m_model);
}

QNPObjectAsset* QNComponentSlide::asset() const {
    return dynamic_cast<QNPObjectAsset*>(m_owner);
}

// Only the first slide model is taken: any later call, or a model of another class, is ignored.
void QNComponentSlide::initWithModel(QNModel* model) {
    auto* slide = dynamic_cast<QNModelComponentSlide*>(model);
    if (!slide || m_model) return;
    slide->retain();
    m_model = slide;
    subscribeEvent(slide->event());
    // For "kEventButton", any control's press starts the slide and its release stops it, because
    // the stop callback is subscribed as well.
    if (eventKey().kind == QNEventKey::kAnyButton) subscribeAnyControl(true);
}

void QNComponentSlide::setOwner(QNPObject* owner) {
    // This is worked out before the base call changes m_owner, so the animation is built only when
    // an owner arrives for the first time.
    const bool first = owner && !m_owner;
    QNComponent::setOwner(owner);
    if (!first || !m_model) return;
    QNModelAnimation* animation = m_model->animation();
    m_node = animation ? QNPAnimationObject::create(animation, owner, true) : nullptr;
    if (!m_node) return;
    m_node->retain();
    // The animation sits at the owner's own z order and stays hidden until update sees m_sliding.
    owner->addChild(m_node, owner->getZOrder());
    m_node->setVisible(false);
}

void QNComponentSlide::startSlide() {
    if (!m_owner || !m_model) return;
    const int state = m_owner->state();
    // A dying or destroyed owner records no request, so it never starts later either.
    if (state == QNPObject::kStateDying || state == QNPObject::kStateDestroyed) return;
    // The request is recorded before the busy check, so a press on a disabled owner is kept and
    // update starts it once the owner is enabled again.
    m_requested = true;
    if (m_sliding || !m_owner->isEnabled()) return;
    m_sliding = true;
    m_owner->setEnabled(false);
    m_owner->setVisible(true);
    // The result of swapIn is ignored: while the world steps the swap is refused, and the slide
    // goes on with the owner's own shape.
    m_swap.swapIn(asset(), m_model->collisionShape());
    stopSound();
    m_soundId = QNPObjectAsset::playSound(m_model->slideSound());
}

void QNComponentSlide::eventStarted(CCObject* sender) {
    (void)sender;
    // A swipe has no release, so every swipe sets the timer to 0.75 s, even during a running
    // slide. At 60 frames per second that is about 45 updates.
    if (eventKey().kind == QNEventKey::kSwipe) m_swipeTimeLeft = kSwipeSlideSeconds;
    startSlide();
}

void QNComponentSlide::stopSlide() {
    // The request is cleared even when no slide runs, so a press that was waiting on a busy owner
    // is dropped by its release.
    m_requested = false;
    m_swipeTimeLeft = 0.0f;
    if (!m_sliding) return;
    m_sliding = false;
    if (m_owner) {
        m_owner->setEnabled(true);
        m_owner->setVisible(false); // its next update works out what shows
    }
    // This may only mark the restore as pending. update's retry then finishes it.
    m_swap.restore(asset());
    stopSound();
}

void QNComponentSlide::stopSound() {
    QNPObjectAsset::stopSound(m_soundId);
    // -1 marks no sound, so later stops do nothing for this component.
    m_soundId = -1;
}

void QNComponentSlide::update(float dt) {
    if (m_swipeTimeLeft > 0.0f) {
        m_swipeTimeLeft -= dt;
        if (m_swipeTimeLeft <= 0.0f) stopSlide();
    }
    m_swap.retry(asset());
    // The animation is restarted on the frame it becomes visible, so each slide plays it from the
    // start.
    if (m_node && m_node->isVisible() != m_sliding) {
        if (m_sliding) m_node->restart();
        m_node->setVisible(m_sliding);
    }
    if (m_requested && !m_sliding && m_owner && m_owner->isEnabled()) startSlide();
}

void QNComponentSlide::ownerStateChanged() {
    // Only a dying owner stops a running slide here. Unlike stopSlide, it leaves the owner's
    // enabled and visible flags as they are.
    if (!m_owner || m_owner->state() != QNPObject::kStateDying || !m_sliding) return;
    m_requested = false;
    m_sliding = false;
    if (m_node) m_node->setVisible(false);
    m_swap.restore(asset());
    stopSound();
}
