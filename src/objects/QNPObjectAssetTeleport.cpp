/*
 * Runs a teleport sensor. A playing character that touches an enabled teleport which is not
 * exit-only becomes its target, and the teleport requests the transferring state. While
 * transferring, each update looks for the nearest enabled partner of the same group within the
 * search radius and sends the target there. The destination then stays closed for kArrivalFrames
 * updates and until no character touches it, so the arriving character is not sent straight back.
 * The target is held only through a destroyed listener, which returns the teleport to idle.
 */
#include "objects/QNPObjectAssetTeleport.h"

#include <cmath>

#include "objects/QNModelSpecialAssets.h"
#include "objects/QNObjectEnvironment.h"

using namespace cocos2d;

QNPObjectAssetTeleport* QNPObjectAssetTeleport::create(QNModelObjectAssetTeleport* model) {
    if (!model) return nullptr;
    auto* object = new QNPObjectAssetTeleport(model);
    object->autorelease();
    return object;
}

QNPObjectAssetTeleport::QNPObjectAssetTeleport(QNModelObjectAssetTeleport* model)
    : QNPObjectAssetSensor(model, kKindTeleport), m_teleportModel(model) {
    m_solid = true;
}

QNPObjectAssetTeleport::~QNPObjectAssetTeleport() {
    // Removes the listener, so the character cannot call back into a freed teleport.
    setTarget(nullptr);
}

float QNPObjectAssetTeleport::groupId() const {
    return m_teleportModel->groupId();
}

void QNPObjectAssetTeleport::setTarget(QNPObjectAsset* target) {
    if (m_target == target) return;
    if (m_target) m_target->removeListeners(this);
    m_target = target;
    if (!m_target) return;
    m_target->addListener(kListenerDestroyed, this, [this](QNPObject*, QNPObject*) {
        // The character went before it was sent (or after it was sent and kept): back to idle.
        m_target = nullptr;
        setEnabled(true);
        setState(kStateIdle);
    });
}

void QNPObjectAssetTeleport::setState(int state) {
    QNPObjectAssetSensor::setState(state);
    // A destroyed teleport drops its target and the listener with it.
    if (state == kStateDestroyed) setTarget(nullptr);
}

void QNPObjectAssetTeleport::beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) {
    QNPObjectAssetSensor::beginContact(other, contact, isCharacterSide);
    if (!isEnabled() || m_teleportModel->isExitOnly()) return;
    if (m_state == kStateTransferring || m_state == kStateDying || m_state == kStateDestroyed) return;
    // A pending transfer or destruction is not restarted by another contact in the same step.
    if (m_pendingState == kStateTransferring || m_pendingState == kStateDestroyed) return;
    auto* character = dynamic_cast<QNPObjectAsset*>(other);
    if (!character || !character->hasKind(kKindCharacter) || character->hasKind(kKindSpawned)) return;
    if (character->state() == kStateDying || character->state() == kStateDestroyed) return;
    setTarget(character);
    setPendingState(kStateTransferring);
}

void QNPObjectAssetTeleport::receive() {
    setEnabled(false);
    m_closedForArrival = true;
    // Closes the teleport: first it counts down kArrivalFrames updates, then update reopens it
    // once no character overlaps.
    m_arrivalFrames = kArrivalFrames;
}

void QNPObjectAssetTeleport::update(float dt) {
    QNPObjectAssetSensor::update(dt);
    if (m_state == kStateTransferring && m_target) transfer();
    if (m_closedForArrival) {
        if (m_arrivalFrames > 0) {
            --m_arrivalFrames;
        } else if (!overlapsCharacter()) {
            m_closedForArrival = false;
            setEnabled(true);
        }
    }
}

bool QNPObjectAssetTeleport::transfer() {
    const CCPoint here = gameLayerPosition();
    const float range = m_teleportModel->searchRadius();
    QNPObjectAssetTeleport* destination = nullptr;
    float nearest = 0.0f;
    for (QNPObject* object : QNObjectEnvironment::current()->teleportsOfGroup(groupId())) {
        auto* partner = dynamic_cast<QNPObjectAssetTeleport*>(object);
        if (!partner || partner == this || !partner->isEnabled()) continue;
        if (partner->state() == kStateDestroyed || partner->pendingState() == kStateDestroyed) continue;
        const float d = here.getDistance(partner->gameLayerPosition());
        // The negated test also rejects a NaN distance. A partner exactly at the radius is out of
        // range, and ties keep the first partner found.
        if (!(d < range)) continue;
        if (!destination || d < nearest) {
            destination = partner;
            nearest = d;
        }
    }
    // No partner in range: the target stays and the next update tries again.
    if (!destination) return false;

    // The target is copied first, because setTarget(nullptr) clears m_target below.
    QNPObjectAsset* target = m_target;
    QNObjectEnvironment::current()->teleportObject(target, destination);
    destination->receive();
    // One transfer per entry: this teleport forgets the character and is idle again, whether the
    // character goes or stays.
    setTarget(nullptr);
    setEnabled(true);
    // The character is destroyed after being moved when the model deletes input objects.
    if (m_teleportModel->deletesInputObject()) target->setState(kStateDestroyed);
    // A single-use teleport is destroyed after one transfer; any other goes back to idle.
    setState(m_teleportModel->isSingleUse() ? (int)kStateDestroyed : (int)kStateIdle);
    return true;
}

bool QNPObjectAssetTeleport::overlapsCharacter() const {
    if (!m_body) return false;
    for (const b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next) {
        // Box2D lists contacts whose bounding boxes merely overlap, so only touching ones count.
        if (!edge->contact->IsTouching()) continue;
        QNPObject* other = fromBody(edge->other);
        if (other && other->hasKind(kKindCharacter) && other->state() != kStateDestroyed) return true;
    }
    return false;
}
