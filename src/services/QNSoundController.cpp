/*
 * Binds a screen's mute buttons to the two mute flags of the settings store. wireButtons collects
 * the buttons from the host and sets their targets. Each toggle calls a mute or unmute method,
 * which changes the flag, saves at once, shows the buttons and refreshes the mute-all buttons,
 * then stops or restarts sound. The button lists start empty, so until wireButtons runs the flags
 * change but no button shows it.
 */
#include "services/QNSoundController.h"

#include "framework/CCMenuItem.h"
#include "framework/SimpleAudioEngine.h"
#include "framework/AudioEngine.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeReference.h"
#include "services/QNModelSound.h"
#include "services/QNPSettingsController.h"

using namespace cocos2d;

namespace {

QNPSettingsController* settings() {
    return QNPSettingsController::sharedSettings();
}

bool musicPlaying() {
    return CocosDenshion::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying();
}

/// Every screen model (menus and worlds) with its "Music" and "Loop Music", in controller order.
void restartScreenTracks() {
    QNModelController* controller = QNModelController::sharedModelController();
    for (const std::string& className : controller->classNames()) {
        // Only these two model classes count as screens here.
        if (className != "QNModelScreen" && className != "QNModelScreenScene") continue;
        for (QNModel* screen : controller->modelsOfClass(className)) {
            auto* track = dynamic_cast<QNPAttributeSound*>(screen->attributeNamed("Music"));
            QNModelSound* sound = QNModelSound::asSound(track ? track->target() : nullptr);
            if (!sound) continue;
            auto* loop = dynamic_cast<QNPAttributeBoolean*>(screen->attributeNamed("Loop Music"));
            sound->stop(-1);
            // Loops when the screen has no Loop Music attribute.
            sound->playBackgroundMusic(loop ? loop->value() : true);
        }
    }
}

} // namespace

QNSoundController::QNSoundController(QNSoundControllerHost* screen) : m_screen(screen) {}

void QNSoundController::show(const std::vector<CCMenuItem*>& buttons, bool selected) {
    for (CCMenuItem* button : buttons) {
        if (selected)
            button->selected();
        else
            button->unselected();
    }
}

void QNSoundController::saveFlags() {
    settings()->save();
}

void QNSoundController::wireButtons() {
    if (!m_screen) return;
    m_muteAll = m_screen->buttonsWithAction(kMuteAllAction);
    m_muteEffects = m_screen->buttonsWithAction(kMuteEffectsAction);
    m_muteMusic = m_screen->buttonsWithAction(kMuteMusicAction);
    for (CCMenuItem* button : m_muteAll) button->setTarget(this, menu_selector(QNSoundController::toggleAll));
    for (CCMenuItem* button : m_muteEffects)
        button->setTarget(this, menu_selector(QNSoundController::toggleEffects));
    for (CCMenuItem* button : m_muteMusic)
        button->setTarget(this, menu_selector(QNSoundController::toggleMusic));
    // Mute-all shows selected only when both flags are set; one flag alone leaves it unselected.
    show(m_muteAll, settings()->muteEffects() && settings()->muteBackground());
    show(m_muteEffects, settings()->muteEffects());
    show(m_muteMusic, settings()->muteBackground());
}

void QNSoundController::toggleAll(CCObject*) {
    // With only one flag set, mute-all mutes both rather than unmuting.
    if (settings()->muteEffects() && settings()->muteBackground()) {
        unmuteEffects();
        unmuteMusic();
    } else {
        muteEffects();
        muteMusic();
    }
}

void QNSoundController::toggleMusic(CCObject*) {
    if (settings()->muteBackground())
        unmuteMusic();
    else
        muteMusic();
}

void QNSoundController::toggleEffects(CCObject*) {
    if (settings()->muteEffects())
        unmuteEffects();
    else
        muteEffects();
}

void QNSoundController::muteMusic() {
    // The early return keeps an already-muted state from saving again or stopping music again.
    if (settings()->muteBackground()) return;
    settings()->setMuteBackground(true);
    saveFlags();
    show(m_muteMusic, true);
    refreshAllButtons();
    if (m_screen) m_screen->stopBackgroundMusic();
}

void QNSoundController::unmuteMusic() {
    if (!settings()->muteBackground()) return;
    settings()->setMuteBackground(false);
    saveFlags();
    show(m_muteMusic, false);
    refreshAllButtons();
    if (m_screen) m_screen->playScreenMusic();
    // Three sources are tried in order, each only while nothing plays: the screen's own music,
    // then any sound marked as background track, then every screen's Music.
    if (!musicPlaying()) {
        // The track that was flagged when the music was muted comes back.
        const std::vector<QNModelSound*> sounds = QNModelSound::allSounds();
        for (QNModelSound* sound : sounds)
            if (sound->isBackgroundTrack()) sound->playBackgroundMusic(sound->loops());
    }
    if (!musicPlaying()) restartScreenTracks();
}

void QNSoundController::muteEffects() {
    if (settings()->muteEffects()) return;
    settings()->setMuteEffects(true);
    saveFlags();
    show(m_muteEffects, true);
    refreshAllButtons();
    // Effects play through AudioEngine and music through SimpleAudioEngine, so stopping everything
    // here leaves the music playing.
    cocos2d::experimental::AudioEngine::stopAll();
}

void QNSoundController::unmuteEffects() {
    if (!settings()->muteEffects()) return;
    settings()->setMuteEffects(false);
    saveFlags();
    show(m_muteEffects, false);
    // Nothing is restarted; effects are heard again with the next ones played.
    refreshAllButtons();
}

void QNSoundController::refreshAllButtons() {
    show(m_muteAll, settings()->muteEffects() && settings()->muteBackground());
}
