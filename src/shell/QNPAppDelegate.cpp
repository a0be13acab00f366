/*
 * Starts the program, loads the project a frame at a time and pauses and resumes the game. At
 * launch it seeds the random sources, attaches the view to the director, resets settings, applies
 * the design resolution and registers the snapshot fields. It then installs runLoadStep as the
 * loading screen's step and runs the first scene. Each loadStep call runs loader steps against a
 * byte budget. When the loader reports the project complete, finishLoading prepares the atlases,
 * settings, ads and per-game state, and showStartContent replaces the start scene. The background
 * and foreground handlers pause the world and sound and save settings, then reload settings and
 * restart drawing.
 */
#include "shell/QNPAppDelegate.h"

#include <cstdlib>

#include "framework/CCDirector.h"
#include "framework/CCEGLView.h"
#include "framework/CCFileUtils.h"
#include "framework/CCScene.h"
#include "framework/CCSpriteFrameCache.h"
#include "framework/ImagePrefetch.h"
#include "model/QNModelController.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPScreen.h"
#include "navigation/QNPScreenUi.h"
#include "navigation/QNSceneBuildHooks.h"
#include "objects/QNModelComponentHealth.h"
#include "platform/Clock.h"
#include "presentation/QNModelAtlas.h"
#include "navigation/QNModelObjectButtonPurchase.h"
#include "services/QNAdController.h"
#include "services/QNPSettingsController.h"
#include "services/QNSound.h"
#include "shell/AudioSnapshotFields.h"
#include "shell/DesignResolution.h"
#include "shell/LabelSnapshotFields.h"
#include "shell/NavigationSnapshotFields.h"
#include "shell/QNPInputController.h"
#include "shell/RandomSeed.h"
#include "shell/SettingsSnapshotFields.h"
#include "world/QNPScreenScene.h"
#include "world/ScenerySnapshotFields.h"
#include "world/WorldSnapshotFields.h"

using namespace cocos2d;

namespace {

// A plain function, because the loading screen takes a function pointer and not a member. If the
// application is not a QNPAppDelegate, it reports loading as complete, so the screen stops asking.
bool runLoadStep() {
    auto* delegate = dynamic_cast<QNPAppDelegate*>(CCApplication::sharedApplication());
    return delegate ? delegate->loadStep() : true;
}

} // namespace

QNPAppDelegate::QNPAppDelegate() = default;
QNPAppDelegate::~QNPAppDelegate() = default;

bool QNPAppDelegate::applicationDidFinishLaunching() {
    CCLog("[QNPAppDelegate] game loading: start");
    // The command line's seed wins over the clock, so scripted runs are repeatable.
    const qn::RunOptions& options = runOptions();
    // The clock seed is the current time in seconds, cast to unsigned.
    qn::seedRandomSources(options.hasSeed ? options.seed : (unsigned)qn::nowSeconds());
    // Creates the shared model controller before anything asks it for models.
    QNModelController::sharedModelController();
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    QNPSettingsController::resetSettings();

    QNModelGeneralSettings* general = QNModelGeneralSettings::generalSettings();
    // The general settings may not exist yet, in which case 0 is logged.
    CCLog("[QNPAppDelegate] device orientation: %d", general ? general->isPortrait() : 0);
    CCLog("[QNPAppDelegate] screen adjustment: %d", general ? general->screenAdjustment() : 0);
    qn::applyProjectDesignResolution();

    // All snapshot fields are registered before the first scene runs.
    qn::registerNavigationSnapshotFields();
    qn::registerWorldSnapshotFields();
    qn::registerScenerySnapshotFields();
    qn::registerSettingsSnapshotFields();
    qn::registerAudioSnapshotFields();
    qn::registerLabelSnapshotFields();
    // Must be installed before runWithScene, so the loading screen finds its step on its first
    // frames.
    QNPScreenUi::setLoadingStep(&runLoadStep);
    // Menus answer the arrow, select and back keys from the first screen on.
    QNPInputController::sharedInputController();
    // Only building and running the first scene is timed. For example, 0.5 s is above the 0.4 s
    // limit and marks the device slow, while 0.3 s leaves the setting alone.
    const double start = qn::nowSeconds();
    director->runWithScene(QNPNavigationController::sharedController()->currentScene());
    const double elapsed = qn::nowSeconds() - start;
    CCLog("[QNPAppDelegate] loading time: %f", elapsed);
    if (elapsed > kSlowDeviceSeconds) QNPSettingsController::sharedSettings()->setSlowDevice(true);
    return true;
}

