#pragma once
// The simple audio facade: the one background track. Starting a track replaces the one before; the
// track is a voice of the shared audio back-end (framework/AudioBackend.h) that the effects engine
// never sees, so stopping or pausing every effect leaves it playing.

#include <string>

namespace CocosDenshion {

class SimpleAudioEngine {
public:
    /// The single instance, created on first use.
    static SimpleAudioEngine* getInstance();
    /// Closes the shared audio back-end: the track and every effect end.
    static void end();

    /// Replaces the background track by `filePath`, once or looping. A file that cannot be read
    /// plays nothing (logged once per file until it is released).
    void playBackgroundMusic(const char* filePath, bool loop = false);
    /// Stops the track; `releaseData` also drops its decoded data.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// True while a track is under way (paused included) and has not played to its end.
    bool isBackgroundMusicPlaying();
    /// The path of the track under way, or "" when none.
    std::string backgroundMusicPath();

    /// How many tracks were started since the program began (for the state snapshot).
    long musicStartCount() const { return m_starts; }
    /// Forgets the track without touching the back-end (it is being replaced).
    void forgetMusic();

private:
    SimpleAudioEngine() = default;

    std::string m_path;
    int m_voice = -1;
    long m_starts = 0;
};

} // namespace CocosDenshion
