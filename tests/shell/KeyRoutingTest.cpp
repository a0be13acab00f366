// Keys and gamepad events on their way from the input back-end through the device router and the
// event handler: the general settings' bindings and their releases, code 0 as no key, buttons bound
// to keys against bound actions, releases that follow their press across screens and worlds, the
// full-screen shortcut, and the hat switch as arrow keys.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../world/WorldTestSupport.h"
#include "framework/CCScene.h"
#include "model/QNModelGeneralSettings.h"
#include "model/QNPAttributeKey.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNPObjectButton.h"
#include "navigation/QNWidgetFactory.h"
#include "platform/Input.h"
#include "services/QNPSettingsController.h"
#include "shell/DeviceRouter.h"
#include "shell/EventHandler.h"
#include "shell/ProgramAssembly.h"
#include "shell/QNInputActions.h"
#include "shell/WindowShell.h"

using namespace cocos2d;
using namespace qn;
using namespace worldtest;

namespace {

/// A screen to hang buttons on, as the screen loader does.
struct ButtonScreen : QNPScreen {
    static ButtonScreen* create() {
        auto* screen = new ButtonScreen();
        screen->init();
        screen->autorelease();
        return screen;
    }
    void add(CCNode* button) {
        CCNode* menu = CCNode::create();
        menu->addChild(button);
        addChild(menu);
    }
};

class KeyRouting : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        qn::assembleProgram();
        settings = new QNModelGeneralSettings();
        navtest::controller()->addModel(settings);
        DeviceRouter::shared().setHandlers(&EventHandler::shared(), &EventHandler::shared());
        input = createSdlInput();
        input->start(nullptr);
        input->setListeners(&DeviceRouter::shared(), &DeviceRouter::shared());
        // As at launch: the menu controller answers the keypad from the start.
        QNPInputController::sharedInputController();
    }
    void TearDown() override {
        EventHandler::shared().forgetHeld();
        DeviceRouter::shared().reset();
        DeviceRouter::shared().setHandlers(nullptr, nullptr);
        for (QNModel* m : owned) m->release();
        resetShellState();
        WorldTest::TearDown();
    }
    void key(OIS::KeyCode kc, bool down) { input->injectKey(down, kc, oisKeyText(kc)); }
    void tap(OIS::KeyCode kc) {
        key(kc, true);
        key(kc, false);
    }
    void bind(const char* binding, int code) {
        static_cast<QNPAttributeKey*>(settings->attributeNamed(binding))->set(code);
    }
    /// Records every action 1-10 `controller` is told, as +id for a press and -id for a release
    /// (told apart by the held list for directions and motors, by the order otherwise).
    void record(QNPInputController* controller, std::vector<int>& seen) {
        for (int id = kActionMoveUp; id <= kActionMotorCounterClockwise; ++id)
            controller->subscribe(
                id, settings, [&seen, id](CCObject*, CCObject*) { seen.push_back(id); }, 0);
    }
    /// A button bound to `code` on a screen of its own, shown as the running scene.
    QNPObjectButton* showButtonScreen(int code, int* activations) {
        auto* model = new QNModelObjectButton();
        owned.push_back(model);
        static_cast<QNPAttributeKey*>(model->attributeNamed("Keyboard Key"))->set(code);
        auto* button = dynamic_cast<QNPObjectButton*>(createWidgetForModel(model, nullptr));
        button->setCallback([activations](CCObject*) { ++*activations; });
        screenShown = ButtonScreen::create();
        screenShown->add(button);
        show(screenShown);
        return button;
    }
    /// Enters world `key` from whatever runs now; returns its screen.
    QNPScreenScene* enterWorld(const std::string& key) {
        nav()->enterWorld(key);
        director()->replaceScene(nav()->currentScene());
        runFrames(1);
        return nav()->worldLayer();
    }
    void show(QNPScreen* screen) {
        CCScene* scene = CCScene::create();
        scene->addChild(screen);
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        runFrames(1);
    }

    QNModelGeneralSettings* settings = nullptr;
    std::unique_ptr<InputBackend> input;
    std::vector<QNModel*> owned;
    ButtonScreen* screenShown = nullptr;
};

