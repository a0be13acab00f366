/*
 * Sound models put themselves in a process-wide list when built and take themselves out when
 * destroyed. A second table maps each started effect instance id to the model that started it, so
 * a static stop can reach that model. Effects play through the audio engine, and the single
 * background track plays through the simple audio facade; starting one kind clears this model's
 * state for the other. adoptInstance records ownership and, for instances played once, sets a
 * finish callback that clears the owner's id and table entry. Each start first checks the settings
 * store's mute flag for its kind.
 */
#include "services/QNModelSound.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "framework/AudioEngine.h"
#include "framework/CCDictionary.h"
#include "framework/SimpleAudioEngine.h"
#include "model/QNDataText.h"
#include "services/QNPSettingsController.h"

using namespace cocos2d;
using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace {

// Dictionary key that initWithDictionary reads and attributesDictionary writes.
const char* const kFileFormatKey = "fileFormat";

// Function-local static, so the list exists on first use whatever order statics are initialised
// in; the constructor appends and the destructor erases.
std::vector<QNModelSound*>& liveSounds() {
    static std::vector<QNModelSound*> sounds;
    return sounds;
}

// The model that started each effect instance still under way (or not yet known to have ended).
std::map<int, QNModelSound*>& instanceOwners() {
    // Entries leave through the finish callback, stop, the destructor, and the ERROR sweep in
    // adoptInstance.
    static std::map<int, QNModelSound*> owners;
    return owners;
}

/// An extension is used in a file path: letters and digits only, so data cannot point elsewhere.
bool isPlainExtension(const std::string& text) {
    // For example "mp3" passes, "../x" fails on its dots and slash, and a nine-character text
    // fails on length.
    return !text.empty() && text.size() <= 8 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

SimpleAudioEngine* music() {
    return SimpleAudioEngine::getInstance();
}

} // namespace

QNModelSound::QNModelSound() : QNModel("QNModelSound") {
    liveSounds().push_back(this);
}

QNModelSound::~QNModelSound() {
    auto& sounds = liveSounds();
    sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
    auto& owners = instanceOwners();
    // Entries pointing at this model go, so a later finish callback or stopInstance never reaches
    // a destroyed object.
    for (auto it = owners.begin(); it != owners.end();)
        it = it->second == this ? owners.erase(it) : std::next(it);
    if (m_backgroundTrack)
        music()->stopBackgroundMusic(true);
    else
        AudioEngine::uncache(filePath());
}

QNModel* QNModelSound::createEmptyCopy() const {
    return new QNModelSound();
}

bool QNModelSound::initWithDictionary(const CCPlistView& dict) {
    if (!QNModel::initWithDictionary(dict)) return false;
    // An absent key gives an empty text and keeps the current format silently; a bad one is
    // logged, cut to 40 characters.
    const std::string format(qn::textFor(dict, kFileFormatKey));
    if (isPlainExtension(format))
        m_fileFormat = format;
    else if (!format.empty())
        CCLog("[QNModelSound] %u: file format \"%.40s\" is not an extension; \"%s\" is used", id(),
              format.c_str(), m_fileFormat.c_str());
    return true;
}

CCDictionary* QNModelSound::attributesDictionary() {
    CCDictionary* dict = QNModel::attributesDictionary();
    qn::setText(dict, kFileFormatKey, "%s", m_fileFormat.c_str());
    return dict;
}

void QNModelSound::copyFrom(QNModel* other) {
    QNModel::copyFrom(other);
    // Only the format is copied here, and only when the source is a sound; the base class copies
    // the rest.
    if (QNModelSound* sound = asSound(other)) m_fileFormat = sound->m_fileFormat;
}

QNModelSound* QNModelSound::asSound(QNModel* model) {
    return dynamic_cast<QNModelSound*>(model);
}

const std::vector<QNModelSound*>& QNModelSound::allSounds() {
    return liveSounds();
}

std::string QNModelSound::filePath() const {
    // For example id 12 with format "ogg" gives "data/sounds/QNModelSound_ID12.ogg".
    return "data/sounds/QNModelSound_ID" + std::to_string(id()) + "." + m_fileFormat;
}

void QNModelSound::adoptInstance(int id, bool loop) {
    auto& owners = instanceOwners();
    // Instances that ended or were stopped elsewhere (stop all, uncache) are forgotten here.
    for (auto it = owners.begin(); it != owners.end();)
        it = AudioEngine::getState(it->first) == AudioEngine::AudioState::ERROR ? owners.erase(it)
                                                                                : std::next(it);
    // If the engine hands out an id again, the newest owner replaces the old one.
    owners[id] = this;
    // Looping instances get no finish callback; stopLooping adopts the instance again with loop
    // false to install it.
    if (loop) return;
    AudioEngine::setFinishCallback(id, [](int finished, const std::string&) {
        auto& table = instanceOwners();
        auto it = table.find(finished);
        if (it == table.end()) return;
        // An older instance ending leaves the model's newer id alone; only its own newest id is
        // cleared.
        if (it->second->m_audioId == finished) it->second->m_audioId = -1;
        table.erase(it);
    });
}

int QNModelSound::playEffect(bool loop) {
    // While muted nothing changes: no instance, and the background state stays.
    if (QNPSettingsController::sharedSettings()->muteEffects()) return -1;
    if (m_backgroundTrack) {
        m_backgroundTrack = false;
        music()->stopBackgroundMusic(true);
    }
    const int instance = AudioEngine::play2d(filePath(), loop, 1.0f);
    m_audioId = instance;
    m_playing = true;
    // A negative id from the engine is returned but never entered in the owner table.
    if (instance >= 0) adoptInstance(instance, loop);
    return instance;
}

void QNModelSound::playBackgroundMusic(bool loop) {
    // A restart would be heard: the track under way goes on.
    if (m_backgroundTrack && m_playing && music()->backgroundMusicPath() == filePath()) return;
    // This clears every track's flag, this model's included, which the next line sets again.
    stopAllBackgroundTracks();
    m_backgroundTrack = true;
    m_loop = loop;
    // While muted the model becomes the track but is not playing, so a later call passes the check
    // above and starts it.
    if (QNPSettingsController::sharedSettings()->muteBackground()) {
        m_playing = false;
        return;
    }
    // The model's own effect id is forgotten and its file dropped from the effect cache before the
    // facade plays it.
    if (m_audioId >= 0) {
        m_audioId = -1;
        AudioEngine::uncache(filePath());
    }
    music()->stopBackgroundMusic(true);
    music()->playBackgroundMusic(filePath().c_str(), loop);
    m_playing = true;
}

void QNModelSound::stop(int id) {
    // A negative id means the model's own newest instance.
    const int target = id < 0 ? m_audioId : id;
    if (target >= 0) {
        AudioEngine::stop(target);
        // The owner entry goes whoever owns it, so no stale owner stays for a stopped instance.
        instanceOwners().erase(target);
    }
    // Another instance of this sound (another object's) leaves the model's own as it is.
    if (target != m_audioId) return;
    m_audioId = -1;
    m_playing = false;
    if (m_backgroundTrack) music()->stopBackgroundMusic(true);
}

void QNModelSound::stopLooping() {
    if (m_audioId < 0 || !AudioEngine::isLoop(m_audioId)) return;
    // The finish callback is installed before looping is turned off, so the end of the current
    // pass clears the id.
    adoptInstance(m_audioId, false);
    AudioEngine::setLoop(m_audioId, false);
}

void QNModelSound::setVolume(int id, float volume) {
    const int target = id < 0 ? m_audioId : id;
    if (target >= 0) AudioEngine::setVolume(target, volume);
}

float QNModelSound::volume(int id) {
    const int target = id < 0 ? m_audioId : id;
    // No instance reads as volume 0.
    return target >= 0 ? AudioEngine::getVolume(target) : 0.0f;
}

void QNModelSound::stopAllBackgroundTracks() {
    // Walks a copy: nothing a stop calls may change the list under the walk.
    const std::vector<QNModelSound*> sounds = liveSounds();
    for (QNModelSound* sound : sounds) {
        if (!sound->m_backgroundTrack) continue;
        // stop(-1) always targets the model's own id, so it clears that id and the playing flag;
        // the background flag is cleared separately.
        sound->stop(-1);
        sound->m_playing = false;
        sound->m_backgroundTrack = false;
        music()->stopBackgroundMusic(true);
    }
}

void QNModelSound::stopInstance(int id) {
    if (id < 0) return;
    auto& owners = instanceOwners();
    auto it = owners.find(id);
    // Stopping through the owner also clears the owner's id when it is its newest; an unknown id
    // goes straight to the engine.
    if (it != owners.end())
        it->second->stop(id);
    else
        AudioEngine::stop(id);
}
