/*
 * Holds a number with an optional range, a random spread and per-track keyframe curves, and reads,
 * writes and copies them. Setters clamp to [m_minimum, m_maximum], while values read from a file
 * are kept as read. Saving writes each field only when it differs from its default, so loading
 * leaves fields at their current values when keys are missing; defaults must therefore be set
 * before loading. The editor reads and replaces one curve per track through keyframes, curves and
 * setCurves.
 */
#include "model/QNPAttributeFloat.h"

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"

using namespace cocos2d;

float QNPAttributeFloat::clamp(float value) const {
    // Written as !(value > min) so that NaN also becomes the minimum. Example with min 0 and max
    // 10: NaN gives 0, -3 gives 0, 12 gives 10 and 4 stays 4.
    if (!(value > m_minimum)) value = m_minimum;
    if (value > m_maximum) value = m_maximum;
    return value;
}

void QNPAttributeFloat::setDefault(float value) {
    // Clamping uses the range as set so far, so set the minimum and maximum before the default.
    m_value = m_defaultValue = clamp(value);
}

void QNPAttributeFloat::set(float value, bool silent) {
    m_value = clamp(value);
    if (!silent) changed();
}

void QNPAttributeFloat::setInt(int value) {
    set((float)value);
}

void QNPAttributeFloat::setDefaultVariable(float variable) {
    m_variable = variable;
    changed();
    // The default is assigned after the notification, so observers see the new variable alongside
    // the old default.
    m_defaultVariable = m_variable;
}

float QNPAttributeFloat::randomValue() const {
    // Example: value 5 and variable 2 with a draw of -0.5 gives 4.
    return m_value + m_variable * (float)qn::randomUnit();
}

void QNPAttributeFloat::addKey(int state, float time, float value) {
    // The curve's addKey takes the value first and the time second, the reverse of this method's
    // parameters.
    m_animations.curveCreating(state).addKey(value, time);
}

void QNPAttributeFloat::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    if (!value) return;
    // Values from a file are stored as read, without clamping.
    // Each key is looked up once: a present text is converted where it stands.
    if (const std::string_view text = qn::textFor(value, "value"); !text.empty())
        m_value = ccTextToFloat(text.data());
    if (const std::string_view text = qn::textFor(value, "variableValue"); !text.empty())
        m_variable = ccTextToFloat(text.data());
    if (const std::string_view text = qn::textFor(value, "useDefault"); !text.empty())
        m_useDefault = qn::textToBool(text);
    // Unlike the neighbouring keys, isEmpty is assigned whether or not its key is present.
    m_isEmpty = qn::boolFor(value, "isEmpty");
    // This key text must stay identical to the one writeAttributes writes, or saved files lose
    // this flag.
    if (const std::string_view text = qn::textFor(value, "useDefaultVarible"); !text.empty())
        m_useDefaultVariable = qn::textToBool(text);
    if (const CCPlistView animations = value.valueForKey("animations")) m_animations.load(animations);
}

void QNPAttributeFloat::writeAttributes(CCDictionary* dict) {
    // Exact float comparison: a value that only rounds to the default is still written.
    if (m_value != m_defaultValue) qn::setText(dict, "value", "%f", m_value);
    if (m_variable != m_defaultVariable) qn::setText(dict, "variableValue", "%f", m_variable);
    if (!m_useDefault) qn::setText(dict, "useDefault", "%d", 0);
    if (m_isEmpty) qn::setText(dict, "isEmpty", "%d", 1);
    if (!m_useDefaultVariable) qn::setText(dict, "useDefaultVarible", "%d", 0);
    if (!m_animations.empty()) dict->setObject(m_animations.save(), "animations");
}

void QNPAttributeFloat::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    auto* that = dynamic_cast<QNPAttributeFloat*>(other);
    if (!that) return;
    m_value = that->m_value;
    m_variable = that->m_variable;
    m_isEmpty = that->m_isEmpty;
    m_useDefault = that->m_useDefault;
    m_useDefaultVariable = that->m_useDefaultVariable;
    if (!that->m_animations.empty()) m_animations = that->m_animations;
}

void QNPAttributeFloat::debugPrint() {
    CCLog("name: %s - %f", name().c_str(), m_value);
}

std::vector<QNAnimationCurve::Key> QNPAttributeFloat::keyframes(int state) {
    QNAnimationCurve* curve = m_animations.curve(state);
    return curve ? curve->keys() : std::vector<QNAnimationCurve::Key>();
}

std::vector<QNAnimationCurve*> QNPAttributeFloat::curves(int state) {
    QNAnimationCurve* curve = m_animations.curve(state);
    return curve ? std::vector<QNAnimationCurve*>{curve} : std::vector<QNAnimationCurve*>();
}

void QNPAttributeFloat::setCurves(const std::vector<QNAnimationCurve*>& curves, int state) {
    // Only the first curve is used; an empty vector or a null first entry changes nothing.
    if (!curves.empty() && curves[0]) m_animations.setCurve(state, *curves[0]);
}
