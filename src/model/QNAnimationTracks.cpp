/*
 * Keeps one QNAnimationCurve per state; load and save convert the whole map to and from the array
 * of dictionaries, and valueAt reads a curve without creating one.
 */
#include "model/QNAnimationTracks.h"

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "model/QNDataText.h"

using namespace cocos2d;

QNAnimationCurve* QNAnimationTracks::curve(int state) {
    auto it = m_curves.find(state);
    // The pointer points into the map, so it dangles once load() swaps the map out.
    return it == m_curves.end() ? nullptr : &it->second;
}

QNAnimationCurve& QNAnimationTracks::curveCreating(int state) {
    return m_curves[state];
}

float QNAnimationTracks::valueAt(float time, int state) const {
    auto it = m_curves.find(state);
    return it == m_curves.end() ? 0.0f : it->second.valueAt(time);
}

void QNAnimationTracks::load(const CCPlistView& stored) {
    // Read into a separate map and swapped in, so input that is not an array leaves no tracks.
    std::map<int, QNAnimationCurve> read;
    if (stored.isArray()) {
        for (const CCPlistEntry& element : stored) {
            const CCPlistView& entry = element.value;
            if (!entry.isDictionary()) continue;
            const int state = qn::intFor(entry, "state");
            if (const CCPlistView animation = entry.valueForKey("animation"); animation.isDictionary()) {
                QNAnimationCurve curve;
                curve.load(animation);
                // A repeated state keeps the last curve read.
                read[state] = curve;
            }
        }
    }
    m_curves.swap(read);
}

CCArray* QNAnimationTracks::save() const {
    CCArray* array = CCArray::createWithCapacity((unsigned int)m_curves.size());
    for (const auto& track : m_curves) {
        CCDictionary* entry = CCDictionary::create();
        qn::setText(entry, "state", "%u", (unsigned int)track.first);
        entry->setObject(track.second.save(), "animation");
        array->addObject(entry);
    }
    return array;
}
