/*
 * Turns tilt readings into character control through the model a screen hands over. One instance
 * is created on first request and stays the framework accelerometer's delegate, and setModel
 * reattaches it each time a model arrives. Each reading either leans every character by the
 * sideways tilt or, on the active axes, steers all characters relatively or places them at a point
 * mapped across the design size. The giving screen is remembered, so only that screen's leaving
 * drops the model.
 */
#include "navigation/QNPObjectAccelerometer.h"

#include <algorithm>
#include <cmath>

#include "framework/CCArray.h"
#include "framework/CCDirector.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNModelObjectControls.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "shell/QNPInputController.h"

using namespace cocos2d;

namespace {
/// Tilt that leans a character with full strength, halved: strength is |x| × 2.
constexpr float kLeanGain = 2.0f;
} // namespace

QNPObjectAccelerometer* QNPObjectAccelerometer::sharedAccelerometer() {
    // The lambda runs once, on the first call; every later call returns the same instance, which
    // is never deleted.
    static QNPObjectAccelerometer* instance = [] {
        auto* accelerometer = new QNPObjectAccelerometer();
        accelerometer->init();
        return accelerometer;
    }();
    return instance;
}

QNPObjectAccelerometer::QNPObjectAccelerometer() {
    registerAsDelegate();
}

QNPObjectAccelerometer::~QNPObjectAccelerometer() {
    CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
    // The delegate is cleared only while it still points here, so a delegate set since then is
    // left in place.
    if (accelerometer && accelerometer->getDelegate() == this) accelerometer->setDelegate(nullptr);
}

void QNPObjectAccelerometer::registerAsDelegate() {
    if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer())
        accelerometer->setDelegate(this);
}

void QNPObjectAccelerometer::setModel(QNModelObjectManipulator* model) {
    QNPObjectManipulator::setModel(model);
    // A model of another type yields nullptr, and tilt then does nothing.
    m_accelerometerModel = dynamic_cast<QNModelObjectAccelerometer*>(model);
    // Cleared here and set again by setModelFromScreen after this call, so a model given any other
    // way has no giver, and no screen's leaving removes it.
    m_giver = nullptr;
    if (model) registerAsDelegate();
}

void QNPObjectAccelerometer::setModelFromScreen(QNModelObjectAccelerometer* model, QNPScreen* screen) {
    setModel(model);
    m_giver = model ? screen : nullptr;
}

void QNPObjectAccelerometer::screenLeaving(const QNPScreen* screen) {
    if (screen && m_giver == screen) setModel(nullptr);
}

float QNPObjectAccelerometer::sensitivity() const {
    return m_accelerometerModel ? m_accelerometerModel->sensitivity() : 0.0f;
}

void QNPObjectAccelerometer::didAccelerate(CCAcceleration* acceleration) {
    if (!m_accelerometerModel || !acceleration) return;
    float x = (float)acceleration->x, y = (float)acceleration->y;
    // A broken reading steers nothing.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    QNPInputController* input = QNPInputController::sharedInputController();
    QNModelGeneralSettings* settings = QNModelGeneralSettings::generalSettings();
    if (m_accelerometerModel->rotates()) {
        if (settings && settings->isPortrait()) return;
        // Example: x = 0.3 gives a strength of 0.6; x = 0.7 gives 1.4, which is clamped to 1.
        const float strength = std::min(1.0f, std::max(0.0f, std::fabs(x) * kLeanGain));
        for (CCObject* object : input->characters()->data()) {
            auto* character = dynamic_cast<QNPObjectAssetCharacter*>(object);
            if (!character) continue;
            character->setLeanStrength(strength);
            character->setLeanRight(x > 0.0f);
            // At x = 0 or below the character leans left, with a strength of 0 at exactly 0.
            character->setLeanLeft(!(x > 0.0f));
        }
        return;
    }
    if (!m_accelerometerModel->usesY()) y = 0.0f;
    if (!m_accelerometerModel->usesX()) x = 0.0f;
    const float k = sensitivity();
    if (!m_absolute) {
        input->setSteering(CCPoint(k * x, k * y));
        return;
    }
    const CCSize design = settings ? settings->designSize() : CCDirector::sharedDirector()->getWinSize();
    const float w = design.width, h = design.height;
    // Example: k = 1, width 480 and x = 0.5 give 240 × 0.5 + 240 = 360; k scales only the offset
    // from the centre, so x = 0 lands in the middle for any sensitivity.
    input->placeAllAt(CCPoint(k * (w / 2.0f * x) + w / 2.0f, k * (h / 2.0f * y) + h / 2.0f));
}
