/*
 * Reads and writes a colour as four float keys "r", "g", "b", "a", and a gradient as an array of
 * such dictionaries that each also hold "pos". Both classes share the anonymous helpers, so a
 * stop's colour uses the same keys as a plain colour. Gradient stops live in a map keyed by
 * position. Setting or loading an equal position therefore replaces the earlier stop, and saving
 * writes the stops in ascending order.
 */
#include "model/QNPAttributeColor.h"

#include <cmath>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "model/QNDataText.h"

using namespace cocos2d;

namespace {
float floatFor(const CCPlistView& dict, const char* key) {
    return qn::floatFor(dict, key);
}

QNColor colorFor(const CCPlistView& dict) {
    QNColor color;
    color.r = floatFor(dict, "r");
    color.g = floatFor(dict, "g");
    color.b = floatFor(dict, "b");
    // Each component is assigned from the dictionary whether or not its key is present.
    color.a = floatFor(dict, "a");
    return color;
}

void writeColor(CCDictionary* dict, const QNColor& color) {
    qn::setText(dict, "r", "%f", color.r);
    qn::setText(dict, "g", "%f", color.g);
    qn::setText(dict, "b", "%f", color.b);
    qn::setText(dict, "a", "%f", color.a);
}
} // namespace

void QNPAttributeColor::setColor(const QNColor& color) {
    m_color = color;
    changed();
}

void QNPAttributeColor::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    // There is no empty-view check here, unlike the gradient: the colour is always replaced by
    // whatever colorFor reads.
    m_color = colorFor(value);
}

void QNPAttributeColor::writeAttributes(CCDictionary* dict) {
    writeColor(dict, m_color);
}

void QNPAttributeColor::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    if (auto* that = dynamic_cast<QNPAttributeColor*>(other)) m_color = that->m_color;
}

void QNPAttributeGradient::setStop(float position, const QNColor& color) {
    // A NaN key would break the ordering of the stops.
    if (std::isnan(position)) return;
    // Folds -0.0f into 0.0f so a newly stored key saves as 0 rather than -0; as map keys the two
    // already compare equal.
    m_stops[position == 0.0f ? 0.0f : position] = color;
}

void QNPAttributeGradient::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    if (!value) return;
    const CCPlistView gradients = value.valueForKey("gradients");
    // A missing or non-array "gradients" keeps the existing stops. Nothing clears the map first,
    // so loaded stops merge with any already present.
    if (!gradients.isArray()) return;
    for (const CCPlistEntry& element : gradients) {
        const CCPlistView& stop = element.value;
        // Entries that are not dictionaries are skipped.
        if (stop.isDictionary()) setStop(floatFor(stop, "pos"), colorFor(stop));
    }
}

void QNPAttributeGradient::writeAttributes(CCDictionary* dict) {
    // With no stops, the "gradients" key is omitted altogether.
    if (m_stops.empty()) return;
    CCArray* gradients = CCArray::createWithCapacity((unsigned int)m_stops.size());
    for (const auto& stop : m_stops) {
        CCDictionary* entry = CCDictionary::create();
        qn::setText(entry, "pos", "%f", stop.first);
        writeColor(entry, stop.second);
        gradients->addObject(entry);
    }
    dict->setObject(gradients, "gradients");
}

void QNPAttributeGradient::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    if (auto* that = dynamic_cast<QNPAttributeGradient*>(other)) m_stops = that->m_stops;
}
