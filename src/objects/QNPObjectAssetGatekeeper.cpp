/*
 * Counts the distinct characters that touch this sensor and marks every one beyond the model's
 * passed amount for destruction. beginContact records each character once in a set and hooks its
 * destroyed listener so forget drops it from the set, and the destructor unhooks the listeners of
 * the characters still held.
 */
#include "objects/QNPObjectAssetGatekeeper.h"

#include "framework/CCObject.h"
#include "objects/QNModelSpecialAssets.h"

using namespace cocos2d;

QNPObjectAssetGatekeeper* QNPObjectAssetGatekeeper::create(QNModelObjectAssetGatekeeper* model) {
    if (!model) return nullptr;
    auto* object = new QNPObjectAssetGatekeeper(model);
    object->autorelease();
    return object;
}

QNPObjectAssetGatekeeper::QNPObjectAssetGatekeeper(QNModelObjectAssetGatekeeper* model)
    : QNPObjectAssetSensor(model, kKindLogic), m_gateModel(model) {}

QNPObjectAssetGatekeeper::~QNPObjectAssetGatekeeper() {
    for (QNPObject* character : m_counted)
        if (auto* asset = dynamic_cast<QNPObjectAsset*>(character)) asset->removeListeners(this);
    m_counted.clear();
}

void QNPObjectAssetGatekeeper::forget(QNPObject* character) {
    m_counted.erase(character);
}

void QNPObjectAssetGatekeeper::beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) {
    QNPObjectAssetSensor::beginContact(other, contact, isCharacterSide);
    CCLog("gatekeeper begin contact");
    auto* character = dynamic_cast<QNPObjectAsset*>(other);
    if (!character || !character->hasKind(kKindCharacter)) return;
    // insert fails for a character already counted, so a second fixture or a repeated touch
    // neither counts again nor adds a second listener.
    if (!m_counted.insert(character).second) return;
    character->addListener(kListenerDestroyed, this,
                           [this](QNPObject* self, QNPObject*) { forget(self); });
    ++m_passed;
    // Example: with passedAmount 3 the first three characters pass, and the fourth makes m_passed
    // 4 > 3, so it is set pending destroyed.
    if ((float)m_passed > m_gateModel->passedAmount()) character->setPendingState(kStateDestroyed);
}
