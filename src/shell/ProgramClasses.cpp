/*
 * Holds the table of model class names the model controller can create, and registers each row
 * with it. Each row pairs a name with a function that makes that name's creator. The table is
 * walked in order, so registration follows the rows, with the general settings first. Every row
 * uses typed, so each name maps to a creator of one fixed C++ type, and two names may share a
 * type. The creators build nothing during registration; models appear only when the controller
 * calls them.
 */
#include "shell/ProgramClasses.h"

#include "model/QNModelComponent.h"
#include "model/QNModelController.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNModelObjectButtonPowerup.h"
#include "navigation/QNModelObjectButtonPurchase.h"
#include "navigation/QNModelObjectImage.h"
#include "navigation/QNModelFont.h"
#include "navigation/QNModelObjectLabel.h"
#include "navigation/QNModelObjectControls.h"
#include "navigation/QNModelObjectLoadingBar.h"
#include "navigation/QNModelObjectEventObserver.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNNode.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelComponentDamage.h"
#include "objects/QNModelComponentHealth.h"
#include "objects/QNModelComponentMotion.h"
#include "objects/QNModelObjectGroup.h"
#include "objects/QNModelObjectInstance.h"
#include "objects/QNModelParticles.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNModelSpecialAssets.h"
#include "objects/QNModelUnit.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNModelAtlas.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNModelSprite.h"
#include "presentation/QNModelSpriteContainer.h"
#include "services/QNModelSound.h"
#include "world/QNModelLevelSection.h"
#include "world/QNModelLinker.h"
#include "world/QNModelObjectBackground.h"
#include "world/QNModelScreenScene.h"
#include "world/QNModelWorldComponents.h"

