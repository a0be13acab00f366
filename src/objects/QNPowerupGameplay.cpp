/*
 * One table of gameplay attributes both builds a powerup's editor attributes and later copies the
 * authored ones into the gameplay values. Each row pairs a name and storage kind with a converter.
 * Adding or reordering a row therefore changes the editor attributes, the name list and the
 * applied values together. Applying skips unauthored attributes and any whose stored type does not
 * match the row's kind, so a mistyped attribute leaves its parameter unchanged.
 */
#include "objects/QNPowerupGameplay.h"

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNPGameplayParameters.h"

using namespace cocos2d;

namespace qn {
namespace {

// Chooses which attribute type a row creates and which dynamic_cast guards its converter.
enum class Kind { kPoint, kFloat, kBoolean };

/// One gameplay attribute: how it is stored and how its value reaches the parameters. The editor
/// shows speeds, forces and frictions on friendlier scales than the physics uses, hence the
/// divisors.
struct Entry {
    const char* name;
    Kind kind;
    float defaultValue;
    // Writes the converted value into one field. It casts the attribute without checking, because
    // applyPowerupGameplay matches the kind first.
    void (*apply)(QNGameplayValues& v, const QNPAttribute* a);
};

// Unchecked casts, valid only after the row's kind has been matched.
const CCPoint& pointOf(const QNPAttribute* a) {
    return static_cast<const QNPAttributePoint*>(a)->value();
}
float floatOf(const QNPAttribute* a) {
    return static_cast<const QNPAttributeFloat*>(a)->value();
}
bool boolOf(const QNPAttribute* a) {
    return static_cast<const QNPAttributeBoolean*>(a)->value();
}

// For example, a Max Speed of (300, 150) becomes a move speed of (100, 50), and a Friction of 50
// becomes 0.5. Only float rows use defaultValue, which is why Jump Timeout's 0.25 is the only
// default given here.
const Entry kEntries[] = {
    {"Max Speed", Kind::kPoint, 0, [](QNGameplayValues& v, const QNPAttribute* a) { v.moveSpeed = pointOf(a) / 3.0f; }},
    {"Gravity", Kind::kPoint, 0, [](QNGameplayValues& v, const QNPAttribute* a) { v.gravity = pointOf(a); }},
    {"Jump Force", Kind::kPoint, 0, [](QNGameplayValues& v, const QNPAttribute* a) { v.upForce = pointOf(a) / 4.0f; }},
    {"Jump Counter", Kind::kFloat, 0, [](QNGameplayValues& v, const QNPAttribute* a) { v.upForceCounter = floatOf(a); }},
    {"Jump Timeout", Kind::kFloat, 0.25f,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.upForceDuration = floatOf(a); }},
    {"Jump From Ground", Kind::kBoolean, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.upForceFromGround = boolOf(a); }},
    {"Right Lean Force", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.rightLeanForce = floatOf(a) / 100.0f; }},
    {"Left Lean Force", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.leftLeanForce = floatOf(a) / 100.0f; }},
    {"Game Speed Min", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.gameSpeedMin = floatOf(a) / 25.0f; }},
    {"Game Speed Max", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.gameSpeedMax = floatOf(a) / 25.0f; }},
    {"Speed Increase", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.gameSpeedIncrease = floatOf(a) / 25.0f; }},
    {"Friction", Kind::kFloat, 0, [](QNGameplayValues& v, const QNPAttribute* a) { v.friction = floatOf(a) / 100.0f; }},
    {"Time Warp", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.simulationTimeScale = floatOf(a) / 50.0f; }},
    {"Velocity Drag", Kind::kFloat, 0, [](QNGameplayValues& v, const QNPAttribute* a) { v.velocityFactor = floatOf(a); }},
    {"Rotation Drag", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.rotationScale = floatOf(a) / 100.0f; }},
    {"Bounce Force", Kind::kPoint, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.bounceForce = pointOf(a) / 2.0f; }},
    {"Bounce", Kind::kFloat, 0, [](QNGameplayValues& v, const QNPAttribute* a) { v.restitution = floatOf(a) / 100.0f; }},
    {"Score Multiplier", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.scoreMultiplier = floatOf(a); }},
    {"Air Drag", Kind::kPoint, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) {
         // The percentages become keep-factors: (20, 0) gives characterFriction (0.8, 1.0).
         const CCPoint& p = pointOf(a);
         v.characterFriction = CCPoint(1.0f - p.x / 100.0f, 1.0f - p.y / 100.0f);
     }},
    {"Platform Friction", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.platformFriction = floatOf(a) / 40.0f; }},
    {"Game Direction", Kind::kFloat, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.gameAngleDirection = floatOf(a); }},
    {"Fixed Rotation", Kind::kBoolean, 0,
     [](QNGameplayValues& v, const QNPAttribute* a) { v.fixedRotation = boolOf(a); }},
};

} // namespace

// Attributes are added in table order. Point and boolean attributes keep whatever default
// addAttribute gives them; only float rows set one.
void addPowerupGameplayAttributes(QNModel* powerup, QNPAttributeGroup* group) {
    for (const Entry& e : kEntries) {
        switch (e.kind) {
        case Kind::kPoint:
            powerup->addAttribute(e.name, QNPAttribute::kTypePoint, 0, group);
            break;
        case Kind::kFloat:
            static_cast<QNPAttributeFloat*>(powerup->addAttribute(e.name, QNPAttribute::kTypeFloat, 0, group))
                ->setDefault(e.defaultValue);
            break;
        case Kind::kBoolean:
            powerup->addAttribute(e.name, QNPAttribute::kTypeBoolean, 0, group);
            break;
        }
    }
}

// Built once, on the first call, from the table and kept for the rest of the process, so the
// returned reference stays valid.
const std::vector<std::string>& powerupGameplayAttributeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Entry& e : kEntries) all.push_back(e.name);
        return all;
    }();
    return names;
}

// Each row writes a distinct field of values, so the order the rows are applied in does not change
// the result.
void applyPowerupGameplay(const QNModelAssetPowerup& powerup, QNGameplayValues& values) {
    for (const Entry& e : kEntries) {
        // Authored-ness is checked first, so an attribute left unset never overrides the current
        // value, even though the attribute exists.
        if (!powerup.isGameplayValueAuthored(e.name)) continue;
        const QNPAttribute* a = powerup.attributeNamed(e.name);
        // A missing attribute, or one of another type than the row expects, is skipped rather than
        // handed to the unchecked converter.
        const bool right = a && ((e.kind == Kind::kPoint && dynamic_cast<const QNPAttributePoint*>(a)) ||
                                 (e.kind == Kind::kFloat && dynamic_cast<const QNPAttributeFloat*>(a)) ||
                                 (e.kind == Kind::kBoolean && dynamic_cast<const QNPAttributeBoolean*>(a)));
        if (right) e.apply(values, a);
    }
}

} // namespace qn
