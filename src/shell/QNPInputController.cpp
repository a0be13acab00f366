/*
 * Turns keypad keys, menu key codes, gamepad buttons and sticks, and on-screen controls into
 * gameplay actions, and hands them out. There is one menu controller, created lazily and
 * registered with the keypad dispatcher, and each running world has its own. sharedInputController
 * picks the world's controller first. actionPressed and actionReleased keep the held directions
 * and motor actions and steer characters or set motor speeds. They then notify subscribers,
 * filtered by sender model id, and spawning units listening for the action. Subscriptions carry
 * serial numbers, and walks go over copies, so callbacks may change subscriptions while actions
 * are being sent.
 */
#include "shell/QNPInputController.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "framework/CCDirector.h"
#include "model/QNModel.h"
#include "navigation/QNKeyBoundButtons.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPScreen.h"
#include "objects/QNPObject.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPObjectAssetUnit.h"
#include "shell/QNInputActions.h"
#include "world/QNModelLinker.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;
using namespace qn;

namespace {

// A reference to a function-local static, so the menu instance can be created, read and cleared
// from one place.
QNPInputController*& menuInstance() {
    static QNPInputController* instance = nullptr;
    return instance;
}

// Directions are action ids 1 to 4, and motor actions are 9 and 10.
bool isDirection(int id) {
    return id >= kActionMoveUp && id <= kActionMoveLeft;
}
bool isMotor(int id) {
    return id == kActionMotorClockwise || id == kActionMotorCounterClockwise;
}

/// The model id of an action's sender: a runtime object's model, or the model a widget carries
/// as its user object; 0 when there is none.
unsigned modelIdOf(CCObject* sender) {
    // Checked in this order: a runtime object's model, a node's user object, then the sender as a
    // model itself. For example, a widget whose user object is model 12 gives 12.
    if (!sender) return 0;
    if (auto* object = dynamic_cast<QNPObject*>(sender))
        if (QNModel* model = object->model()) return model->id();
    if (auto* node = dynamic_cast<CCNode*>(sender))
        if (auto* model = dynamic_cast<QNModel*>(node->getUserObject())) return model->id();
    if (auto* model = dynamic_cast<QNModel*>(sender)) return model->id();
    return 0;
}

/// The gameplay action of a gamepad button, kActionNone for buttons without one.
int padButtonAction(int button) {
    // Buttons 0 and 1 give jump and shoot, and buttons 12 to 15 give up, right, down and left.
    // Every other button gives kActionNone, which callers ignore.
    switch (button) {
    case 0:
        return kActionJump;
    case 1:
        return kActionShoot;
    case 12:
        return kActionMoveUp;
    case 13:
        return kActionMoveRight;
    case 14:
        return kActionMoveDown;
    case 15:
        return kActionMoveLeft;
    default:
        return kActionNone;
    }
}

/// Stick axes carry the vertical steering on 0 (downwards positive) and the horizontal on 1.
constexpr int kPadAxisVertical = 0;
constexpr int kPadAxisHorizontal = 1;
/// Stick values below this fraction of the range are noise from a stick at rest.
constexpr float kPadDeadZone = 0.25f;

} // namespace

// ----- Instances ----------------------------------------------------------------------------------

QNPInputController* QNPInputController::create() {
    // Autoreleased, unlike the menu instance, so its owner has to retain it.
    auto* controller = new QNPInputController();
    controller->autorelease();
    return controller;
}

// The menu controller is created with new and never autoreleased, so the slot holds its only
// reference until destroySharedInputController.
QNPInputController* QNPInputController::menuInputController() {
    if (!menuInstance()) menuInstance() = new QNPInputController();
    // Registration is idempotent; repeating it here re-registers with a director made anew.
    if (CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher())
        keypad->addDelegate(menuInstance());
    return menuInstance();
}

// Null when no world is running.
QNPInputController* QNPInputController::runningWorldController() {
    QNPScreenScene* world = QNPNavigationController::sharedController()->worldLayer();
    return world ? world->inputController() : nullptr;
}

// While a world is running, its controller takes all shared input, and the menu controller is not
// touched.
QNPInputController* QNPInputController::sharedInputController() {
    if (QNPInputController* world = runningWorldController()) return world;
    return menuInputController();
}

