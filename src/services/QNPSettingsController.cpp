/*
 * Keeps the player's progress in memory in one instance, created on first use, and moves it to and
 * from the user-default store. Construction schedules the refill tick on the director's scheduler
 * and computes defaults: character unlocks from the character models and powerup counts from
 * powerup buttons placed on screens. load() lays stored values over those defaults and marks the
 * instance loaded; save() writes only after that. update() turns due refills into inventory units,
 * and resetSettings() unschedules and releases the instance so the next sharedSettings() builds a
 * fresh one.
 */
#include "services/QNPSettingsController.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "framework/CCDirector.h"
#include "framework/CCScheduler.h"
#include "framework/CCUserDefault.h"
#include "model/QNModelController.h"
#include "model/QNModelGeneralSettings.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "navigation/QNLockStates.h"
#include "navigation/QNModelScreen.h"
#include "platform/Clock.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;

namespace {
// The shared instance; null until first use and after resetSettings.
QNPSettingsController* g_settings = nullptr;
// Set by any instance's load and never cleared, unlike the per-instance m_loaded.
bool g_loaded = false;

// Interval of the scheduled update, in seconds.
const float kRefillTickSeconds = 1.0f;

// The editor version saved next to the scores; loadScores compares it with the project's to accept
// or drop them.
const char* const kKeyYrVersion = "YR_Version";
const char* const kKeyScores = "QNP_Scores";
const char* const kKeyLockStates = "QNP_LockStates";
const char* const kKeyCheckpoints = "PQN_Checkpoints";
const char* const kKeyRefillCount = "QNP_RefillPowerup_count";
// Entry formats take an index; for example "QNP_Inventory_%d" with 3 gives "QNP_Inventory_3".
const char* const kKeyRefillEntry = "QNP_RefillPowerup_%d";
const char* const kKeyInventoryCount = "QNP_Inventory_count";
const char* const kKeyInventoryEntry = "QNP_Inventory_%d";
const char* const kKeyCharacterCount = "QNP_Characters_count";
const char* const kKeyCharacterEntry = "QNP_Character_%d";
const char* const kKeySelectedCharacter = "QNP_selectedCharacter";
const char* const kKeyRemoveAds = "QNP_removeAds";
const char* const kKeyFullScreen = "QNP_fullscreen";
const char* const kKeyMuteEffects = "QNP_muteEffectsSound";
const char* const kKeyMuteBackground = "QNP_muteBackgroundSound";

// Selection value of the "Purchase Method" enum that marks a character as free.
const char* const kFreePurchase = "kFree";

std::string entryKey(const char* format, int index) {
    // snprintf cuts keys longer than 63 characters; the formats here with an int index stay well
    // below that.
    char key[64];
    std::snprintf(key, sizeof key, format, index);
    return key;
}

std::string currentYrVersion() {
    QNModelGeneralSettings* general = QNModelGeneralSettings::generalSettings();
    // Without general settings the version is empty; saved that way, loadScores then takes its
    // empty-version branch.
    return general ? general->yrVersion() : std::string();
}

std::vector<QNModel*> characterModels() {
    // The order of this list gives the character indices used by m_characters.
    return QNModelController::sharedModelController()->modelsOfClass("QNModelAssetCharacter");
}

bool isFreeCharacter(const QNModel* character) {
    // A null character, or an attribute that is absent or not an enum, counts as not free.
    auto* method =
        character ? dynamic_cast<QNPAttributeEnum*>(character->attributeNamed("Purchase Method")) : nullptr;
    return method && method->isSelected(kFreePurchase);
}

/// Reads the numbered entries "<format>" 0…count−1. Saving writes them without gaps, so the first
/// missing one ends the list: a count left over from an older save then reads nothing extra.
template <typename Read> void readEntries(CCUserDefault* store, int count, const char* format, Read read) {
    for (int i = 0; i < count; ++i) {
        const std::string key = entryKey(format, i);
        if (!store->hasKey(key.c_str())) {
            CCLog("[QNPSettingsController] - %s missing: %d of %d entries read", key.c_str(), i, count);
            return;
        }
        // The key is passed on so each reader can name the entry it skips.
        read(key, store->getStringForKey(key.c_str()));
    }
}

/// Writes `values` as the numbered entries of `format` and their count, and forgets entries that an
/// earlier, longer list left beyond the new count.
void writeEntries(CCUserDefault* store, const char* countKey, const char* format,
                  const std::vector<std::string>& values) {
    // The old count is read before it is overwritten; for example old 5, new 3 writes entries 0–2,
    // deletes 3 and 4, then stores 3.
    const int previous = store->getIntegerForKey(countKey, 0);
    for (size_t i = 0; i < values.size(); ++i)
        store->setStringForKey(entryKey(format, (int)i).c_str(), values[i]);
    for (int i = (int)values.size(); i < previous; ++i) store->deleteValueForKey(entryKey(format, i).c_str());
    store->setIntegerForKey(countKey, (int)values.size());
}

} // namespace

