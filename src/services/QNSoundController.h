#pragma once
// Each screen's sound controller: it finds the screen's sound-control buttons (mute all, mute
// effects, mute music), makes their taps toggle the mute flags of the settings store, shows each
// button selected exactly while what it controls is muted, and stops or restarts the sound that a
// flag silences. Toggled flags are saved at once, so they survive a crash or a kill.

#include <string>
#include <vector>

#include "framework/CCObject.h"

namespace cocos2d {
class CCMenuItem;
}

/// What a sound controller needs from the screen that owns it.
class QNSoundControllerHost {
public:
    /// Every button of the screen whose "Action" is `action`, in screen content order.
    virtual std::vector<cocos2d::CCMenuItem*> buttonsWithAction(const std::string& action) const = 0;
    /// Stops the background track.
    virtual void stopBackgroundMusic() = 0;
    /// Starts the screen's track (or its world's, or the main menu's).
    virtual void playScreenMusic() = 0;

protected:
    ~QNSoundControllerHost() = default;
};

class QNSoundController : public cocos2d::CCObject {
public:
    static constexpr const char* kMuteAllAction = "kMuteAllSound";
    static constexpr const char* kMuteEffectsAction = "kMuteSoundEffects";
    static constexpr const char* kMuteMusicAction = "kMuteBackgroundMusic";

    /// A controller for `screen`, which owns it and outlives it. The caller owns the reference.
    explicit QNSoundController(QNSoundControllerHost* screen);

    /// Collects the screen's three kinds of sound-control buttons, gives them their tap handlers
    /// and shows their state. Called at the end of the screen's init.
    virtual void wireButtons();

    // ----- Tap handlers -----
    virtual void toggleAll(cocos2d::CCObject* sender);
    virtual void toggleMusic(cocos2d::CCObject* sender);
    virtual void toggleEffects(cocos2d::CCObject* sender);

    // ----- Flags -----
    /// Each does nothing when the flag already is as asked.
    virtual void muteMusic();
    /// Also starts the screen's music, or else the track that was playing before the mute.
    virtual void unmuteMusic();
    /// Also stops every effect under way (the music plays on).
    virtual void muteEffects();
    virtual void unmuteEffects();
    /// Shows every mute-all button selected exactly while both flags are set.
    virtual void refreshAllButtons();

    const std::vector<cocos2d::CCMenuItem*>& muteAllButtons() const { return m_muteAll; }
    const std::vector<cocos2d::CCMenuItem*>& muteEffectsButtons() const { return m_muteEffects; }
    const std::vector<cocos2d::CCMenuItem*>& muteMusicButtons() const { return m_muteMusic; }

private:
    /// Selects or unselects each button through its own operations (which play its sounds).
    static void show(const std::vector<cocos2d::CCMenuItem*>& buttons, bool selected);
    /// Writes the mute flags to the store.
    static void saveFlags();

    QNSoundControllerHost* m_screen;
    // Buttons of the screen's content, which lives as long as the screen and so as this controller.
    std::vector<cocos2d::CCMenuItem*> m_muteAll;
    std::vector<cocos2d::CCMenuItem*> m_muteEffects;
    std::vector<cocos2d::CCMenuItem*> m_muteMusic;
};