// The slot is cleared before the release, so a later menuInputController call builds a fresh
// instance. The keypad delegate is removed only while a director still exists.
void QNPInputController::destroySharedInputController() {
    QNPInputController* controller = menuInstance();
    if (!controller) return;
    menuInstance() = nullptr;
    if (CCDirector* director = CCDirector::sharedDirectorIfExists())
        if (CCKeypadDispatcher* keypad = director->getKeypadDispatcher()) keypad->removeDelegate(controller);
    controller->release();
}

// The characters array is owned here and released in the destructor.
QNPInputController::QNPInputController() {
    m_characters = new CCArray();
}

QNPInputController::~QNPInputController() {
    CCLog("QNPInputController - deallocated");
    m_characters->release();
}

// ----- Menu and keypad ----------------------------------------------------------------------------

void QNPInputController::menuKey(int code) {
    // The table is indexed by the code itself, so entry 0 is never used. For example, code 3
    // (kMenuKeyMoveUp) presses kActionMoveUp.
    CCLog("[QNPInputController] - keyPressed: %d", code);
    static const int kActions[] = {kActionNone,       kActionMoveLeft,       kActionMoveRight,
                                   kActionMoveUp,     kActionMoveDown,       kActionShoot,
                                   kActionJump,       kActionMotorClockwise, kActionMotorCounterClockwise,
                                   kActionRotateLeft, kActionRotateRight};
    if (code >= kMenuKeyMoveLeft && code <= kMenuKeyRotateRight) {
        actionPressed(kActions[code], nullptr);
        return;
    }
    // Select and highlight codes need a running screen. Codes outside 1 to 15 do nothing.
    QNPScreen* screen = QNPScreen::runningScreen();
    if (!screen) return;
    if (code == kMenuKeySelect)
        screen->pressHighlightedButton();
    else if (code >= kMenuKeyHighlightUp && code <= kMenuKeyHighlightRight)
        screen->moveHighlight(code);
}

void QNPInputController::keyBackClicked() {
    CCLog("key Back CLCIKED");
    if (QNPScreen* screen = QNPScreen::runningScreen()) screen->keyBackClicked();
}

// Key-down events are only forwarded to the running screen, with no mapping to actions.
void QNPInputController::onKeyDown(int keyCode) {
    CCLog("[QNPInputController] key Down clicked");
    if (QNPScreen* screen = QNPScreen::runningScreen()) screen->onKeyDown(keyCode);
}

void QNPInputController::onKeyUp(int keyCode) {
    CCLog("[QNPInputController] key UP clicked");
    // The screen may navigate and so release this controller's last owner.
    retain();
    if (QNPScreen* screen = QNPScreen::runningScreen()) screen->onKeyUp(keyCode);
    // The mapping runs after the screen has handled the key itself. Back and B act as back, the
    // arrows move the highlight, and enter, A, X and Y press the highlighted button.
    switch (keyCode) {
    case kKeypadCodeBack:
    case kKeypadCodeButtonB:
        keyBackClicked();
        break;
    case kKeypadCodeUp:
        menuKey(kMenuKeyHighlightUp);
        break;
    case kKeypadCodeDown:
        menuKey(kMenuKeyHighlightDown);
        break;
    case kKeypadCodeLeft:
        menuKey(kMenuKeyHighlightLeft);
        break;
    case kKeypadCodeRight:
        menuKey(kMenuKeyHighlightRight);
        break;
    case kKeypadCodeEnter:
    case kKeypadCodeButtonA:
    case kKeypadCodeButtonX:
    case kKeypadCodeButtonY:
        menuKey(kMenuKeySelect);
        break;
    default:
        break;
    }
    release();
}

// ----- Actions ------------------------------------------------------------------------------------

CCPoint QNPInputController::direction() const {
    // Opposite directions cancel. For example, up and right held give (1, 1), while up and down
    // held give (0, 0).
    CCPoint sum;
    for (int id : m_held) {
        if (id == kActionMoveUp) sum.y += 1;
        if (id == kActionMoveDown) sum.y -= 1;
        if (id == kActionMoveRight) sum.x += 1;
        if (id == kActionMoveLeft) sum.x -= 1;
    }
    return sum;
}

