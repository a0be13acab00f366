/*
 * Keeps the one shared audio back-end and opens it on first use: silent when the run is headless,
 * otherwise SDL, or silent if SDL fails to open. A set of paths whose preload failed makes
 * `startVoice` refuse them at once until `forgetUnreadable`. `setAudioBackend` clears the engine's
 * instances, the music and that set before it swaps back-ends. `VoiceClock` measures played time
 * on `nowSeconds`, leaving pauses out.
 */
#include "framework/AudioBackend.h"

#include <set>

#include "framework/AudioEngine.h"
#include "framework/CCApplication.h"
#include "framework/CCObject.h"
#include "framework/SdlAudioBackend.h"
#include "framework/SilentAudioBackend.h"
#include "framework/SimpleAudioEngine.h"
#include "platform/Clock.h"

namespace qn {
namespace {

// Empty until `audioBackend()` or `setAudioBackend` fills it.
std::unique_ptr<AudioBackend> g_backend;
std::set<std::string> g_unreadable;

// Headless is checked first, so a headless run never tries to open an audio device.
std::unique_ptr<AudioBackend> openBackend() {
    if (cocos2d::CCApplication::runOptions().headless) return std::make_unique<SilentAudioBackend>();
    std::string error;
    if (std::unique_ptr<SdlAudioBackend> sdl = SdlAudioBackend::open(error)) return sdl;
    cocos2d::CCLog("[AudioEngine] no audio device (%s): sounds are silent", error.c_str());
    return std::make_unique<SilentAudioBackend>();
}

} // namespace

void VoiceClock::start() {
    m_start = nowSeconds();
    m_paused = false;
}

void VoiceClock::pause() {
    // Repeated pauses keep the first pause time.
    if (m_paused) return;
    m_pausedAt = nowSeconds();
    m_paused = true;
}

void VoiceClock::resume() {
    if (!m_paused) return;
    // Shifts the start by the paused span: started at 10, paused at 14 and resumed at 17 gives a
    // start of 13, so `played()` at 18 is 5.
    m_start += nowSeconds() - m_pausedAt;
    m_paused = false;
}

double VoiceClock::played() const {
    return (m_paused ? m_pausedAt : nowSeconds()) - m_start;
}

AudioBackend* audioBackend() {
    if (!g_backend) g_backend = openBackend();
    return g_backend.get();
}

AudioBackend* audioBackendIfOpen() {
    return g_backend.get();
}

void setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    cocos2d::experimental::AudioEngine::forgetInstances();
    CocosDenshion::SimpleAudioEngine::getInstance()->forgetMusic();
    g_unreadable.clear();
    // The old back-end closes its device before a new one may open it.
    g_backend.reset();
    g_backend = std::move(backend);
}

int startVoice(const std::string& path, bool loop, float volume) {
    // A known-bad path returns -1 without touching the back-end and without logging again.
    if (g_unreadable.count(path)) return -1;
    AudioBackend* backend = audioBackend();
    std::string error;
    if (!backend->preload(path, error)) {
        g_unreadable.insert(path);
        cocos2d::CCLog("[AudioEngine] cannot play %s: %s", path.c_str(), error.c_str());
        return -1;
    }
    // `start` can still return -1, which passes through unchanged.
    return backend->start(path, loop, volume);
}

void forgetUnreadable(const std::string& path) {
    g_unreadable.erase(path);
}

} // namespace qn
