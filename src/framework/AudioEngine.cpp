/*
 * Gives each sound started through `play2d` an engine id and maps it to an Instance that holds the
 * back-end voice handle, path, loop flag, volume, paused flag and finish callback. Controls look
 * up the id and forward to the shared back-end, and ids that are not in the table are ignored.
 * `update` polls the back-end for voices that have ended, removes their instances and then runs
 * their callbacks. Stop and clean-up paths use `audioBackendIfOpen` so they never open a back-end,
 * while pause, volume and similar calls go through `audioBackend()`.
 */
#include "framework/AudioEngine.h"

#include <map>
#include <vector>

#include "framework/AudioBackend.h"

namespace cocos2d {
namespace experimental {
namespace {

struct Instance {
    std::string path;
    int voice = -1;
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    std::function<void(int, const std::string&)> finished;
};

// Ordered by id, so callbacks of one frame run in the order the sounds were started.
std::map<int, Instance> g_instances;
// Never reset, not even by `forgetInstances`, so an id is not handed out twice in one process.
int g_nextId = 0;
// Counts only the plays that got a voice.
long g_started = 0;

Instance* find(int id) {
    auto it = g_instances.find(id);
    return it == g_instances.end() ? nullptr : &it->second;
}

} // namespace

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile*) {
    const int voice = qn::startVoice(filePath, loop, volume);
    // A failed start leaves no instance behind and is not counted.
    if (voice < 0) return INVALID_AUDIO_ID;
    const int id = g_nextId++;
    Instance& instance = g_instances[id];
    instance.path = filePath;
    instance.voice = voice;
    instance.loop = loop;
    instance.volume = volume;
    ++g_started;
    return id;
}

// The instance is dropped even when no back-end is open; its finish callback never runs.
void AudioEngine::stop(int audioID) {
    auto it = g_instances.find(audioID);
    if (it == g_instances.end()) return;
    if (qn::AudioBackend* backend = qn::audioBackendIfOpen()) backend->stop(it->second.voice);
    g_instances.erase(it);
}

void AudioEngine::stopAll() {
    if (qn::AudioBackend* backend = qn::audioBackendIfOpen())
        for (auto& entry : g_instances) backend->stop(entry.second.voice);
    g_instances.clear();
}

void AudioEngine::pause(int audioID) {
    Instance* instance = find(audioID);
    // The paused flag makes a repeated pause, or a resume of a playing sound, do nothing.
    if (!instance || instance->paused) return;
    instance->paused = true;
    qn::audioBackend()->pause(instance->voice);
}

void AudioEngine::resume(int audioID) {
    Instance* instance = find(audioID);
    if (!instance || !instance->paused) return;
    instance->paused = false;
    qn::audioBackend()->resume(instance->voice);
}

void AudioEngine::pauseAll() {
    // Goes through `pause` for each id, so sounds that are already paused are skipped.
    for (auto& entry : g_instances) pause(entry.first);
}

void AudioEngine::resumeAll() {
    for (auto& entry : g_instances) resume(entry.first);
}

void AudioEngine::setLoop(int audioID, bool loop) {
    Instance* instance = find(audioID);
    // Setting the current value again makes no back-end call.
    if (!instance || instance->loop == loop) return;
    instance->loop = loop;
    qn::audioBackend()->setLoop(instance->voice, loop);
}

bool AudioEngine::isLoop(int audioID) {
    Instance* instance = find(audioID);
    return instance && instance->loop;
}

void AudioEngine::setVolume(int audioID, float volume) {
    Instance* instance = find(audioID);
    if (!instance) return;
    instance->volume = volume;
    qn::audioBackend()->setVolume(instance->voice, volume);
}

float AudioEngine::getVolume(int audioID) {
    Instance* instance = find(audioID);
    return instance ? instance->volume : 0.0f;
}

AudioEngine::AudioState AudioEngine::getState(int audioID) {
    Instance* instance = find(audioID);
    // Finished sounds have left the table after `update`, so they also report ERROR.
    if (!instance) return AudioState::ERROR;
    return instance->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

float AudioEngine::getDuration(int audioID) {
    Instance* instance = find(audioID);
    // -1 for an unknown id; the back-end also gives -1 when the file is not cached.
    return instance ? (float)qn::audioBackend()->duration(instance->path) : -1.0f;
}

void AudioEngine::setFinishCallback(int audioID,
                                    const std::function<void(int, const std::string&)>& callback) {
    if (Instance* instance = find(audioID)) instance->finished = callback;
}

void AudioEngine::uncache(const std::string& filePath) {
    // The path becomes playable again even if an earlier preload of it failed.
    qn::forgetUnreadable(filePath);
    qn::AudioBackend* backend = qn::audioBackendIfOpen();
    for (auto it = g_instances.begin(); it != g_instances.end();) {
        if (it->second.path != filePath) {
            ++it;
            continue;
        }
        // Instances of the path are stopped and erased without running their finish callbacks.
        if (backend) backend->stop(it->second.voice);
        it = g_instances.erase(it);
    }
    // The background track may play the same file: it keeps the data until it ends.
    if (backend) backend->release(filePath, false);
}

void AudioEngine::end() {
    // `setAudioBackend(nullptr)` also clears this table and the music.
    qn::setAudioBackend(nullptr);
}

void AudioEngine::update() {
    if (g_instances.empty()) return;
    qn::AudioBackend* backend = qn::audioBackendIfOpen();
    if (!backend) return;
    std::vector<int> ended;
    // Ended ids are collected first, so the table is not changed while it is iterated.
    for (auto& entry : g_instances)
        if (backend->hasEnded(entry.second.voice)) ended.push_back(entry.first);
    // A callback may start, stop or uncache sounds: each finished instance leaves the table first.
    for (int id : ended) {
        auto it = g_instances.find(id);
        // An earlier callback in this same pass may already have removed this id.
        if (it == g_instances.end()) continue;
        // Moved out before `erase`, so the callback still gets its path after the entry is gone.
        Instance instance = std::move(it->second);
        g_instances.erase(it);
        if (instance.finished) instance.finished(id, instance.path);
    }
}

void AudioEngine::forgetInstances() {
    // Drops the table without any back-end call; `setAudioBackend` uses it when the voices go away
    // with the back-end.
    g_instances.clear();
}

long AudioEngine::startedCount() {
    return g_started;
}

} // namespace experimental
} // namespace cocos2d