QNPSettingsController* QNPSettingsController::sharedSettings() {
    // The constructor computes defaults from the models present at this first call.
    if (!g_settings) g_settings = new QNPSettingsController();
    return g_settings;
}

void QNPSettingsController::resetSettings() {
    if (!g_settings) return;
    QNPSettingsController* old = g_settings;
    // Cleared before release so the next sharedSettings() builds a new instance instead of
    // returning this one.
    g_settings = nullptr;
    // The scheduler holds the instance: without this it would live on and keep granting refills to
    // an inventory nobody reads.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(old);
    old->release();
}

bool QNPSettingsController::hasLoaded() {
    return g_loaded;
}

QNPSettingsController::QNPSettingsController() {
    // Repeats every second, starting unpaused.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(QNPSettingsController::update), this, kRefillTickSeconds, false);
    resetCharacters();
    loadInventoryDefaults();
}

QNPSettingsController::~QNPSettingsController() = default;

std::int64_t QNPSettingsController::now() {
    // Whole seconds, the unit of refill starts and intervals.
    return (std::int64_t)std::floor(qn::nowSeconds());
}

void QNPSettingsController::resetCharacters() {
    m_characters.clear();
    // Holds only without character models; otherwise the loop overwrites index 0 with whether the
    // first model is free.
    m_characters[0] = true;
    const std::vector<QNModel*> characters = characterModels();
    for (size_t i = 0; i < characters.size(); ++i) m_characters[(int)i] = isFreeCharacter(characters[i]);
    m_selectedCharacter = 0;
    // Refills and inventory are emptied too, which is why every caller follows with
    // loadInventoryDefaults.
    m_refills.clear();
    m_inventory.clear();
}

void QNPSettingsController::loadInventoryDefaults() {
    CCLog("[QNPSettingsController] - loadInventoryMap");
    QNModelController* controller = QNModelController::sharedModelController();
    // Children of every screen of both classes; powerup buttons that sit on no screen are ignored
    // below.
    std::set<const QNModel*> onScreens;
    for (const char* screenClass : {"QNModelScreen", "QNModelScreenScene"}) {
        for (QNModel* model : controller->modelsOfClass(screenClass))
            if (auto* screen = dynamic_cast<QNModelScreen*>(model))
                onScreens.insert(screen->children().begin(), screen->children().end());
    }
    for (QNModel* button : controller->modelsOfClass("QNModelObjectButtonPowerup")) {
        if (!onScreens.count(button)) continue;
        auto* maxRefill = dynamic_cast<QNPAttributeFloat*>(button->attributeNamed("Max Refill"));
        // The float maximum is truncated; zero or less means the button gives no default.
        const int maximum = maxRefill ? (int)maxRefill->value() : 0;
        if (maximum <= 0) continue;
        auto* selection = dynamic_cast<QNPAttributeEnum*>(button->attributeNamed("Powerup Selection"));
        unsigned id = 0;
        // The selection must parse as an unsigned id naming an existing model; the count is keyed
        // by that powerup's id, not the button's.
        if (!selection || !qn::readUnsignedId(selection->selectedValue(), &id) || !controller->modelById(id))
            continue;
        // Several buttons for one powerup: the last one read sets the count.
        m_inventory[id] = maximum;
        CCLog("[QNPSettingsController] - refill - %d", maximum);
    }
}

void QNPSettingsController::loadScores() {
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    const std::string text = store->getStringForKey(kKeyScores);
    const std::string stored = store->getStringForKey(kKeyYrVersion);
    const std::string current = currentYrVersion();
    // A save without a stored version is read with the flag set; one from another version is not
    // read, and in-memory scores stay.
    if (stored == current) {
        qn::readScoreTable(text, false, qn::scoreRecords());
    } else if (stored.empty()) {
        qn::readScoreTable(text, true, qn::scoreRecords());
    } else {
        CCLog("[QNPSettingsController] - scores of editor version %s dropped (project is %s)", stored.c_str(),
              current.c_str());
    }
}

