#pragma once
// The player's saved state between runs, kept in the user-default store under fixed keys: scores,
// lock states and checkpoints (as table texts), powerup inventory and timed refills, unlocked
// characters and the selected one, the purchase flag that removes ads, the window mode and the two
// mute flags, and per-screen visit counters. A one-second tick grants timed refills.
//
// One process-wide instance, created on first use. An instance saves only after it loaded: the
// instance re-created at launch holds defaults until the load after loading, and writing those
// would replace real progress (a paid ad removal included).

#include <cstdint>
#include <map>
#include <string>

#include "framework/CCObject.h"
#include "services/QNSettingsText.h"

class QNModel;

class QNPSettingsController : public cocos2d::CCObject {
public:
    /// The single instance, created on first use (owned by the process).
    static QNPSettingsController* sharedSettings();
    /// Stops the tick and destroys the instance; the next sharedSettings() creates one with default
    /// contents computed from the models then present.
    static void resetSettings();
    /// True once any instance loaded successfully (it is never cleared).
    static bool hasLoaded();

    /// Reads everything this store keeps from the user-default store.
    virtual void load();
    /// Writes everything and flushes the store once; refused (and logged) until this instance loaded.
    virtual void save();
    /// The refill tick, every second: grants one unit to each powerup whose refill ran out.
    void update(float dt) override;

    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool value) { m_fullScreen = value; }
    bool removeAds() const { return m_removeAds; }
    void setRemoveAds(bool value) { m_removeAds = value; }
    bool slowDevice() const { return m_slowDevice; }
    void setSlowDevice(bool value) { m_slowDevice = value; }
    bool muteEffects() const { return m_muteEffects; }
    void setMuteEffects(bool value) { m_muteEffects = value; }
    bool muteBackground() const { return m_muteBackground; }
    void setMuteBackground(bool value) { m_muteBackground = value; }

    int selectedCharacter() const { return m_selectedCharacter; }
    void setSelectedCharacter(int index) { m_selectedCharacter = index; }
    /// The stored flag of character `index`; else computed from the character model at that index
    /// (unlocked when free; no model counts as locked) and remembered.
    bool isCharacterUnlocked(int index);
    void unlockCharacter(int index);

    /// Powerups of `powerupModel` owned; 0 when absent or for no model.
    int inventoryCount(const QNModel* powerupModel) const;
    /// Sets the count of `powerupModel`; ignored for no model.
    void setInventoryCount(const QNModel* powerupModel, int count);
    int inventoryCountForId(unsigned powerupId) const;
    void setInventoryCountForId(unsigned powerupId, int count) { m_inventory[powerupId] = count; }
    const std::map<unsigned, int>& inventory() const { return m_inventory; }

    /// Starts refilling `powerupId` one unit every `minutes` up to `maximum`, unless a refill runs
    /// already or the inventory is already at the maximum.
    void startRefill(unsigned powerupId, int minutes, int maximum);
    /// Seconds until the next unit of `powerupId`; 0 without a refill and never below 0.
    int secondsUntilRefill(unsigned powerupId) const;
    const std::map<unsigned, qn::QNRefillRecord>& refills() const { return m_refills; }

    /// The visit counter of a screen ("ScreenPlayed-" + name, spaces as "_"); 0 when absent.
    int screenPlayedCount(const std::string& name) const;
    /// Adds one visit to the screen's counter and flushes the store at once.
    void markScreenPlayed(const std::string& name);

    /// Forgets every score, checkpoint, lock state, character, inventory and refill (defaults come
    /// back) and saves; the remove-ads, window-mode and mute flags and the visit counters stay.
    void resetAllProgress();

protected:
    QNPSettingsController();
    ~QNPSettingsController() override;

private:
    static std::string screenPlayedKey(const std::string& name);
    static std::int64_t now();
    void resetCharacters();
    void loadInventoryDefaults();
    void loadScores();

    std::map<unsigned, qn::QNRefillRecord> m_refills;
    std::map<unsigned, int> m_inventory;
    std::map<int, bool> m_characters;
    bool m_removeAds = false;
    bool m_slowDevice = false;
    bool m_fullScreen = false;
    bool m_muteEffects = false;
    bool m_muteBackground = false;
    int m_selectedCharacter = 0;
    bool m_loaded = false;
};
