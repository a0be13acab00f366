/*
 * Sets up the attributes of a particle effect and of its emitters, and reads them back in the
 * framework's terms. The effect owns a 10 by 10 polygon and an "Emitters" attribute that holds the
 * emitter models. Each emitter builds an "Image" group for its texture and a "Properties" group of
 * defaults through the addFloat and addGradient helpers. The readers turn enum keys into
 * PositionType numbers and gradient stops into colours.
 */
#include "objects/QNModelParticles.h"

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeColor.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeParticlesEmitters.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"
#include "objects/QNModelPolygon.h"
#include "presentation/QNModelSpriteContainer.h"

using namespace cocos2d;

namespace {

/// Attributes created with this flag carry a value and a spread (floats, points) or keep their
/// stops as authored (gradients).
constexpr int kWithVariable = 1;

// Indexed by PositionType, so the order must match the values 0, 1 and 2.
const char* const kPositionTypeKeys[] = {"kCCPositionTypeFree", "kCCPositionTypeRelative", "kCCPositionTypeGrouped"};

// The spread default is set only when non-zero, so 0 leaves the attribute's own default spread.
QNPAttributeFloat* addFloat(QNModel* m, const char* name, QNPAttributeGroup* group, float value,
                            bool withVariable, float variable = 0.0f) {
    auto* a = static_cast<QNPAttributeFloat*>(
        m->addAttribute(name, QNPAttribute::kTypeFloat, withVariable ? kWithVariable : 0, group));
    a->setDefault(value);
    if (variable != 0.0f) a->setDefaultVariable(variable);
    return a;
}

// Each gradient gets exactly two stops, at 0 and 1.
QNPAttributeGradient* addGradient(QNModel* m, const char* name, QNPAttributeGroup* group, const QNColor& start,
                                  const QNColor& end) {
    auto* a =
        static_cast<QNPAttributeGradient*>(m->addAttribute(name, QNPAttribute::kTypeGradient, kWithVariable, group));
    a->setStop(0.0f, start);
    a->setStop(1.0f, end);
    return a;
}

// The lookup is by exact key, so a stop moved to 0.001 is not found and reads as opaque black.
ccColor4F stopAt(const QNPAttributeGradient* gradient, float position) {
    const auto& stops = gradient->stops();
    auto it = stops.find(position);
    if (it == stops.end()) return ccColor4F{0.0f, 0.0f, 0.0f, 1.0f};
    return ccColor4F{it->second.r, it->second.g, it->second.b, it->second.a};
}

} // namespace

// ----- QNModelObjectAssetParticles ---------------------------------------------------------------

QNModelObjectAssetParticles::QNModelObjectAssetParticles()
    : QNModelObjectAsset("QNModelObjectAssetParticles", "Particle") {
    // Created here and released in the destructor; makeDefault with 10 by 10 and no offset gives
    // the corners (-5, -5), (5, -5), (5, 5) and (-5, 5).
    m_shape = new QNModelPolygon();
    m_shape->makeDefault(CCSize(10.0f, 10.0f), CCPointZero);
    // The "Emitters" attribute sits inside the "Properties" group.
    auto* properties = static_cast<QNPAttributeGroup*>(addAttribute("Properties", QNPAttribute::kTypeGroup));
    m_emitters = static_cast<QNPAttributeParticlesEmitters*>(
        addAttribute("Emitters", QNPAttribute::kTypeParticlesEmitters, 0, properties));
}

QNModelObjectAssetParticles::~QNModelObjectAssetParticles() { CC_SAFE_RELEASE(m_shape); }

// Returns the attribute's own vector, so it changes as emitters are added or removed.
const std::vector<QNModel*>& QNModelObjectAssetParticles::emitters() const { return m_emitters->emitters(); }

// ----- QNModelObjectAssetParticlesEmitter --------------------------------------------------------

