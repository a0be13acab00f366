#pragma once
// The audio back-end of a real device: SDL2_mixer with one mixer channel per voice. Files are
// decoded whole on first use and kept until released. Channels are added as voices need them.
// Finished voices are found by polling the channels on the main thread, never from the mixer's
// own thread.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/AudioBackend.h"

struct Mix_Chunk;

namespace qn {

class SdlAudioBackend : public AudioBackend {
public:
    /// Opens the device SDL_AUDIODRIVER names (or SDL's choice); nullptr with `error` set when
    /// none opens.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    bool preload(const std::string& path, std::string& error) override;
    int start(const std::string& path, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void setLoop(int voice, bool loop) override;
    bool hasEnded(int voice) override;
    double duration(const std::string& path) override;
    void release(const std::string& path, bool stopVoices) override;

private:
    SdlAudioBackend() = default;

    struct Voice {
        std::string path;
        // -1 once the channel was taken by another voice: the voice has ended.
        int channel = -1;
        bool loop = false;
        // How the channel was started: looping voices run with endless repeats.
        bool startedLooping = false;
        VoiceClock clock;
    };
    /// A free channel for a new voice, adding channels when all are busy; -1 when none can be had.
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
    /// Forgets the voice and frees its file when it was released meanwhile.
    void forget(std::map<int, Voice>::iterator it);
    void freeIfUnused(const std::string& path);

    std::map<std::string, Mix_Chunk*> m_chunks;
    std::set<std::string> m_releasePending;
    std::map<int, Voice> m_voices;
    std::vector<int> m_channelOwner;
    int m_nextVoice = 0;
    int m_frequency = 0;
    int m_channels = 0;
    unsigned short m_format = 0;
};

} // namespace qn
