/*
 * Control events and contacts only set pending flags, and update consumes them in a fixed order:
 * switch, then start, then stop. A switch steps every other move of the owner and then ends them
 * all. A start waits while an iso jump of the owner is active. Starting computes a target velocity
 * once from the body's velocity and the operation, and each active update writes its set
 * components into the body. The switch-toggle hook is one static shared by every move.
 */
#include "objects/QNComponentMove.h"

#include <cmath>

#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNComponentIsoJump.h"
#include "objects/QNModelAsset.h"
#include "objects/QNModelComponentMotion.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {

// A function-local static, so the hook exists before its first use and is shared by every move.
std::function<void()>& switchToggleHook() {
    static std::function<void()> hook;
    return hook;
}

// With current 3 and value 2, add gives 5 and multiply gives 6. Any other operation, including an
// unknown one, replaces the value and gives 2.
float apply(int operation, float current, float value) {
    switch (operation) {
    case QNModelComponentMove::kOperationAdd:
        return current + value;
    case QNModelComponentMove::kOperationMultiply:
        return current * value;
    default:
        return value;
    }
}

} // namespace

void QNComponentMove::setSwitchToggleHook(std::function<void()> hook) {
    switchToggleHook() = std::move(hook);
}

QNComponentMove* QNComponentMove::create(QNModelComponentMove* model) {
    if (!model) return nullptr;
    auto* component = new QNComponentMove();
    component->initWithModel(model);
    component->autorelease();
    return component;
}

QNComponentMove::~QNComponentMove() {
    // Removes the contact listeners before releasing, so the owner does not call back into a freed
    // move.
    if (QNPObjectAsset* owner = asset()) owner->removeListeners(this);
    CC_SAFE_RELEASE(m_node);
    CC_SAFE_RELEASE(m_model);
}

QNPObjectAsset* QNComponentMove::asset() const {
    return dynamic_cast<QNPObjectAsset*>(m_owner);
}

bool QNComponentMove::ownerIsDying() const {
    return m_owner &&
           (m_owner->state() == QNPObject::kStateDying || m_owner->state() == QNPObject::kStateDestroyed);
}

// Relies on the iso jump setting its active state from its jump flag in each update.
bool QNComponentMove::ownerIsJumping() const {
    if (!m_owner) return false;
    for (QNComponent* component : m_owner->components()) {
        if (dynamic_cast<QNComponentIsoJump*>(component) && component->isActive()) return true;
    }
    return false;
}

void QNComponentMove::initWithModel(QNModel* model) {
    auto* move = dynamic_cast<QNModelComponentMove*>(model);
    if (!move || m_model) return;
    move->retain();
    m_model = move;
    m_operation = move->operation();
    subscribeEvent(move->event());
}

void QNComponentMove::setOwner(QNPObject* owner) {
    const bool first = owner && !m_owner;
    QNComponent::setOwner(owner);
    if (!first || !m_model) return;
    if (QNModelAnimation* animation = m_model->animation()) {
        QNPAnimationObject* node = QNPAnimationObject::create(animation, owner, true);
        // A node is kept only if its animation has frames; setActive then uses the node's presence
        // to choose the collision shape.
        if (node && node->durationFrames() > 0) {
            m_node = node;
            m_node->retain();
            m_node->setZOrder(owner->getZOrder());
            m_node->setVisible(false);
        }
    }
    if (eventKey().kind == QNEventKey::kCollision) {
        listenForCollisions();
    } else if (eventKey().kind == QNEventKey::kStart) {
        // A start-event move starts on the first update and is marked, so it never takes the
        // steering from its owner.
        m_startedByStart = true;
        m_startPending = true;
    }
}

void QNComponentMove::eventStarted(CCObject*) {
    // With activation on release, the press does nothing and the release only starts the move
    // without a switch, so other moves keep running. Otherwise, the press starts and switches, and
    // the release stops.
    if (m_model && m_model->activatesOnRelease()) return;
    m_startPending = true;
    m_switchPending = true;
}

void QNComponentMove::eventStopped(CCObject*) {
    if (m_model && m_model->activatesOnRelease())
        m_startPending = true;
    else
        m_stopPending = true;
}

void QNComponentMove::collided(QNPObject* self, QNPObject* other) {
    if (!self || !other || !m_model || m_active) return;
    QNPObject* unit = nullptr;
    // Only a character touching a unit counts, in either order, and the unit is the object
    // checked; contacts are ignored while the move is active.
    if (self->hasKind(QNPObject::kKindCharacter) && other->hasKind(QNPObject::kKindUnit)) unit = other;
    else if (self->hasKind(QNPObject::kKindUnit) && other->hasKind(QNPObject::kKindCharacter)) unit = self;
    auto* unitAsset = dynamic_cast<QNPObjectAsset*>(unit);
    if (!unitAsset) return;
    // "All" (-1) means any unit; "None" and keys that are no id mean none.
    const std::string& key = m_model->affectedAsset();
    bool matches = key == qnmotion::kAllAssets;
    if (!matches) {
        QNModelObjectAsset* placed = unitAsset->assetObjectModel();
        QNModelAsset* touched = placed ? placed->asset() : nullptr;
        matches = touched && (long long)touched->id() == qnmotion::affectedAssetId(key);
    }
    if (!matches) return;
    m_startPending = true;
    m_switchPending = true;
}

