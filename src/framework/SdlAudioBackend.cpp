/*
 * Plays files through SDL2_mixer, one decoded Mix_Chunk per file in m_chunks and one voice per
 * increasing handle in m_voices. m_channelOwner records which handle last started on each mixer
 * channel, so when the mixer hands a channel to a new voice the older one is marked ended with
 * channel -1. Finished voices are found only when hasEnded polls them. A released file's chunk is
 * freed once no voice holds a channel with it, checked again whenever a voice is forgotten.
 */
#include "framework/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace qn {
namespace {

constexpr int kFirstChannelCount = 32;
constexpr int kMostChannels = 256;

int mixerVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64; values outside 0..1 are clamped first.
    return (int)std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // The device may grant another rate, format or channel count than asked; duration() divides by
    // these actual values.
    Mix_QuerySpec(&backend->m_frequency, &backend->m_format, &backend->m_channels);
    backend->m_channelOwner.assign(Mix_AllocateChannels(kFirstChannelCount), -1);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& entry : m_chunks) Mix_FreeChunk(entry.second);
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::preload(const std::string& path, std::string& error) {
    if (m_chunks.count(path)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    m_chunks[path] = chunk;
    return true;
}

int SdlAudioBackend::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && (int)m_channelOwner.size() < kMostChannels) {
        // The channel count doubles while under 256: 32, 64, 128, 256; once all 256 are busy the
        // voice cannot start.
        m_channelOwner.resize(Mix_AllocateChannels((int)m_channelOwner.size() * 2), -1);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

int SdlAudioBackend::start(const std::string& path, bool loop, float volume) {
    std::string error;
    if (!preload(path, error)) return -1;
    // A new voice of a file pending release keeps its chunk from being freed.
    m_releasePending.erase(path);
    const int channel = playOnFreeChannel(m_chunks[path], loop);
    if (channel < 0 || channel >= (int)m_channelOwner.size()) return -1;
    Mix_Volume(channel, mixerVolume(volume));
    // A voice that ended by itself since the last poll may still own this channel.
    auto previous = m_voices.find(m_channelOwner[channel]);
    if (previous != m_voices.end()) previous->second.channel = -1;
    const int handle = m_nextVoice++;
    Voice& voice = m_voices[handle];
    voice.path = path;
    voice.channel = channel;
    voice.loop = loop;
    voice.startedLooping = loop;
    voice.clock.start();
    m_channelOwner[channel] = handle;
    return handle;
}

void SdlAudioBackend::stop(int voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return;
    if (it->second.channel >= 0) Mix_HaltChannel(it->second.channel);
    forget(it);
}

void SdlAudioBackend::pause(int voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.channel < 0) return;
    Mix_Pause(it->second.channel);
    it->second.clock.pause();
}

void SdlAudioBackend::resume(int voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.channel < 0) return;
    Mix_Resume(it->second.channel);
    it->second.clock.resume();
}

void SdlAudioBackend::setVolume(int voice, float volume) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end() && it->second.channel >= 0) Mix_Volume(it->second.channel, mixerVolume(volume));
}

void SdlAudioBackend::setLoop(int voice, bool loop) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.channel < 0) return;
    Voice& v = it->second;
    v.loop = loop;
    if (!v.startedLooping) return; // a once-played voice that should loop is restarted as it ends
    if (loop) {
        // Zero cancels an expiry set by an earlier unlooping, so the endless repeats go on.
        Mix_ExpireChannel(v.channel, 0);
        return;
    }
    const double length = duration(v.path);
    if (length <= 0.0) return;
    const double played = v.clock.played();
    // Time left in the pass under way: for a 2 s file played 5.3 s, floor(2.65) + 1 = 3 passes end
    // at 6 s, leaving 0.7 s, i.e. 700 ms.
    const double left = (std::floor(played / length) + 1.0) * length - played;
    // At least 1 ms, since an expiry of 0 would cancel instead of ending the channel.
    Mix_ExpireChannel(v.channel, std::max(1, (int)std::lround(left * 1000.0)));
}

bool SdlAudioBackend::hasEnded(int voice) {
    auto it = m_voices.find(voice);
    if (it == m_voices.end()) return true;
    Voice& v = it->second;
    if (v.channel >= 0 && (v.clock.paused() || Mix_Playing(v.channel))) return false;
    if (v.channel >= 0 && v.loop) {
        // The channel stopped while loop was set, as with a once-played voice later asked to loop;
        // it restarts on the same channel with endless repeats.
        Mix_PlayChannel(v.channel, m_chunks[v.path], -1);
        v.startedLooping = true;
        return false;
    }
    forget(it);
    return true;
}

void SdlAudioBackend::forget(std::map<int, Voice>::iterator it) {
    const std::string path = it->second.path;
    const int channel = it->second.channel;
    // The owner is cleared only while it is still this voice, not one that took the channel later.
    if (channel >= 0 && m_channelOwner[channel] == it->first) m_channelOwner[channel] = -1;
    m_voices.erase(it);
    if (m_releasePending.count(path)) freeIfUnused(path);
}

void SdlAudioBackend::freeIfUnused(const std::string& path) {
    for (const auto& entry : m_voices)
        if (entry.second.path == path && entry.second.channel >= 0) return;
    m_releasePending.erase(path);
    auto chunk = m_chunks.find(path);
    if (chunk == m_chunks.end()) return;
    Mix_FreeChunk(chunk->second);
    m_chunks.erase(chunk);
}

double SdlAudioBackend::duration(const std::string& path) {
    auto it = m_chunks.find(path);
    if (it == m_chunks.end() || m_frequency <= 0 || m_channels <= 0) return -1.0;
    // Decoded chunks are in the device format, so alen over bytes per second gives seconds: 44100
    // Hz stereo 16-bit is 176400 bytes/s, so alen 352800 is 2.0 s.
    return it->second->alen / ((double)m_frequency * m_channels * (SDL_AUDIO_BITSIZE(m_format) / 8));
}

void SdlAudioBackend::release(const std::string& path, bool stopVoices) {
    if (stopVoices) {
        std::vector<int> playing;
        // Handles are gathered first because stop() erases from m_voices.
        for (const auto& entry : m_voices)
            if (entry.second.path == path) playing.push_back(entry.first);
        for (int voice : playing) stop(voice);
    }
    m_releasePending.insert(path);
    freeIfUnused(path);
}

} // namespace qn
