/*
 * Builds the interactive screen that the navigation controller asks for. init loads the current
 * screen key, wires the shared button handlers, and then attaches navigation, input-controller,
 * window-mode and unlock actions to buttons by their Action value. Taps go through closeThen, so
 * the closing stage plays before the navigation controller opens a screen, enters a world, goes
 * back or pauses, and runScene swaps in the resulting scene. The start screen doubles as the
 * loading screen: draw calls the registered loading step once per frame after a short splash delay
 * and rebuilds the screen once its own model has been read. Sharing runs over two updates so the
 * UI can be hidden for the screenshot.
 */
#include "navigation/QNPScreenUi.h"

#include "framework/CCDirector.h"
#include "framework/CCEGLView.h"
#include "framework/CCFileUtils.h"
#include "framework/CCMenu.h"
#include "framework/CCMenuItem.h"
#include "framework/CCScene.h"
#include "framework/CCSprite.h"
#include "model/QNModelController.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNBackToChoices.h"
#include "navigation/QNLockWidgets.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNNode.h"
#include "navigation/QNPObjectButton.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectAccelerometer.h"
#include "services/QNPlatformServices.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"
#include "services/QNPSettingsController.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;

namespace {

const char* const kStartKey = "QNPScreenStart";

// A function-local static holds the loading step, so it is null until setLoadingStep is called and
// is shared by every instance.
QNPScreenUi::LoadingStep& loadingStep() {
    static QNPScreenUi::LoadingStep step = nullptr;
    return step;
}

} // namespace

void QNPScreenUi::setLoadingStep(LoadingStep step) {
    loadingStep() = step;
}

