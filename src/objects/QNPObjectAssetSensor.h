#pragma once
// The common body of teleports, gatekeepers, logic objects and screen jumps: they float where they
// are placed and only report contacts, so their body is dynamic (anything that enters them is
// reported, static platforms included), carries no weight and its one fixture is a sensor.

#include "objects/QNPObject.h"

class QNPObjectAssetSensor : public QNPObjectAsset {
public:
    /// The asset body, then dynamic, a sensor and free of gravity.
    void createBody(b2World* world, bool mayOmit) override;

protected:
    QNPObjectAssetSensor(QNModelObject* model, int kind);
};