void QNPSettingsController::load() {
    // Defaults first; stored inventory entries then overwrite per id, and ids absent from the save
    // keep their default.
    loadInventoryDefaults();
    CCLog("[QNPSettingsController] - load");
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    loadScores();

    qn::lockStates() = qn::readLockTable(store->getStringForKey(kKeyLockStates));
    // Locks are refreshed only after the table has been replaced.
    qn::refreshAllLocks();
    qn::checkpointRecords() = qn::readCheckpointTable(store->getStringForKey(kKeyCheckpoints));

    readEntries(store, store->getIntegerForKey(kKeyRefillCount), kKeyRefillEntry,
                [this](const std::string& key, const std::string& value) {
                    CCLog("REFILL value: %s", value.c_str());
                    qn::QNRefillRecord record;
                    if (!qn::readRefillEntry(value, &record)) {
                        CCLog("[QNPSettingsController] - %s skipped: '%s' is not id:maximum:interval:start",
                              key.c_str(), value.c_str());
                        return;
                    }
                    // Keyed by powerup, so a later entry for the same id replaces an earlier one.
                    m_refills[record.powerupId] = record;
                    CCLog("REFILL %d: %u:%d:%d:%lld", (int)m_refills.size() - 1, record.powerupId,
                          record.maximum, record.interval, (long long)record.start);
                });

    const int inventoryCount = store->getIntegerForKey(kKeyInventoryCount);
    CCLog("invenotory count: %d", inventoryCount);
    readEntries(store, inventoryCount, kKeyInventoryEntry,
                [this](const std::string& key, const std::string& value) {
                    CCLog("load invenotory: %s = %s", key.c_str(), value.c_str());
                    unsigned id = 0;
                    int count = 0;
                    if (qn::readPairEntry(value, &id, &count))
                        m_inventory[id] = count;
                    else
                        CCLog("[QNPSettingsController] - %s skipped: '%s' is not id:count", key.c_str(),
                              value.c_str());
                });

    const int characterCount = store->getIntegerForKey(kKeyCharacterCount);
    CCLog("characters count: %d", characterCount);
    readEntries(store, characterCount, kKeyCharacterEntry,
                [this](const std::string& key, const std::string& value) {
                    CCLog("load character: %s = %s", key.c_str(), value.c_str());
                    unsigned index = 0;
                    int unlocked = 0;
                    // The bound keeps the cast to int non-negative; only a flag of exactly 1
                    // counts as unlocked.
                    if (qn::readPairEntry(value, &index, &unlocked) && index <= (unsigned)INT32_MAX)
                        m_characters[(int)index] = unlocked == 1;
                    else
                        CCLog("[QNPSettingsController] - %s skipped: '%s' is not index:flag", key.c_str(),
                              value.c_str());
                });

    m_selectedCharacter = store->getIntegerForKey(kKeySelectedCharacter, 0);
    m_removeAds = store->getBoolForKey(kKeyRemoveAds, false);
    m_fullScreen = store->getBoolForKey(kKeyFullScreen, false);
    m_muteEffects = store->getBoolForKey(kKeyMuteEffects, false);
    m_muteBackground = store->getBoolForKey(kKeyMuteBackground, false);
    // Only from here on does this instance accept save().
    m_loaded = true;
    g_loaded = true;
    CCLog("[QNPSettingsController] - load complete");
}

void QNPSettingsController::save() {
    if (!m_loaded) {
        CCLog("[QNPSettingsController] - save while not loaded  = reset - issue prevented");
        return;
    }
    CCLog("[QNPSettingsController] - save");
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    // The current version goes out with the scores so the next load picks the matching branch.
    store->setStringForKey(kKeyYrVersion, currentYrVersion());
    store->setStringForKey(kKeyScores, qn::writeScoreTable(qn::scoreRecords()));
    store->setStringForKey(kKeyLockStates, qn::writeLockTable(qn::lockStates()));
    store->setStringForKey(kKeyCheckpoints, qn::writeCheckpointTable(qn::checkpointRecords()));

    std::vector<std::string> entries;
    // Maps iterate in key order, so entries go out sorted by id and without gaps.
    for (const auto& refill : m_refills) entries.push_back(qn::writeRefillEntry(refill.second));
    writeEntries(store, kKeyRefillCount, kKeyRefillEntry, entries);
    entries.clear();
    for (const auto& item : m_inventory) entries.push_back(qn::writePairEntry(item.first, item.second));
    writeEntries(store, kKeyInventoryCount, kKeyInventoryEntry, entries);
    entries.clear();
    for (const auto& character : m_characters)
        if (character.first >= 0)
            entries.push_back(qn::writePairEntry((unsigned)character.first, character.second ? 1 : 0));
    writeEntries(store, kKeyCharacterCount, kKeyCharacterEntry, entries);

    store->setIntegerForKey(kKeySelectedCharacter, m_selectedCharacter);
    store->setBoolForKey(kKeyRemoveAds, m_removeAds);
    store->setBoolForKey(kKeyFullScreen, m_fullScreen);
    store->setBoolForKey(kKeyMuteEffects, m_muteEffects);
    store->setBoolForKey(kKeyMuteBackground, m_muteBackground);
    // One flush after every write.
    store->flush();
    CCLog("[QNPSettingsController] - save complete");
}

