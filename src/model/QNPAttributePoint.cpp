/*
 * Holds a 2D point with a per-axis random spread and separate X and Y keyframe tracks, and reads,
 * writes and copies them. Both track sets change together when keys are added or curves replaced.
 * The editor gets curves only when both axes have one for the state. Unlike the float attribute,
 * set does not clamp, and the value is written on every save.
 */
#include "model/QNPAttributePoint.h"

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"

using namespace cocos2d;

void QNPAttributePoint::setDefault(const CCPoint& value) {
    m_value = m_defaultValue = value;
}

void QNPAttributePoint::set(const CCPoint& value, bool silent) {
    m_value = value;
    if (!silent) changed();
}

CCPoint QNPAttributePoint::randomValue() const {
    // Y is drawn before X; keeping this order keeps results the same for a given random sequence.
    const float forY = (float)qn::randomUnit();
    const float forX = (float)qn::randomUnit();
    // Example: value (10, 20), variable (2, 0) and an X draw of 0.5 give (11, 20), whatever the Y
    // draw.
    return CCPoint(m_value.x + m_variable.x * forX, m_value.y + m_variable.y * forY);
}

CCPoint QNPAttributePoint::valueAt(float time, int state) const {
    // Each axis is evaluated from its own track, so one axis can have a curve while the other
    // falls back.
    return CCPoint(m_animationsX.valueAt(time, state), m_animationsY.valueAt(time, state));
}

void QNPAttributePoint::addKey(int state, float x, float y, float time) {
    m_animationsX.curveCreating(state).addKey(x, time);
    // Both axes get a key at `time`, so one call always adds a key to both tracks.
    m_animationsY.curveCreating(state).addKey(y, time);
}

void QNPAttributePoint::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    if (!value) return;
    // Each key is looked up once: a present text is converted where it stands.
    if (const std::string_view text = qn::textFor(value, "value"); !text.empty())
        m_value = CCPointFromString(text.data());
    if (const std::string_view text = qn::textFor(value, "variableValue"); !text.empty())
        m_variable = CCPointFromString(text.data());
    m_isXEmpty = qn::boolFor(value, "isXEmpty");
    // These two flags are assigned whether or not their keys are present.
    m_isYEmpty = qn::boolFor(value, "isYEmpty");
    if (const std::string_view text = qn::textFor(value, "useDefault"); !text.empty())
        m_useDefault = qn::textToBool(text);
    if (const CCPlistView x = value.valueForKey("animationsX")) m_animationsX.load(x);
    if (const CCPlistView y = value.valueForKey("animationsY")) m_animationsY.load(y);
}

void QNPAttributePoint::writeAttributes(CCDictionary* dict) {
    // Always written, even when it equals the default; the variable, by contrast, is omitted when
    // zero.
    qn::setPoint(dict, "value", m_value);
    if (m_variable != CCPoint()) qn::setPoint(dict, "variableValue", m_variable);
    if (m_isXEmpty) qn::setText(dict, "isXEmpty", "%d", 1);
    if (m_isYEmpty) qn::setText(dict, "isYEmpty", "%d", 1);
    if (!m_useDefault) qn::setText(dict, "useDefault", "%d", 0);
    if (!m_animationsX.empty()) dict->setObject(m_animationsX.save(), "animationsX");
    if (!m_animationsY.empty()) dict->setObject(m_animationsY.save(), "animationsY");
}

void QNPAttributePoint::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    auto* that = dynamic_cast<QNPAttributePoint*>(other);
    if (!that) return;
    m_value = that->m_value;
    m_variable = that->m_variable;
    m_isXEmpty = that->m_isXEmpty;
    m_isYEmpty = that->m_isYEmpty;
    m_useDefault = that->m_useDefault;
    if (!that->m_animationsX.empty()) m_animationsX = that->m_animationsX;
    if (!that->m_animationsY.empty()) m_animationsY = that->m_animationsY;
}

void QNPAttributePoint::debugPrint() {
    CCLog("name: %s - {%f,%f}", name().c_str(), m_value.x, m_value.y);
}

std::vector<QNAnimationCurve::Key> QNPAttributePoint::keyframes(int state) {
    // Only the X track's keys are returned; the Y track is not consulted.
    QNAnimationCurve* curve = m_animationsX.curve(state);
    return curve ? curve->keys() : std::vector<QNAnimationCurve::Key>();
}

std::vector<QNAnimationCurve*> QNPAttributePoint::curves(int state) {
    QNAnimationCurve* x = m_animationsX.curve(state);
    QNAnimationCurve* y = m_animationsY.curve(state);
    // Both curves or none: the editor gets either no entries or two, X first.
    if (!x || !y) return std::vector<QNAnimationCurve*>();
    return std::vector<QNAnimationCurve*>{x, y};
}

void QNPAttributePoint::setCurves(const std::vector<QNAnimationCurve*>& curves, int state) {
    // Needs at least two non-null curves, X then Y; anything less changes neither axis.
    if (curves.size() < 2 || !curves[0] || !curves[1]) return;
    m_animationsX.setCurve(state, *curves[0]);
    m_animationsY.setCurve(state, *curves[1]);
}
