/*
 * Stands in for audio output by timing voices: each file's length in seconds is measured once into
 * m_lengths, and each voice keeps a copy of that length, a VoiceClock and the played time at which
 * it ends. A looping voice has a negative end and never ends until setLoop turns looping off,
 * which moves its end to the close of the pass under way. hasEnded compares the clock with that
 * end and erases the voice once it is reached.
 */
#include "framework/SilentAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "framework/CCObject.h"

namespace qn {
namespace {

// Played time is a difference of two clock readings near 1e9 s: allow for their rounding, far
// below one frame.
constexpr double kClockSlack = 1e-4;

double bytesPerSecond(int frequency, Uint16 format, int channels) {
    return (double)frequency * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}

} // namespace

SilentAudioBackend::SilentAudioBackend() {
    // SDL_AUDIODRIVER may name a real driver; the decoder must never reach a device.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
            m_decoderOpen = true;
        } else {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!m_decoderOpen)
        cocos2d::CCLog("[AudioEngine] no sound decoder (%s): only WAV lengths are known", SDL_GetError());
}

SilentAudioBackend::~SilentAudioBackend() {
    if (!m_decoderOpen) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SilentAudioBackend::measure(const std::string& path, std::string& error) {
    if (m_decoderOpen) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            error = Mix_GetError();
            return -1.0;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        // The chunk is in the opened spec, so alen over its bytes per second gives seconds: at
        // 44100 Hz 16-bit stereo that is 176400 bytes/s, and alen 88200 is 0.5 s.
        const double seconds = chunk->alen / bytesPerSecond(frequency, format, channels);
        Mix_FreeChunk(chunk);
        return seconds;
    }
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        error = SDL_GetError();
        return -1.0;
    }
    SDL_FreeWAV(buffer);
    // Without the decoder the file's own spec is used: a 22050 Hz mono 8-bit WAV of 22050 bytes
    // lasts 1.0 s.
    return length / bytesPerSecond(wav.freq, wav.format, wav.channels);
}

bool SilentAudioBackend::preload(const std::string& path, std::string& error) {
    if (m_lengths.count(path)) return true;
    const double seconds = measure(path, error);
    if (seconds < 0.0) return false;
    m_lengths[path] = seconds;
    return true;
}

int SilentAudioBackend::start(const std::string& path, bool loop, float volume) {
    std::string error;
    if (!preload(path, error)) return -1;
    Voice voice;
    voice.path = path;
    // The length is copied so the voice keeps its timing after release() drops the file.
    voice.length = m_lengths[path];
    voice.endsAt = loop ? -1.0 : voice.length;
    voice.volume = volume;
    voice.clock.start();
    const int handle = m_nextVoice++;
    m_voices[handle] = voice;
    return handle;
}

void SilentAudioBackend::stop(int voice) {
    m_voices.erase(voice);
}

void SilentAudioBackend::pause(int voice) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second.clock.pause();
}

void SilentAudioBackend::resume(int voice) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second.clock.resume();
}

void SilentAudioBackend::setVolume(int voice, float volume) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end()) it->second.volume = volume;
}

void SilentAudioBackend::setLoop(int voice, bool loop) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    Voice& v = it->second;
    if (loop) {
        v.endsAt = -1.0;
    } else if (v.endsAt < 0.0) {
        // The pass under way is played to its end.
        const double played = v.clock.played();
        // For a 2 s file looped for 5.3 s the end becomes 6.0 s; a zero-length file ends at the
        // time already played.
        v.endsAt = v.length > 0.0 ? (std::floor(played / v.length) + 1.0) * v.length : played;
    }
}

bool SilentAudioBackend::hasEnded(int voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return true;
    const Voice& v = it->second;
    // Looping voices never end here; kClockSlack lets a clock reading just short of the end count
    // as ended.
    if (v.endsAt < 0.0 || v.clock.played() + kClockSlack < v.endsAt) return false;
    m_voices.erase(it);
    return true;
}

double SilentAudioBackend::duration(const std::string& path) {
    auto it = m_lengths.find(path);
    return it == m_lengths.end() ? -1.0 : it->second;
}

void SilentAudioBackend::release(const std::string& path, bool stopVoices) {
    m_lengths.erase(path);
    if (!stopVoices) return;
    // Voices of the file are erased only when asked; the others run on with their own copy of the
    // length.
    for (auto it = m_voices.begin(); it != m_voices.end();)
        it = it->second.path == path ? m_voices.erase(it) : std::next(it);
}

} // namespace qn
