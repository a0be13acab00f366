// The application delegate in process: launch (first scene, slow-device flag) and the loading
// sequence stepped frame by frame on a project folder, up to the start content it shows.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <set>
#include <vector>

#include "NavProject.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCDirector.h"
#include "framework/CCFileUtils.h"
#include "framework/CCScene.h"
#include "model/QNModel.h"
#include "model/QNModelController.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectLoadingBar.h"
#include "navigation/QNPScreenUi.h"
#include "navigation/QNSceneBuildHooks.h"
#include "platform/Clock.h"
#include "platform/DebugLog.h"
#include "services/QNPSettingsController.h"
#include "shell/NavigationSnapshotFields.h"
#include "shell/QNPAppDelegate.h"
#include "shell/QNPInputController.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;

namespace {

// Seconds the scene-build hook adds to the simulated clock on each build; TearDown sets it back to
// 0.
double g_sceneBuildSeconds = 0.0;

class AppDelegate : public ::testing::Test {
protected:
    // Every shared singleton used by the delegate is reset, the log is captured, and a simulated
    // clock starts at 1000 seconds.
    void SetUp() override {
        QNModelController::sharedModelController()->clean();
        QNPNavigationController::sharedController()->reset();
        qn::setLoadingDone(false);
        qn::setLogCapture(&log);
        qn::useSimulatedClock(1000.0);
        // The static flag adds the hook only once for the whole test program, so each scene build
        // advances the clock a single time however many tests run.
        static bool hooked = false;
        if (!hooked) {
            // Building a scene "takes" the time the test chooses.
            qn::addSceneBuildHook([] { qn::advanceSimulatedClock(g_sceneBuildSeconds); });
            hooked = true;
        }
        // The old directory is saved and the temporary project becomes the working directory, so
        // the delegate reads its files there; TearDown changes back.
        getcwd(m_oldDir, sizeof m_oldDir);
        ASSERT_EQ(chdir(m_project.path().c_str()), 0);
    }
    void TearDown() override {
        g_sceneBuildSeconds = 0.0;
        QNPScreenUi::setLoadingStep(nullptr);
        QNPInputController::destroySharedInputController();
        QNPNavigationController::sharedController()->reset();
        CCDirector::sharedDirector()->purgeDirector();
        // Pops the autorelease pool after the director is purged and before the models are
        // cleaned.
        CCPoolManager::sharedPoolManager()->pop();
        QNModelController::sharedModelController()->clean();
        qn::setLogCapture(nullptr);
        chdir(m_oldDir);
    }
    /// Runs frames until loading is done (at most `limit`); returns the frames run.
    int runUntilLoaded(int limit = 2000) {
        // Frames run at 1/60 s until loading reports done, capped by limit so a stalled load
        // cannot loop forever. One more frame follows so the scene switch happens.
        int frames = 0;
        while (!qn::isLoadingDone() && frames < limit) {
            CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
            ++frames;
        }
        CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f); // the scene switch
        return frames;
    }
    int count(const std::string& text) const {
        int n = 0;
        // Each search resumes one character past the last match, so overlapping occurrences are
        // counted too.
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }
    static std::string runningKey() {
        QNPScreen* screen = QNPScreen::runningScreen();
        // Returns an empty key when no screen is running.
        return screen ? screen->key() : "";
    }

    qntest::TempDir m_project;
    char m_oldDir[4096] = {};
    std::string log;
};

TEST_F(AppDelegate, BuildingTheFirstSceneInMoreThan0_4SecondsMarksTheDeviceSlow) {
    struct Case {
        double seconds;
        bool slow;
    };
    // A 0.5 s first-scene build must mark the device slow, while 0.3 s must not, around the 0.4 s
    // limit in the test name.
    for (const Case& c : {Case{0.5, true}, Case{0.3, false}}) {
        SCOPED_TRACE(c.seconds);
        // Navigation is reset and the director purged around each case, so each launch builds its
        // first scene afresh.
        QNPNavigationController::sharedController()->reset();
        g_sceneBuildSeconds = c.seconds;
        QNPAppDelegate delegate;
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        EXPECT_EQ(QNPSettingsController::sharedSettings()->slowDevice(), c.slow);
        CCDirector::sharedDirector()->purgeDirector();
    }
}

TEST_F(AppDelegate, LoadingEndsOnceAndShowsTheStartNodesScreen) {
    navtest::NavProject project;
    // A start node on the loading screen has a Load link to a node on the main menu screen.
    const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
    project.link(start, "Load", project.node("QNNodeUI", project.screen("QNPScreenMainMenu")));
    project.write(m_project);
    QNPAppDelegate delegate;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    // One frame after launch the running screen is the start screen, before any loading has
    // finished.
    CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(runningKey(), "QNPScreenStart");
    runUntilLoaded();
    EXPECT_EQ(runningKey(), "QNPScreenMainMenu");
    // After 30 more frames the model count is unchanged, loading ended once, and no cleaning was
    // logged: nothing reloaded.
    const std::size_t models = QNModelController::sharedModelController()->modelCount();
    for (int i = 0; i < 30; ++i) CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
    // Nothing reloads: the models stay and loading ended once.
    EXPECT_EQ(QNModelController::sharedModelController()->modelCount(), models);
    EXPECT_EQ(count("End loading XML"), 1);
    EXPECT_EQ(count("[QNModelController] -- Cleaning"), 0);
}

