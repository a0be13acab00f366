// The settings store in process: timed refills on the simulated clock, saving only after a load,
// the reset of all progress, and entries that a damaged or older save left incomplete.

#include <gtest/gtest.h>

#include "framework/CCDirector.h"
#include "framework/CCScheduler.h"
#include "framework/CCUserDefault.h"
#include "navigation/QNLockStates.h"
#include "platform/Clock.h"
#include "services/QNPSettingsController.h"
#include "TestSupport.h"
#include "world/QNScoreRecords.h"

namespace {

using cocos2d::CCUserDefault;

class SettingsStore : public ::testing::Test {
protected:
    // The shared user default is purged after its file path is set, so it rereads from this test's
    // temporary store. Settings, score records and lock states are process-wide and are cleared
    // here for each test.
    void SetUp() override {
        qn::useSimulatedClock(1000000);
        CCUserDefault::setStoreFilePath(m_dir.file("store.xml"));
        CCUserDefault::purgeSharedUserDefault();
        QNPSettingsController::resetSettings();
        qn::scoreRecords().clear();
        qn::lockStates().clear();
    }
    void TearDown() override {
        QNPSettingsController::resetSettings();
        CCUserDefault::purgeSharedUserDefault();
    }
    /// Settings loaded from a store holding `entries`.
    QNPSettingsController* loadFrom(const std::vector<std::pair<const char*, std::string>>& entries) {
        // Entries are flushed to disk before load, so load reads them through the store just as it
        // would at launch.
        CCUserDefault* store = CCUserDefault::sharedUserDefault();
        for (const auto& entry : entries) store->setStringForKey(entry.first, entry.second);
        store->flush();
        QNPSettingsController* settings = QNPSettingsController::sharedSettings();
        settings->load();
        return settings;
    }

    qntest::TempDir m_dir;
};

TEST_F(SettingsStore, ARefillGrantsOneUnitPerIntervalUpToItsMaximum) {
    QNPSettingsController* settings = loadFrom({});
    settings->setInventoryCountForId(7, 1);
    // With arguments 2 and 3, the interval works out to 120 seconds: after 30 seconds, 90 remain.
    // The count stops at 3.
    settings->startRefill(7, 2, 3);
    qn::advanceSimulatedClock(30);
    // A refill already runs for id 7, so the new arguments are ignored and the first refill's 90
    // seconds remain.
    settings->startRefill(7, 5, 9); // one runs already: nothing changes
    EXPECT_EQ(settings->secondsUntilRefill(7), 90);

    qn::advanceSimulatedClock(90);
    // After 120 seconds, update grants one unit (count 2). The count is still below 3, so the
    // refill stays and a new 120-second interval begins.
    settings->update(1);
    EXPECT_EQ(settings->inventoryCountForId(7), 2);
    ASSERT_EQ(settings->refills().count(7), 1u);
    EXPECT_EQ(settings->secondsUntilRefill(7), 120);

    // Away for ten intervals: one unit, and the last interval would start now.
    qn::advanceSimulatedClock(1200);
    EXPECT_EQ(settings->secondsUntilRefill(7), 0) << "never below 0";
    settings->update(1);
    EXPECT_EQ(settings->inventoryCountForId(7), 3);
    // The count has reached 3, so the refill entry is removed.
    EXPECT_EQ(settings->refills().count(7), 0u);

    // The count is already 3, so no refill is created.
    settings->startRefill(7, 2, 3); // already at the maximum
    EXPECT_EQ(settings->refills().count(7), 0u);
}

TEST_F(SettingsStore, TheInstanceMadeAtLaunchSavesNothingUntilItLoaded) {
    loadFrom({{"QNP_removeAds", "true"}, {"QNP_Inventory_count", "1"}, {"QNP_Inventory_0", "5:2"}});
    QNPSettingsController* old = QNPSettingsController::sharedSettings();
    // This reference keeps the old instance alive. A count of 1 after the reset shows that the
    // reset and the scheduler released theirs.
    old->retain();
    QNPSettingsController::resetSettings();
    // The scheduler let go of it: the old instance no longer ticks.
    EXPECT_EQ(old->retainCount(), 1u);
    EXPECT_FALSE(cocos2d::CCDirector::sharedDirector()->getScheduler()->isScheduled(
        schedule_selector(QNPSettingsController::update), old));
    old->release();

    QNPSettingsController* fresh = QNPSettingsController::sharedSettings();
    // The fresh instance has not loaded, so removeAds reads false. save must then leave the disk
    // untouched, which the purge and reread below check.
    EXPECT_FALSE(fresh->removeAds());
    fresh->save();
    CCUserDefault::purgeSharedUserDefault(); // what is on disk
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("QNP_removeAds"));
    fresh->load();
    EXPECT_TRUE(fresh->removeAds());
    // After load, the "5:2" entry on disk gives id 5 a count of 2.
    EXPECT_EQ(fresh->inventoryCountForId(5), 2);
}

