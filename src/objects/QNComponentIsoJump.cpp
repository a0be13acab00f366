/*
 * Fakes a jump for a top-down object without lifting its body. Control presses and releases only
 * set a request, and update turns it into a take-off that sets the velocity and shows the jumping
 * look and the ground shadow. Each later update moves the lifted nodes by that velocity, slows it
 * with gravity once the boost is over, and lands when time runs out or the look is no longer above
 * its origin. The collision-shape swap made at take-off is undone by land, or by ownerStateChanged
 * when the owner dies in the air.
 */
#include "objects/QNComponentIsoJump.h"

#include <algorithm>
#include <cmath>

#include "objects/QNModelComponentMotion.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNPObject.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {
// Turns NaN or infinity into 0, so a bad model value or a large dt cannot push a node or velocity
// to a non-finite value.
float finiteOr0(float value) {
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

// A null model gives nullptr; the result is autoreleased, so the caller must retain it to keep it.
QNComponentIsoJump* QNComponentIsoJump::create(QNModelComponentIsoJump* model) {
    if (!model) return nullptr;
    auto* component = new QNComponentIsoJump();
    component->initWithModel(model);
    component->autorelease();
    return component;
}

QNComponentIsoJump::~QNComponentIsoJump() {
    CC_SAFE_RELEASE(m_groundNode);
    CC_SAFE_RELEASE(m_jumpNode);
    CC_SAFE_RELEASE(m_model);
}

QNPObjectAsset* QNComponentIsoJump::asset() const {
    return dynamic_cast<QNPObjectAsset*>(m_owner);
}

bool QNComponentIsoJump::ownerIsDying() const {
    return m_owner &&
           (m_owner->state() == QNPObject::kStateDying || m_owner->state() == QNPObject::kStateDestroyed);
}

// Ignores models of another type, and ignores every call once a model is held, so the event is
// subscribed only once.
void QNComponentIsoJump::initWithModel(QNModel* model) {
    auto* jump = dynamic_cast<QNModelComponentIsoJump*>(model);
    if (!jump || m_model) return;
    jump->retain();
    m_model = jump;
    subscribeEvent(jump->event());
}

// With activation on release, the press only marks the control as held; update reads that flag for
// continuous jumps.
void QNComponentIsoJump::eventStarted(CCObject*) {
    m_held = true;
    if (m_model && !m_model->activatesOnRelease()) m_jumpRequest = true;
}

void QNComponentIsoJump::eventStopped(CCObject*) {
    m_held = false;
    if (m_model && m_model->activatesOnRelease()) m_jumpRequest = true;
}

// The shadow and the look are built only the first time an owner is set. The shadow becomes a
// child of the owner at its z order, while the look is attached only as an animation layer at
// take-off. A synchronized look is stopped because update picks its frames.
void QNComponentIsoJump::setOwner(QNPObject* owner) {
    const bool first = owner && !m_owner;
    QNComponent::setOwner(owner);
    if (!first || !m_model) return;
    if (QNModelAnimation* ground = m_model->ground()) {
        m_groundNode = QNPAnimationObject::create(ground, owner, true);
        if (m_groundNode) {
            m_groundNode->retain();
            owner->addChild(m_groundNode, owner->getZOrder());
            m_groundNode->setVisible(false);
        }
    }
    if (QNModelAnimation* look = m_model->animation()) {
        m_jumpNode = QNPAnimationObject::create(look, owner, true);
        if (m_jumpNode) {
            m_jumpNode->retain();
            m_jumpNode->setZOrder(owner->getZOrder() + kJumpNodeZ);
            m_jumpNode->setVisible(false);
            if (m_model->synchronizesAnimation()) m_jumpNode->stop();
        }
    }
}

void QNComponentIsoJump::takeOff() {
    // The count is reset only by land. With a jump count of 2, one take-off from the ground and
    // one in the air pass, and a third is refused until landing.
    if (!m_jumpNode || !m_model || !m_owner || ownerIsDying() || m_count >= m_model->jumpCount()) return;
    if (m_jumping)
        m_doubleJumpSoundId = QNPObjectAsset::playSound(m_model->doubleJumpSound());
    else
        m_jumpSoundId = QNPObjectAsset::playSound(m_model->jumpSound());
    // The velocity is replaced, not added to, so a jump in the air restarts the rise at full
    // speed.
    m_velocity = m_model->jumpVelocity();
    ++m_count;
    m_jumping = true;
    m_active = true;
    // While boosting, update applies no gravity; the boost ends once jumpTimeout has passed since
    // this take-off.
    m_boost = true;
    m_timeSinceTakeOff = 0.0f;
    // The z order is set again because the owner's z order may have changed since setOwner.
    m_jumpNode->setZOrder(m_owner->getZOrder() + kJumpNodeZ);
    m_jumpNode->restart();
    QNPObjectAsset* owner = asset();
    if (owner) owner->addAnimationLayer(QNPObjectAsset::kLayerIsoJump, m_jumpNode);
    // The look is stopped again after being shown as a layer, so a synchronized look keeps its
    // frame chosen from the velocity.
    if (m_model->synchronizesAnimation()) m_jumpNode->stop();
    if (m_groundNode) {
        m_groundNode->restart();
        m_groundNode->setVisible(true);
    }
    m_owner->setEnabled(false);
    QNModelPolygon* shape = m_model->collisionShape();
    // Only a non-empty shape is swapped in, and only for an asset owner.
    if (owner && shape && !shape->isEmpty()) m_swap.swapIn(owner, shape);
}

// The active look comes first and is not added twice if it is also an attached node; the list is
// empty without an asset owner.
std::vector<CCNode*> QNComponentIsoJump::liftedNodes() const {
    std::vector<CCNode*> nodes;
    QNPObjectAsset* owner = asset();
    if (!owner) return nodes;
    if (owner->activeLayer()) nodes.push_back(owner->activeLayer());
    for (CCNode* node : owner->attachedNodes())
        if (node != owner->activeLayer()) nodes.push_back(node);
    return nodes;
}

void QNComponentIsoJump::update(float dt) {
    if (!m_model) return;
    QNPObjectAsset* owner = asset();
    // Runs before the jump logic, so a swap or body raise deferred on an earlier frame is tried
    // again.
    m_swap.retry(owner);
    if (m_pendingRaise != 0.0f) raiseBody(0.0f);
    if (m_jumpRequest) {
        m_jumpRequest = false;
        takeOff();
    }
    // Mirrors the jump flag into the base component's active state, which other components read to
    // wait for the landing.
    m_active = m_jumping;
    if (!m_jumping) {
        if (m_jumpNode) m_jumpNode->setVisible(false);
        // A held control with continuous jump takes off again on the first update after landing.
        if (m_model->continuousJump() && m_held) takeOff();
        return;
    }
    // The step is jumpSpeed times dt. With a speed of 60 and dt of 1/60, s is 1, and a velocity of
    // (0, 10) lifts every node 10 points this frame.
    const float s = finiteOr0(m_model->jumpSpeed() * dt);
    // The time in the air is reset only by land, so jumpDuration counts from the first take-off,
    // across jumps in the air.
    m_timeInJump += dt;
    m_timeSinceTakeOff += dt;
    const std::vector<CCNode*> lifted = liftedNodes();
    const CCPoint step(finiteOr0(m_velocity.x * s), finiteOr0(m_velocity.y * s));
    for (CCNode* node : lifted) node->setPosition(node->getPosition() + step);
    CCNode* look = owner ? owner->activeLayer() : nullptr;
    // The look's height is checked after this frame's step, so a step that brings it to 0 or below
    // lands in the same frame.
    if (look && m_timeInJump <= m_model->jumpDuration() && look->getPositionY() > 0.0f) {
        if (!m_boost) {
            const CCPoint gravity = m_model->jumpGravity();
            m_velocity = CCPoint(finiteOr0(m_velocity.x - gravity.x * s), finiteOr0(m_velocity.y - gravity.y * s));
        }
        // The boost ends after the gravity check, so gravity first acts on the frame after the
        // timeout has passed.
        if (m_timeSinceTakeOff > m_model->jumpTimeout()) m_boost = false;
        // The look's frame follows the vertical speed: first frame rising fastest, last falling
        // fastest. Without an upward jump velocity there is no range to map.
        const float J = m_model->jumpVelocity().y;
        const int frames = m_jumpNode->durationFrames();
        if (m_model->synchronizesAnimation() && look == m_jumpNode && J > 0.0f && frames > 0) {
            // Speeds are clamped to plus or minus J. With J = 10 and 20 frames, vy = 10 gives
            // share 0 and frame 0, and vy = 0 gives share 0.5 and frame 10.
            const float vy = std::max(-J, std::min(m_velocity.y, J));
            const float share = 1.0f - (J + vy) / (2.0f * J);
            m_jumpNode->showFrame((int)(share * (float)frames));
        }
        return;
    }
    // Lifted nodes go back to the owner's origin before landing, so the look stands on the shadow
    // again.
    for (CCNode* node : lifted) node->setPosition(CCPoint());
    land();
}

// Resets every jump counter and flag, detaches the look at frame 0, and gives the steering back to
// the owner. A character gets land(false) and then land(true), and any other owner is set active
// again.
void QNComponentIsoJump::land() {
    m_count = 0;
    m_timeInJump = 0.0f;
    m_timeSinceTakeOff = 0.0f;
    m_jumping = false;
    m_active = false;
    m_boost = false;
    QNPObjectAsset* owner = asset();
    if (m_jumpNode) {
        m_jumpNode->showFrame(0);
        m_jumpNode->setPosition(CCPoint());
        if (owner) owner->removeAnimationLayer(QNPObjectAsset::kLayerIsoJump, m_jumpNode);
        m_jumpNode->setVisible(false);
    }
    if (m_owner) m_owner->setEnabled(true);
    if (auto* character = dynamic_cast<QNPObjectAssetCharacter*>(m_owner)) {
        character->land(false);
        character->land(true);
    } else if (m_owner) {
        m_owner->setState(QNPObject::kStateActive);
    }
    if (m_groundNode) m_groundNode->setVisible(false);
    QNPObjectAsset::stopSound(m_jumpSoundId);
    QNPObjectAsset::stopSound(m_doubleJumpSoundId);
    // Both sound ids go back to -1 after stopping, so a later land does not stop a sound of
    // another object.
    m_jumpSoundId = m_doubleJumpSoundId = -1;
    m_swap.restore(owner);
}

// Heights accumulate in m_pendingRaise. Without a body they are dropped. While the world is locked
// in a step, they are kept for the next update's raiseBody(0.0f). The points are converted with
// kPhysicsScale, and a non-finite target is not applied, though the pending height is still
// cleared.
void QNComponentIsoJump::raiseBody(float height) {
    m_pendingRaise += height;
    b2Body* body = m_owner ? m_owner->body() : nullptr;
    if (!body) {
        m_pendingRaise = 0.0f;
        return;
    }
    if (body->GetWorld()->IsLocked() || m_pendingRaise == 0.0f) return;
    const b2Vec2 p = body->GetPosition() + b2Vec2(0.0f, m_pendingRaise * QNPObject::kPhysicsScale);
    m_pendingRaise = 0.0f;
    if (std::isfinite(p.x) && std::isfinite(p.y)) body->SetTransform(p, body->GetAngle());
}

// Acts only on the change to dying while in the air. Unlike land, it leaves the jump count, the
// timers and the owner's enabled flag as they are.
void QNComponentIsoJump::ownerStateChanged() {
    if (!m_owner || m_owner->state() != QNPObject::kStateDying || !m_jumping) return;
    m_jumping = false;
    m_active = false;
    // The height is read before the lifted nodes are reset; the owner and its body then move up by
    // it, so the dying object stays where its look was drawn.
    const float height = m_jumpNode ? finiteOr0(m_jumpNode->getPositionY()) : 0.0f;
    for (CCNode* node : liftedNodes()) node->setPosition(CCPoint());
    m_owner->setPosition(m_owner->getPosition() + CCPoint(0.0f, height));
    raiseBody(height);
    if (m_jumpNode) {
        if (QNPObjectAsset* owner = asset()) owner->removeAnimationLayer(QNPObjectAsset::kLayerIsoJump, m_jumpNode);
        m_jumpNode->setPosition(CCPoint());
        m_jumpNode->setVisible(false);
    }
    if (m_groundNode) m_groundNode->setVisible(false);
    m_swap.restore(asset());
}