TEST_F(KeyRouting, EveryBindingPressesItsActionAndItsReleaseLetsGo) {
    const std::pair<OIS::KeyCode, int> cases[] = {
        {OIS::KC_UP, kActionMoveUp},        {OIS::KC_DOWN, kActionMoveDown},
        {OIS::KC_LEFT, kActionMoveLeft},    {OIS::KC_RIGHT, kActionMoveRight},
        {OIS::KC_X, kActionMotorClockwise}, {OIS::KC_Z, kActionMotorCounterClockwise},
        {OIS::KC_COMMA, kActionRotateLeft}, {OIS::KC_PERIOD, kActionRotateRight},
        {OIS::KC_SPACE, kActionShoot},      {OIS::KC_J, kActionJump}};
    QNPInputController* menu = QNPInputController::sharedInputController();
    std::vector<int> seen;
    record(menu, seen);
    for (auto [kc, action] : cases) {
        seen.clear();
        key(kc, true);
        EXPECT_EQ(seen, std::vector<int>{action}) << oisKeyName(kc);
        const bool held = action <= kActionMoveLeft || action >= kActionMotorClockwise;
        EXPECT_EQ(menu->heldActions(), held ? std::vector<int>{action} : std::vector<int>{})
            << oisKeyName(kc);
        key(kc, false);
        EXPECT_EQ(seen, (std::vector<int>{action, action})) << oisKeyName(kc);
        EXPECT_TRUE(menu->heldActions().empty()) << oisKeyName(kc);
    }
    EXPECT_EQ(EventHandler::shared().heldCount(), 0u);
    EXPECT_NE(log.find(" KeyPressed {36, KC_J} Character (j)"), std::string::npos) << log;
    EXPECT_NE(log.find("KeyReleased {KC_J}"), std::string::npos);
}

TEST_F(KeyRouting, KeyCodeZeroIsNoKeyAndMatchesNoBinding) {
    bind("Jump Key", 0); // an unbound setting
    bind("Move Up Key", 'J');
    bind("Shoot Key", 'J');
    std::vector<int> seen;
    record(QNPInputController::sharedInputController(), seen);
    for (OIS::KeyCode kc : {OIS::KC_RETURN, OIS::KC_NUMPAD5, OIS::KC_RSHIFT, OIS::KC_BACK}) tap(kc);
    EXPECT_TRUE(seen.empty());
    tap(OIS::KC_J);
    EXPECT_EQ(seen, (std::vector<int>{kActionMoveUp, kActionMoveUp})) << "the first binding in order wins";
    EXPECT_EQ(boundAction(0), kActionNone);
}

TEST_F(KeyRouting, AButtonOnTheTopScreenTakesItsKeyFromTheBoundAction) {
    int activations = 0;
    QNPObjectButton* button = showButtonScreen('J', &activations);
    std::vector<int> seen;
    record(QNPInputController::sharedInputController(), seen);
    key(OIS::KC_J, true);
    EXPECT_TRUE(button->isSelected());
    key(OIS::KC_J, false);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(seen.empty()) << "the jump binding never fires";
}

TEST_F(KeyRouting, AReleaseGoesToTheButtonsItsPressWentTo) {
    int activations = 0;
    QNPObjectButton* button = showButtonScreen('J', &activations);
    button->retain();
    std::vector<int> seen;
    record(QNPInputController::sharedInputController(), seen);
    key(OIS::KC_J, true);
    // The screen leaves the stage while the key is down: its button lets go without acting, and
    // the release is not taken for the jump binding of the screen shown now.
    show(ButtonScreen::create());
    key(OIS::KC_J, false);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(seen.empty());
    button->release();

    // The other way round: pressed as the action, released over a screen showing a J button.
    key(OIS::KC_J, true);
    EXPECT_EQ(seen, std::vector<int>{kActionJump});
    int laterActivations = 0;
    QNPObjectButton* later = showButtonScreen('J', &laterActivations);
    key(OIS::KC_J, false);
    EXPECT_EQ(seen, (std::vector<int>{kActionJump, kActionJump}));
    EXPECT_EQ(laterActivations, 0);
    EXPECT_FALSE(later->isSelected());
}

