#pragma once
// A fixture for the sound tests: a temporary project folder as the working directory, the silent
// audio back-end on the simulated clock, the sound hooks installed, a fresh settings store loaded
// from a temporary file, and sound models whose WAV files are written on demand.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "framework/AudioBackend.h"
#include "framework/CCDictionary.h"
#include "framework/CCDirector.h"
#include "framework/CCString.h"
#include "framework/CCUserDefault.h"
#include "framework/SilentAudioBackend.h"
#include "framework/SimpleAudioEngine.h"
#include "model/QNModelController.h"
#include "platform/Clock.h"
#include "services/QNModelSound.h"
#include "services/QNPSettingsController.h"
#include "services/QNSound.h"

namespace soundtest {

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char here[PATH_MAX];
        m_oldDir = getcwd(here, sizeof here) ? here : ".";
        ASSERT_EQ(chdir(m_dir.path().c_str()), 0);
        qn::useSimulatedClock(1000000000.0);
        qn::setAudioBackend(std::make_unique<qn::SilentAudioBackend>());
        qn::installSound();
        cocos2d::CCUserDefault::setStoreFilePath(m_dir.file("store.xml"));
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        QNPSettingsController::resetSettings();
        settings()->load();
    }
    void TearDown() override {
        QNModelController::sharedModelController()->clean();
        qn::setAudioBackend(nullptr);
        QNPSettingsController::resetSettings();
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        if (chdir(m_oldDir.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_oldDir;
    }

    static QNPSettingsController* settings() { return QNPSettingsController::sharedSettings(); }
    static CocosDenshion::SimpleAudioEngine* music() {
        return CocosDenshion::SimpleAudioEngine::getInstance();
    }

    /// A registered sound model whose file is a WAV tone of `seconds` (no file for 0).
    QNModelSound* sound(double seconds = 1.0) {
        auto* model =
            QNModelSound::asSound(QNModelController::sharedModelController()->createModel("QNModelSound"));
        EXPECT_NE(model, nullptr) << "the sound model type is not registered";
        if (!model) return nullptr;
        cocos2d::CCDictionary* dict = cocos2d::CCDictionary::create();
        dict->setObject(cocos2d::CCString::create(std::to_string(model->id())), "id");
        dict->setObject(cocos2d::CCString::create("wav"), "fileFormat");
        model->initWithDictionary(dict);
        if (seconds > 0) m_dir.write(model->filePath(), qntest::toneWav(seconds));
        return model;
    }

    /// One pass of the run loop: the clock moves a frame, then the director runs the frame.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            qn::advanceSimulatedClock(1.0 / 60.0);
            cocos2d::CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
        }
    }

    qntest::TempDir m_dir;
    std::string m_oldDir;
};

} // namespace soundtest
