#include "shell/ProgramAssembly.h"

#include "model/QNModelController.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNModelObjectLabel.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNNode.h"
#include "navigation/QNSceneBuildHooks.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNPGameplayParameters.h"
#include "services/QNSound.h"
#include "shell/ProgramClasses.h"
#include "shell/ProgramWidgets.h"
#include "world/QNModelLevelSection.h"

namespace qn {
namespace {

/// The refreshes of the models whose cached choices depend on other models. The powerup and
/// purchase buttons are still plain models that cache nothing.
void installRefreshHooks(QNModelController& controller) {
    QNModelRefreshHooks hooks;
    hooks.relinkStartNodes = refreshAllNodeOutputs;
    hooks.labels = QNModelObjectLabel::refreshAllLabels;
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
    registerWidgetClasses();
    installSound();
}

} // namespace qn
