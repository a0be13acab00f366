// A screen's sound controller with real sound-control buttons: which buttons show muted, what
// their taps do to the two mute flags, the music and the effects, and that the flags are saved.

#include "SoundTestSupport.h"

#include <map>

#include "framework/AudioEngine.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeReference.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNPObjectButton.h"
#include "services/QNSoundController.h"

using cocos2d::CCMenuItem;
using cocos2d::experimental::AudioEngine;
using soundtest::SoundFixture;

namespace {

/// A screen as the controller sees it: its sound-control buttons, and its own music.
class TestScreen : public QNSoundControllerHost {
public:
    // An action with no buttons yields an empty list rather than inserting a key into the map.
    std::vector<CCMenuItem*> buttonsWithAction(const std::string& action) const override {
        auto it = buttons.find(action);
        return it == buttons.end() ? std::vector<CCMenuItem*>() : it->second;
    }
    // Counts the call, then stops whatever the engine plays as background music.
    void stopBackgroundMusic() override {
        ++stops;
        CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic();
    }
    // Counts every call, even with no track set, so tests can see that the controller asked for
    // the screen's music.
    void playScreenMusic() override {
        ++plays;
        if (!track) return;
        track->stop(-1);
        track->playBackgroundMusic(true);
    }

    std::map<std::string, std::vector<CCMenuItem*>> buttons;
    QNModelSound* track = nullptr;
    int stops = 0;
    int plays = 0;
};

class SoundController : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // A 0.1 s tone file is written, so click and release sounds actually start and can be
        // counted.
        m_click = sound(0.1);
    }
    void TearDown() override {
        // The controller and the retained buttons are released before the fixture's teardown
        // cleans the models and removes the audio back-end.
        CC_SAFE_RELEASE(m_controller);
        for (CCMenuItem* button : m_held) button->release();
        SoundFixture::TearDown();
    }

    /// A sound-control button of `action` that clicks with m_click on press and release.
    CCMenuItem* button(const char* action) {
        QNModelController* controller = QNModelController::sharedModelController();
        auto* model =
            dynamic_cast<QNModelObjectButton*>(controller->createModel("QNModelObjectButtonSoundControl"));
        // The "Action" group comes before the "Action" value of the same name.
        for (QNPAttribute* attribute : model->attributes())
            if (auto* value = dynamic_cast<QNPAttributeEnum*>(attribute); value && value->name() == "Action")
                value->set(action);
        // Confirms that the enum found is the one the model reads its action from.
        EXPECT_EQ(model->action(), action);
        static_cast<QNPAttributeSound*>(model->attributeNamed("Click Sound"))->setTarget(m_click);
        static_cast<QNPAttributeSound*>(model->attributeNamed("Release Sound"))->setTarget(m_click);
        QNPObjectButton* item = QNPObjectButton::create(model, nullptr);
        // Retained and kept in m_held so TearDown can release it; it is also listed under its
        // action so buttonsWithAction hands it to the controller.
        item->retain();
        m_held.push_back(item);
        m_screen.buttons[action].push_back(item);
        return item;
    }
    /// The controller of m_screen with one button of each kind, wired.
    void wire() {
        m_all = button(QNSoundController::kMuteAllAction);
        m_effects = button(QNSoundController::kMuteEffectsAction);
        m_music = button(QNSoundController::kMuteMusicAction);
        // The buttons are made first because wireButtons looks them up through the screen.
        m_controller = new QNSoundController(&m_screen);
        m_controller->wireButtons();
    }
    std::vector<bool> shown() const {
        // Selected means shown as muted; the order is all, effects, music, matching the Case
        // tables.
        return {m_all->isSelected(), m_effects->isSelected(), m_music->isSelected()};
    }

    TestScreen m_screen;
    QNModelSound* m_click = nullptr;
    QNSoundController* m_controller = nullptr;
    std::vector<CCMenuItem*> m_held;
    CCMenuItem* m_all = nullptr;
    CCMenuItem* m_effects = nullptr;
    CCMenuItem* m_music = nullptr;
};

TEST_F(SoundController, EachButtonShowsMutedExactlyWhileWhatItControlsIsMuted) {
    // The mute-all button shows muted only when both flags are set; each other button follows its
    // own flag.
    struct Case {
        bool effects, music;
        std::vector<bool> shown; // all, effects, music
    } cases[] = {{false, false, {false, false, false}},
                 {true, false, {false, true, false}},
                 {false, true, {false, false, true}},
                 {true, true, {true, true, true}}};
    for (const Case& c : cases) {
        settings()->setMuteEffects(c.effects);
        settings()->setMuteBackground(c.music);
        // Buttons and controller are rebuilt per case so each wiring reads the flags just set;
        // older buttons stay in m_held until TearDown.
        m_screen.buttons.clear();
        // Nulling the pointer keeps TearDown from releasing the same controller twice.
        CC_SAFE_RELEASE_NULL(m_controller);
        wire();
        EXPECT_EQ(shown(), c.shown) << c.effects << c.music;
    }
}

TEST_F(SoundController, WiringPlaysTheButtonsOwnSoundsWhileEffectsAreOn) {
    // Effect instances started so far, so only those from wiring are measured.
    const long before = AudioEngine::startedCount();
    wire();
    // Three buttons shown unselected: three release sounds.
    EXPECT_EQ(AudioEngine::startedCount(), before + 3);
}