TEST_F(KeyRouting, AReleaseGoesToTheControllerItsPressWentTo) {
    worldModel("W");
    QNPInputController* menu = QNPInputController::sharedInputController();
    std::vector<int> menuSeen, worldSeen;
    record(menu, menuSeen);
    key(OIS::KC_X, true); // a motor key pressed on the menu
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    QNPInputController* worlds = world->inputController();
    EXPECT_EQ(QNPInputController::sharedInputController(), worlds);
    record(worlds, worldSeen);
    key(OIS::KC_X, false);
    EXPECT_EQ(menuSeen, (std::vector<int>{kActionMotorClockwise, kActionMotorClockwise}));
    EXPECT_TRUE(menu->heldActions().empty());
    EXPECT_TRUE(worldSeen.empty());

    // Pressed in the world, released after it has gone: the menu is told nothing.
    key(OIS::KC_Z, true);
    EXPECT_EQ(worlds->heldActions(), std::vector<int>{kActionMotorCounterClockwise});
    menuSeen.clear();
    nav()->reset();
    show(ButtonScreen::create());
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    EXPECT_EQ(count("QNPScreenScene - deallocated"), 1);
    EXPECT_EQ(count("QNPInputController - deallocated"), 0) << "the held key keeps its controller";
    key(OIS::KC_Z, false);
    EXPECT_TRUE(menuSeen.empty());
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    EXPECT_EQ(count("QNPInputController - deallocated"), 1);
}

TEST_F(KeyRouting, GamepadEventsReachOnlyARunningWorld) {
    worldModel("W");
    input->injectButton(true, 0);
    input->injectButton(false, 0);
    input->injectAxis(1, 20000);
    EXPECT_NE(log.find("Button Pressed : 0"), std::string::npos);
    EXPECT_NE(log.find("Button Released : 0"), std::string::npos);
    EXPECT_NE(log.find("Axis Moved : 20000 - 1"), std::string::npos);
    EXPECT_EQ(count("Gamepad"), 0) << "no world: logged only";

    QNPScreenScene* world = enter("W");
    std::vector<int> seen;
    record(world->inputController(), seen);
    input->injectButton(true, 1);
    input->injectAxis(1, 8191);
    input->injectButton(false, 1);
    EXPECT_EQ(seen, (std::vector<int>{kActionShoot, kActionShoot}));
    EXPECT_EQ(count("Gamepad press button: 1"), 1);
    EXPECT_EQ(count("Gamepad release button: 1"), 1);
    EXPECT_EQ(count("Gamepad axis: 1   value: 8191   valueF: 0.000000"), 1) << log;

    // A button pressed before the world and let go in it reaches nobody.
    world->inputController()->unsubscribe(settings);
    seen.clear();
    nav()->reset();
    show(ButtonScreen::create());
    input->injectButton(true, 1);
    worldModel("V");
    QNPScreenScene* next = enterWorld("V");
    record(next->inputController(), seen);
    input->injectButton(false, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(count("Gamepad release button: 1"), 1) << "only the one let go in the first world";
}

TEST_F(KeyRouting, F11AndAltEnterSwitchTheWindowModeUnlessTheProjectTakesTheKey) {
    QNPSettingsController* stored = QNPSettingsController::sharedSettings();
    stored->setFullScreen(false);
    tap(OIS::KC_F11);
    EXPECT_TRUE(stored->fullScreen());
    EXPECT_EQ(count("KeyPressed"), 0) << "the shortcut reaches no other path";
    EXPECT_EQ(count("window mode key: full screen"), 1);

    stored->setFullScreen(false);
    tap(OIS::KC_RETURN);
    EXPECT_FALSE(stored->fullScreen()) << "Return alone";
    key(OIS::KC_LMENU, true);
    tap(OIS::KC_RETURN);
    key(OIS::KC_LMENU, false);
    EXPECT_TRUE(stored->fullScreen());
    EXPECT_EQ(count("key UP clicked"), 1) << "only the plain Return reached the keypad";

    // Bound to an action, F11 is the project's key.
    stored->setFullScreen(false);
    bind("Jump Key", editorKeyCode(OIS::KC_F11));
    std::vector<int> seen;
    record(QNPInputController::sharedInputController(), seen);
    tap(OIS::KC_F11);
    EXPECT_FALSE(stored->fullScreen());
    EXPECT_EQ(seen, (std::vector<int>{kActionJump, kActionJump}));
}

TEST_F(KeyRouting, TheHatSwitchIsFourArrowKeysOnTheKeypadPath) {
    input->injectPov(OIS::Pov::North);
    EXPECT_EQ(count("key Down clicked"), 1);
    input->injectPov(OIS::Pov::NorthEast);
    EXPECT_EQ(count("key Down clicked"), 2);
    input->injectPov(OIS::Pov::Centered);
    EXPECT_EQ(count("key UP clicked"), 2);
    EXPECT_EQ(count("[QNPInputController] - keyPressed: 12"), 1);
    EXPECT_EQ(count("[QNPInputController] - keyPressed: 15"), 1);
    EXPECT_NE(log.find("POV Moved : 1 - 0"), std::string::npos) << log;
}

} // namespace
