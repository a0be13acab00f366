#pragma once
// The audio back-end of headless runs and of machines without an audio device: nothing is heard,
// but every voice lasts exactly as long as its file on the program's clock, loops and pauses as a
// real one would, and keeps its volume. File lengths come from decoding the file with SDL2_mixer
// opened on SDL's "dummy" driver, which needs no sound hardware and never plays anything here;
// when even that cannot open, WAV files are still measured through SDL_LoadWAV.

#include <map>
#include <string>

#include "framework/AudioBackend.h"

namespace qn {

class SilentAudioBackend : public AudioBackend {
public:
    SilentAudioBackend();
    ~SilentAudioBackend() override;

    const char* name() const override { return "silent"; }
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
    struct Voice {
        std::string path;
        double length = 0.0;
        VoiceClock clock;
        // Played time at which the voice ends; negative while it loops.
        double endsAt = 0.0;
        float volume = 1.0f;
    };
    /// Seconds of `path` decoded, or -1 with `error` set.
    double measure(const std::string& path, std::string& error);

    std::map<std::string, double> m_lengths;
    std::map<int, Voice> m_voices;
    int m_nextVoice = 0;
    bool m_decoderOpen = false;
};

} // namespace qn