void QNComponentMove::setActive(bool active) {
    QNPObjectAsset* owner = asset();
    if (active) {
        // A second start and a start on a dying or destroyed owner are both ignored.
        if (m_active || ownerIsDying()) return;
        m_active = true;
        if (m_model->forcesSwitchButtons() && switchToggleHook()) switchToggleHook()();
        QNPObjectAsset::playSound(m_model->sound());
        if (m_node && owner) {
            m_node->restart();
            owner->addAnimationLayer(QNPObjectAsset::kLayerMove, m_node);
        }
        if (!m_startedByStart && m_owner) m_owner->setEnabled(false);
        // A timeout of 0 never counts down in update, so such a move runs until its control stops
        // it or another move switches it off.
        m_timeout = m_model->timeout();
        if (owner && owner->isSolid()) {
            QNModelObjectAsset* placed = owner->assetObjectModel();
            // Only for solid owners: with an animation node, the move's own shape is used, and
            // without one, the placed object's shape.
            const QNModelPolygon* shape = m_node ? m_model->collisionShape()
                                                 : (placed ? placed->collisionShape() : nullptr);
            m_swap.swapIn(owner, shape);
        }
        // The target is computed last, from the body's velocity at the moment of the start.
        computeTarget();
        return;
    }
    if (!m_active) return;
    hideAnimation();
    if (!m_startedByStart && m_owner) m_owner->setEnabled(true);
    m_swap.restore(owner);
    m_active = false;
    m_timeout = 0.0f;
}

void QNComponentMove::takeOverActive(bool active) {
    setActive(active);
    b2Body* body = m_owner ? m_owner->body() : nullptr;
    if (!m_active || !body) return;
    // The copy's target becomes the body's current velocity, overriding what computeTarget gave
    // from the model.
    const b2Vec2 v = body->GetLinearVelocity();
    m_target = CCPoint(v.x, v.y);
    m_targetAngular = body->GetAngularVelocity();
}

void QNComponentMove::hideAnimation() {
    if (!m_node) return;
    if (QNPObjectAsset* owner = asset()) owner->removeAnimationLayer(QNPObjectAsset::kLayerMove, m_node);
    m_node->setVisible(false);
}

// Starts from the body's velocity and applies the operation to each set component only. With a
// body x of 4 and a linear x of 2, add gives 6, multiply gives 8 and set gives 2. Without a body,
// set and add work from zero.
void QNComponentMove::computeTarget() {
    const QNPAttributePoint* linear = m_model->linearVelocityAttribute();
    const QNPAttributeFloat* angular = m_model->angularVelocityAttribute();
    b2Body* body = m_owner ? m_owner->body() : nullptr;
    if (body) {
        const b2Vec2 v = body->GetLinearVelocity();
        m_target = CCPoint(v.x, v.y);
        m_targetAngular = body->GetAngularVelocity();
    } else {
        m_target = CCPoint();
        m_targetAngular = 0.0f;
        // Nothing to multiply without a body.
        if (m_operation == QNModelComponentMove::kOperationMultiply) return;
    }
    if (!linear->isXEmpty()) m_target.x = apply(m_operation, m_target.x, linear->value().x);
    if (!linear->isYEmpty()) m_target.y = apply(m_operation, m_target.y, linear->value().y);
    if (!angular->isEmpty()) m_targetAngular = apply(m_operation, m_targetAngular, angular->value());
}

void QNComponentMove::update(float dt) {
    if (!m_model) return;
    QNPObjectAsset* owner = asset();
    m_swap.retry(owner);
    // Keeps this move alive for the whole update, since stepping a sibling may drop the owner's
    // last other reference to it.
    retain(); // a sibling's step may drop the owner's last other reference to us
    if (m_switchPending) {
        m_switchPending = false;
        // Starting one move ends every move of the owner; the others get this frame's step first.
        const std::vector<QNComponent*> siblings = m_owner ? m_owner->components() : std::vector<QNComponent*>();
        for (QNComponent* component : siblings) {
            auto* move = dynamic_cast<QNComponentMove*>(component);
            if (!move) continue;
            if (move != this) move->update(dt);
            move->setActive(false);
        }
    }
    // While the owner jumps, the start stays pending and is tried again every frame.
    if (m_startPending && !ownerIsJumping()) {
        m_startPending = false;
        setActive(true);
    }
    if (m_stopPending) {
        m_stopPending = false;
        setActive(false);
    }
    b2Body* body = m_owner ? m_owner->body() : nullptr;
    if (m_active && body) {
        const QNPAttributePoint* linear = m_model->linearVelocityAttribute();
        b2Vec2 v = body->GetLinearVelocity();
        if (!linear->isXEmpty()) v.x = m_target.x;
        if (!linear->isYEmpty()) v.y = m_target.y;
        if (std::isfinite(v.x) && std::isfinite(v.y)) body->SetLinearVelocity(v);
        // Unset components and non-finite targets leave the body's own values alone.
        if (!m_model->angularVelocityAttribute()->isEmpty() && std::isfinite(m_targetAngular))
            body->SetAngularVelocity(m_targetAngular);
    }
    if (m_timeout > 0.0f) {
        m_timeout -= dt;
        // The stop is only flagged, so it takes effect at the next update.
        if (m_timeout <= 0.0f) m_stopPending = true;
    }
    release();
}

void QNComponentMove::ownerStateChanged() {
    // Only the change to dying matters. The animation and shape are reset only if the move was
    // active, but the owner is always enabled again.
    if (!m_owner || m_owner->state() != QNPObject::kStateDying) return;
    if (m_active) {
        hideAnimation();
        m_swap.restore(asset());
    }
    m_active = false;
    m_owner->setEnabled(true);
}
