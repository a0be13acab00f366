/*
 * Connects buttons and game objects to sound models. installSound gives the object layer hooks
 * that play a model once or looping, each returning an engine id, stop an instance, and read or
 * set an effect's volume through AudioEngine. Pausing and resuming act on both engines, and
 * resuming respects the settings store's mute flags.
 */
#include "services/QNSound.h"

#include "framework/AudioEngine.h"
#include "framework/SimpleAudioEngine.h"
#include "model/QNModelController.h"
#include "navigation/QNPObjectButton.h"
#include "objects/QNPObject.h"
#include "services/QNModelSound.h"
#include "services/QNPSettingsController.h"

using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace qn {
namespace {

int playOnce(QNModel* sound) {
    QNModelSound* model = QNModelSound::asSound(sound);
    // A model that asSound does not accept plays nothing and gives -1.
    return model ? model->playEffect(false) : -1;
}

int playLooping(QNModel* sound) {
    QNModelSound* model = QNModelSound::asSound(sound);
    return model ? model->playEffect(true) : -1;
}

void playButtonSound(QNModel* sound) {
    playOnce(sound);
}

} // namespace

void installSound() {
    QNPObjectButton::setEffectPlayer(&playButtonSound);
    QNPObjectAsset::SoundHooks hooks;
    hooks.startLoop = &playLooping;
    hooks.playEffect = &playOnce;
    hooks.stop = &QNModelSound::stopInstance;
    hooks.volume = [](int id) { return AudioEngine::getVolume(id); };
    hooks.setVolume = [](int id, float volume) { AudioEngine::setVolume(id, volume); };
    QNPObjectAsset::setSoundHooks(hooks);
}

void playMusic(QNModel* sound, bool loop) {
    if (QNModelSound* model = QNModelSound::asSound(sound)) model->playBackgroundMusic(loop);
}

void pauseAllSound() {
    SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    AudioEngine::pauseAll();
}

void resumeAllSound() {
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    // A muted kind stays paused, so coming back does not unmute what the player silenced.
    if (!settings->muteEffects()) AudioEngine::resumeAll();
    if (!settings->muteBackground()) SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
}

} // namespace qn
