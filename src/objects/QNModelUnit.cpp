/*
 * Builds the editable models of the obstacle asset, the spawner and wakeup components, and the
 * unit object placed in a level. Each constructor adds its attributes through addAttribute,
 * placing some inside named groups, and gives enumerations their choices and default keys. Getters
 * read those attributes back, either through stored member pointers or, for the obstacle, by
 * attribute name. The unit finds its obstacle through its asset and its components by class name,
 * falling back to defaults when they are absent. Choosing an "Object Type" applies a preset that
 * overwrites the unit's collision, destroy and movement types, and sets velocities for bullets.
 */
#include "objects/QNModelUnit.h"

#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeShape.h"
#include "objects/QNModelPolygon.h"

using namespace cocos2d;

namespace {

// Adds an attribute called `name` of `type` to `m`, inside `group` when one is given. The result
// is cast to A without a check, so A must match what addAttribute builds for `type`. Every call
// here passes 0 as the third argument.
template <typename A> A* add(QNModel* m, const char* name, int type, QNPAttributeGroup* group = nullptr) {
    return static_cast<A*>(m->addAttribute(name, type, 0, group));
}

// Returns the target of the attribute called `name` when that attribute is an animation or a sound
// attribute. It returns nullptr when no attribute has that name (dynamic_cast of nullptr yields
// nullptr) or when the attribute is of another kind.
QNModel* targetOf(const QNModel* m, const char* name) {
    if (auto* a = dynamic_cast<QNPAttributeAnimation*>(m->attributeNamed(name))) return a->target();
    if (auto* a = dynamic_cast<QNPAttributeSound*>(m->attributeNamed(name))) return a->target();
    return nullptr;
}

} // namespace

// ----- QNModelAssetObstacle ----------------------------------------------------------------------

QNModelAssetObstacle::QNModelAssetObstacle() : QNModelAsset("QNModelAssetObstacle", "Obstacle") {
    // Each group is created before the attributes placed in it. The five slots keep no member
    // pointers; the getters below find them by name through targetOf, so these names must match
    // the strings used there.
    auto* animation = add<QNPAttributeGroup>(this, "Animation", QNPAttribute::kTypeGroup);
    add<QNPAttribute>(this, "Idle Animation", QNPAttribute::kTypeAnimation, animation);
    add<QNPAttribute>(this, "Defeated Animation", QNPAttribute::kTypeAnimation, animation);
    auto* sound = add<QNPAttributeGroup>(this, "Sound", QNPAttribute::kTypeGroup);
    add<QNPAttribute>(this, "Idle Sound", QNPAttribute::kTypeSound, sound);
    add<QNPAttribute>(this, "Death Sound", QNPAttribute::kTypeSound, sound);
    add<QNPAttribute>(this, "WakeUp Sound", QNPAttribute::kTypeSound, sound);
}

QNModel* QNModelAssetObstacle::idleAnimation() const {
    return targetOf(this, "Idle Animation");
}
QNModel* QNModelAssetObstacle::defeatedAnimation() const {
    return targetOf(this, "Defeated Animation");
}
QNModel* QNModelAssetObstacle::idleSound() const {
    return targetOf(this, "Idle Sound");
}
QNModel* QNModelAssetObstacle::deathSound() const {
    return targetOf(this, "Death Sound");
}
QNModel* QNModelAssetObstacle::wakeUpSound() const {
    return targetOf(this, "WakeUp Sound");
}

// The static_cast relies on the constructor having added "Idle Animation" as an animation
// attribute. The collision shape is rebuilt on every call: with an animation it uses the frame
// size and offset; without one it falls back to a 10×10 box at the origin.
void QNModelAssetObstacle::setIdleAnimation(QNModel* animation, const CCSize& frameSize,
                                            const CCPoint& frameOffset) {
    static_cast<QNPAttributeAnimation*>(attributeNamed("Idle Animation"))->setTarget(animation);
    auto* shape = new QNModelPolygon();
    if (animation)
        shape->makeDefault(frameSize, frameOffset);
    else
        shape->makeDefault(CCSize(10.0f, 10.0f), CCPointZero);
    // The shape attribute is handed the new polygon, and the reference that came from `new` is
    // dropped straight after.
    m_shape->setShape(shape);
    shape->release();
}

// ----- components --------------------------------------------------------------------------------

