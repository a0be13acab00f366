/*
 * Holds the retained control model for the steering controls. Also supplies two geometry helpers:
 * a square touch-zone test in the widget's own space, and the rotation of a vector by degrees.
 */
#include "navigation/QNPObjectManipulator.h"

#include <cmath>

#include "navigation/QNModelObjectControls.h"

using namespace cocos2d;

namespace {
// Pi over 180, so 90 degrees becomes about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;
}

QNPObjectManipulator::~QNPObjectManipulator() {
    CC_SAFE_RELEASE(m_model);
}

void QNPObjectManipulator::setModel(QNModelObjectManipulator* model) {
    // The new model is retained before the old one is released, so setting the same model again
    // never frees it.
    if (model) model->retain();
    CC_SAFE_RELEASE(m_model);
    m_model = model;
    m_absolute = model && model->isAbsolute();
}

float QNPObjectManipulator::sensitivity() const {
    return m_model ? m_model->sensitivity() : 0.0f;
}

namespace qn {

bool isInControlZone(CCNode* widget, const QNModelObject* model, const CCPoint& location) {
    if (!widget || !model) return false;
    const CCPoint local = widget->convertToNodeSpace(location);
    // The zone follows the model's scale at time 0 and stage 0, with the sign ignored. A scale of
    // (2, -1) gives a zone 200 by 100 points.
    const CCPoint scale = model->scale(0.0f, 0);
    return std::fabs(local.x) <= kControlZoneHalfSide * std::fabs(scale.x) &&
           std::fabs(local.y) <= kControlZoneHalfSide * std::fabs(scale.y);
}

CCPoint rotatedByDegrees(const CCPoint& v, float degrees) {
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a), s = std::sin(a);
    return CCPoint(v.x * c - v.y * s, v.x * s + v.y * c);
}

} // namespace qn
