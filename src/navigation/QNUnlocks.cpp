/*
 * Keeps the coin balance that locks and characters are paid with, and unlocks characters and lock
 * buttons. A character index is always a position in characterModels(), and the settings
 * controller stores unlocked and selected characters by that index. evaluateUnlocker chooses by
 * unlock type: a character unlock matches characters by display name, while a button unlock clears
 * one named lock state or the scene locks of the current or next section. unlockRandomCharacter
 * chains affordableLockedCharacters, payCoins and unlockAndSelectCharacter, in that order.
 */
#include "navigation/QNUnlocks.h"

#include <algorithm>
#include <cstdlib>

#include "framework/CCObject.h"
#include "model/QNModelController.h"
#include "navigation/QNLockStates.h"
#include "navigation/QNModelObjectLocks.h"
#include "navigation/QNPNavigationController.h"
#include "services/QNPlatformServices.h"
#include "services/QNPSettingsController.h"
#include "world/QNScoreRecords.h"

using cocos2d::CCLog;

namespace qn {

double coinsTotal() {
    return scoreRecord("").coins.total;
}

bool payCoins(float price) {
    QNScoreItem& coins = scoreRecord("").coins;
    // A NaN price or total also fails this test, so nothing is paid.
    if (!(coins.total >= price)) return false;
    // The check uses the untruncated price, but the subtraction drops the fraction: a total of
    // 12.9 and a price of 12.7 pass and take 12, leaving 0.9, while a total of 12.5 fails even
    // though 12 would fit.
    coins.total -= (double)(long long)price;
    // For example, current 30 and total 40 with a price of 15 give a total of 25 and a current of
    // 25.
    coins.current = std::min(coins.current, coins.total);
    return true;
}

int characterIndexOfId(unsigned id) {
    const std::vector<QNModel*> characters = characterModels();
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (characters[i]->id() == id) return (int)i;
    return -1;
}

QNModel* characterAt(int index) {
    const std::vector<QNModel*> characters = characterModels();
    return index >= 0 && index < (int)characters.size() ? characters[index] : nullptr;
}

bool unlockAndSelectCharacter(int index) {
    // The index is checked before the settings are touched, and they are saved once, after both
    // the unlock and the selection.
    if (!characterAt(index)) return false;
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    settings->unlockCharacter(index);
    settings->setSelectedCharacter(index);
    settings->save();
    return true;
}

std::vector<int> affordableLockedCharacters() {
    std::vector<int> candidates;
    const std::vector<QNModel*> characters = characterModels();
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    const double total = coinsTotal();
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Characters sold for money, videos or links are never drawn with coins.
        if (characterPurchaseMethod(characters[i]) != "kInGameCurrency") continue;
        if (settings->isCharacterUnlocked((int)i)) continue;
        if (characterPrice(characters[i]) <= total) candidates.push_back((int)i);
    }
    return candidates;
}

namespace {

// Every character with that display name is unlocked, none is selected, and the settings are saved
// even when no name matched.
void unlockCharacterNamed(const std::string& name) {
    const std::vector<QNModel*> characters = characterModels();
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    for (std::size_t i = 0; i < characters.size(); ++i)
        if (characters[i]->displayName() == name) settings->unlockCharacter((int)i);
    settings->save();
}

// The section number is compared as its decimal text. Only lock buttons that lead to a scene are
// cleared, and their state is keyed by the button's display name.
void unlockSceneLocks(int sectionId) {
    const std::string id = std::to_string(sectionId);
    for (QNModel* model : QNModelController::sharedModelController()->modelsOfClass("QNModelObjectLockButton")) {
        auto* lock = dynamic_cast<QNModelObjectLockButton*>(model);
        if (lock && lock->destination() == "kSceneDestination" && lock->sceneText() == id)
            lockState(lock->displayName()) = false;
    }
}

} // namespace

void evaluateUnlocker(QNModel* model) {
    auto* unlocker = dynamic_cast<QNModelObjectUnlocker*>(model);
    if (!unlocker) return;
    const std::string object = unlocker->object();
    if (object.empty()) return;
    if (unlocker->unlockType() == "kCharacterUnlock") {
        unlockCharacterNamed(object);
        return;
    }
    // Unlock types other than the two handled here are ignored.
    if (unlocker->unlockType() != "kButtonUnlock") return;
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    if (object == "kUnlockCurrent" || object == "kUnlockNext") {
        int section = nav->startSection();
        if (object == "kUnlockNext") section = nav->nextSectionInWorld(section);
        // The section must be positive to be unlocked.
        if (section > 0) unlockSceneLocks(section);
    } else {
        lockState(object) = false;
    }
}

int unlockRandomCharacter() {
    const std::vector<int> candidates = affordableLockedCharacters();
    if (candidates.empty()) {
        QNPlatformServices::sharedServices()->showMessage("Sorry!  You don't have enough currency to unlock this character.");
        return -1;
    }
    // The list is not empty here, so the modulo never divides by zero.
    const int index = candidates[std::rand() % candidates.size()];
    // Paying comes before the unlock and the save.
    payCoins(characterPrice(characterAt(index)));
    unlockAndSelectCharacter(index);
    return index;
}

} // namespace qn
