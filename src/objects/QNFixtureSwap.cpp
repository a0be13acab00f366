/*
 * Temporarily replaces an asset object's collision fixture and later puts its own shape back.
 * replaceFixture does the Box2D work and keeps the old fixture's physical settings. QNFixtureSwap
 * remembers the body and fixture it made. restore may have to wait while the world is locked, and
 * retry finishes it. If the body changed in between, the swap state is simply dropped.
 */
#include "objects/QNFixtureSwap.h"

#include "framework/CCObject.h"
#include "objects/QNModelAsset.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNPObject.h"

using namespace cocos2d;

b2Fixture* qnmotion::replaceFixture(QNPObjectAsset* owner, const QNModelPolygon* shape, b2Fixture* replaced) {
    b2Body* body = owner ? owner->body() : nullptr;
    // An empty shape is refused here, before anything on the body changes.
    if (!body || !shape || shape->isEmpty()) return nullptr;
    b2Fixture* old = replaced ? replaced : body->GetFixtureList();
    if (!old) return nullptr;
    // While the world is locked, nothing is changed and the log tells why.
    if (body->GetWorld()->IsLocked()) {
        CCLog("[QNFixtureSwap] - no shape change while the physics world is stepping");
        return nullptr;
    }
    QNFixtureDef fixture = shape->toFixtureDef(owner->getScaleX(), owner->getScaleY());
    if (!fixture.hasShape()) return nullptr;
    fixture.def.density = old->GetDensity();
    fixture.def.friction = old->GetFriction();
    fixture.def.restitution = old->GetRestitution();
    fixture.def.isSensor = old->IsSensor();
    fixture.def.filter = old->GetFilterData();
    // The owner is stored as user data so that contact code can find the object from the new
    // fixture.
    fixture.def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
    // The old fixture is destroyed before the new one is created, so the body never has both at
    // once.
    body->DestroyFixture(old);
    return body->CreateFixture(&fixture.def);
}

bool QNFixtureSwap::ownsLiveFixture(QNPObjectAsset* owner) const {
    b2Body* body = owner ? owner->body() : nullptr;
    // A different body means the owner was rebuilt, so the stored fixture is not on it.
    if (!m_fixture || !body || body != m_body) return false;
    // The stored pointer is only compared, never used, because the fixture may already have been
    // destroyed.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f == m_fixture) return true;
    return false;
}

bool QNFixtureSwap::swapIn(QNPObjectAsset* owner, const QNModelPolygon* shape) {
    // Swapping again replaces the shape this swap made, never the object's own one twice.
    b2Fixture* replaced = ownsLiveFixture(owner) ? m_fixture : nullptr;
    b2Fixture* made = qnmotion::replaceFixture(owner, shape, replaced);
    if (!made) return false;
    m_body = owner->body();
    m_fixture = made;
    // A new swap cancels a pending restore, so a late retry does not undo it.
    m_restorePending = false;
    return true;
}

void QNFixtureSwap::restore(QNPObjectAsset* owner) {
    // Without a swap there is nothing to put back, so no restore is marked pending.
    if (!m_fixture) return;
    m_restorePending = true;
    retry(owner);
}

void QNFixtureSwap::retry(QNPObjectAsset* owner) {
    if (!m_restorePending) return;
    if (!ownsLiveFixture(owner)) {
        // The body went (a restart rebuilt it): it already has the object's own shape.
        m_fixture = nullptr;
        m_body = nullptr;
        m_restorePending = false;
        return;
    }
    // The restore stays pending and is tried again on the next retry.
    if (m_body->GetWorld()->IsLocked()) return;
    QNModelObjectAsset* model = owner->assetObjectModel();
    const QNModelPolygon* own = model ? model->collisionShape() : nullptr;
    // Without a usable own shape the swapped one stays: a body without a fixture would fall
    // through everything.
    qnmotion::replaceFixture(owner, own, m_fixture);
    m_fixture = nullptr;
    m_body = nullptr;
    m_restorePending = false;
}