TEST_F(SoundController, MuteAllWithOneFlagSetShowsSoundOnAndATapMutesBoth) {
    m_screen.track = sound();
    m_screen.playScreenMusic();
    settings()->setMuteEffects(true);
    wire();
    // With only one of the two flags set, mute-all shows sound on, and a tap mutes both rather
    // than clearing the set flag.
    EXPECT_FALSE(m_all->isSelected());
    m_all->activate();
    EXPECT_TRUE(settings()->muteEffects());
    EXPECT_TRUE(settings()->muteBackground());
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    // The tap asked the screen to stop its music exactly once.
    EXPECT_EQ(m_screen.stops, 1);
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());

    m_all->activate();
    EXPECT_FALSE(settings()->muteEffects());
    EXPECT_FALSE(settings()->muteBackground());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    // The second tap clears both flags and the screen's track is the background music again.
    EXPECT_EQ(music()->backgroundMusicPath(), m_screen.track->filePath());
}

TEST_F(SoundController, MutedMusicStartsNothingUntilTheMusicButtonClearsTheFlag) {
    settings()->setMuteBackground(true);
    m_screen.track = sound();
    // With music muted this call starts nothing; the start count is taken after it.
    m_screen.playScreenMusic();
    wire();
    const long starts = music()->musicStartCount();
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
    m_music->activate();
    EXPECT_FALSE(settings()->muteBackground());
    EXPECT_FALSE(m_music->isSelected());
    // Clearing the flag starts exactly one track, the screen's own.
    EXPECT_EQ(music()->musicStartCount(), starts + 1);
    EXPECT_EQ(music()->backgroundMusicPath(), m_screen.track->filePath());
}

TEST_F(SoundController, UnmutingWithoutScreenMusicResumesTheLastTrack) {
    QNModelSound* earlier = sound();
    QNModelSound* later = sound();
    earlier->playBackgroundMusic(true);
    later->playBackgroundMusic(true);
    wire();
    // The first tap mutes and stops the music; the second unmutes.
    m_music->activate();
    EXPECT_FALSE(music()->isBackgroundMusicPlaying());
    const long starts = music()->musicStartCount();
    m_music->activate();
    // Only the track that played last comes back, not every track ever started.
    EXPECT_EQ(music()->musicStartCount(), starts + 1);
    EXPECT_EQ(music()->backgroundMusicPath(), later->filePath());
    EXPECT_FALSE(earlier->isBackgroundTrack());
}

TEST_F(SoundController, UnmutingWithNoTrackAtAllFallsBackToTheScreensWithMusic) {
    QNModelController* controller = QNModelController::sharedModelController();
    QNModelSound* menuTrack = sound();
    QNModelSound* worldTrack = sound();
    for (auto [cls, track] :
         {std::make_pair("QNModelScreen", menuTrack), std::make_pair("QNModelScreenScene", worldTrack)}) {
        QNModel* screen = controller->createModel(cls);
        static_cast<QNPAttributeSound*>(screen->attributeNamed("Music"))->setTarget(track);
    }
    // The test screen has no track and no track has ever played, so unmuting falls back to the
    // Music of the screen models registered with the controller.
    settings()->setMuteBackground(true);
    wire();
    m_music->activate();
    // The screen's own playScreenMusic is tried once, and with no track it returns without
    // starting anything.
    EXPECT_EQ(m_screen.plays, 1);
    // Each start replaces the one before: the last screen in the controller's order remains.
    EXPECT_EQ(music()->backgroundMusicPath(), worldTrack->filePath());
    // The fallback track is started looping.
    EXPECT_TRUE(worldTrack->loops());
}

TEST_F(SoundController, MutingEffectsStopsThemAndLeavesTheMusicPlaying) {
    m_screen.track = sound();
    m_screen.playScreenMusic();
    QNModelSound* idle = sound();
    // A looping effect still running when effects are muted.
    const int looping = idle->playEffect(true);
    wire();
    m_effects->activate();
    EXPECT_TRUE(settings()->muteEffects());
    // Muting stopped the looping instance.
    EXPECT_EQ(AudioEngine::getState(looping), AudioEngine::AudioState::ERROR);
    EXPECT_TRUE(music()->isBackgroundMusicPlaying());
    // While muted, a new effect is refused with -1.
    EXPECT_EQ(idle->playEffect(false), -1);
}

TEST_F(SoundController, ToggledFlagsAreSavedAtOnce) {
    wire();
    m_music->activate();
    m_effects->activate();
    // Purging drops the in-memory store, so the values below come from the store file and show the
    // flags were written at each tap.
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    cocos2d::CCUserDefault* store = cocos2d::CCUserDefault::sharedUserDefault();
    // Each default is the opposite of the expected value, so a missing key fails the check.
    EXPECT_TRUE(store->getBoolForKey("QNP_muteBackgroundSound", false));
    EXPECT_TRUE(store->getBoolForKey("QNP_muteEffectsSound", false));
    // Both flags are set, so mute-all clears both.
    m_all->activate();
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    store = cocos2d::CCUserDefault::sharedUserDefault();
    EXPECT_FALSE(store->getBoolForKey("QNP_muteBackgroundSound", true));
    EXPECT_FALSE(store->getBoolForKey("QNP_muteEffectsSound", true));
}

} // namespace
