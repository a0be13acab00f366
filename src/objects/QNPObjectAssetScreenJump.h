#pragma once
// A screen jump sends the game to the screen or world named like the object when a living
// character touches it; the world carries the jump out after the physics step.

#include "objects/QNPObjectAssetSensor.h"

class QNModelObjectAssetScreenJump;

class QNPObjectAssetScreenJump : public QNPObjectAssetSensor {
public:
    /// Autoreleased; nullptr without a model.
    static QNPObjectAssetScreenJump* create(QNModelObjectAssetScreenJump* model);

    void beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) override;

private:
    explicit QNPObjectAssetScreenJump(QNModelObjectAssetScreenJump* model);

    QNModelObjectAssetScreenJump* m_jumpModel = nullptr; // held through the base's model
};