QNModelObjectAssetParticlesEmitter::QNModelObjectAssetParticlesEmitter()
    : QNModelObjectAsset("QNModelObjectAssetParticlesEmitter", "") {
    // The position's spread is the emitter's position variance.
    m_position->setFlags(kWithVariable);

    // The texture attribute lives in its own "Image" group.
    auto* image = static_cast<QNPAttributeGroup*>(addAttribute("Image", QNPAttribute::kTypeGroup));
    m_texture = static_cast<QNPAttributeSprite*>(addAttribute("Texture", QNPAttribute::kTypeSprite, 0, image));
    m_texture->setContainerFlag(true);

    auto* p = static_cast<QNPAttributeGroup*>(addAttribute("Properties", QNPAttribute::kTypeGroup));
    m_totalParticles = addFloat(this, "Total Particles", p, 150.0f, false);
    const float defaultTotal = 150.0f, defaultLife = 3.0f;
    // The default rate is the default total over the default life, cut to an integer: 150 / 3 =
    // 50.
    m_emissionRate = addFloat(this, "Emission Rate", p, (float)(int)(defaultTotal / defaultLife), false);
    m_blendAdditive =
        static_cast<QNPAttributeBoolean*>(addAttribute("Blend Additive", QNPAttribute::kTypeBoolean, 0, p));
    // Sizes and spins carry a spread but get no spread default here.
    m_startSize = addFloat(this, "Start Size", p, 50.0f, true);
    m_endSize = addFloat(this, "End Size", p, 50.0f, true);
    m_startSpin = addFloat(this, "Start Spin", p, 0.0f, true);
    m_endSpin = addFloat(this, "End Spin", p, 0.0f, true);
    // Gravity is created without the spread flag, so it has no variance.
    m_gravity = static_cast<QNPAttributePoint*>(addAttribute("Gravity", QNPAttribute::kTypePoint, 0, p));
    m_radialAcceleration = addFloat(this, "Radial Acceleration", p, 0.0f, true);
    // Defaults: speed 60 with spread 20, angle 90 with spread 10, life 3 with spread 0.25.
    m_speed = addFloat(this, "Speed", p, 60.0f, true, 20.0f);
    m_angle = addFloat(this, "Angle", p, 90.0f, true, 10.0f);
    m_life = addFloat(this, "Life", p, defaultLife, true, 0.25f);
    // The colour runs from opaque white to opaque black, and the variation is all zero at both
    // ends.
    m_color = addGradient(this, "Color", p, QNColor{1.0f, 1.0f, 1.0f, 1.0f}, QNColor{0.0f, 0.0f, 0.0f, 1.0f});
    m_colorVariation =
        addGradient(this, "Color Variation", p, QNColor{0.0f, 0.0f, 0.0f, 0.0f}, QNColor{0.0f, 0.0f, 0.0f, 0.0f});
    m_positionType = static_cast<QNPAttributeEnum*>(addAttribute("Position Type", QNPAttribute::kTypeEnum, 0, p));
    m_positionType->setChoices({{kPositionTypeKeys[kPositionFree], "Free"},
                                 {kPositionTypeKeys[kPositionRelative], "Relative"},
                                 {kPositionTypeKeys[kPositionGrouped], "Grouped"}});
    m_positionType->setDefault(kPositionTypeKeys[kPositionRelative]);
}

QNModelSpriteContainer* QNModelObjectAssetParticlesEmitter::textureContainer() const {
    return dynamic_cast<QNModelSpriteContainer*>(m_texture->target());
}

CCPoint QNModelObjectAssetParticlesEmitter::positionVariance() const { return m_position->variable(); }

// Returns the first PositionType whose key is selected; an unknown key gives kPositionFree.
int QNModelObjectAssetParticlesEmitter::positionType() const {
    for (int i = kPositionFree; i <= kPositionGrouped; ++i)
        if (m_positionType->isSelected(kPositionTypeKeys[i])) return i;
    return kPositionFree;
}

// Reads the stop at 1 when atEnd is set, otherwise the stop at 0.
ccColor4F QNModelObjectAssetParticlesEmitter::color(bool atEnd) const { return stopAt(m_color, atEnd ? 1.0f : 0.0f); }

ccColor4F QNModelObjectAssetParticlesEmitter::colorVariation(bool atEnd) const {
    return stopAt(m_colorVariation, atEnd ? 1.0f : 0.0f);
}