TEST_F(SettingsStore, IncompleteEntriesAreSkipped) {
    // The counts claim more entries than exist. Character 0 has no second field. Refill entry 0
    // has a negative first field, and entry 1 has only three fields. Every refill entry is
    // skipped.
    QNPSettingsController* settings = loadFrom({{"QNP_Characters_count", "3"},
                                                {"QNP_Character_0", "0"},
                                                {"QNP_Character_1", "1:1"},
                                                {"QNP_Inventory_count", "4"},
                                                {"QNP_Inventory_0", "9:2"},
                                                {"QNP_RefillPowerup_count", "2"},
                                                {"QNP_RefillPowerup_0", "-3:3:60:5"},
                                                {"QNP_RefillPowerup_1", "4:3:60"}});
    EXPECT_TRUE(settings->isCharacterUnlocked(0)) << "a field missing never locks character 0";
    EXPECT_TRUE(settings->isCharacterUnlocked(1));
    // Character 2 has no entry at all, so it stays locked.
    EXPECT_FALSE(settings->isCharacterUnlocked(2)) << "no model: locked";
    // Only inventory entry 0 exists, so the missing entries 1 to 3 add nothing.
    EXPECT_EQ(settings->inventory(), (std::map<unsigned, int>{{9, 2}}));
    EXPECT_TRUE(settings->refills().empty());
}

TEST_F(SettingsStore, SavingDropsEntriesBeyondTheNewCount) {
    QNPSettingsController* settings = loadFrom({{"QNP_Inventory_count", "3"},
                                                {"QNP_Inventory_0", "1:1"},
                                                {"QNP_Inventory_1", "2:1"},
                                                {"QNP_Inventory_2", "3:1"}});
    // resetAllProgress saves the emptied inventory. The store then shows a count of 0, and the key
    // for entry 2 is deleted rather than left behind.
    settings->resetAllProgress();
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getIntegerForKey("QNP_Inventory_count"), 0);
    EXPECT_FALSE(store->hasKey("QNP_Inventory_2"));
}

TEST_F(SettingsStore, ResetAllProgressKeepsPurchaseMuteAndVisits) {
    QNPSettingsController* settings = loadFrom({{"QNP_removeAds", "true"},
                                                {"QNP_muteEffectsSound", "true"},
                                                {"QNP_fullscreen", "true"},
                                                {"QNP_LockStates", "Gate:0"},
                                                {"QNP_Scores", "w:5 5 0 0 0 0 0 0 0"},
                                                {"QNP_selectedCharacter", "2"},
                                                {"QNP_Characters_count", "1"},
                                                {"QNP_Character_0", "3:1"}});
    settings->markScreenPlayed("Main Menu");
    // A checkpoint record is created so the reset has something to clear.
    qn::checkpointRecord("w").characterX = 4;
    settings->resetAllProgress();
    EXPECT_TRUE(settings->removeAds());
    EXPECT_TRUE(settings->muteEffects());
    EXPECT_TRUE(settings->fullScreen());
    EXPECT_EQ(settings->selectedCharacter(), 0);
    EXPECT_FALSE(settings->isCharacterUnlocked(3));
    EXPECT_TRUE(qn::lockStates().empty());
    EXPECT_TRUE(qn::scoreRecords().empty());
    EXPECT_TRUE(qn::checkpointRecords().empty());
    // The screen was marked as "Main Menu" and is read back as "Main_Menu", and both give the same
    // count. The visit count survives the reset.
    EXPECT_EQ(settings->screenPlayedCount("Main_Menu"), 1);
    // Rereading from the file shows the reset was saved: the purchase is still there and the lock
    // states are empty.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(CCUserDefault::sharedUserDefault()->getBoolForKey("QNP_removeAds"));
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("QNP_LockStates"), "");
}

} // namespace
