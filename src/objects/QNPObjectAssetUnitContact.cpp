// What a unit does when a contact begins, ends or is about to be solved: damage by destroy type,
// waking by a character's touch, one-way platforms, and landing the characters it carries.
//
// Landing: when a unit meets a character or another unit, the characters standing on it (touching
// it from above) land; when a dynamic unit loses its last support, the characters standing on it
// lose the ground. A character touching a unit from the side or from below, or passing through a
// one-way platform, does not land: landing resets its jumps and starts its bounce.

#include "objects/QNPObjectAssetUnit.h"

#include <algorithm>

#include "objects/QNDamage.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNModelUnit.h"
#include "objects/QNPObjectAssetCharacter.h"

using namespace cocos2d;

namespace {

/// The object on the other side of `contact` from `body`, or nullptr when it has none.
QNPObject* otherObjectOf(b2Contact* contact, const b2Body* body) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    return QNPObject::fromFixture(a->GetBody() == body ? b : a);
}

/// The contact normal pointing from `body` to the other side (zero without manifold points).
b2Vec2 normalFrom(b2Contact* contact, const b2Body* body) {
    if (contact->GetManifold()->pointCount == 0) return b2Vec2(0.0f, 0.0f);
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    return contact->GetFixtureA()->GetBody() == body ? manifold.normal : -manifold.normal;
}

bool isGone(const QNPObject* object) {
    return object->state() == QNPObject::kStateDestroyed;
}

} // namespace

void QNPObjectAssetUnit::beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) {
    if (!other || !isVisible() || !other->isVisible()) return;
    if (other->state() == kStateDying || other->state() == kStateDestroyed) return;
    QNPObjectAsset::beginContact(other, contact, isCharacterSide);

    auto* otherAsset = dynamic_cast<QNPObjectAsset*>(other);
    if (m_destroyType != 0 || (otherAsset && otherAsset->destroyType() != 0)) qn::applyDamage(this, other);

    if ((other->kind() & kKindCharacter) && m_body && m_body->GetType() == b2_staticBody &&
        m_wakeUpMode == 2) {
        wakeUp();
    }
    if (!m_solid) return;

    if (isCharacterSide && contact && m_body && other->body() && other->model()) {
        QNModelPolygon* shape = m_unitModel->collisionShape();
        auto* otherModel = dynamic_cast<QNModelObjectAsset*>(other->model());
        if (shape && otherModel && otherModel->collisionShape()) {
            const CCPoint v = shape->oneWayCollisionVector();
            if (oneWayPassesThrough(b2Vec2(v.x, v.y), contact, m_body, other->body())) {
                m_passedThrough = false;
                m_passThrough.push_back(other->model()->id());
                return; // passing through a one-way platform is no landing
            }
        }
    }

    const int carriers = kKindCharacter | kKindUnit;
    const bool meetsCarrier = (other->kind() & carriers) != 0;
    const bool carries = (m_kind & carriers) != 0 && (m_kind != kKindCharacter || (other->kind() & kKindUnit));
    if (meetsCarrier && carries) landCharactersOnTop(true, nullptr);
}

void QNPObjectAssetUnit::endContact(QNPObject* other, b2Contact* contact) {
    m_passedThrough = true;
    if (contact) contact->SetEnabled(true);
    if (!other) return;
    if (QNModel* model = other->model()) {
        auto it = std::find(m_passThrough.begin(), m_passThrough.end(), model->id());
        if (it != m_passThrough.end()) m_passThrough.erase(it);
    }
    // A destroyed unit (or one leaving a destroyed object) changes nothing for the characters.
    if (isGone(this) || isGone(other)) return;
    if (m_solid && (other->kind() & kKindUnit) && (m_kind & (kKindCharacter | kKindUnit)) &&
        !isSupported(contact)) {
        landCharactersOnTop(false, contact);
    }
}

void QNPObjectAssetUnit::preSolve(QNPObject* other, b2Contact* contact, const b2Manifold*) {
    if (!other || !contact) return;
    if (other->model() &&
        std::find(m_passThrough.begin(), m_passThrough.end(), other->model()->id()) != m_passThrough.end()) {
        contact->SetEnabled(false);
    }
    if ((m_attached || m_moving) && other == getParent()) contact->SetEnabled(false);
}

bool QNPObjectAssetUnit::isSupported(b2Contact* skipped) const {
    if (!m_body) return true;
    // Static and kinematic bodies hold their place whatever leaves them.
    if (m_body->GetType() != b2_dynamicBody) return true;
    for (b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next) {
        b2Contact* c = edge->contact;
        if (c == skipped || !c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor())
            continue;
        QNPObject* object = otherObjectOf(c, m_body);
        if (object && !(object->kind() & kKindCharacter) && !isGone(object)) return true;
    }
    return false;
}

void QNPObjectAssetUnit::landCharactersOnTop(bool grounded, b2Contact* skipped) {
    if (!m_body) return;
    // Landing may change states and listeners: collect first, then land. A few characters fit in
    // place, so a landing frame allocates nothing.
    constexpr std::size_t kInPlace = 8;
    QNPObjectAssetCharacter* inPlace[kInPlace];
    std::size_t count = 0;
    std::vector<QNPObjectAssetCharacter*> more;
    auto collected = [&](QNPObjectAssetCharacter* c) {
        if (std::find(inPlace, inPlace + count, c) != inPlace + count) return true;
        return std::find(more.begin(), more.end(), c) != more.end();
    };
    for (b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next) {
        b2Contact* c = edge->contact;
        if (c == skipped || !c->IsTouching()) continue;
        auto* character = dynamic_cast<QNPObjectAssetCharacter*>(otherObjectOf(c, m_body));
        if (!character || isGone(character)) continue;
        if (character->model() && std::find(m_passThrough.begin(), m_passThrough.end(),
                                            character->model()->id()) != m_passThrough.end())
            continue;
        if (normalFrom(c, m_body).y < kStandingNormalY) continue;
        if (collected(character)) continue;
        if (count < kInPlace)
            inPlace[count++] = character;
        else
            more.push_back(character);
    }
    for (std::size_t i = 0; i < count; ++i) inPlace[i]->retain();
    for (QNPObjectAssetCharacter* character : more) character->retain();
    for (std::size_t i = 0; i < count; ++i) {
        inPlace[i]->land(grounded);
        inPlace[i]->release();
    }
    for (QNPObjectAssetCharacter* character : more) {
        character->land(grounded);
        character->release();
    }
}
