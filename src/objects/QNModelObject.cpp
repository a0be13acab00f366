/*
 * Builds the common attributes of placed objects. A "Transform" group holds position, rotation,
 * scale, hidden and locked flags, and opacity sits outside the group. A z depth is kept as a plain
 * field and saved beside the attributes as "zDepth". Each transform reader adds a base value to
 * the keyed offset at a given time on a track, while each offset reader returns the keyed part
 * alone. contentSize falls back to a 100 by 100 box, and the anchoring helpers map design-space
 * points near the screen edges onto the visible area.
 */
#include "objects/QNModelObject.h"

#include <cstdlib>

#include "framework/CCDictionary.h"
#include "framework/CCDirector.h"
#include "model/QNDataText.h"
#include "model/QNModelGeneralSettings.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributePoint.h"
#include "presentation/QNModelSpriteContainer.h"

using namespace cocos2d;

QNModelObject::QNModelObject(std::string_view className, std::string_view displayName)
    : QNModelCompound(className, displayName) {
    auto* transform = static_cast<QNPAttributeGroup*>(addAttribute("Transform", QNPAttribute::kTypeGroup));
    m_position =
        static_cast<QNPAttributePoint*>(addAttribute("Position", QNPAttribute::kTypePoint, 0, transform));
    m_rotation =
        static_cast<QNPAttributeFloat*>(addAttribute("Rotation", QNPAttribute::kTypeFloat, 0, transform));
    m_scale = static_cast<QNPAttributePoint*>(addAttribute("Scale", QNPAttribute::kTypePoint, 0, transform));
    // Scale defaults to 1,1 so an object with no saved scale keeps its natural size; opacity
    // likewise defaults to 1.
    m_scale->setDefault(ccp(1.0f, 1.0f));
    m_hidden =
        static_cast<QNPAttributeBoolean*>(addAttribute("Hidden", QNPAttribute::kTypeBoolean, 0, transform));
    addAttribute("Locked", QNPAttribute::kTypeBoolean, 0, transform);
    m_opacity = static_cast<QNPAttributeFloat*>(addAttribute("Opacity", QNPAttribute::kTypeFloat));
    m_opacity->setDefault(1.0f);
}

bool QNModelObject::initWithDictionary(const CCPlistView& dict) {
    // A failed base read returns false before "zDepth" is looked at, so m_depth keeps its earlier
    // value.
    if (!QNModelCompound::initWithDictionary(dict)) return false;
    const std::string_view depth = qn::textFor(dict, "zDepth");
    // A missing or empty "zDepth" keeps the current depth. strtol stops at the first non-digit, so
    // "12px" gives 12 and "abc" gives 0.
    if (!depth.empty()) m_depth = (int)std::strtol(depth.data(), nullptr, 10);
    return true;
}

CCDictionary* QNModelObject::attributesDictionary() {
    CCDictionary* dict = QNModelCompound::attributesDictionary();
    // The depth is written as decimal text, the same form initWithDictionary parses back.
    qn::setText(dict, "zDepth", "%d", m_depth);
    return dict;
}

void QNModelObject::copyFrom(QNModel* other) {
    QNModelCompound::copyFrom(other);
    // m_depth lives outside the attribute list, so it is copied by hand. A source that is not a
    // QNModelObject leaves the depth as it was.
    if (auto* object = dynamic_cast<QNModelObject*>(other)) m_depth = object->m_depth;
}

void QNModelObject::setPosition(const CCPoint& p) {
    m_position->set(p);
}
void QNModelObject::addPositionKey(const CCPoint& p, float time, int track) {
    // Point keys pass x and y before the time, while rotation keys pass the time before the
    // degrees.
    m_position->addKey(track, p.x, p.y, time);
}
CCPoint QNModelObject::position(float time, int track) const {
    // The set value is the base and the keyed offset is added on top: a base of (10,0) with an
    // offset of (5,5) at that time gives (15,5).
    return m_position->value() + m_position->valueAt(time, track);
}
CCPoint QNModelObject::positionOffset(float time, int track) const {
    return m_position->valueAt(time, track);
}
void QNModelObject::setScale(const CCPoint& s) {
    m_scale->set(s);
}
void QNModelObject::addScaleKey(const CCPoint& s, float time, int track) {
    m_scale->addKey(track, s.x, s.y, time);
}
CCPoint QNModelObject::scale(float time, int track) const {
    // Keyed scale is added, not multiplied: a base of 1 plus an offset of 0.5 gives 1.5.
    return m_scale->value() + m_scale->valueAt(time, track);
}
CCPoint QNModelObject::scaleOffset(float time, int track) const {
    return m_scale->valueAt(time, track);
}
void QNModelObject::setRotation(float degrees) {
    m_rotation->set(degrees);
}
void QNModelObject::addRotationKey(float degrees, float time, int track) {
    // The argument order differs from the point keys: time comes before degrees.
    m_rotation->addKey(track, time, degrees);
}
float QNModelObject::rotation(float time, int track) const {
    return m_rotation->value() + m_rotation->valueAt(time, track);
}
float QNModelObject::rotationOffset(float time, int track) const {
    return m_rotation->valueAt(time, track);
}
float QNModelObject::opacity(float time, int track) const {
    // Opacity is summed the same way, so a base of 1 with an offset of -0.4 gives 0.6; the sum is
    // not clamped.
    return m_opacity->value() + m_opacity->valueAt(time, track);
}
void QNModelObject::setOpacity(float opacity) {
    m_opacity->set(opacity);
}
float QNModelObject::opacityOffset(float time, int track) const {
    return m_opacity->valueAt(time, track);
}

bool QNModelObject::isHidden() const {
    return m_hidden->value();
}

CCSize QNModelObject::contentSize() const {
    if (auto* container = dynamic_cast<QNModelSpriteContainer*>(displayAnimation())) {
        const CCSize size = container->frameSize();
        // Only a frame that is zero in both directions falls through to the default box; a 0 by 50
        // frame is still returned.
        if (size.width > 0 || size.height > 0) return size;
    }
    return CCSize(100.0f, 100.0f);
}

namespace {

/// One coordinate kept at its distance to the near edge when in the outer 30 % of `design`.
float anchorAxis(float v, float design, float visible, float origin) {
    // With a design width of 1136, x = 1000 lies beyond 795.2, so it keeps its 136 gap to the far
    // edge: a visible width of 1200 and origin 0 give 1064. A value under 340.8 is shifted by the
    // origin only, and values in the middle 40 % are returned unchanged.
    if (v > design * 0.7f) return visible + origin - (design - v);
    if (v < design * 0.3f) return v + origin;
    return v;
}

} // namespace

CCPoint QNModelObject::anchoredToScreen(const CCPoint& point) {
    QNModelGeneralSettings* settings = QNModelGeneralSettings::generalSettings();
    // Without general settings the layout is taken as portrait.
    const bool portrait = !settings || settings->isPortrait();
    // The design size is fixed at 640 by 1136, with width and height swapped for landscape.
    const CCSize design = portrait ? CCSize(640.0f, 1136.0f) : CCSize(1136.0f, 640.0f);
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize visible = director->getVisibleSize();
    const CCPoint origin = director->getVisibleOrigin();
    return ccp(anchorAxis(point.x, design.width, visible.width, origin.x),
               anchorAxis(point.y, design.height, visible.height, origin.y));
}

CCPoint QNModelObject::screenAnchoredPosition(float time, int track, const CCPoint& offset) const {
    // The offset is added before anchoring, so it moves the very point that is tested against the
    // 30 % bands.
    return anchoredToScreen(position(time, track) + offset);
}
