/*
 * Turns a world model into the runtime object that plays it, picking the constructor by the
 * model's class name. Instances are resolved by building their target through createObject again
 * and then laying the instance's position, rotation and scale over the result. A file-wide depth
 * counter bounds how far such chains of instances recurse. Characters may be swapped for the
 * player's selected character asset. Powerups may be skipped by a random roll against their
 * appearance chance. An unknown class name gives nullptr.
 */
#include "objects/QNPObjectFactory.h"

#include <cstdlib>
#include <string>

#include "model/QNModelController.h"
#include "navigation/QNModelObjectLabel.h"
#include "navigation/QNPObjectText.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelObjectInstance.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNModelSpecialAssets.h"
#include "objects/QNModelUnit.h"
#include "objects/QNObjectEnvironment.h"
#include "objects/QNPObject.h"
#include "objects/QNModelParticles.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPObjectAssetParticles.h"
#include "objects/QNPObjectAssetPowerup.h"
#include "objects/QNPObjectAssetUnit.h"
#include "objects/QNPObjectAssetGatekeeper.h"
#include "objects/QNPObjectAssetLogic.h"
#include "objects/QNPObjectAssetPath.h"
#include "objects/QNPObjectAssetScreenJump.h"
#include "objects/QNPObjectAssetTeleport.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNPObjectAssetFlag.h"
#include "presentation/QNPObjectAssetLight.h"
#include "presentation/QNPObjectAssetMirror.h"
#include "presentation/QNPObjectAssetTrail.h"

using namespace cocos2d;

namespace {

/// Deepest chain of instances followed; a deeper one is treated as broken.
constexpr int kMaxInstanceDepth = 32;
// Number of instance resolutions currently on the call stack. It is raised and lowered around each
// nested createObject, so it is back to zero after every top-level call.
int s_instanceDepth = 0;

// Builds the instance's referenced model and places the result with the instance's transform. A
// null reference is logged only when referenceId is non-negative; either way the instance yields
// nullptr.
QNPObject* createFromInstance(QNModelObjectInstance* instance) {
    QNModel* target = instance->reference();
    if (!target) {
        if (instance->referenceId() >= 0) {
            CCLog("[QNPObjectFactory] - instance %u: reference %lld is missing or loops back", instance->id(),
                  instance->referenceId());
        }
        return nullptr;
    }
    // With kMaxInstanceDepth 32, the 33rd nested instance in a chain returns nullptr. Every
    // instance above it then returns nullptr too, because each one fails when its target fails.
    if (s_instanceDepth >= kMaxInstanceDepth) {
        CCLog("[QNPObjectFactory] - instance %u: chain of references too deep", instance->id());
        return nullptr;
    }
    ++s_instanceDepth;
    QNPObject* object = createObject(target);
    --s_instanceDepth;
    if (!object) return nullptr;
    // The instance's transform overwrites whatever position, rotation and scale the target object
    // was created with, rather than composing with them.
    object->setPosition(instance->position(0, 0));
    object->setRotation(instance->rotation(0, 0));
    const CCPoint scale = instance->scale(0, 0);
    object->setScaleX(scale.x);
    object->setScaleY(scale.y);
    // Bounds are recomputed after the new transform, so an asset object does not keep the box from
    // its creation transform.
    if (auto* asset = dynamic_cast<QNPObjectAsset*>(object)) asset->updateBounds();
    return object;
}

// When the environment's selected index falls inside the list of QNModelAssetCharacter models, a
// fresh QNModelObjectAssetCharacter copies the placed model's transform, depth and opacity and
// takes the selected asset. Otherwise the placed model is used with its own asset. In both cases
// the asset must be valid at the placed scale, or no character is made. For example, with three
// character assets, index 1 builds from the second one, while index 3 or -1 falls back to the
// placed model.
QNPObject* createCharacter(QNModelObjectAssetCharacter* placed) {
    QNModelController* controller = QNModelController::sharedModelController();
    const std::vector<QNModel*>& characters = controller->modelListOfClass("QNModelAssetCharacter");
    const int index = QNObjectEnvironment::current()->selectedCharacterIndex();
    const CCPoint scale = placed->scale(0, 0);
    QNModelObjectAssetCharacter* built = placed;
    if (index >= 0 && index < (int)characters.size()) {
        auto* asset = dynamic_cast<QNModelAssetCharacter*>(characters[(std::size_t)index]);
        if (!asset || !asset->isValidAtScale(scale.x, scale.y)) return nullptr;
        built = dynamic_cast<QNModelObjectAssetCharacter*>(
            controller->createModel("QNModelObjectAssetCharacter"));
        if (!built) return nullptr;
        built->setPosition(placed->position(0, 0));
        built->setRotation(placed->rotation(0, 0));
        built->setScale(scale);
        built->setDepth(placed->depth());
        built->setOpacity(placed->opacity(0, 0));
        built->setAsset(asset);
    } else {
        QNModelAsset* own = placed->asset();
        if (!own || !own->isValidAtScale(scale.x, scale.y)) return nullptr;
    }
    QNPObjectAssetCharacter* character = QNPObjectAssetCharacter::create(built);
    if (!character) return nullptr;
    // The environment is told only after creation succeeded, so a failed character is never
    // registered.
    QNObjectEnvironment::current()->characterCreated(character);
    CCLog("character created");
    return character;
}

// Rolls the powerup's appearance chance and returns nullptr when the roll misses, so that powerup
// is not placed this time.
QNPObject* createPowerup(QNModelObjectAssetPowerup* model) {
    QNModelAssetPowerup* asset = model->powerup();
    if (!asset) return nullptr;
    const float value = asset->appearanceChance();
    // Clamps to 0..100 and truncates: 42.7 gives 42. Values of 100 or more skip the roll entirely.
    const int chance = value >= 100.0f ? 100 : value <= 0.0f ? 0 : (int)value;
    if (chance < 100) {
        // r ranges over 0..99, and the powerup is skipped only when r > chance, so chance + 1 of
        // the 100 values pass. A chance of 30 appears on r 0..30, and a chance of 0 still appears
        // on r 0.
        const int r = std::rand() % 100;
        if (r > chance) return nullptr;
    }
    return QNPObjectAssetPowerup::create(model);
}

/// The runtime `Object` of a model that must be a `Model`; nullptr for any other model.
template <typename Object, typename Model> QNPObject* createSpecial(QNModel* model) {
    auto* typed = dynamic_cast<Model*>(model);
    return typed ? Object::create(typed) : nullptr;
}

} // namespace