TEST_F(AppDelegate, AStoredStartSectionStartsInItsWorld) {
    navtest::NavProject project;
    const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
    project.link(start, "Load", project.node("QNNodeUI", project.screen("QNPScreenMainMenu")));
    const unsigned worldId = project.world("QNPWorldTwo");
    const unsigned world = project.node("QNNodeScene", worldId);
    project.link(world, "UI", project.node("QNNodeUI", project.screen("QNPScreenHud")));
    project.write(m_project);
    const unsigned sectionId = 77;
    // Section 77's parentScreenId is the world's id. Choosing it as the start section makes the
    // load end inside that world, on the world's UI screen.
    m_project.write("data/QNModelLevelSection.0.attributes.xml",
                    navtest::dataFile("<dict>" + navtest::kv("className", "QNModelLevelSection") +
                                      navtest::kv("id", std::to_string(sectionId)) +
                                      navtest::kv("parentScreenId", std::to_string(worldId)) + "</dict>"));
    QNPNavigationController::sharedController()->setStartSection((int)sectionId);
    QNPAppDelegate delegate;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    runUntilLoaded();
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    EXPECT_EQ(nav->worldKey(), "QNPWorldTwo");
    EXPECT_EQ(nav->currentScreenKey(), "QNPScreenHud");
    EXPECT_EQ(QNPScreen::runningScreen(), static_cast<QNPScreen*>(nav->worldLayer()));
}

/// The loading screen's bar, if it has been built.
QNPObjectLoadingBar* runningLoadingBar() {
    // Scans the running screen's object table and returns the first entry that is a loading bar,
    // or nullptr.
    QNPScreen* screen = QNPScreen::runningScreen();
    if (!screen) return nullptr;
    for (const auto& entry : screen->objectTable())
        if (auto* bar = dynamic_cast<QNPObjectLoadingBar*>(entry.second)) return bar;
    return nullptr;
}

TEST_F(AppDelegate, EachLoadingFrameReadsItsBudgetAndAtMostOneFileMoreWhileTheBarMoves) {
    navtest::writeLoadingBarProject(m_project, "QNPScreenMainMenu");
    const std::uint64_t budget = QNPAppDelegate::kLoadBudgetBytes;
    // Files of a twenty-fifth of the budget each, so one frame's budget covers about 25 of the 200
    // files.
    const std::size_t fileBytes = (std::size_t)(budget / 25);
    qntest::writeBulkData(m_project, 200, fileBytes);
    QNPAppDelegate delegate;
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());

    std::vector<std::uint64_t> bytesByFrame; // [0] is frame 1
    std::set<int> barPercentages;            // those of frames drawn with the bar part-way
    while (!qn::isLoadingDone() && bytesByFrame.size() < 200) {
        const std::uint64_t before = CCFileUtils::totalBytesRead();
        CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
        bytesByFrame.push_back(CCFileUtils::totalBytesRead() - before);
        const int percent = QNModelController::sharedModelController()->loadingProgress();
        // A percentage is kept only while loading is unfinished, the bar is on screen, and the
        // value is strictly between 0 and 100. At least two distinct values show the bar moved.
        if (!qn::isLoadingDone() && runningLoadingBar() && percent > 0 && percent < 100)
            barPercentages.insert(percent);
    }
    EXPECT_GE(barPercentages.size(), 2u);
    ASSERT_TRUE(qn::isLoadingDone());
    CCDirector::sharedDirector()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(runningKey(), "QNPScreenMainMenu");

    constexpr std::size_t kSplashFrames = QNPScreenUi::kSplashFramesBeforeLoading;
    ASSERT_GT(bytesByFrame.size(), kSplashFrames);
    // The splash frames before loading must read no bytes at all.
    for (std::size_t i = 0; i < kSplashFrames; ++i) EXPECT_EQ(bytesByFrame[i], 0u) << "frame " << i + 1;
    const std::vector<std::uint64_t> loading(bytesByFrame.begin() + kSplashFrames, bytesByFrame.end());
    // Two hundred files of a twenty-fifth of the budget each, eight budgets in all: seven frames and a bit.
    EXPECT_GE(loading.size(), 7u);
    EXPECT_LE(loading.size(), 10u);
    // A file ends a little past the size asked for: one model more at most.
    const std::uint64_t oneFile = fileBytes + 1024;
    for (std::size_t i = 0; i < loading.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(kSplashFrames + i + 1));
        EXPECT_LE(loading[i], budget + oneFile);
        if (i + 1 < loading.size()) {
            EXPECT_GE(loading[i], budget / 2);
        }
    }
}

} // namespace
