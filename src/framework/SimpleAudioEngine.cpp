/*
 * Tracks one background voice of the shared back-end in m_voice and its file in m_path, -1 and ""
 * when there is none. Whether it still plays is learned only by polling hasEnded, which also
 * clears both fields once it reports an end.
 */
#include "framework/SimpleAudioEngine.h"

#include "framework/AudioBackend.h"

namespace CocosDenshion {

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    static SimpleAudioEngine instance;
    return &instance;
}

void SimpleAudioEngine::end() {
    qn::setAudioBackend(nullptr);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    // Stops the old track but keeps its data, since the new track may be the same file.
    stopBackgroundMusic(false);
    const std::string path = filePath ? filePath : "";
    if (path.empty()) return;
    m_voice = qn::startVoice(path, loop, 1.0f);
    // A failed start leaves no track and is not counted.
    if (m_voice < 0) return;
    m_path = path;
    ++m_starts;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    const std::string path = m_path;
    qn::AudioBackend* backend = qn::audioBackendIfOpen();
    if (backend && m_voice >= 0) backend->stop(m_voice);
    m_voice = -1;
    m_path.clear();
    // Effects may still play the same file: they keep their data until they end.
    if (backend && releaseData && !path.empty()) backend->release(path, false);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (qn::AudioBackend* backend = qn::audioBackendIfOpen())
        if (m_voice >= 0) backend->pause(m_voice);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (qn::AudioBackend* backend = qn::audioBackendIfOpen())
        if (m_voice >= 0) backend->resume(m_voice);
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    if (m_voice < 0) return false;
    qn::AudioBackend* backend = qn::audioBackendIfOpen();
    // A closed back-end means the track ended with it.
    if (!backend || backend->hasEnded(m_voice)) {
        m_voice = -1;
        m_path.clear();
        return false;
    }
    return true;
}

std::string SimpleAudioEngine::backgroundMusicPath() {
    return isBackgroundMusicPlaying() ? m_path : std::string();
}

void SimpleAudioEngine::forgetMusic() {
    m_voice = -1;
    m_path.clear();
}

} // namespace CocosDenshion
