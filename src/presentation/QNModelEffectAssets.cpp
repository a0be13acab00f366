/*
 * Builds the attribute sets of the effect models and gives each effect its own collision shape.
 * The shared base creates a polygon box with sides of kEffectShapeSide and keeps it for the
 * model's lifetime. Each subclass constructor adds named groups and attributes through
 * addAttribute and keeps typed pointers to them. The getters and setters then read and write those
 * attributes directly. The ribbon constructor takes a Defaults struct, so trails and flags share
 * one "Image" and "Properties" layout but start from different values.
 */
#include "presentation/QNModelEffectAssets.h"

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeColor.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeReference.h"
#include "objects/QNModelPolygon.h"
#include "presentation/QNModelSpriteContainer.h"

using namespace cocos2d;

namespace {

/// The side of the box every effect carries as its collision shape.
constexpr float kEffectShapeSide = 10.0f;

// Adds a float attribute inside `group` and sets its default. The static_cast relies on
// addAttribute returning a float attribute when asked for kTypeFloat.
QNPAttributeFloat* addFloat(QNModel* model, const char* name, float value, QNPAttributeGroup* group) {
    auto* attribute = static_cast<QNPAttributeFloat*>(model->addAttribute(name, QNPAttribute::kTypeFloat, 0, group));
    attribute->setDefault(value);
    return attribute;
}

// Adds a "Color" attribute preset to 255 on all four components. The value goes in through
// setColorSilently rather than setColor.
QNPAttributeColor* addOpaqueWhite(QNModel* model, QNPAttributeGroup* group) {
    auto* color = static_cast<QNPAttributeColor*>(model->addAttribute("Color", QNPAttribute::kTypeColor, 0, group));
    color->setColorSilently(QNColor{255.0f, 255.0f, 255.0f, 255.0f});
    return color;
}

// Groups are added without a parent group; later addAttribute calls take the returned group as
// their parent.
QNPAttributeGroup* addGroup(QNModel* model, const char* name) {
    return static_cast<QNPAttributeGroup*>(model->addAttribute(name, QNPAttribute::kTypeGroup));
}

} // namespace

// The polygon is made here and kept until the destructor; makeDefault sizes it to a 10 by 10 box
// at origin zero.
QNModelObjectAssetEffect::QNModelObjectAssetEffect(std::string_view className, std::string_view displayName)
    : QNModelObjectAsset(className, displayName), m_ownShape(new QNModelPolygon()) {
    m_ownShape->makeDefault(CCSize(kEffectShapeSide, kEffectShapeSide), CCPointZero);
}

// Releases the polygon made in the constructor. collisionShape returns this same pointer without
// adding a reference, so callers must not keep it beyond the model's lifetime.
QNModelObjectAssetEffect::~QNModelObjectAssetEffect() {
    m_ownShape->release();
}

// A light starts with radius 25, opaque white and no shadow, all under one "Properties" group.
QNModelObjectAssetLight::QNModelObjectAssetLight() : QNModelObjectAssetEffect("QNModelObjectAssetLight", "Light") {
    QNPAttributeGroup* properties = addGroup(this, "Properties");
    m_radius = addFloat(this, "Radius", 25.0f, properties);
    m_color = addOpaqueWhite(this, properties);
    m_castShadow =
        static_cast<QNPAttributeBoolean*>(addAttribute("Cast Shadow", QNPAttribute::kTypeBoolean, 0, properties));
    m_castShadow->setDefault(false);
}

// Each accessor goes straight to an attribute pointer stored by the constructor.
float QNModelObjectAssetLight::radius() const { return m_radius->value(); }
void QNModelObjectAssetLight::setRadius(float radius) { m_radius->set(radius); }
QNColor QNModelObjectAssetLight::color() const { return m_color->color(); }
void QNModelObjectAssetLight::setColor(const QNColor& color) { m_color->setColor(color); }
bool QNModelObjectAssetLight::castsShadow() const { return m_castShadow->value(); }
void QNModelObjectAssetLight::setCastsShadow(bool cast) { m_castShadow->set(cast); }

QNModelObjectAssetRibbon::QNModelObjectAssetRibbon(std::string_view className, std::string_view displayName,
                                                   const Defaults& defaults)
    : QNModelObjectAssetEffect(className, displayName) {
    QNPAttributeGroup* image = addGroup(this, "Image");
    // The texture is a sprite reference in its own "Image" group, added before the "Properties"
    // group.
    m_texture = static_cast<QNPAttributeSprite*>(addAttribute("Texture", QNPAttribute::kTypeSprite, 0, image));
    // The ribbon stretches a whole picture along itself, not an atlas frame.
    m_texture->setContainerFlag(true);
    QNPAttributeGroup* properties = addGroup(this, "Properties");
    // Each float takes its default from the matching Defaults field; for example startWidth is 15
    // for a trail and 50 for a flag.
    m_startWidth = addFloat(this, "Start Width", defaults.startWidth, properties);
    m_endWidth = addFloat(this, "End Width", defaults.endWidth, properties);
    m_speed = addFloat(this, "Speed", defaults.speed, properties);
    m_length = addFloat(this, "Length", defaults.length, properties);
    m_waveHeight = addFloat(this, "Wave Height", defaults.waveHeight, properties);
    m_waveLength = addFloat(this, "Wave Length", defaults.waveLength, properties);
}

// Yields nullptr when nothing is referenced or when the target is not a sprite container.
QNModelSpriteContainer* QNModelObjectAssetRibbon::texture() const {
    return dynamic_cast<QNModelSpriteContainer*>(m_texture->target());
}
float QNModelObjectAssetRibbon::startWidth() const { return m_startWidth->value(); }
float QNModelObjectAssetRibbon::endWidth() const { return m_endWidth->value(); }
float QNModelObjectAssetRibbon::speed() const { return m_speed->value(); }
float QNModelObjectAssetRibbon::length() const { return m_length->value(); }
float QNModelObjectAssetRibbon::waveHeight() const { return m_waveHeight->value(); }
float QNModelObjectAssetRibbon::waveLength() const { return m_waveLength->value(); }

// Looks the attribute up by name. A name that is unknown, or that belongs to a non-float
// attribute, changes nothing.
void QNModelObjectAssetRibbon::setProperty(const char* name, float value) {
    if (auto* attribute = dynamic_cast<QNPAttributeFloat*>(attributeNamed(name))) attribute->set(value);
}

// Fields run startWidth, endWidth, speed, length, waveHeight, waveLength. A trail is therefore 300
// long, tapers from 15 to 5, moves at 50 and has no wave height.
QNModelObjectAssetTrail::QNModelObjectAssetTrail()
    : QNModelObjectAssetRibbon("QNModelObjectAssetTrail", "Trail", Defaults{15.0f, 5.0f, 50.0f, 300.0f, 0.0f, 50.0f}) {}

// A flag is 50 wide at both ends and 200 long, with speed, wave height and wave length all 100.
QNModelObjectAssetFlag::QNModelObjectAssetFlag()
    : QNModelObjectAssetRibbon("QNModelObjectAssetFlag", "Flag",
                               Defaults{50.0f, 50.0f, 100.0f, 200.0f, 100.0f, 100.0f}) {}

// The mirror gets only a white "Color" in a "Properties" group, and no pointer to it is kept.
QNModelObjectAssetMirror::QNModelObjectAssetMirror() : QNModelObjectAssetEffect("QNModelObjectAssetMirror", "Mirror") {
    addOpaqueWhite(this, addGroup(this, "Properties"));
}
