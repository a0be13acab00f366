#pragma once
// A logic object changes the units of one asset that touch it: their velocity at once, their
// position and rotation through the unit's pending modifications (applied by its next update), and
// their scale at once. Only the modifiers the author set are applied.

#include <string>

#include "objects/QNPObjectAssetSensor.h"

class QNModelObjectAssetLogic;

class QNPObjectAssetLogic : public QNPObjectAssetSensor {
public:
    /// Autoreleased; nullptr without a model.
    static QNPObjectAssetLogic* create(QNModelObjectAssetLogic* model);

    void beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) override;

    /// `value` changed by `operation` ("kAdd", "kMultiply", "kReplace"; anything else keeps it).
    static float apply(const std::string& operation, float value, float modifier);

private:
    explicit QNPObjectAssetLogic(QNModelObjectAssetLogic* model);

    QNModelObjectAssetLogic* m_logicModel = nullptr; // held through the base's model
};
