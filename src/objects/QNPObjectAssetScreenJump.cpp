/*
 * Builds the screen-jump sensor and, on each contact by a character that is not dying, asks the
 * environment for a jump. The jump uses the model's display name, whether the current world
 * pauses, and the inverse of the start-checkpoint flag.
 */
#include "objects/QNPObjectAssetScreenJump.h"

#include "objects/QNModelSpecialAssets.h"
#include "objects/QNObjectEnvironment.h"

QNPObjectAssetScreenJump* QNPObjectAssetScreenJump::create(QNModelObjectAssetScreenJump* model) {
    if (!model) return nullptr;
    auto* object = new QNPObjectAssetScreenJump(model);
    object->autorelease();
    return object;
}

QNPObjectAssetScreenJump::QNPObjectAssetScreenJump(QNModelObjectAssetScreenJump* model)
    : QNPObjectAssetSensor(model, kKindLogic), m_jumpModel(model) {}

void QNPObjectAssetScreenJump::beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) {
    QNPObjectAssetSensor::beginContact(other, contact, isCharacterSide);
    // Only the dying state is filtered here; anything that is not a character is ignored.
    if (!other || !other->hasKind(kKindCharacter) || other->state() == kStateDying) return;
    QNObjectEnvironment::current()->requestScreenJump(m_jumpModel->displayName(), m_jumpModel->pausesCurrentWorld(),
                                                      !m_jumpModel->isStartCheckpointJump());
}