QNPScreenUi* QNPScreenUi::create() {
    auto* screen = new QNPScreenUi();
    // A failed init deletes the screen outright, since it was never autoreleased.
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

QNPScreenUi::QNPScreenUi() = default;

QNPScreenUi::~QNPScreenUi() {
    CC_SAFE_RELEASE(m_splash);
}

bool QNPScreenUi::init() {
    // Tilt steers only on a screen that has an accelerometer widget, which gives its model back.
    QNPObjectAccelerometer::sharedAccelerometer()->setModel(nullptr);
    // Must come before QNPScreen::init, which wires the buttons found in the table that
    // loadWithKey fills.
    if (!loadWithKey(QNPNavigationController::sharedController()->currentScreenKey())) return false;
    if (!QNPScreen::init()) return false;
    // The per-frame update drives stages, widgets and the share screenshot.
    scheduleUpdate();
    wireButtons();
    // The start screen is built before its data is read, so its music is left for playScreenMusic
    // to take from the loaded model.
    if (key() != kStartKey) playScreenMusic();
    // On a television a button is highlighted at once, so remote input has a place to start.
    if (QNPlatformServices::sharedServices()->isTelevision()) highlightDefaultButton();
    return true;
}

QNModel* QNPScreenUi::modelOfSender(CCObject* sender) {
    auto* node = dynamic_cast<CCNode*>(sender);
    // Null for a sender that is not a node or whose user object is not a model.
    return node ? dynamic_cast<QNModel*>(node->getUserObject()) : nullptr;
}

void QNPScreenUi::wireButtons() {
    struct Wiring {
        const char* action;
        SEL_MenuHandler handler;
    };
    const Wiring wiring[] = {
        {"kPauseButton", menu_selector(QNPScreenUi::actionPause)},
        {"kRestartButton", menu_selector(QNPScreenUi::actionRestart)},
        {"kRestartCheckpointButton", menu_selector(QNPScreenUi::actionRestartCheckpoint)},
        {"kBackButton", menu_selector(QNPScreenUi::actionBack)},
        {"kBackToButton", menu_selector(QNPScreenUi::actionBackTo)},
        {"kResetButton", menu_selector(QNPScreenUi::actionReset)},
        {"kReviewButton", menu_selector(QNPScreenUi::actionReview)},
        {"kShareButton", menu_selector(QNPScreenUi::actionShare)},
        {"kExitButton", menu_selector(QNPScreenUi::actionExit)},
    };
    // Wiring after QNPScreen::init replaces buttonTapped on these buttons with their own handler.
    for (const Wiring& entry : wiring) setTargetForAction(entry.action, this, entry.handler);

    // Component-action buttons send 11 on press and 12 on release; character control buttons press
    // and release their action while held.
    QNPInputController* input = QNPInputController::sharedInputController();
    for (auto& entry : objectTable()) {
        auto* button = dynamic_cast<QNPObjectButton*>(entry.second);
        // Switch buttons are never given input handlers.
        if (!button || dynamic_cast<QNPObjectButtonSwitch*>(button)) continue;
        const std::string action = qn::buttonActionOf(entry.first);
        if (action == "kInputControllerActionButton") {
            CCLog("---------- register button with ID: %d", (int)entry.first->id());
            button->setInputHandlers(
                input,
                [](CCObject*, QNPObjectButton* b) {
                    QNPInputController::sharedInputController()->actionPressed(qn::kActionComponentOn, b);
                },
                [](CCObject*, QNPObjectButton* b) {
                    QNPInputController::sharedInputController()->actionPressed(qn::kActionComponentOff, b);
                });
        } else if (const int id = qn::controlActionId(action);
                   id >= qn::kFirstCharacterAction && id <= qn::kLastCharacterAction) {
            button->setInputHandlers(
                input,
                [id](CCObject*, QNPObjectButton* b) {
                    QNPInputController::sharedInputController()->actionPressed(id, b);
                },
                [id](CCObject*, QNPObjectButton* b) {
                    QNPInputController::sharedInputController()->actionReleased(id, b);
                });
        }
    }

    m_fullscreenButton = buttonWithAction("kFullscreen");
    m_windowedButton = buttonWithAction("kWindowed");
    if (auto* item = dynamic_cast<CCMenuItem*>(m_fullscreenButton))
        item->setTarget(this, menu_selector(QNPScreenUi::actionFullscreen));
    if (auto* item = dynamic_cast<CCMenuItem*>(m_windowedButton))
        item->setTarget(this, menu_selector(QNPScreenUi::actionWindowed));
    // Only one of the two shows: the one that switches away from the current mode.
    refreshWindowModeButtons();
    if (CCMenuItem* unlock = buttonWithAction("kUnlockCharacter")) {
        unlock->setTarget(this, menu_selector(QNPScreenUi::actionUnlockCharacter));
        qn::refreshRandomUnlockButton(this);
    }
}

void QNPScreenUi::refreshWindowModeButtons() {
    const bool fullScreen = QNPSettingsController::sharedSettings()->fullScreen();
    if (m_fullscreenButton) m_fullscreenButton->setVisible(!fullScreen);
    if (m_windowedButton) m_windowedButton->setVisible(fullScreen);
}

void QNPScreenUi::draw() {
    QNPScreen::draw();
    // Loading steps run only while the splash is shown.
    if (!m_loadingSplashShown) return;
    ++m_drawCount;
    // Once loading has completed the step is never called again: another call would start a
    // new load over the models in use.
    if (m_drawCount > kSplashFramesBeforeLoading && !m_loadingDone && loadingStep()) {
        m_loadingDone = loadingStep()();
        // Tried after every unfinished step; adoptLoadedStartModel returns early once the widgets
        // exist or the loaded model is already in use.
        if (!m_loadingDone) adoptLoadedStartModel();
    }
}

void QNPScreenUi::adoptLoadedStartModel() {
    // The loading screen is built before the data is read, so it starts empty. Once its own model
    // and its widget list have been read, its widgets (a loading bar above all) are built, so the
    // authored loading screen shows the progress of the rest of the load.
    if (key() != kStartKey || !objectTable().empty()) return;
    QNModelScreen* loaded = modelForKey(kStartKey);
    // Waits for a loaded model that differs from the current one and has children.
    if (!loaded || loaded == m_model || loaded->children().empty()) return;
    if (!loadWithKey(kStartKey)) return;
    // The base init wires the new buttons; scheduling is already running from the first init.
    QNPScreen::init();
    wireButtons();
}

void QNPScreenUi::showLoadingSplash(bool show) {
    // A repeated call with the same value does nothing, so it cannot reset the draw counter.
    if (show == m_loadingSplashShown) return;
    m_loadingSplashShown = show;
    if (!show) {
        if (m_splash) {
            m_splash->removeFromParent();
            CC_SAFE_RELEASE_NULL(m_splash);
        }
        return;
    }
    // The draw count restarts, so the splash delay counts from this call.
    m_drawCount = 0;
    // Without the picture the splash is blank; loading goes on all the same.
    if (!CCFileUtils::sharedFileUtils()->isFileExist(kSplashFile)) {
        CCLog("[QNPScreenUi] no %s: the loading screen shows no picture", kSplashFile);
        return;
    }
    CCSprite* sprite = CCSprite::create(kSplashFile);
    if (!sprite) return;
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const CCSize win = director->getWinSize();
    sprite->setPosition(ccp(win.width / 2, win.height / 2));
    const CCSize image = sprite->getContentSize();
    const CCSize frame = view->getFrameSize();
    // Scales to cover the frame: with a 1920x1080 frame (ratio 1.78) and a 1024x768 image (ratio
    // 1.33) the width decides, s = 1920/1024 = 1.875, and the 1440 height overflows instead of
    // leaving bars. Dividing by the view scale turns frame pixels into the view's own units.
    if (image.width > 0 && image.height > 0 && frame.width > 0 && frame.height > 0) {
        const float s = frame.width / frame.height > image.width / image.height ? frame.width / image.width
                                                                                : frame.height / image.height;
        const float viewScale = view->getScaleX() > 0 ? view->getScaleX() : 1.0f;
        sprite->setScale(s / viewScale);
    }
    CCLog("scale X: %f Y: %f", view->getScaleX(), view->getScaleY());
    addChild(sprite);
    m_splash = sprite;
    // Retained so showLoadingSplash(false) and the destructor can release it.
    m_splash->retain();
}

void QNPScreenUi::keyBackClicked() {
    CCLog("[QNPScreenUi] keyBackClicked");
    // The back key acts as a tap on a back button with no sender.
    actionBack(nullptr);
}

void QNPScreenUi::performButtonAction(QNModel* buttonModel) {
    if (!buttonModel) return;
    const bool lock = buttonModel->className() == "QNModelObjectLockButton";
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    // Lock buttons start at the navigation controller's start section and other buttons at 0;
    // every button except kStartCheckpointButton restarts the world, and pause mode 2 leaves a
    // world's pause state alone.
    navigateTo(buttonModel->displayName(), lock ? nav->startSection() : 0,
               qn::buttonActionOf(buttonModel) != "kStartCheckpointButton", 2, false);
}

void QNPScreenUi::openGameServices(CCObject* sender) {
    (void)sender;
    QNPlatformServices::sharedServices()->openGameServices();
}

void QNPScreenUi::restartScreen() {
    restartObjectAnimations();
    playScreenMusic();
}

void QNPScreenUi::navigateTo(const std::string& target, int startSection, bool restartWorld, int pauseMode,
                             bool saveScores) {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    CCScene* scene = nullptr;
    // A screen target is tried first; while a world runs it becomes the world's overlay and no
    // scene change happens. Pause mode 0 pauses, 1 resumes, 2 leaves the state as it is.
    if (nav->openScreen(target, false)) {
        if (QNPScreenScene* world = nav->worldLayer()) {
            if (pauseMode != 2) world->setPaused(pauseMode == 0);
            world->refreshOverlay();
            return;
        }
        scene = nav->currentScene();
    } else if (nav->goToWorld(target, true, saveScores)) {
        scene = nav->currentScene();
        if (restartWorld)
            if (QNPScreenScene* world = nav->worldLayer()) world->discardWorldProgress(false);
    } else {
        return;
    }
    if (!scene) return;
    // The start section is set only when a scene is about to run.
    nav->setStartSection(startSection);
    runScene(scene);
}

void QNPScreenUi::setButtonsEnabled(bool enabled) {
    m_buttonsEnabled = enabled;
    // Only buttons in tag-100 menus that sit directly in the content node are affected.
    if (CCArray* children = contentNode()->getChildren()) {
        for (CCObject* child : children->data()) {
            auto* menu = dynamic_cast<CCMenu*>(child);
            if (!menu || menu->getTag() != kButtonMenuTag || !menu->getChildren()) continue;
            for (CCObject* item : menu->getChildren()->data())
                if (auto* button = dynamic_cast<CCMenuItem*>(item)) button->setEnabled(enabled);
        }
    }
}

// ----- Navigation actions -------------------------------------------------------------------

void QNPScreenUi::actionPause(CCObject* sender) {
    // This screen and the tapped button are retained until the deferred closure runs, and the
    // closure releases both.
    retain();
    CCObject* button = sender;
    CC_SAFE_RETAIN(button);
    closeThen([this, button]() {
        if (QNPScreenScene* world = QNPNavigationController::sharedController()->worldLayer())
            world->openPause(button);
        CC_SAFE_RELEASE(button);
        release();
    });
}

void QNPScreenUi::actionBack(CCObject* sender) {
    (void)sender;
    // Inside a world the overlay is popped; otherwise the screen stack pops and its new top scene
    // replaces the running one.
    closeThen([this]() {
        QNPNavigationController* nav = QNPNavigationController::sharedController();
        if (QNPScreenScene* world = nav->worldLayer()) {
            world->popOverlay();
            return;
        }
        if (nav->popScreen())
            if (CCScene* scene = nav->currentScene()) runScene(scene);
    });
}

void QNPScreenUi::actionBackTo(CCObject* sender) {
    QNModel* model = modelOfSender(sender);
    closeThen([this, model]() {
        QNPNavigationController* nav = QNPNavigationController::sharedController();
        std::string world, screen;
        // The target world and screen come from the tapped button's model; a new scene is run,
        // while an overlay result only refreshes the world's overlay.
        qn::resolveBackTo(model, world, screen);
        nav->setStartSection(0);
        const int result = nav->backTo(world, screen, false);
        if (result == QNPNavigationController::kBackNewScene) {
            if (CCScene* scene = nav->currentScene()) runScene(scene);
        } else if (result == QNPNavigationController::kBackOverlay) {
            if (QNPScreenScene* layer = nav->worldLayer()) layer->refreshOverlay();
        }
    });
}

void QNPScreenUi::actionRestart(CCObject* sender) {
    (void)sender;
    closeThen([]() {
        if (QNPScreenScene* world = QNPNavigationController::sharedController()->worldLayer()) {
            // A due banner survives the restart; then the world's progress is discarded.
            world->hideAdsUnlessBannerDue();
            world->discardWorldProgress(true);
        }
    });
}

void QNPScreenUi::actionRestartCheckpoint(CCObject* sender) {
    (void)sender;
    closeThen([]() {
        QNPScreenScene* world = QNPNavigationController::sharedController()->worldLayer();
        if (!world) return;
        // Switch states are cleared, the game-over flag is dropped and the overlay popped,
        // returning play to the world without a discard call.
        QNPObjectButtonSwitch::clearSwitchStates();
        world->hideAdsUnlessBannerDue();
        world->restartObjectAnimations();
        world->setGameOver(false);
        world->popOverlay();
    });
}

void QNPScreenUi::actionReset(CCObject* sender) {
    (void)sender;
    QNModelGeneralSettings* general = QNModelGeneralSettings::generalSettings();
    const std::string question = general ? general->resetText() : std::string();
    // The answer comes back through confirmReset.
    QNPlatformServices::sharedServices()->confirm(
        question, this, (QNPlatformServices::SEL_ConfirmHandler)&QNPScreenUi::confirmReset);
}

void QNPScreenUi::confirmReset(int answer) {
    // Only answer 1 resets progress.
    if (answer == 1) QNPSettingsController::sharedSettings()->resetAllProgress();
}

void QNPScreenUi::actionReview(CCObject* sender) {
    (void)sender;
    QNPlatformServices::sharedServices()->openReview();
}

void QNPScreenUi::actionShare(CCObject* sender) {
    (void)sender;
    CCLog("Share Button Action");
    // The share itself happens in update, on a frame after the tap.
    m_screenshotPending = true;
    m_hiddenForScreenshot = false;
}

void QNPScreenUi::update(float dt) {
    QNPScreen::update(dt);
    if (m_screenshotPending) takeShareScreenshot();
}

void QNPScreenUi::takeShareScreenshot() {
    CCLog("taking screenshot entrance");
    QNModelGeneralSettings* general = QNModelGeneralSettings::generalSettings();
    // Unless the share screen is Game Over Screen, the first update after a tap hides this UI and
    // sets m_hiddenForScreenshot; the next update finds it set, shows the UI again and shares, so
    // one frame is drawn without the UI. With Game Over Screen the share happens at once and
    // nothing is hidden.
    if (!general || general->shareScreen() != "Game Over Screen") {
        CCLog("taking screenshot entrance - GameField");
        if (m_hiddenForScreenshot) {
            m_screenshotPending = false;
            m_hiddenForScreenshot = false;
            setVisible(true);
            CCLog("Share from UI");
            QNPlatformServices::sharedServices()->shareScore();
        }
    } else {
        QNPlatformServices::sharedServices()->shareScore();
        m_screenshotPending = false;
    }
    // Still pending here only on the first pass of the gameplay mode.
    if (!m_screenshotPending) return;
    CCLog("setting hide for taking screenshot");
    setVisible(false);
    m_hiddenForScreenshot = true;
}

void QNPScreenUi::actionExit(CCObject* sender) {
    (void)sender;
    QNPlatformServices::sharedServices()->exitGame();
}

void QNPScreenUi::actionUnlockCharacter(CCObject* sender) {
    (void)sender;
    qn::randomUnlockTapped(this);
}

void QNPScreenUi::actionFullscreen(CCObject* sender) {
    (void)sender;
    // The setting is stored first, so refreshWindowModeButtons swaps the visible button before the
    // platform switches mode.
    QNPSettingsController::sharedSettings()->setFullScreen(true);
    refreshWindowModeButtons();
    QNPlatformServices::sharedServices()->setWindowMode(true);
}

void QNPScreenUi::actionWindowed(CCObject* sender) {
    (void)sender;
    // Same order as actionFullscreen, with the mode turned off.
    QNPSettingsController::sharedSettings()->setFullScreen(false);
    refreshWindowModeButtons();
    QNPlatformServices::sharedServices()->setWindowMode(false);
}