// Dispatches on className() and hands the model to the matching runtime type's create. A null
// model or a name matching no branch returns nullptr. createFromInstance also reaches this
// function recursively.
QNPObject* createObject(QNModel* model) {
    if (!model) return nullptr;
    const std::string& name = model->className();
    if (name == "QNModelObjectInstance") {
        auto* instance = dynamic_cast<QNModelObjectInstance*>(model);
        return instance ? createFromInstance(instance) : nullptr;
    }
    if (name == "QNModelObjectAssetUnit") {
        auto* unit = dynamic_cast<QNModelObjectAssetUnit*>(model);
        return unit ? QNPObjectAssetUnit::create(unit) : nullptr;
    }
    if (name == "QNModelObjectAssetCharacter") {
        auto* character = dynamic_cast<QNModelObjectAssetCharacter*>(model);
        return character ? createCharacter(character) : nullptr;
    }
    if (name == "QNModelObjectLabel") {
        auto* label = dynamic_cast<QNModelObjectLabel*>(model);
        return label ? QNPObjectText::create(label) : nullptr;
    }
    if (name == "QNModelObjectAssetPowerup") {
        auto* powerup = dynamic_cast<QNModelObjectAssetPowerup*>(model);
        return powerup ? createPowerup(powerup) : nullptr;
    }
    if (name == "QNModelObjectAssetLight") return QNPObjectAssetLight::create(dynamic_cast<QNModelObjectAssetLight*>(model));
    if (name == "QNModelObjectAssetLogic") return createSpecial<QNPObjectAssetLogic, QNModelObjectAssetLogic>(model);
    if (name == "QNModelObjectAssetTrail") return QNPObjectAssetTrail::create(dynamic_cast<QNModelObjectAssetTrail*>(model));
    if (name == "QNModelObjectAssetFlag") return QNPObjectAssetFlag::create(dynamic_cast<QNModelObjectAssetFlag*>(model));
    if (name == "QNModelObjectAssetPath") return createSpecial<QNPObjectAssetPath, QNModelObjectAssetPath>(model);
    if (name == "QNModelObjectAssetTeleport")
        return createSpecial<QNPObjectAssetTeleport, QNModelObjectAssetTeleport>(model);
    if (name == "QNModelObjectAssetGatekeeper")
        return createSpecial<QNPObjectAssetGatekeeper, QNModelObjectAssetGatekeeper>(model);
    if (name == "QNModelObjectAssetMirror") return QNPObjectAssetMirror::create(dynamic_cast<QNModelObjectAssetMirror*>(model));
    if (name == "QNModelObjectAssetParticles") {
        auto* particles = dynamic_cast<QNModelObjectAssetParticles*>(model);
        return particles ? QNPObjectAssetParticles::create(particles) : nullptr;
    }
    if (name == "QNModelObjectAssetScreenJump")
        return createSpecial<QNPObjectAssetScreenJump, QNModelObjectAssetScreenJump>(model);
    return nullptr;
}
