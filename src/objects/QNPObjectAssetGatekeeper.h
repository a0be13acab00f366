#pragma once
// A gatekeeper lets a number of characters through and removes every further one. Each character
// counts once however often or with however many fixtures it touches; a character that goes away
// stays counted.

#include <set>

#include "objects/QNPObjectAssetSensor.h"

class QNModelObjectAssetGatekeeper;

class QNPObjectAssetGatekeeper : public QNPObjectAssetSensor {
public:
    /// Autoreleased; nullptr without a model.
    static QNPObjectAssetGatekeeper* create(QNModelObjectAssetGatekeeper* model);
    ~QNPObjectAssetGatekeeper() override;

    void beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) override;

    /// Distinct characters that touched it.
    int passedCount() const { return m_passed; }

private:
    explicit QNPObjectAssetGatekeeper(QNModelObjectAssetGatekeeper* model);
    void forget(QNPObject* character);

    QNModelObjectAssetGatekeeper* m_gateModel = nullptr; // held through the base's model
    int m_passed = 0;
    // Characters already counted (not retained): each leaves the set when it goes, so a new
    // object at a freed address is not mistaken for it.
    std::set<QNPObject*> m_counted;
};
