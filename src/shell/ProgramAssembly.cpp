#include "shell/ProgramAssembly.h"

#include "model/QNModelController.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNModelObjectButtonPowerup.h"
#include "navigation/QNModelObjectButtonPurchase.h"
#include "navigation/QNModelObjectLabel.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNNode.h"
#include "navigation/QNPObjectButton.h"
#include "navigation/QNSceneBuildHooks.h"
#include "objects/QNComponentMove.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNPGameplayParameters.h"
#include "services/QNSound.h"
#include "shell/ProgramClasses.h"
#include "shell/ProgramWidgets.h"
#include "world/QNModelLevelSection.h"

namespace qn {
namespace {

/// The refreshes of the models whose cached choices depend on other models.
void installRefreshHooks(QNModelController& controller) {
    QNModelRefreshHooks hooks;
    hooks.relinkStartNodes = refreshAllNodeOutputs;
    hooks.labels = QNModelObjectLabel::refreshAllLabels;
    hooks.powerupButtons = QNModelObjectButtonPowerup::refreshAllPowerupChoices;
    hooks.purchaseButtons = QNModelObjectButtonPurchase::refreshAllPowerupChoices;
    hooks.unlockerLocks = QNModelObjectUnlocker::refreshAllLockChoices;
    hooks.unlockerCharacters = QNModelObjectUnlocker::refreshAllCharacterChoices;
    hooks.characterUnlockButtons = QNModelObjectButtonCharacterUnlock::refreshAll;
    controller.refreshHooks() = hooks;
}

/// Navigation finds the world of a level section without knowing the world's models.
void installSectionParentLookup() {
    setSectionParentLookup([](QNModel* model) {
        auto* section = dynamic_cast<QNModelLevelSection*>(model);
        return section ? section->parentScreenId() : -1;
    });
}

/// The next world reads the gameplay values of the general settings just read, not those of an
/// earlier project.
void installSettingsReadHook() {
    QNModelGeneralSettings::setSettingsReadHook([](const QNModelGeneralSettings& settings) {
        QNPGameplayParameters::shared()->resetFromSettings(&settings);
    });
}

} // namespace

void assembleProgram() {
    QNModelController* controller = QNModelController::sharedModelController();
    registerProgramClasses(*controller);
    // Collision shapes are not factory classes: they live inside their asset's attribute, are never
    // registered and never read from files of their own, so the shape attribute gets a factory.
    installShapeFactory();
    installSectionParentLookup();
    installRefreshHooks(*controller);
    installSettingsReadHook();
    // A move with "Forced Switch Button" flips every switch, which lives in navigation.
    QNComponentMove::setSwitchToggleHook(QNPObjectButtonSwitch::toggleAllSwitchStates);
    registerWidgetClasses();
    installSound();
}

} // namespace qn
