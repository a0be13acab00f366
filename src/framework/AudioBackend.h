#pragma once
// Where the audio engine's sounds go. The engine decides what plays (ids, loop flags, volumes,
// finish callbacks); a back-end only carries it out on voices it numbers itself. Two back-ends
// share this interface: SdlAudioBackend plays through SDL2_mixer on a real device, and
// SilentAudioBackend plays nothing but lets each voice last as long as its file, measured on the
// program's clock (the simulated one headless), so a sound ends at the same frame in every run.
//
// Every call happens on the main thread. Voice handles are never reused within one back-end.

#include <memory>
#include <string>

namespace qn {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// "sdl" or "silent", for the log.
    virtual const char* name() const = 0;

    /// Reads and decodes `path` into the back-end's cache unless it is there already. False when
    /// the file is missing or cannot be decoded; `error` then says why.
    virtual bool preload(const std::string& path, std::string& error) = 0;
    /// Starts a voice of `path` (preloaded first when needed) at `volume` (0 to 1), once or looping.
    /// Returns the voice handle (0 or more), or -1 when the file cannot be played.
    virtual int start(const std::string& path, bool loop, float volume) = 0;
    /// Ends the voice at once; unknown handles are ignored.
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    /// Looping on plays on past the end of the file; off lets the current pass end the voice.
    virtual void setLoop(int voice, bool loop) = 0;
    /// True once the voice has played to its end by itself (a stopped or unknown voice is ended).
    virtual bool hasEnded(int voice) = 0;
    /// Seconds of the decoded file, or -1 when it is not cached.
    virtual double duration(const std::string& path) = 0;
    /// Drops the decoded file; voices still playing it are stopped when `stopVoices`, otherwise the
    /// data is kept until they end.
    virtual void release(const std::string& path, bool stopVoices) = 0;
};

/// Played time of one voice on the program's clock, with pauses left out.
class VoiceClock {
public:
    /// Starts counting now.
    void start();
    void pause();
    void resume();
    bool paused() const { return m_paused; }
    /// Seconds played so far.
    double played() const;

private:
    double m_start = 0.0;
    double m_pausedAt = 0.0;
    bool m_paused = false;
};

/// The back-end the audio engine uses, created on first use: silent in headless runs, SDL2_mixer
/// otherwise, silent again (with one log line) when no audio device opens. Owned here.
AudioBackend* audioBackend();
/// The back-end when one exists, else nullptr; never creates one (for clean-up paths).
AudioBackend* audioBackendIfOpen();
/// Replaces the back-end (tests choose one); nullptr closes it and forgets every voice. The audio
/// engine and the background music forget their voices too.
void setAudioBackend(std::unique_ptr<AudioBackend> backend);

/// Starts a voice of `path` on the shared back-end. A file that cannot be read gives -1 and one
/// log line; it is not tried again (nor logged again) until forgetUnreadable(path).
int startVoice(const std::string& path, bool loop, float volume);
/// Lets `path` be tried again (it was uncached, or may have appeared since).
void forgetUnreadable(const std::string& path);

} // namespace qn
