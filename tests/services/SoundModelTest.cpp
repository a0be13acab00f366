// Sound models on the silent audio back-end: the file a model names, effects and their ids, the
// one background track, mute flags, and the hooks through which objects play their sounds.

#include "SoundTestSupport.h"

#include <algorithm>

#include "framework/AudioEngine.h"
#include "objects/QNPObject.h"
#include "platform/DebugLog.h"

using cocos2d::experimental::AudioEngine;
using soundtest::SoundFixture;

namespace {

using SoundModel = SoundFixture;

TEST_F(SoundModel, TheFileFormatComesFromTheDataAndStaysAPlainExtension) {
    // A stored format is kept only when it is a plain extension; an empty one, one with path
    // separators and one with spaces all fall back to mp3.
    struct Case {
        const char* stored;
        const char* used;
    } cases[] = {{"ogg", "ogg"}, {"", "mp3"}, {"../../x", "mp3"}, {"w a v", "mp3"}};
    for (const Case& c : cases) {
        QNModelSound model;
        cocos2d::CCDictionary* dict = cocos2d::CCDictionary::create();
        dict->setObject(cocos2d::CCString::create("42"), "id");
        dict->setObject(cocos2d::CCString::create(c.stored), "fileFormat");
        // The file path joins the sounds folder, the model id and the format.
        model.initWithDictionary(dict);
        EXPECT_EQ(model.filePath(), std::string("data/sounds/QNModelSound_ID42.") + c.used) << c.stored;
        // The format actually used is what goes back into the attributes dictionary.
        auto* saved =
            dynamic_cast<cocos2d::CCString*>(model.attributesDictionary()->objectForKey("fileFormat"));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getCString(), std::string(c.used));
    }
}

TEST_F(SoundModel, StartingTheSameBackgroundTrackAgainDoesNotRestartIt) {
    QNModelSound* track = sound();
    const long starts = music()->musicStartCount();
    track->playBackgroundMusic(true);
    // Half a second passes, so the track is still playing when asked again.
    frames(30);
    track->playBackgroundMusic(true);
    EXPECT_EQ(music()->musicStartCount(), starts + 1);
    EXPECT_TRUE(track->isPlaying());
    EXPECT_TRUE(track->isBackgroundTrack());
    EXPECT_EQ(music()->backgroundMusicPath(), track->filePath());
}

TEST_F(SoundModel, ANewBackgroundTrackReplacesTheOldOneWhichIsNoLongerFlagged) {
    QNModelSound* first = sound();
    QNModelSound* second = sound();
    first->playBackgroundMusic(true);
    second->playBackgroundMusic(false);
    // Starting another track takes the background flag from the first and stops it.
    EXPECT_FALSE(first->isBackgroundTrack());
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isBackgroundTrack());
    EXPECT_FALSE(second->loops());
    EXPECT_EQ(music()->backgroundMusicPath(), second->filePath());
    // A track played once ends, and may then be started again.
    frames(60);
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
    const long starts = music()->musicStartCount();
    second->playBackgroundMusic(false);
    // Once ended, the same track starts again instead of counting as already playing.
    EXPECT_EQ(music()->musicStartCount(), starts + 1);
}

TEST_F(SoundModel, PlayingTheBackgroundTrackAsAnEffectStopsTheMusicFirst) {
    QNModelSound* track = sound();
    track->playBackgroundMusic(true);
    // Starting it as an effect stops the music and clears the background flag.
    const int id = track->playEffect(false);
    EXPECT_GE(id, 0);
    EXPECT_EQ(track->audioId(), id);
    EXPECT_FALSE(track->isBackgroundTrack());
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
}

TEST_F(SoundModel, AnEffectPlayedOnceForgetsItsIdWhenItEnds) {
    // Half-second tones last 30 frames at 60 frames per second.
    QNModelSound* once = sound(0.5);
    QNModelSound* looping = sound(0.5);
    once->playEffect(false);
    const int loopId = looping->playEffect(true);
    frames(29);
    EXPECT_GE(once->audioId(), 0);
    frames(1);
    // On the 30th frame the once-played effect ends and its stored id resets to -1; the looping
    // one keeps its id.
    EXPECT_EQ(once->audioId(), -1);
    frames(60);
    EXPECT_EQ(looping->audioId(), loopId);
    // With no id left, stop(-1) reaches no instance: another model's sound plays on.
    once->stop(-1);
    EXPECT_EQ(AudioEngine::getState(loopId), AudioEngine::AudioState::PLAYING);
}

TEST_F(SoundModel, StopForgetsTheStoredIdOnlyWhenItIsTheOneStopped) {
    QNModelSound* idle = sound();
    const QNPObjectAsset::SoundHooks& hooks = QNPObjectAsset::soundHooks();
    ASSERT_TRUE(hooks.startLoop && hooks.stop);
    // Two objects share one idle sound; the model remembers the later instance.
    const int first = hooks.startLoop(idle);
    const int second = hooks.startLoop(idle);
    ASSERT_NE(first, second);
    // Stopping an instance other than the stored one leaves the stored id in place.
    hooks.stop(first);
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(idle->audioId(), second);
    EXPECT_TRUE(idle->isPlaying());
    // With -1, stop acts on the stored instance and then forgets it.
    idle->stop(-1);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(idle->audioId(), -1);
    EXPECT_FALSE(idle->isPlaying());
}