namespace qn {
namespace {

using Creator = QNModelController::Creator;

/// A model of a written type; the type carries its own class name.
template <typename Model> Creator typed(const char*) {
    // The class name is ignored. The creator is a capture-less lambda that default-constructs a
    // Model and returns it as a QNModel pointer, so each call gives a new object.
    return []() -> QNModel* { return new Model(); };
}

/// One class of the factory: its name and how its creator is made from that name.
struct ProgramClass {
    // The name the controller registers, which is also the argument handed to creator.
    const char* name;
    // A plain function pointer, so every row can point at an instantiation of typed; it turns the
    // row's name into the creator the controller keeps.
    Creator (*creator)(const char* className);
};

// The general settings come first: the loader starts every phase with them. A class whose own model
// type is not written yet is a compound model, asset object or component of its name.
const ProgramClass kProgramClasses[] = {
    {"QNModelGeneralSettings", typed<QNModelGeneralSettings>},
    {"QNModelAnimation", typed<QNModelAnimation>},
    {"QNModelAtlas", typed<QNModelAtlas>},
    {"QNModelFont", typed<QNModelFont>},
    {"QNModelLevelSection", typed<QNModelLevelSection>},
    {"QNModelLinker", typed<QNModelLinker>},
    {"QNModelScreen", typed<QNModelScreen>},
    {"QNModelScreenScene", typed<QNModelScreenScene>},
    {"QNModelSound", typed<QNModelSound>},
    {"QNModelSprite", typed<QNModelSprite>},
    {"QNModelSpriteContainer", typed<QNModelSpriteContainer>},
    {"QNModelComponentCharacterGameplaySettings", typed<QNModelComponentCharacterGameplaySettings>},
    {"QNModelComponentCharacterIcon", typed<QNModelComponentCharacterIcon>},
    {"QNModelComponentDamage", typed<QNModelComponentDamage>},
    {"QNModelComponentHealth", typed<QNModelComponentHealth>},
    {"QNModelComponentIsoJump", typed<QNModelComponentIsoJump>},
    {"QNModelComponentMotor", typed<QNModelComponentMotor>},
    {"QNModelComponentMove", typed<QNModelComponentMove>},
    {"QNModelComponentRotationMapper", typed<QNModelComponentRotationMapper>},
    {"QNModelComponentSlide", typed<QNModelComponentSlide>},
    {"QNModelComponentSpawner", typed<QNModelComponentSpawner>},
    {"QNModelComponentWakeup", typed<QNModelComponentWakeup>},
    {"QNModelComponentForcedMovement", typed<QNModelComponentForcedMovement>},
    {"QNModelComponentDeletionThreshold", typed<QNModelComponentDeletionThreshold>},
    {"QNNodeScene", typed<QNNodeScene>},
    {"QNNodeUI", typed<QNNodeUI>},
    {"QNNodeUIStart", typed<QNNodeUIStart>},
    {"QNModelAssetCharacter", typed<QNModelAssetCharacter>},
    {"QNModelAssetObstacle", typed<QNModelAssetObstacle>},
    {"QNModelAssetPowerup", typed<QNModelAssetPowerup>},
    {"QNModelObject", typed<QNModelObject>},
    {"QNModelObjectAccelerometer", typed<QNModelObjectAccelerometer>},
    // Files still name the plain object "QNModelObjectAsset"; it is created as a "QNModelObject".
    {"QNModelObjectAsset", typed<QNModelObject>},
    {"QNModelObjectAssetCharacter", typed<QNModelObjectAssetCharacter>},
    {"QNModelObjectAssetFlag", typed<QNModelObjectAssetFlag>},
    {"QNModelObjectAssetGatekeeper", typed<QNModelObjectAssetGatekeeper>},
    {"QNModelObjectAssetLight", typed<QNModelObjectAssetLight>},
    {"QNModelObjectAssetLogic", typed<QNModelObjectAssetLogic>},
    {"QNModelObjectAssetMirror", typed<QNModelObjectAssetMirror>},
    {"QNModelObjectAssetParticles", typed<QNModelObjectAssetParticles>},
    {"QNModelObjectAssetParticlesEmitter", typed<QNModelObjectAssetParticlesEmitter>},
    {"QNModelObjectAssetPath", typed<QNModelObjectAssetPath>},
    {"QNModelObjectAssetPowerup", typed<QNModelObjectAssetPowerup>},
    {"QNModelObjectAssetScreenJump", typed<QNModelObjectAssetScreenJump>},
    {"QNModelObjectAssetTeleport", typed<QNModelObjectAssetTeleport>},
    {"QNModelObjectAssetTrail", typed<QNModelObjectAssetTrail>},
    {"QNModelObjectAssetUnit", typed<QNModelObjectAssetUnit>},
    {"QNModelObjectBackground", typed<QNModelObjectBackground>},
    {"QNModelObjectButton", typed<QNModelObjectButton>},
    {"QNModelObjectButtonCharacterUnlock", typed<QNModelObjectButtonCharacterUnlock>},
    {"QNModelObjectButtonControl", typed<QNModelObjectButtonControl>},
    {"QNModelObjectButtonFacebook", typed<QNModelObjectButtonFacebook>},
    {"QNModelObjectButtonPowerup", typed<QNModelObjectButtonPowerup>},
    {"QNModelObjectButtonPurchase", typed<QNModelObjectButtonPurchase>},
    {"QNModelObjectButtonSoundControl", typed<QNModelObjectButtonSoundControl>},
    {"QNModelObjectButtonSwitch", typed<QNModelObjectButtonSwitch>},
    {"QNModelObjectButtonUrl", typed<QNModelObjectButtonUrl>},
    {"QNModelObjectCharacterSelector", typed<QNModelObjectCharacterSelector>},
    {"QNModelObjectEventObserver", typed<QNModelObjectEventObserver>},
    {"QNModelObjectGroup", typed<QNModelObjectGroup>},
    {"QNModelObjectImage", typed<QNModelObjectImage>},
    {"QNModelObjectInstance", typed<QNModelObjectInstance>},
    {"QNModelObjectLabel", typed<QNModelObjectLabel>},
    {"QNModelObjectLoadingBar", typed<QNModelObjectLoadingBar>},
    {"QNModelObjectLockButton", typed<QNModelObjectLockButton>},
    {"QNModelObjectManipulator", typed<QNModelObjectManipulator>},
    {"QNModelObjectUnlocker", typed<QNModelObjectUnlocker>},
    {"QNModelObjectSwipeControl", typed<QNModelObjectSwipeControl>},
};

} // namespace

// Passes each row of kProgramClasses to registerClass in table order, building each creator once
// here. For example, the QNModelObjectAsset row gives a creator that builds a QNModelObject, the
// same type as the QNModelObject row.
void registerProgramClasses(QNModelController& controller) {
    // No name appears twice in the table, though QNModelObject and QNModelObjectAsset share a
    // type.
    for (const ProgramClass& row : kProgramClasses) controller.registerClass(row.name, row.creator(row.name));
}

} // namespace qn
