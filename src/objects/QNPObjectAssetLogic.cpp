/*
 * Changes the units of one asset that touch this sensor, using the model's operation on each
 * modifier it sets. beginContact filters the unit by kind and by the asset id the model names,
 * then changes its velocity and scale through apply and passes position and rotation to the unit's
 * logic setters. Fixed movers are changed through the unit's own velocity in scene units per tick.
 * Other units are changed through their physics body, with the velocity converted to those units
 * and back.
 */
#include "objects/QNPObjectAssetLogic.h"

#include <cmath>

#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNModelSpecialAssets.h"
#include "objects/QNPObjectAssetUnit.h"

using namespace cocos2d;

namespace {
/// Fixed movers keep their velocity in scene units per 1/32 second.
constexpr float kTicksPerSecond = 32.0f;
} // namespace

QNPObjectAssetLogic* QNPObjectAssetLogic::create(QNModelObjectAssetLogic* model) {
    if (!model) return nullptr;
    auto* object = new QNPObjectAssetLogic(model);
    object->autorelease();
    return object;
}

QNPObjectAssetLogic::QNPObjectAssetLogic(QNModelObjectAssetLogic* model)
    : QNPObjectAssetSensor(model, kKindLogic), m_logicModel(model) {}

float QNPObjectAssetLogic::apply(const std::string& operation, float value, float modifier) {
    if (operation == "kAdd") return value + modifier;
    if (operation == "kMultiply") return value * modifier;
    if (operation == "kReplace") return modifier;
    return value;
}

void QNPObjectAssetLogic::beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) {
    QNPObjectAssetSensor::beginContact(other, contact, isCharacterSide);
    auto* unit = dynamic_cast<QNPObjectAssetUnit*>(other);
    if (!unit || !unit->hasKind(kKindUnit)) return;
    QNModelObjectAsset* placed = unit->assetObjectModel();
    QNModelAsset* asset = placed ? placed->asset() : nullptr;
    const int affected = m_logicModel->affectedAssetId();
    // kNoAsset means the sensor affects no unit, and a unit without a placed model or asset is
    // skipped as well.
    if (!asset || affected == QNModelObjectAssetLogic::kNoAsset || (int)asset->id() != affected) return;
    const std::string& op = m_logicModel->operation();

    const QNPAttributePoint* linear = m_logicModel->linearVelocityModifier();
    const bool linearX = !linear->isXEmpty(), linearY = !linear->isYEmpty();
    const QNPAttributeFloat* angular = m_logicModel->angularVelocityModifier();
    b2Body* body = unit->body();
    if (unit->isFixedMover()) {
        CCPoint v = unit->linearVelocity();
        if (linearX) v.x = apply(op, v.x, linear->value().x);
        if (linearY) v.y = apply(op, v.y, linear->value().y);
        // A result that is not finite, such as NaN or an overflow to infinity, is dropped for both
        // axes together instead of being written.
        if (std::isfinite(v.x) && std::isfinite(v.y)) unit->setLinearVelocity(v);
        if (!angular->isEmpty()) {
            const float w = apply(op, unit->angularVelocity(), angular->value());
            if (std::isfinite(w)) unit->setAngularVelocity(w);
        }
    } else if (body) {
        // Body velocity is scene units times kPhysicsScale per second, so dividing by
        // kPhysicsScale and 32 gives scene units per tick. The same modifiers then mean the same
        // thing for both kinds of unit: a body reading 2 per tick, under kAdd 1, becomes 3 and is
        // written back as 3 * kPhysicsScale * 32.
        const float toTicks = 1.0f / (kPhysicsScale * kTicksPerSecond);
        const b2Vec2 bodyVelocity = body->GetLinearVelocity();
        CCPoint v(bodyVelocity.x * toTicks, bodyVelocity.y * toTicks);
        if (linearX) v.x = apply(op, v.x, linear->value().x);
        if (linearY) v.y = apply(op, v.y, linear->value().y);
        const b2Vec2 written(v.x * kPhysicsScale * kTicksPerSecond, v.y * kPhysicsScale * kTicksPerSecond);
        // The velocity is written only when some axis was modified, so an untouched body keeps its
        // exact velocity rather than one converted there and back.
        if ((linearX || linearY) && written.IsValid()) body->SetLinearVelocity(written);
        if (!angular->isEmpty()) {
            // The modifier is in the fixed movers' units; a factor has none, so a multiply by 1
            // leaves the body alone.
            const float modifier =
                op == "kMultiply" ? angular->value() : angular->value() / kTicksPerSecond;
            // Example: kAdd with a modifier of 64 adds 2 to the body's angular velocity, and
            // kMultiply by 2 doubles it.
            const float w = apply(op, body->GetAngularVelocity(), modifier);
            if (std::isfinite(w)) body->SetAngularVelocity(w);
        }
    }

    const QNPAttributePoint* position = m_logicModel->positionModifier();
    // Position and rotation go to the unit with the operation name, so the unit itself combines
    // them with its own values.
    if (!position->isXEmpty()) unit->setLogicX(op, position->value().x);
    if (!position->isYEmpty()) unit->setLogicY(op, position->value().y);
    const QNPAttributeFloat* rotation = m_logicModel->rotationModifier();
    if (!rotation->isEmpty()) unit->setLogicRotation(op, rotation->value());

    const QNPAttributePoint* scale = m_logicModel->scaleModifier();
    // Scale is read from the node and written at once, and only when the result is finite.
    if (!scale->isXEmpty()) {
        const float sx = apply(op, unit->getScaleX(), scale->value().x);
        if (std::isfinite(sx)) unit->setScaleX(sx);
    }
    if (!scale->isYEmpty()) {
        const float sy = apply(op, unit->getScaleY(), scale->value().y);
        if (std::isfinite(sy)) unit->setScaleY(sy);
    }
}