QNModelComponentSpawner::QNModelComponentSpawner() : QNModelComponent("QNModelComponentSpawner") {
    m_rate = add<QNPAttributeFloat>(this, "Spawn Rate", QNPAttribute::kTypeFloat);
    // A spawn rate of 1.0 by default, the same value spawnInterval returns when the unit has no
    // spawner.
    m_rate->setDefault(1.0f);
    m_action = add<QNPAttributeEnum>(this, "Spawn Action", QNPAttribute::kTypeEnum);
    m_action->setChoices({{"kPermanentSpawning", "Permanent"},
                           {"kShootingSpawning", "Shooting"},
                           {"kNonResetShootingSpawning", "Single Shooting"},
                           {"kJumpingSpawning", "Jumping"}});
    m_action->setDefault("kPermanentSpawning");
}

// Reads randomValue() where the wakeup getters below read value(), so two calls need not return
// the same number.
float QNModelComponentSpawner::spawnRate() const {
    return m_rate->randomValue();
}

const std::string& QNModelComponentSpawner::spawnAction() const {
    return m_action->selectedValue();
}

QNModelComponentWakeup::QNModelComponentWakeup() : QNModelComponent("QNModelComponentWakeup") {
    m_wakeUp = add<QNPAttributeEnum>(this, "Wake Up", QNPAttribute::kTypeEnum);
    // The displayed names do not always follow the keys: "kTimeBasedWakeup" is shown as "Distance
    // Based". Both Wake Up and Sleep use "kNoWakeup" as their disabled key.
    m_wakeUp->setChoices({{"kNoWakeup", "Disabled"},
                           {"kTimeBasedWakeup", "Distance Based"},
                           {"kCollisionBasedWakeup", "Collision Based"}});
    m_wakeUp->setDefault("kNoWakeup");
    m_wakeUpDistance = add<QNPAttributeFloat>(this, "Wakeup Distance", QNPAttribute::kTypeFloat);
    m_sleep = add<QNPAttributeEnum>(this, "Sleep", QNPAttribute::kTypeEnum);
    m_sleep->setChoices({{"kNoWakeup", "Disabled"}, {"kDistanceBasedSleep", "Distance Based"}});
    m_sleep->setDefault("kNoWakeup");
    m_sleepDistance = add<QNPAttributeFloat>(this, "Sleep Distance", QNPAttribute::kTypeFloat);
}

const std::string& QNModelComponentWakeup::wakeUp() const {
    return m_wakeUp->selectedValue();
}
float QNModelComponentWakeup::wakeUpDistance() const {
    return m_wakeUpDistance->value();
}
const std::string& QNModelComponentWakeup::sleep() const {
    return m_sleep->selectedValue();
}
float QNModelComponentWakeup::sleepDistance() const {
    return m_sleepDistance->value();
}

// ----- QNModelObjectAssetUnit --------------------------------------------------------------------

QNModelObjectAssetUnit::QNModelObjectAssetUnit() : QNModelObjectAsset("QNModelObjectAssetUnit", "Untitled") {
    // The defaults chosen here (platform, linear movement, character collision, no destroy) are
    // the same values as the platform row of applyObjectTypePreset. A new unit therefore already
    // agrees with the preset for its default type.
    m_objectType = add<QNPAttributeEnum>(this, "Object Type", QNPAttribute::kTypeEnum);
    m_objectType->setChoices({{"kPlatformObjectType", "Platform"},
                               {"kPhysicsObjectType", "Physics Object"},
                               {"kEnemyObjectType", "Enemy"},
                               {"kBulletObjectType", "Enemy Bullet"},
                               {"kBulletCharacterObjectType", "Character Bullet"},
                               {"kDecorationObjectType", "Decoration"},
                               {"kWheelObjectType", "Wheel"}});
    m_objectType->setDefault("kPlatformObjectType");
    auto* movement = add<QNPAttributeGroup>(this, "Movement", QNPAttribute::kTypeGroup);
    m_movementType = add<QNPAttributeEnum>(this, "Movement Type", QNPAttribute::kTypeEnum, movement);
    m_movementType->setChoices({{"kMovementLinear", "Fixed"}, {"kMovementPhysics", "Physics"}});
    m_movementType->setDefault("kMovementLinear");
    m_linearVelocity = add<QNPAttributePoint>(this, "Linear Velocity", QNPAttribute::kTypePoint, movement);
    m_angularVelocity = add<QNPAttributeFloat>(this, "Angular Velocity", QNPAttribute::kTypeFloat, movement);
    auto* properties = add<QNPAttributeGroup>(this, "Properties", QNPAttribute::kTypeGroup);
    m_collisionType = add<QNPAttributeEnum>(this, "Collision Type", QNPAttribute::kTypeEnum, properties);
    m_collisionType->setChoices({{"kNoCollision", "No Collide"}, {"kCharacterCollision", "Collide"}});
    m_collisionType->setDefault("kCharacterCollision");
    m_destroyType = add<QNPAttributeEnum>(this, "Destroy Type", QNPAttribute::kTypeEnum, properties);
    m_destroyType->setChoices({{"kDestroyNo", "No Destroy"},
                                {"kDestroyCollision", "Destroy Character"},
                                {"kDestroyEnemyCollision", "Destroy Enemy"},
                                {"kDestroyAllCollision", "Destroy All"}});
    m_destroyType->setDefault("kDestroyNo");
}