// Clockwise subtracts the linker's speed and counter-clockwise adds it. For example, with a speed
// of 5, clockwise alone gives -5 and both held give 0. A motor without a linker gets 0.
void QNPInputController::updateMotorSpeeds() {
    for (const MotorJoint& motor : m_motors) {
        const float s = motor.linker ? motor.linker->speed() : 0.0f;
        float speed = 0.0f;
        for (int id : m_held) {
            if (id == kActionMotorClockwise) speed -= s;
            if (id == kActionMotorCounterClockwise) speed += s;
        }
        // Setting the speed wakes both bodies, so a resting wheel starts turning.
        motor.joint->SetMotorSpeed(speed);
    }
}

void QNPInputController::actionPressed(int id, CCObject* sender) {
    // The controller is retained because subscribers' callbacks may release its last owner. Only
    // ids 1 to 10 touch the held list or characters, and rotate, jump and shoot go to
    // steerCharacters. Every id, including component and swipe actions, is notified.
    retain();
    if (id >= kFirstCharacterAction && id <= kLastCharacterAction) {
        if (isDirection(id) || isMotor(id)) m_held.push_back(id);
        if (isMotor(id))
            updateMotorSpeeds();
        else
            steerCharacters(id, true);
    }
    notify(id, sender, true);
    release();
}

void QNPInputController::actionReleased(int id, CCObject* sender) {
    retain();
    if (id >= kFirstCharacterAction && id <= kLastCharacterAction) {
        if (isDirection(id) || isMotor(id))
            m_held.erase(std::remove(m_held.begin(), m_held.end(), id), m_held.end());
        if (isMotor(id))
            updateMotorSpeeds();
        else
            steerCharacters(id, false);
    }
    notify(id, sender, false);
    release();
}

void QNPInputController::callSubscribers(int id, CCObject* sender,
                                         const std::function<bool(unsigned)>& accepts) {
    // Actions without any subscription return at once.
    auto found = m_subscriptions.find(id);
    if (found == m_subscriptions.end()) return;
    // A callback may subscribe or unsubscribe, so the walk goes over a snapshot and skips records
    // that were removed meanwhile; new ones wait for the next action.
    const std::vector<Subscription> snapshot = found->second;
    for (const Subscription& record : snapshot) {
        if (!record.target || !record.callback || !accepts(record.filter)) continue;
        const std::vector<Subscription>& live = m_subscriptions[id];
        if (std::none_of(live.begin(), live.end(),
                         [&](const Subscription& s) { return s.serial == record.serial; }))
            continue;
        // The target is retained for the call, so a callback that unsubscribes or releases it does
        // not destroy it mid-call.
        record.target->retain();
        record.callback(record.target, sender);
        record.target->release();
    }
}

void QNPInputController::notify(int id, CCObject* sender, bool pressed) {
    // A subscription with filter 0, or an action without a sender, always matches. Otherwise the
    // sender's model id must equal the filter. For example, filter 12 matches a widget of model 12
    // but not one of model 13. It also skips a non-null sender with no model, since that sender's
    // id is 0.
    const unsigned senderModel = modelIdOf(sender);
    callSubscribers(id, sender,
                    [&](unsigned filter) { return filter == 0 || !sender || senderModel == filter; });
    // Spawning units, over a snapshot for the same reason.
    auto listening = m_listeners.find(id);
    if (listening == m_listeners.end()) return;
    const std::vector<QNPObject*> listeners = listening->second;
    for (QNPObject* listener : listeners) {
        const std::vector<QNPObject*>& live = m_listeners[id];
        if (std::find(live.begin(), live.end(), listener) == live.end()) continue;
        // Only units among the listeners react. Spawning turns on with the press and off with the
        // release.
        if (auto* unit = dynamic_cast<QNPObjectAssetUnit*>(listener)) unit->setSpawnActive(pressed);
    }
}

// Reaches only subscribers. Held actions, characters, motors and listeners are untouched. A zero
// filter on either side matches everything.
void QNPInputController::sendAction(CCObject* sender, int id, unsigned filterId) {
    retain();
    callSubscribers(id, sender, [filterId](unsigned filter) {
        return filter == 0 || filterId == 0 || filter == filterId;
    });
    release();
}

// ----- Subscriptions and listeners ----------------------------------------------------------------

void QNPInputController::subscribe(int id, CCObject* target, Callback callback, unsigned filterModelId) {
    // Serials grow with each subscription, which is what lets the walk in callSubscribers tell a
    // removed record from one still live.
    m_subscriptions[id].push_back({m_nextSerial++, target, std::move(callback), filterModelId});
}

