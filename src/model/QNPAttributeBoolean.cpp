/*
 * Loads, saves and copies a switch value and its keyframe tracks, and gives the editor the keys
 * and curve of one track. Loading keeps the current value when the file has no "value" key, and
 * saving writes the value only when it differs from the default. A file therefore reads back the
 * same only if the default was set before loading.
 */
#include "model/QNPAttributeBoolean.h"

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"

using namespace cocos2d;

void QNPAttributeBoolean::set(bool value, bool silent) {
    m_value = value;
    if (!silent) changed();
}

void QNPAttributeBoolean::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    // With an absent dictionary, only the base load runs; the value and tracks stay as they are.
    if (!value) return;
    if (qn::isPresent(value, "value")) m_value = qn::boolFor(value, "value");
    if (const CCPlistView animations = value.valueForKey("animations")) m_animations.load(animations);
}

void QNPAttributeBoolean::writeAttributes(CCDictionary* dict) {
    if (m_value != m_defaultValue) qn::setText(dict, "value", "%d", m_value ? 1 : 0);
    if (!m_animations.empty()) dict->setObject(m_animations.save(), "animations");
}

void QNPAttributeBoolean::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    auto* that = dynamic_cast<QNPAttributeBoolean*>(other);
    if (!that) return;
    m_value = that->m_value;
    // An empty source track set leaves this attribute's own tracks in place instead of clearing
    // them.
    if (!that->m_animations.empty()) m_animations = that->m_animations;
}

std::vector<QNAnimationCurve::Key> QNPAttributeBoolean::keyframes(int state) {
    QNAnimationCurve* curve = m_animations.curve(state);
    return curve ? curve->keys() : std::vector<QNAnimationCurve::Key>();
}

std::vector<QNAnimationCurve*> QNPAttributeBoolean::curves(int state) {
    QNAnimationCurve* curve = m_animations.curve(state);
    // There is at most one curve per track; an empty vector means the track has none.
    return curve ? std::vector<QNAnimationCurve*>{curve} : std::vector<QNAnimationCurve*>();
}
