/*
 * Registers a snapshot provider that writes the settings store as one JSON object, read afresh
 * each time a snapshot is taken.
 */
#include "shell/SettingsSnapshotFields.h"

#include "navigation/QNLockStates.h"
#include "services/QNPSettingsController.h"
#include "shell/Snapshot.h"

namespace qn {

void registerSettingsSnapshotFields() {
    Snapshot::addProvider("settings", [](JsonWriter& json) {
        QNPSettingsController* settings = QNPSettingsController::sharedSettings();
        json.beginObject();
        json.key("removeAds").value(settings->removeAds());
        json.key("fullScreen").value(settings->fullScreen());
        json.key("muteEffects").value(settings->muteEffects());
        json.key("muteMusic").value(settings->muteBackground());
        json.key("selectedCharacter").value(settings->selectedCharacter());
        // Inventory keys are numbers turned into strings, since JSON object keys must be strings.
        json.key("inventory").beginObject();
        for (const auto& item : settings->inventory())
            json.key(std::to_string(item.first)).value(item.second);
        json.endObject();
        json.key("locks").beginObject();
        // Lock states are copied under their own names, in the table's iteration order.
        for (const auto& lock : lockStates()) json.key(lock.first).value(lock.second);
        json.endObject();
        json.endObject();
    });
}

} // namespace qn
