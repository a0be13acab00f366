// Teleport transfers and screen-jump requests of the world screen. A teleport asks for a transfer
// from inside its update (or the physics step); the copy is made after the fixed step, when bodies
// may be created, and takes over the old object's velocity, damping and active components.

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "objects/QNComponent.h"
#include "objects/QNComponentMove.h"
#include "objects/QNModelSpecialAssets.h"
#include "objects/QNPObject.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;

void QNPScreenScene::teleportObject(QNPObject* object, QNPObject* teleport) {
    if (!object || !teleport) return;
    PendingTeleport record{object, teleport, 0.0f, b2Vec2(0.0f, 0.0f), {}};
    if (b2Body* body = object->body()) {
        record.linearDamping = body->GetLinearDamping();
        record.linearVelocity = body->GetLinearVelocity();
    }
    // Taken now: the old object may be destroyed before the copy is made, which changes them.
    for (QNComponent* component : object->components()) record.activeComponents.push_back(component->isActive());
    object->retain();
    teleport->retain();
    m_pendingTeleports.push_back(std::move(record));
}

std::vector<QNPObject*> QNPScreenScene::teleportsOfGroup(float groupId) const {
    std::vector<QNPObject*> found;
    if (!m_gameLayer || !m_gameLayer->getChildren()) return found;
    for (CCObject* child : m_gameLayer->getChildren()->data()) {
        auto* object = dynamic_cast<QNPObjectAsset*>(child);
        if (!object || object->kind() != QNPObject::kKindTeleport) continue;
        auto* model = dynamic_cast<QNModelObjectAssetTeleport*>(object->model());
        if (model && model->groupId() == groupId) found.push_back(object);
    }
    return found;
}

void QNPScreenScene::requestScreenJump(const std::string& name, bool pause, bool restartOld) {
    jumpTo(name, pause, restartOld, true);
}

void QNPScreenScene::runPendingTeleports() {
    if (m_pendingTeleports.empty()) return;
    std::vector<PendingTeleport> pending;
    pending.swap(m_pendingTeleports);
    for (PendingTeleport& record : pending) {
        // A destination that left the world in the meantime receives nothing.
        QNPObject* copy = record.teleport->getParent() ? createTeleportedObject(record.object->model(), record.teleport)
                                                       : nullptr;
        b2Body* body = copy ? copy->body() : nullptr;
        if (copy && !body) CCLog("[QNPScreenScene] - teleported copy %d has no body", copy->getTag());
        if (body) {
            body->SetLinearDamping(record.linearDamping);
            if (body->GetType() != b2_staticBody && record.linearVelocity.IsValid()) {
                body->SetLinearVelocity(record.linearVelocity);
                if (record.linearVelocity.LengthSquared() > 0.0f) body->SetAwake(true);
            }
            const std::vector<QNComponent*>& components = copy->components();
            for (std::size_t i = 0; i < components.size() && i < record.activeComponents.size(); ++i) {
                if (auto* move = dynamic_cast<QNComponentMove*>(components[i]))
                    move->takeOverActive(record.activeComponents[i]);
                else
                    components[i]->setActive(record.activeComponents[i]);
            }
        }
        record.object->release();
        record.teleport->release();
    }
}

void QNPScreenScene::clearPendingTeleports() {
    for (PendingTeleport& record : m_pendingTeleports) {
        record.object->release();
        record.teleport->release();
    }
    m_pendingTeleports.clear();
}