TEST_F(SoundModel, VolumesGoToTheInstanceOrTheModelsOwn) {
    QNModelSound* idle = sound();
    const int other = idle->playEffect(true);
    const int own = idle->playEffect(true);
    // -1 addresses the model's stored instance, which is the later one, own.
    idle->setVolume(-1, 0.25f);
    idle->setVolume(other, 0.5f);
    EXPECT_FLOAT_EQ(idle->volume(-1), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(own), 0.25f);
    EXPECT_FLOAT_EQ(idle->volume(other), 0.5f);
    EXPECT_FLOAT_EQ(QNPObjectAsset::soundHooks().volume(other), 0.5f);
}

TEST_F(SoundModel, StopLoopingLetsThePassUnderWayEndTheInstance) {
    QNModelSound* idle = sound();
    const int id = idle->playEffect(true);
    // 90 frames are one and a half passes of the one-second loop, so the second pass is under way.
    frames(90);
    idle->stopLooping();
    // The second pass ends at frame 120, 30 frames after the call: still playing after 29, gone
    // after the 30th.
    frames(29);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    frames(1);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(idle->audioId(), -1);
}

TEST_F(SoundModel, MuteFlagsSilenceEffectsAndKeepTheMutedTrackFlagged) {
    QNModelSound* effect = sound();
    QNModelSound* track = sound();
    settings()->setMuteEffects(true);
    settings()->setMuteBackground(true);
    const long effects = AudioEngine::startedCount();
    const long starts = music()->musicStartCount();
    // A muted effect is refused with -1 both directly and through the object hook.
    EXPECT_EQ(effect->playEffect(false), -1);
    EXPECT_EQ(QNPObjectAsset::playSound(effect), -1);
    track->playBackgroundMusic(true);
    EXPECT_EQ(AudioEngine::startedCount(), effects);
    EXPECT_EQ(music()->musicStartCount(), starts);
    // The muted track is still flagged as the background track though nothing started.
    EXPECT_TRUE(track->isBackgroundTrack());
    EXPECT_FALSE(track->isPlaying());
}

TEST_F(SoundModel, AMissingFilePlaysNothingLogsOnceAndCountsAsStarted) {
    // A length of 0 writes no file for the model.
    QNModelSound* missing = sound(0);
    std::string log;
    qn::setLogCapture(&log);
    EXPECT_EQ(missing->playEffect(false), -1);
    EXPECT_EQ(missing->playEffect(true), -1);
    missing->playBackgroundMusic(true);
    qn::setLogCapture(nullptr);
    // Three failed attempts give a single log line, and it names the missing path.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(missing->filePath()), std::string::npos) << log;
    // The model reports playing even though no audio started.
    EXPECT_TRUE(missing->isPlaying());
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
}

TEST_F(SoundModel, DestroyingAModelStopsItsMusicOrItsEffects) {
    // Made with new rather than through the model controller, so the release calls below drop
    // their only reference.
    auto* track = new QNModelSound();
    auto* effect = new QNModelSound();
    unsigned id = 900;
    for (QNModelSound* model : {track, effect}) {
        cocos2d::CCDictionary* dict = cocos2d::CCDictionary::create();
        // Ids 900 and 901 give each model its own file.
        dict->setObject(cocos2d::CCString::create(std::to_string(id++)), "id");
        dict->setObject(cocos2d::CCString::create("wav"), "fileFormat");
        model->initWithDictionary(dict);
        m_dir.write(model->filePath(), qntest::toneWav(1.0));
    }
    track->playBackgroundMusic(true);
    const int instance = effect->playEffect(true);
    // Releasing the effect model stops its looping instance and leaves the other model's music
    // alone.
    effect->release();
    EXPECT_EQ(AudioEngine::getState(instance), AudioEngine::AudioState::ERROR);
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
    track->release();
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
}

TEST_F(SoundModel, TheBackgroundPausesEverySoundAndComingBackResumesWhatIsNotMuted) {
    QNModelSound* track = sound();
    QNModelSound* effect = sound();
    for (bool effectsMuted : {false, true}) {
        for (bool musicMuted : {false, true}) {
            settings()->setMuteEffects(false);
            settings()->setMuteBackground(false);
            // Each round starts from cleared flags, a fresh one-shot track and a new effect.
            track->stop(-1);
            track->playBackgroundMusic(false);
            const int id = effect->playEffect(false);
            qn::pauseAllSound();
            // 120 frames are two seconds, longer than either one-second tone, so a sound that kept
            // running would have ended; paused ones have not.
            frames(120);
            EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
            // A paused background track still reports as playing.
            EXPECT_TRUE(music()->isBackgroundMusicPlaying());
            settings()->setMuteEffects(effectsMuted);
            settings()->setMuteBackground(musicMuted);
            qn::resumeAllSound();
            // 60 frames are one tone length: a resumed sound ends in that time, one left paused
            // because its flag is set stays paused, and paused music still reads as playing.
            frames(60);
            const std::string which = std::string("effects muted ") + (effectsMuted ? "yes" : "no") +
                                      ", music muted " + (musicMuted ? "yes" : "no");
            EXPECT_EQ(AudioEngine::getState(id) == AudioEngine::AudioState::PAUSED, effectsMuted) << which;
            EXPECT_EQ(music()->isBackgroundMusicPlaying(), musicMuted) << which;
            AudioEngine::stopAll();
        }
    }
}

} // namespace