// Refresh is turned off on every call, because finishLoading turns it back on.
bool QNPAppDelegate::loadStep() {
    QNModelController* controller = QNModelController::sharedModelController();
    controller->setRefreshEnabled(false, true);
    // The budget is checked before each step, and a step reads one file (two only when the first
    // of its names cannot be parsed), so a frame overruns the budget by one step's files at most.
    std::uint64_t spent = 0;
    // Each step costs the bytes it read plus 256. For example, with 100 KiB read per step, nine
    // steps total 923,904 bytes, still under the 983,040 budget, so a tenth step runs and the
    // frame ends. Steps that read nothing cost 256 each, which allows 3,840 steps per frame.
    while (spent < kLoadBudgetBytes) {
        const std::uint64_t before = CCFileUtils::totalBytesRead();
        // True means the whole project is in. Loading is finished right away, and true tells the
        // screen to stop calling.
        if (controller->loadNextFile("data")) {
            finishLoading();
            return true;
        }
        // The byte counter is cumulative, so only its growth across this one step is charged.
        spent += CCFileUtils::totalBytesRead() - before + kLoadStepCostBytes;
    }
    return false;
}

// Runs exactly once, when loadStep sees the loader finish. Atlas sprite frames are added before
// prefetching stops.
void QNPAppDelegate::finishLoading() {
    QNModelController* controller = QNModelController::sharedModelController();
    controller->setRefreshEnabled(true, true);
    qn::setLoadingDone(true);
    CCLog("End loading XML");
    QNPSettingsController::sharedSettings()->load();
    QNAdController::sharedController()->initAdNetworks();

    CCLog("Start Atlas loading");
    // Models listed as atlases that are not QNModelAtlas are skipped.
    for (QNModel* model : controller->modelsOfClass("QNModelAtlas")) {
        auto* atlas = dynamic_cast<QNModelAtlas*>(model);
        if (!atlas) continue;
        CCLog("loading atlas");
        const std::string path = atlas->plistPath();
        CCLog("%s", path.c_str());
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path.c_str());
    }
    // Pictures decoded ahead for start-up that no atlas has taken by now never will be.
    qn::stopImagePrefetch();
    // Every purchase button is offered afresh: countdown from its interval, nothing waiting.
    QNModelObjectButtonPurchase::resetAllShowings();
    // Every health component starts the game with all its lives.
    QNModelComponentHealth::resetAll();

    CCLog("loading screens");
    // Music starts only when a top screen exists.
    if (QNPScreen* top = QNPNavigationController::sharedController()->topScreenLayer())
        top->playScreenMusic();
    showStartContent();
}

// A non-zero start section leads to its parent model. The world is entered only when the parent id
// is at least 1 and that model is a QNModelScreen. For example, section 42 whose parent id is 7
// enters world 7 by its key. A missing or non-screen parent is logged, and the code falls back to
// "Load".
void QNPAppDelegate::showStartContent() {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    CCDirector* director = CCDirector::sharedDirector();
    QNModelController* controller = QNModelController::sharedModelController();
    if (nav->startSection() != 0) {
        QNModel* section = controller->modelById((unsigned int)nav->startSection());
        const int worldId = section ? qn::sectionParentId(section) : -1;
        QNModel* world = worldId >= 1 ? controller->modelById((unsigned int)worldId) : nullptr;
        if (auto* worldModel = dynamic_cast<QNModelScreen*>(world)) {
            nav->enterWorld(worldModel->key());
            if (CCScene* scene = nav->currentScene()) director->replaceScene(scene);
            return;
        }
        CCLog("[QNPAppDelegate] start section %d has no world", nav->startSection());
    }
    // The screen named "Load" is only opened when no world of that name could be entered.
    if (nav->goToWorld("Load", true, false) || nav->openScreen("Load", false)) {
        if (CCScene* scene = nav->currentScene()) director->replaceScene(scene);
        return;
    }
    CCLog("ERROR! Failed to find ScreenScene attached to Start scene");
}

// Opens the pause menu and pauses the running world, if any. Settings are saved before drawing and
// sound stop.
void QNPAppDelegate::applicationDidEnterBackground() {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    if (QNPScreenScene* world = nav->worldLayer()) {
        CCLog("[QNPAppDelegate] send game to pause");
        world->openPause(nullptr);
        world->setPaused(true);
    }
    QNPSettingsController::sharedSettings()->save();
    CCDirector::sharedDirector()->stopAnimation();
    qn::pauseAllSound();
}

// Reloads the saved settings and restarts drawing and sound. A world paused on entering the
// background stays paused.
void QNPAppDelegate::applicationWillEnterForeground() {
    QNPSettingsController::sharedSettings()->load();
    CCDirector::sharedDirector()->startAnimation();
    qn::resumeAllSound();
}
