// The audio engine on the silent back-end, the director stepped frame by frame on the simulated
// clock: instance ids, loop flags and volumes; sounds that end after their file's real length, at
// the same frame every run; pauses; the background track kept apart from the effects; unreadable
// files.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "framework/AudioBackend.h"
#include "framework/AudioEngine.h"
#include "framework/CCDirector.h"
#include "framework/SilentAudioBackend.h"
#include "framework/SimpleAudioEngine.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"

using cocos2d::experimental::AudioEngine;
using CocosDenshion::SimpleAudioEngine;

namespace {

// One frame at 60 per second; 60 frames make the one-second tone's length.
constexpr double kFrame = 1.0 / 60.0;

class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulated clock is set before any sound starts, so sound lengths are measured in the
        // frame steps that advanceSimulatedClock supplies.
        qn::useSimulatedClock(1000000000.0);
        qn::setAudioBackend(std::make_unique<qn::SilentAudioBackend>());
        // Tones of 1.0 and 0.1 seconds; the frame counts the tests expect come from these lengths.
        m_second = m_dir.write("second.wav", qntest::toneWav(1.0));
        m_tenth = m_dir.write("tenth.wav", qntest::toneWav(0.1));
    }
    // Clears the back-end installed in SetUp so it does not carry into other tests.
    void TearDown() override { qn::setAudioBackend(nullptr); }

    /// One pass of the run loop: the clock moves a frame, then the director runs the frame.
    static void frame() {
        // The clock moves before mainLoop, so the director sees the new time when it updates the
        // sounds.
        qn::advanceSimulatedClock(kFrame);
        cocos2d::CCDirector::sharedDirector()->mainLoop((float)kFrame);
    }
    /// Steps frames until `done` or `limit`; returns the frame count at which `done` became true
    /// (0 when it never did).
    template <typename Done> static int framesUntil(Done done, int limit) {
        // Counting starts at 1, so 0 is left to mean "never"; done after the first frame returns
        // 1.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (done()) return n;
        }
        return 0;
    }

    qntest::TempDir m_dir;
    std::string m_second;
    std::string m_tenth;
};

TEST_F(SilentAudio, EachInstanceKeepsItsIdLoopFlagAndVolume) {
    // Counted relative to the start, since the engine persists between tests.
    const long started = AudioEngine::startedCount();
    const int once = AudioEngine::play2d(m_second, false, 0.5f);
    const int looping = AudioEngine::play2d(m_tenth, true);
    ASSERT_GE(once, 0);
    // The id issued later is larger.
    ASSERT_GT(looping, once);
    EXPECT_EQ(AudioEngine::startedCount(), started + 2);
    EXPECT_FALSE(AudioEngine::isLoop(once));
    EXPECT_TRUE(AudioEngine::isLoop(looping));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(once), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(looping), 1.0f);
    EXPECT_NEAR(AudioEngine::getDuration(once), 1.0f, 1e-3f);

    AudioEngine::setVolume(looping, 0.25f);
    AudioEngine::setLoop(once, true);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(looping), 0.25f);
    EXPECT_TRUE(AudioEngine::isLoop(once));

    AudioEngine::stop(once);
    // A stopped id is no longer known: queries give ERROR, no loop and volume 0, while the other
    // instance is untouched.
    EXPECT_EQ(AudioEngine::getState(once), AudioEngine::AudioState::ERROR);
    EXPECT_FALSE(AudioEngine::isLoop(once));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(once), 0.0f);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::AudioState::PLAYING);
}

TEST_F(SilentAudio, AOneSecondSoundFinishesSixtyFramesLaterWithItsIdAndPath) {
    std::vector<std::pair<int, std::string>> finished;
    const int id = AudioEngine::play2d(m_second);
    const int looping = AudioEngine::play2d(m_tenth, true);
    AudioEngine::setFinishCallback(
        id, [&](int which, const std::string& path) { finished.emplace_back(which, path); });
    AudioEngine::setFinishCallback(
        looping, [&](int which, const std::string& path) { finished.emplace_back(which, path); });

    // 60 frames of 1/60 second match the 1.0-second length. The looping tone never reports an end.
    EXPECT_EQ(framesUntil([&] { return !finished.empty(); }, 200), 60);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], std::make_pair(id, m_second));
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    // The looping one plays on.
    EXPECT_EQ(framesUntil([&] { return finished.size() > 1; }, 120), 0);
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::AudioState::PLAYING);
}

