#include "objects/QNPObjectAssetSensor.h"

QNPObjectAssetSensor::QNPObjectAssetSensor(QNModelObject* model, int kind) : QNPObjectAsset(model) {
    setKind(kind);
}

void QNPObjectAssetSensor::createBody(b2World* world, bool mayOmit) {
    // Never omitted as a decoration: reporting contacts is all these objects do.
    (void)mayOmit;
    QNPObjectAsset::createBody(world, false);
    if (!m_body) return;
    m_body->SetType(b2_dynamicBody);
    m_body->SetGravityScale(0.0f);
    for (b2Fixture* fixture = m_body->GetFixtureList(); fixture; fixture = fixture->GetNext()) fixture->SetSensor(true);
}