void QNPSettingsController::update(float dt) {
    (void)dt;
    const std::int64_t time = now();
    std::vector<qn::QNRefillRecord> due;
    // Due records are collected first, because erasing from m_refills inside its own loop would
    // invalidate the iterator.
    for (const auto& refill : m_refills)
        if (time - refill.second.start >= refill.second.interval) due.push_back(refill.second);
    for (const qn::QNRefillRecord& record : due) {
        // operator[] creates a missing count at 0, so the first unit makes it 1.
        const int count = ++m_inventory[record.powerupId];
        m_refills.erase(record.powerupId);
        // However long the program was away, one unit is granted and the next interval starts now.
        if (count < record.maximum) {
            qn::QNRefillRecord next = record;
            next.start = time;
            m_refills[record.powerupId] = next;
        }
    }
}

bool QNPSettingsController::isCharacterUnlocked(int index) {
    auto found = m_characters.find(index);
    if (found != m_characters.end()) return found->second;
    const std::vector<QNModel*> characters = characterModels();
    // Negative or out-of-range indices are locked, and the answer is remembered, so models added
    // later do not change it.
    const bool unlocked = index >= 0 && index < (int)characters.size() && isFreeCharacter(characters[index]);
    m_characters[index] = unlocked;
    return unlocked;
}

void QNPSettingsController::unlockCharacter(int index) {
    if (index >= 0) m_characters[index] = true;
}

int QNPSettingsController::inventoryCount(const QNModel* powerupModel) const {
    return powerupModel ? inventoryCountForId(powerupModel->id()) : 0;
}

void QNPSettingsController::setInventoryCount(const QNModel* powerupModel, int count) {
    if (powerupModel) m_inventory[powerupModel->id()] = count;
}

int QNPSettingsController::inventoryCountForId(unsigned powerupId) const {
    auto found = m_inventory.find(powerupId);
    return found == m_inventory.end() ? 0 : found->second;
}

void QNPSettingsController::startRefill(unsigned powerupId, int minutes, int maximum) {
    // A zero interval would grant a unit every tick.
    if (minutes <= 0 || m_refills.count(powerupId)) return;
    // operator[] inserts 0 for an unknown id; for example maximum 5 with 5 owned starts nothing.
    if (m_inventory[powerupId] >= maximum) return;
    qn::QNRefillRecord record;
    record.start = now();
    // For example 10 minutes gives an interval of 600 seconds.
    record.interval = minutes * 60;
    record.powerupId = powerupId;
    record.maximum = maximum;
    m_refills[powerupId] = record;
}

int QNPSettingsController::secondsUntilRefill(unsigned powerupId) const {
    auto found = m_refills.find(powerupId);
    if (found == m_refills.end()) return 0;
    // For example start 1000, interval 600, now 1450 leaves 150 seconds.
    const std::int64_t left = found->second.start + found->second.interval - now();
    return left < 0 ? 0 : (int)left;
}

std::string QNPSettingsController::screenPlayedKey(const std::string& name) {
    std::string key = "ScreenPlayed-" + name;
    for (char& c : key)
        if (c == ' ') c = '_';
    return key;
}

int QNPSettingsController::screenPlayedCount(const std::string& name) const {
    return CCUserDefault::sharedUserDefault()->getIntegerForKey(screenPlayedKey(name).c_str(), 0);
}

void QNPSettingsController::markScreenPlayed(const std::string& name) {
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    std::string key = screenPlayedKey(name);
    // Written and flushed at once, whether or not the instance has loaded.
    store->setIntegerForKey(key.c_str(), store->getIntegerForKey(key.c_str(), 0) + 1);
    store->flush();
}

void QNPSettingsController::resetAllProgress() {
    CCLog("[QNPSettingsController] - resetAllProgress");
    // The global tables are cleared here; the final save is refused if this instance never loaded.
    qn::scoreRecords().clear();
    qn::checkpointRecords().clear();
    qn::clearLockStates();
    resetCharacters();
    loadInventoryDefaults();
    save();
}
