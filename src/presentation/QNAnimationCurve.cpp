/*
 * Evaluates, edits and saves a keyframe curve held as a vector of keys. addKey keeps the keys
 * sorted by time and rebuilds the inner Bézier handles, while load appends keys exactly as stored,
 * in file order, so valueAt scans for its segment rather than trusting the order. save writes the
 * same "{a,b}" pairs that load reads, and copy rebuilds a curve through addKey, so its handles are
 * recomputed and its mode and preset are the defaults.
 */
#include "presentation/QNAnimationCurve.h"

#include <cmath>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCPlistView.h"
#include "framework/CCString.h"

using namespace cocos2d;

float QNAnimationCurve::valueAt(float t) const {
    const std::size_t count = m_keys.size();
    if (count == 0) return 0.0f;
    if (count == 1) return m_keys[0].value;

    // The segment starts at the last key before the first key later than t. Scanning this way
    // keeps the segment's time span positive even when loaded keys are out of order.
    std::size_t next = 0;
    while (next < count && !(m_keys[next].time > t)) ++next;
    // With keys at 0, 1 and 2, t = -1 stops the scan at 0 and gives the first value, while t = 2
    // or later runs to count and gives the last value.
    if (next == 0) return m_keys[0].value;
    if (next == count) return m_keys[count - 1].value;

    const Key& a = m_keys[next - 1];
    const Key& b = m_keys[next];
    // With keys at 1 and 2, t = 1.5 gives u = 0.5; t = 1 exactly falls in the segment [1, 2] with
    // u = 0, so the result is key 1's value.
    const float u = (t - a.time) / (b.time - a.time);
    const float v = 1.0f - u;
    switch (m_mode) {
    case kLinear:
        return v * a.value + u * b.value;
    case kBezier:
        // This is the cubic Bernstein form with control points a.value, a.outHandle, b.inHandle
        // and b.value.
        return v * v * v * a.value + 3.0f * u * v * v * a.outHandle + 3.0f * u * u * v * b.inHandle +
               u * u * u * b.value;
    // A mode set to anything other than 1 or 2 evaluates to 0.
    default:
        return 0.0f;
    }
}

void QNAnimationCurve::addKey(float value, float t) {
    for (Key& key : m_keys) {
        if (key.time == t) {
            // An existing key at exactly t is overwritten with flat handles and the method returns
            // early, so no other key's handles are recomputed.
            key.inHandle = key.value = key.outHandle = value;
            return;
        }
    }
    std::size_t at = 0;
    while (at < m_keys.size() && !(m_keys[at].time > t)) ++at;
    Key key;
    key.time = t;
    key.inHandle = key.value = key.outHandle = value;
    m_keys.insert(m_keys.begin() + (long)at, key);

    // Inner keys get handles halfway towards their neighbours, shifted so their mean is the value.
    for (std::size_t i = 1; i + 1 < m_keys.size(); ++i) {
        Key& k = m_keys[i];
        float in = (m_keys[i - 1].value + k.value) / 2.0f;
        float out = (m_keys[i + 1].value + k.value) / 2.0f;
        // Example: neighbours 0 and 6 around a value of 2 give in = 1 and out = 4, so d = -0.5 and
        // the handles become 0.5 and 3.5, whose mean is 2. The first and last keys are not touched
        // here.
        const float d = ((k.value - out) + (k.value - in)) / 2.0f;
        k.inHandle = in + d;
        k.outHandle = out + d;
    }
}

std::vector<int> QNAnimationCurve::keyFrames() const {
    std::vector<int> frames;
    frames.reserve(m_keys.size());
    for (const Key& key : m_keys) {
        // Dividing by 1/30 scales to 30 frames a second, so 0.5 s becomes frame 15.
        const double frame = std::round(key.time / (1.0 / 30.0));
        // Out-of-range times (only from damaged files) clamp instead of overflowing.
        frames.push_back(frame >= 2147483647.0    ? 2147483647
                         : frame <= -2147483648.0 ? -2147483647 - 1
                                                  : (int)frame);
    }
    return frames;
}

QNAnimationCurve QNAnimationCurve::copy() const {
    QNAnimationCurve result;
    for (const Key& key : m_keys) result.addKey(key.value, key.time);
    return result;
}

void QNAnimationCurve::load(const CCPlistView& dict) {
    if (!dict.isDictionary()) return;
    const CCPlistView points = dict.valueForKey("points");
    if (points.isArray()) {
        m_keys.reserve(m_keys.size() + points.count() / 2);
        // The list alternates (time, value) and (in handle, out handle); a lone last entry is left.
        auto it = points.begin();
        const auto end = points.end();
        while (it != end) {
            const CCPlistView timeValue = (*it).value;
            if (!(++it != end)) break;
            const CCPlistView handles = (*it).value;
            ++it;
            // Both entries of a pair are consumed before the text check, so a malformed pair never
            // shifts later pairs out of step.
            if (!timeValue.isText() || !handles.isText()) continue;
            const CCPoint tv = CCPointFromString(timeValue.text().data());
            const CCPoint io = CCPointFromString(handles.text().data());
            Key key;
            key.time = tv.x;
            key.value = tv.y;
            key.inHandle = io.x;
            key.outHandle = io.y;
            m_keys.push_back(key);
        }
    }
    // The preset changes only when the text is non-empty; otherwise the current value stays.
    const std::string_view preset = dict.textForKey("preset");
    if (!preset.empty()) m_preset = ccTextToInt(preset.data());
}

CCDictionary* QNAnimationCurve::save() const {
    CCDictionary* dict = CCDictionary::create();
    CCArray* points = CCArray::createWithCapacity((unsigned int)m_keys.size() * 2);
    for (const Key& key : m_keys) {
        // The "%.3f" format rounds to thousandths, so a reloaded key can differ from the saved one
        // by up to 0.0005.
        points->addObject(CCString::createWithFormat("{%.3f,%.3f}", key.time, key.value));
        points->addObject(CCString::createWithFormat("{%.3f,%.3f}", key.inHandle, key.outHandle));
    }
    dict->setObject(points, "points");
    dict->setObject(CCString::createWithFormat("%d", m_preset), "preset");
    return dict;
}