// Removes the target from every action. Action entries left empty stay in the map.
void QNPInputController::unsubscribe(CCObject* target) {
    if (!target) return;
    for (auto& [id, records] : m_subscriptions) {
        for (auto it = records.begin(); it != records.end();) {
            if (it->target == target) {
                CCLog("action unsubscribed");
                it = records.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Counts every record, including ones with a null target or callback that callSubscribers skips.
std::size_t QNPInputController::subscriptionCount(int id) const {
    auto found = m_subscriptions.find(id);
    return found == m_subscriptions.end() ? 0 : found->second.size();
}

void QNPInputController::addActionListener(int id, QNPObject* object) {
    // Null objects are ignored. The same object added twice is listed twice, and
    // removeActionListener removes every copy.
    if (object) m_listeners[id].push_back(object);
}

void QNPInputController::removeActionListener(QNPObject* object) {
    for (auto& [id, list] : m_listeners)
        list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

// ----- Motors -------------------------------------------------------------------------------------

void QNPInputController::addMotorJoint(b2RevoluteJoint* joint, QNModelLinker* linker) {
    // Both bodies are stored at registration, so removeJointsOf can match motors by body without
    // reading the joint.
    if (joint) m_motors.push_back({joint, linker, joint->GetBodyA(), joint->GetBodyB()});
}

void QNPInputController::removeJointsOf(const std::vector<QNPObject*>& objects) {
    for (QNPObject* object : objects) {
        b2Body* body = object ? object->body() : nullptr;
        if (!body) continue;
        // Drops every motor whose joint touches this object's body, on either side.
        m_motors.erase(std::remove_if(m_motors.begin(), m_motors.end(),
                                      [body](const MotorJoint& entry) {
                                          return entry.bodyA == body || entry.bodyB == body;
                                      }),
                       m_motors.end());
    }
}

void QNPInputController::detachAll() {
    // reset() runs before the motors, listeners and subscriptions are cleared.
    reset();
    m_motors.clear();
    m_listeners.clear();
    m_subscriptions.clear();
}

// ----- Gamepad ------------------------------------------------------------------------------------

void QNPInputController::gamepadButtonPressed(int button) {
    CCLog("Gamepad press button: %i", button);
    // Buttons without an action are logged and otherwise ignored.
    if (const int action = padButtonAction(button)) actionPressed(action, nullptr);
}

void QNPInputController::gamepadButtonReleased(int button) {
    CCLog("Gamepad release button: %i", button);
    if (const int action = padButtonAction(button)) actionReleased(action, nullptr);
}

float QNPInputController::axisValue(int value) {
    // Dividing by 32768 scales the raw value to about -1..1. For example, 16384 gives 0.5, while
    // 6000 gives about 0.18, which is inside the 0.25 dead zone and becomes 0.
    const float v = static_cast<float>(value) / 32768.0f;
    return std::fabs(v) < kPadDeadZone ? 0.0f : v;
}

void QNPInputController::gamepadAxisMoved(int value, int axis) {
    const float v = axisValue(value);
    CCLog("Gamepad axis: %i   value: %i   valueF: %f", axis, value, v);
    // Any other axis number is ignored.
    if (axis == kPadAxisHorizontal)
        forEachSteerable([v](QNPObjectAssetCharacter* character) { character->setMoveX(v); });
    else if (axis == kPadAxisVertical)
        forEachSteerable([v](QNPObjectAssetCharacter* character) { character->setMoveY(-v); });
}

// ----- Buttons bound to keyboard keys -------------------------------------------------------------

void QNPInputController::registerKeyButton(int code, QNPObjectButton* button) {
    // These key-button methods only forward to the qn free functions of the same names.
    qn::registerKeyButton(code, button);
}

void QNPInputController::unregisterKeyButton(int code, QNPObjectButton* button) {
    qn::unregisterKeyButton(code, button);
}

bool QNPInputController::hasKeyButtons(int code, QNPScreen* screen) {
    return qn::hasKeyButtons(code, screen);
}

bool QNPInputController::pressKeyButtons(int code, QNPScreen* screen) {
    return qn::pressKeyButtons(code, screen);
}

bool QNPInputController::releaseKeyButtons(int code, QNPScreen* screen) {
    return qn::releaseKeyButtons(code, screen);
}
