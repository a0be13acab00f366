#pragma once
// The audio engine for effects: any number of sounds at once, each an instance with an id, a loop
// flag, a volume and an optional finish callback. Instances play on the shared audio back-end
// (framework/AudioBackend.h); the background track of SimpleAudioEngine is kept apart, so nothing
// here stops, pauses or resumes the music. Finish callbacks run on the main thread from update(),
// which the director calls once per frame.

#include <functional>
#include <string>

namespace cocos2d {
namespace experimental {

class AudioProfile;

class AudioEngine {
public:
    /// What play2d returns when nothing could start.
    static constexpr int INVALID_AUDIO_ID = -1;

    enum class AudioState { ERROR = -1, INITIALZING, PLAYING, PAUSED };

    /// Starts `filePath` at `volume` (0 to 1), once or looping, and returns its id (0 or more), or
    /// INVALID_AUDIO_ID when the file is missing or cannot be decoded (logged once per file until
    /// it is uncached). The profile is accepted and ignored.
    static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                      const AudioProfile* profile = nullptr);
    /// Ends the instance at once, without its finish callback. Unknown ids are ignored.
    static void stop(int audioID);
    static void stopAll();
    static void pause(int audioID);
    static void resume(int audioID);
    /// Pauses every playing instance; resumeAll resumes every paused one.
    static void pauseAll();
    static void resumeAll();
    /// On: the instance plays on past its end; off: it ends after the pass under way.
    static void setLoop(int audioID, bool loop);
    /// False for unknown ids.
    static bool isLoop(int audioID);
    static void setVolume(int audioID, float volume);
    /// 0 for unknown ids.
    static float getVolume(int audioID);
    static AudioState getState(int audioID);
    /// Seconds of the instance's file, or -1 when unknown.
    static float getDuration(int audioID);
    /// Called with the id and path when the instance plays to its end (not when it is stopped).
    static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);
    /// Stops every instance of `filePath` and drops its decoded data.
    static void uncache(const std::string& filePath);
    /// Forgets every instance and closes the back-end.
    static void end();

    /// Finds the instances that ended since the last call and runs their finish callbacks, in id
    /// order. Called once per frame by the director.
    static void update();
    /// Forgets every instance without touching the back-end (it is being replaced).
    static void forgetInstances();

    /// How many instances play2d started since the program began (for the state snapshot).
    static long startedCount();
};

} // namespace experimental
} // namespace cocos2d