// nullptr when the unit has no asset or its asset is not an obstacle.
QNModelAssetObstacle* QNModelObjectAssetUnit::obstacle() const {
    return dynamic_cast<QNModelAssetObstacle*>(asset());
}

QNModelComponentSpawner* QNModelObjectAssetUnit::spawner() const {
    return dynamic_cast<QNModelComponentSpawner*>(componentOfClass("QNModelComponentSpawner"));
}

QNModelComponentWakeup* QNModelObjectAssetUnit::wakeup() const {
    return dynamic_cast<QNModelComponentWakeup*>(componentOfClass("QNModelComponentWakeup"));
}

// Falls back to 1.0, the spawner's own default rate, when no spawner component is attached.
float QNModelObjectAssetUnit::spawnInterval() const {
    QNModelComponentSpawner* s = spawner();
    return s ? s->spawnRate() : 1.0f;
}

// The obstacle's "Idle Sound", or nullptr without an obstacle. QNPObjectAsset reads it as the
// sound it loops.
QNModel* QNModelObjectAssetUnit::loopSound() const {
    QNModelAssetObstacle* o = obstacle();
    return o ? o->idleSound() : nullptr;
}

const std::string& QNModelObjectAssetUnit::objectType() const {
    return m_objectType->selectedValue();
}
const std::string& QNModelObjectAssetUnit::movementType() const {
    return m_movementType->selectedValue();
}
const std::string& QNModelObjectAssetUnit::collisionType() const {
    return m_collisionType->selectedValue();
}
const std::string& QNModelObjectAssetUnit::destroyTypeKey() const {
    return m_destroyType->selectedValue();
}

// The preset is applied explicitly after set(), so the dependent attributes follow even when the
// type is changed through code rather than an edit.
void QNModelObjectAssetUnit::setObjectType(const std::string& key) {
    m_objectType->set(key);
    applyObjectTypePreset();
}

// The base class handles the change first. Any change of movement type shows both velocity
// attributes, whichever choice was made.
void QNModelObjectAssetUnit::attributeChanged(QNPAttribute* attribute) {
    QNModelObjectAsset::attributeChanged(attribute);
    if (attribute == m_objectType) {
        applyObjectTypePreset();
    } else if (attribute == m_movementType) {
        m_linearVelocity->show();
        m_angularVelocity->show();
    }
}

// Looks up the row for the selected object type and overwrites collision, destroy and movement
// types from it. Only bullet rows also reset the velocities; other types keep what the user
// entered. For example, kBulletObjectType gives kNoCollision, kDestroyCollision, kMovementLinear,
// a linear velocity of (-20,0) and an angular velocity of 0. kBulletCharacterObjectType gives the
// same velocities but with x = +20. If no row matches the selected key, nothing changes.
void QNModelObjectAssetUnit::applyObjectTypePreset() {
    struct Preset {
        const char* type;
        const char* collision;
        const char* destroy;
        const char* movement;
        bool bullet;
        float vx;
    };
    static const Preset kPresets[] = {
        {"kPlatformObjectType", "kCharacterCollision", "kDestroyNo", "kMovementLinear", false, 0},
        {"kPhysicsObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", false, 0},
        {"kEnemyObjectType", "kCharacterCollision", "kDestroyCollision", "kMovementLinear", false, 0},
        {"kBulletObjectType", "kNoCollision", "kDestroyCollision", "kMovementLinear", true, -20.0f},
        {"kBulletCharacterObjectType", "kNoCollision", "kDestroyEnemyCollision", "kMovementLinear", true,
         20.0f},
        {"kDecorationObjectType", "kNoCollision", "kDestroyNo", "kMovementLinear", false, 0},
        {"kWheelObjectType", "kCharacterCollision", "kDestroyNo", "kMovementPhysics", false, 0},
    };
    for (const Preset& p : kPresets) {
        if (!m_objectType->isSelected(p.type)) continue;
        m_collisionType->set(p.collision);
        m_destroyType->set(p.destroy);
        m_movementType->set(p.movement);
        if (p.bullet) {
            m_linearVelocity->set(ccp(p.vx, 0.0f));
            m_angularVelocity->set(0.0f);
        }
        // The keys in the table are distinct, so at most one row applies.
        return;
    }
}