TEST_F(SilentAudio, PausedTimeDoesNotCountTowardsTheEnd) {
    bool done = false;
    const int id = AudioEngine::play2d(m_second);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { done = true; });
    // 30 frames play half of the sound, 300 paused frames add nothing, and after resume the other
    // half takes 30 frames.
    for (int i = 0; i < 30; ++i) frame();
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_FALSE(done);
    AudioEngine::resumeAll();
    EXPECT_EQ(framesUntil([&] { return done; }, 100), 30);
}

TEST_F(SilentAudio, LoopingSwitchedOffEndsWithThePassUnderWay) {
    bool done = false;
    const int id = AudioEngine::play2d(m_second, true);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { done = true; });
    // 90 frames is 1.5 seconds, half-way through the second pass. With looping off, the sound ends
    // at the end of that pass, 30 frames later.
    for (int i = 0; i < 90; ++i) frame();
    AudioEngine::setLoop(id, false);
    EXPECT_EQ(framesUntil([&] { return done; }, 200), 30);
}

TEST_F(SilentAudio, StoppedSoundsGetNoFinishCallback) {
    int calls = 0;
    const int stopped = AudioEngine::play2d(m_tenth);
    const int uncached = AudioEngine::play2d(m_second);
    for (int id : {stopped, uncached})
        AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    AudioEngine::stop(stopped);
    // Uncaching the file ends the instance playing it (state ERROR), and no finish callback is
    // made.
    AudioEngine::uncache(m_second);
    EXPECT_EQ(AudioEngine::getState(uncached), AudioEngine::AudioState::ERROR);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(calls, 0);
    // An uncached file plays again when asked.
    EXPECT_GE(AudioEngine::play2d(m_second), 0);
}

TEST_F(SilentAudio, EffectsAndTheBackgroundTrackAreKeptApart) {
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    const long starts = music->musicStartCount();
    music->playBackgroundMusic(m_tenth.c_str(), true);
    const int effect = AudioEngine::play2d(m_second, true);

    // pauseAll and stopAll reach only effects. The music keeps playing, and a start count of one
    // shows it was not restarted.
    AudioEngine::pauseAll();
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(effect), AudioEngine::AudioState::ERROR);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_TRUE(music->isBackgroundMusicPlaying());
    EXPECT_EQ(music->backgroundMusicPath(), m_tenth);
    EXPECT_EQ(music->musicStartCount(), starts + 1);
    // Uncaching the file of the playing track leaves the track alone.
    AudioEngine::uncache(m_tenth);
    EXPECT_EQ(music->backgroundMusicPath(), m_tenth);

    music->stopBackgroundMusic(true);
    EXPECT_FALSE(music->isBackgroundMusicPlaying());
    // Stopping the track clears its path.
    EXPECT_EQ(music->backgroundMusicPath(), "");
}

TEST_F(SilentAudio, ATrackPlayedOnceEndsAfterItsLength) {
    SimpleAudioEngine* music = SimpleAudioEngine::getInstance();
    music->playBackgroundMusic(m_second.c_str(), false);
    // A track played once ends after 60 frames, like an effect, and clears its path.
    EXPECT_EQ(framesUntil([&] { return !music->isBackgroundMusicPlaying(); }, 200), 60);
    EXPECT_EQ(music->backgroundMusicPath(), "");
}

TEST_F(SilentAudio, AMissingOrUnreadableFilePlaysNothingAndLogsOneLine) {
    const std::string missing = m_dir.file("missing.wav");
    const std::string garbage = m_dir.write("garbage.ogg", "this is not a sound file");
    for (const std::string& path : {missing, garbage}) {
        std::string log;
        qn::setLogCapture(&log);
        const long started = AudioEngine::startedCount();
        // The two play2d calls and the music call together must log exactly one line naming the
        // path, and start nothing.
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::play2d(path, true), AudioEngine::INVALID_AUDIO_ID);
        SimpleAudioEngine::getInstance()->playBackgroundMusic(path.c_str(), true);
        qn::setLogCapture(nullptr);
        EXPECT_EQ(AudioEngine::startedCount(), started);
        EXPECT_FALSE(SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(path), std::string::npos) << log;
    }
}

} // namespace
