/*
 * Drives the owner's body every update with a velocity of its own, taken from the model at init.
 * boost multiplies that velocity and is triggered by a control press, or by a contact with a unit
 * whose asset id matches the model's affected asset. Contact listening is set up when the first
 * owner is assigned.
 */
#include "objects/QNComponentMotor.h"

#include <cmath>

#include "objects/QNModelAsset.h"
#include "objects/QNModelComponentMotion.h"
#include "objects/QNPObject.h"

using namespace cocos2d;

QNComponentMotor* QNComponentMotor::create(QNModelComponentMotor* model) {
    if (!model) return nullptr;
    auto* component = new QNComponentMotor();
    component->initWithModel(model);
    component->autorelease();
    return component;
}

QNComponentMotor::~QNComponentMotor() {
    CCLog("[QNComponentMotor] deallocate");
    // Unregisters from the owner, so its contact callbacks no longer reach this motor once it is
    // freed.
    if (auto* asset = dynamic_cast<QNPObjectAsset*>(m_owner)) asset->removeListeners(this);
    CC_SAFE_RELEASE(m_model);
}

void QNComponentMotor::initWithModel(QNModel* model) {
    auto* motor = dynamic_cast<QNModelComponentMotor*>(model);
    if (!motor || m_model) return;
    motor->retain();
    m_model = motor;
    m_velocity = motor->linearVelocity();
    m_angularVelocity = motor->angularVelocity();
    subscribeEvent(motor->event());
    // With the any-button event, every control press reaches eventStarted.
    if (eventKey().kind == QNEventKey::kAnyButton) subscribeAnyControl(false);
}

void QNComponentMotor::setOwner(QNPObject* owner) {
    const bool first = owner && !m_owner;
    QNComponent::setOwner(owner);
    if (first && eventKey().kind == QNEventKey::kCollision) listenForCollisions();
}

void QNComponentMotor::boost() {
    if (!m_model) return;
    const CCPoint m = m_model->linearMultiplier();
    // Boosts compound: a velocity of (2, 0) with multiplier (1.5, 1) becomes (3, 0) and then (4.5,
    // 0).
    m_velocity = CCPoint(m_velocity.x * m.x, m_velocity.y * m.y);
    m_angularVelocity *= m_model->angularMultiplier();
}

void QNComponentMotor::eventStarted(CCObject*) {
    boost();
}

void QNComponentMotor::collided(QNPObject*, QNPObject* other) {
    auto* unit = dynamic_cast<QNPObjectAsset*>(other);
    if (!unit || !m_model || !unit->hasKind(QNPObject::kKindUnit)) return;
    QNModelObjectAsset* placed = unit->assetObjectModel();
    QNModelAsset* asset = placed ? placed->asset() : nullptr;
    // The asset id is widened to long long for the comparison with the id read from the
    // affected-asset key.
    if (asset && (long long)asset->id() == qnmotion::affectedAssetId(m_model->affectedAsset())) boost();
}

void QNComponentMotor::update(float) {
    b2Body* body = m_owner ? m_owner->body() : nullptr;
    if (!body) return;
    b2Vec2 v = body->GetLinearVelocity();
    // A zero component leaves the body's own velocity, so a motor with x = 0 lets gravity or
    // contacts set x.
    if (m_velocity.x != 0.0f) v.x = m_velocity.x;
    if (m_velocity.y != 0.0f) v.y = m_velocity.y;
    // Compounded multipliers can overflow: a body given a non-finite velocity breaks the world.
    if (std::isfinite(v.x) && std::isfinite(v.y)) body->SetLinearVelocity(v);
    if (std::isfinite(m_angularVelocity)) body->SetAngularVelocity(m_angularVelocity);
}
