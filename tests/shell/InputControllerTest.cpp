// The input controller's own arithmetic and bookkeeping: held directions and motor speeds,
// subscriptions and their filters, gamepad buttons and the stick dead zone, where the characters
// are in points, and the one keypad registration of the menu controller.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "../world/WorldTestSupport.h"
#include "framework/CCKeypadDispatcher.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "model/QNPAttributePoint.h"
#include "shell/QNInputActions.h"
#include "world/QNModelLinker.h"

using namespace cocos2d;
using namespace qn;
using worldtest::TestObject;

namespace {

/// A character that stays in whatever state it is given (its own death would move on to 5).
class HeldStateCharacter : public QNPObjectAssetCharacter {
public:
    // The autorelease hands ownership to the current pool, which TearDown pops.
    explicit HeldStateCharacter(QNModelObjectAssetCharacter* model) : QNPObjectAssetCharacter(model) {
        autorelease();
    }
    // Stores the state as given, skipping the base class's own state handling.
    void setState(int state) override { m_state = state; }
};

class InputController : public ::testing::Test {
protected:
    void SetUp() override {
        navtest::controller()->clean();
        // Log capture lets tests count and find the controller's log lines.
        setLogCapture(&log);
        input = QNPInputController::create();
        // Retained so the controller outlives autorelease pools until TearDown releases it.
        input->retain();
    }
    void TearDown() override {
        // Detaches everything before releasing; the shared controller, the director and the
        // autorelease pool go next, and the model registry is cleaned last.
        input->detachAll();
        input->release();
        QNPInputController::destroySharedInputController();
        CCDirector::sharedDirector()->purgeDirector();
        CCPoolManager::sharedPoolManager()->pop();
        navtest::controller()->clean();
        setLogCapture(nullptr);
    }
    /// A player character made from a bare placed-character model, registered with the controller.
    QNPObjectAssetCharacter* hero() {
        auto* model = new QNModelObjectAssetCharacter();
        navtest::controller()->addModel(model);
        QNPObjectAssetCharacter* character = new HeldStateCharacter(model);
        // Adding the character makes it follow the held direction.
        input->addCharacter(character);
        return character;
    }
    int count(const std::string& text) const {
        int n = 0;
        // Each search restarts one character past the last match, so overlapping occurrences are
        // counted too.
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    }

    QNPInputController* input = nullptr;
    std::string log;
};

TEST_F(InputController, HeldDirectionsAddUpAndAReleaseDropsEveryEntryOfItsId) {
    QNPObjectAssetCharacter* a = hero();
    QNPObjectAssetCharacter* b = hero();
    struct Step {
        bool press;
        int id;
        CCPoint direction;
    } steps[] = {
        {true, kActionMoveRight, {1, 0}}, {true, kActionMoveLeft, {0, 0}}, {false, kActionMoveLeft, {1, 0}},
        {true, kActionMoveRight, {2, 0}}, {true, kActionMoveUp, {2, 1}},   {false, kActionMoveRight, {0, 1}},
        {true, kActionMoveDown, {0, 0}},  {false, kActionMoveUp, {0, -1}}, {false, kActionMoveDown, {0, 0}},
        {false, kActionMoveLeft, {0, 0}}, // a release never pressed changes nothing
    };
    int n = 0;
    // Directions sum one entry per press: right twice gives (2, 0), left cancels right, up is +y,
    // and releasing right after two presses drops both entries, leaving (0, 1).
    for (const Step& step : steps) {
        if (step.press)
            input->actionPressed(step.id, nullptr);
        else
            input->actionReleased(step.id, nullptr);
        EXPECT_EQ(input->direction().x, step.direction.x) << "step " << n;
        EXPECT_EQ(input->direction().y, step.direction.y) << "step " << n;
        // Every added character gets the same move vector as the controller.
        for (QNPObjectAssetCharacter* c : {a, b}) {
            EXPECT_EQ(c->moveVector().x, step.direction.x) << "step " << n;
            EXPECT_EQ(c->moveVector().y, step.direction.y) << "step " << n;
        }
        ++n;
    }
    // After the last releases no entry remains, the unmatched release included.
    EXPECT_TRUE(input->heldActions().empty());
}

TEST_F(InputController, DyingCharactersIgnoreActionsAndNewcomersTakeUpTheHeldDirection) {
    QNPObjectAssetCharacter* dying = hero();
    dying->setState(QNPObject::kStateDying);
    // Presses skip characters in the dying state.
    input->actionPressed(kActionMoveLeft, nullptr);
    EXPECT_EQ(dying->moveVector().x, 0.0f);
    QNPObjectAssetCharacter* late = hero();
    // A character added while left is held starts with the held direction.
    EXPECT_EQ(late->moveVector().x, -1.0f);
    // Steering sets the direction directly; only the playing character takes it.
    input->setSteering(CCPoint(0.5f, 0.25f));
    EXPECT_EQ(late->moveVector().y, 0.25f);
    EXPECT_EQ(dying->moveVector().y, 0.0f);
}

TEST_F(InputController, MotorSpeedIsTheSumOfTheHeldMotorActions) {
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    TestObject* wheelObject = TestObject::create(QNPObject::kKindUnit);
    b2Body* wheel = wheelObject->makeBody(&world);
    b2RevoluteJointDef joint;
    joint.Initialize(ground, wheel, b2Vec2(0, 0));
    joint.enableMotor = true;
    auto* motor = static_cast<b2RevoluteJoint*>(world.CreateJoint(&joint));
    auto* linker = new QNModelLinker();
    navtest::controller()->addModel(linker);
    // The linker's Speed of 3 scales each motor action.
    static_cast<QNPAttributeFloat*>(linker->attributeNamed("Speed"))->set(3.0f);
    input->addMotorJoint(motor, linker);

    struct Step {
        bool press;
        int id;
        float speed;
    } steps[] = {{true, kActionMotorClockwise, -3},
                 {true, kActionMotorCounterClockwise, 0},
                 {false, kActionMotorClockwise, 3},
                 {true, kActionMotorCounterClockwise, 6},
                 {false, kActionMotorCounterClockwise, 0}};
    // Clockwise counts -3 and counter-clockwise +3 per held entry: both held cancel to 0, two
    // counter presses give 6, and a release drops every entry of its id, back to 0.
    for (const Step& step : steps) {
        if (step.press)
            input->actionPressed(step.id, nullptr);
        else
            input->actionReleased(step.id, nullptr);
        EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), step.speed);
    }
    // A joint whose body went away is no longer driven.
    input->removeJointsOf({wheelObject});
    EXPECT_EQ(input->motorJointCount(), 0u);
    input->actionPressed(kActionMotorClockwise, nullptr);
    // The last release left the speed at 0, and the dropped joint is no longer set.
    EXPECT_FLOAT_EQ(motor->GetMotorSpeed(), 0.0f);
    // The body is destroyed while the local world still exists.
    wheelObject->destroyBody();
}

TEST_F(InputController, SubscriptionsFilterOnTheSendersModel) {
    // Two unit models whose ids serve as subscription filters.
    QNModel* seven = new QNModel("QNModelObjectAssetUnit", "seven");
    QNModel* eight = new QNModel("QNModelObjectAssetUnit", "eight");
    navtest::controller()->addModel(seven);
    navtest::controller()->addModel(eight);
    TestObject* fromSeven = TestObject::create(QNPObject::kKindUnit);
    fromSeven->setModel(seven);
    TestObject* fromEight = TestObject::create(QNPObject::kKindUnit);
    fromEight->setModel(eight);
    TestObject* filtered = TestObject::create(QNPObject::kKindUnit);
    TestObject* any = TestObject::create(QNPObject::kKindUnit);
    std::vector<std::string> calls;
    // Filtered on seven's id, so it hears senders of model seven and senders with no model, but
    // not eight's.
    input->subscribe(
        kActionComponentOn, filtered,
        [&](CCObject* target, CCObject*) { calls.push_back(target == filtered ? "filtered" : "?"); },
        seven->id());
    // Filter 0 accepts every sender.
    input->subscribe(
        kActionComponentOn, any, [&](CCObject*, CCObject*) { calls.push_back("any"); }, 0);

    struct Case {
        CCObject* sender;
        std::vector<std::string> expected;
    } cases[] = {{fromSeven, {"filtered", "any"}}, {fromEight, {"any"}}, {nullptr, {"filtered", "any"}}};
    // Calls come in subscription order, and a null sender passes the filter.
    for (const Case& c : cases) {
        calls.clear();
        input->actionPressed(kActionComponentOn, c.sender);
        EXPECT_EQ(calls, c.expected);
        calls.clear();
        input->actionReleased(kActionComponentOn, c.sender);
        EXPECT_EQ(calls, c.expected) << "releases reach subscribers too";
    }
    // sendAction compares filters: either one 0, or both equal.
    struct Send {
        unsigned filter;
        std::vector<std::string> expected;
    } sends[] = {{0, {"filtered", "any"}}, {seven->id(), {"filtered", "any"}}, {eight->id(), {"any"}}};
    for (const Send& s : sends) {
        calls.clear();
        input->sendAction(fromEight, kActionComponentOn, s.filter);
        EXPECT_EQ(calls, s.expected) << s.filter;
    }
    calls.clear();
    input->actionPressed(kActionSwipeUp, fromSeven);
    EXPECT_TRUE(calls.empty()) << "an action nobody subscribed to does nothing";
}

TEST_F(InputController, UnsubscribeRemovesEveryRecordOfTheTarget) {
    TestObject* target = TestObject::create(QNPObject::kKindUnit);
    TestObject* other = TestObject::create(QNPObject::kKindUnit);
    int calls = 0, otherCalls = 0;
    auto count = [&](CCObject*, CCObject*) { ++calls; };
    // Two identical records and one for another action, all for the same target.
    input->subscribe(kActionComponentOn, target, count, 0);
    input->subscribe(kActionComponentOn, target, count, 0);
    input->subscribe(kActionComponentOff, target, count, 0);
    input->subscribe(
        kActionComponentOn, other, [&](CCObject*, CCObject*) { ++otherCalls; }, 0);
    input->unsubscribe(target);
    // One log line per removed record, three in all.
    EXPECT_EQ(this->count("action unsubscribed"), 3);
    input->actionPressed(kActionComponentOn, nullptr);
    input->actionPressed(kActionComponentOff, nullptr);
    EXPECT_EQ(calls, 0);
    // The other target's record survives and is called on the first press only.
    EXPECT_EQ(otherCalls, 1);
}

TEST_F(InputController, ACallbackMayChangeTheSubscriptionsItIsCalledFrom) {
    TestObject* first = TestObject::create(QNPObject::kKindUnit);
    TestObject* second = TestObject::create(QNPObject::kKindUnit);
    TestObject* late = TestObject::create(QNPObject::kKindUnit);
    std::vector<std::string> calls;
    // The callback changes the subscription list while the controller is dispatching from it.
    input->subscribe(
        kActionJump, first,
        [&](CCObject*, CCObject*) {
            calls.push_back("first");
            input->unsubscribe(second);
            input->subscribe(
                kActionJump, late, [&](CCObject*, CCObject*) { calls.push_back("late"); }, 0);
            input->unsubscribe(first);
        },
        0);
    input->subscribe(
        kActionJump, second, [&](CCObject*, CCObject*) { calls.push_back("second"); }, 0);
    input->actionPressed(kActionJump, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"first"}) << "removed records are skipped, new ones wait";
    // On the release the first record is gone and the late one is called.
    input->actionReleased(kActionJump, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(InputController, GamepadButtonsPressTheirActionsAndAreLogged) {
    std::vector<int> seen;
    TestObject* target = TestObject::create(QNPObject::kKindUnit);
    // Every action from move-up to shoot is subscribed, so a button mapped to the wrong one shows.
    for (int id = kActionMoveUp; id <= kActionShoot; ++id)
        input->subscribe(
            id, target, [&seen, id](CCObject*, CCObject*) { seen.push_back(id); }, 0);
    // Buttons 0, 1 and 12 to 15 map to actions; 2 and 7 map to none but are still logged.
    const std::pair<int, int> cases[] = {{0, kActionJump},       {1, kActionShoot},     {12, kActionMoveUp},
                                         {13, kActionMoveRight}, {14, kActionMoveDown}, {15, kActionMoveLeft},
                                         {2, kActionNone},       {7, kActionNone}};
    for (auto [button, action] : cases) {
        seen.clear();
        input->gamepadButtonPressed(button);
        input->gamepadButtonReleased(button);
        // A mapped button reaches subscribers on both press and release.
        if (action == kActionNone)
            EXPECT_TRUE(seen.empty()) << button;
        else
            EXPECT_EQ(seen, (std::vector<int>{action, action})) << button;
        EXPECT_NE(log.find("Gamepad press button: " + std::to_string(button)), std::string::npos);
        EXPECT_NE(log.find("Gamepad release button: " + std::to_string(button)), std::string::npos);
    }
    // Every release dropped its press, so nothing stays held.
    EXPECT_TRUE(input->heldActions().empty());
}

TEST_F(InputController, StickValuesInsideAQuarterOfTheRangeAreZero) {
    // The value is raw / 32768, and anything below 8192 in size is 0: 8192 gives 0.25, 16384 gives
    // 0.5, -32768 gives -1.
    const std::pair<int, float> cases[] = {
        {0, 0},          {8191, 0},     {-8191, 0},   {8192, 0.25f},
        {-8192, -0.25f}, {16384, 0.5f}, {-32768, -1}, {32767, 32767 / 32768.0f}};
    for (auto [raw, value] : cases) EXPECT_FLOAT_EQ(QNPInputController::axisValue(raw), value) << raw;

    QNPObjectAssetCharacter* c = hero();
    // Axis 1 steers x directly.
    input->gamepadAxisMoved(16384, 1);
    EXPECT_FLOAT_EQ(c->moveVector().x, 0.5f);
    // Axis 0 steers y with the sign flipped: -16384 gives +0.5.
    input->gamepadAxisMoved(-16384, 0);
    EXPECT_FLOAT_EQ(c->moveVector().y, 0.5f) << "axis 0 grows downwards";
    // 8000 is inside the dead zone, so x returns to 0.
    input->gamepadAxisMoved(8000, 1);
    EXPECT_FLOAT_EQ(c->moveVector().x, 0.0f);
    input->gamepadAxisMoved(32767, 3);
    EXPECT_FLOAT_EQ(c->moveVector().x, 0.0f) << "other axes steer nothing";
    // The log shows the raw and the converted value; 8000 logs 0.000000 after the dead zone.
    EXPECT_NE(log.find("Gamepad axis: 1   value: 16384   valueF: 0.500000"), std::string::npos) << log;
    EXPECT_NE(log.find("Gamepad axis: 1   value: 8000   valueF: 0.000000"), std::string::npos) << log;
}

TEST_F(InputController, FocusPointAndShiftsAreInPoints) {
    b2World world(b2Vec2(0, 0));
    // One character has a physics body, the other is a plain node.
    TestObject* bodied = TestObject::create(QNPObject::kKindCharacter, CCPoint(100, 40));
    bodied->makeBody(&world);
    TestObject* plain = TestObject::create(QNPObject::kKindCharacter, CCPoint(300, 60));
    input->addCharacter(bodied);
    input->addCharacter(plain);
    // The focus is the mean of both positions: x (100 + 300) / 2 = 200, y (40 + 60) / 2 = 50.
    const CCPoint focus = input->focusPoint();
    EXPECT_FLOAT_EQ(focus.x, 200.0f);
    EXPECT_FLOAT_EQ(focus.y, 50.0f);

    // Bodies move in world units, nodes in points: the body's (120, 30) points become (6, 1.5),
    // and the node goes to (320, 50).
    input->shiftAllBy(20, -10, true);
    EXPECT_FLOAT_EQ(bodied->body()->GetPosition().x, 6.0f) << "(100 + 20) points × 0.05";
    EXPECT_FLOAT_EQ(bodied->body()->GetPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(plain->getPositionX(), 320.0f);
    EXPECT_FLOAT_EQ(plain->getPositionY(), 50.0f);

    // With no character left in play the last focus point stays.
    bodied->setState(QNPObject::kStateDying);
    plain->setState(QNPObject::kStateDestroyed);
    // The kept point is the one computed before the shift, so shifting did not update it.
    const CCPoint kept = input->focusPoint();
    EXPECT_FLOAT_EQ(kept.x, 200.0f);
    EXPECT_FLOAT_EQ(kept.y, 50.0f);
    bodied->destroyBody();
}

TEST_F(InputController, ACharacterIsExpectedUntilOneArrivesAndPlaysUntilItDies) {
    // With no character added yet the controller still counts as having one.
    EXPECT_TRUE(input->hasPlayingCharacter()) << "a fresh world waits for its character";
    QNPObjectAssetCharacter* c = hero();
    EXPECT_TRUE(input->hasPlayingCharacter());
    c->setInvincible(true);
    // killAll removes invincibility before killing, leaving the character dying and none playing.
    input->killAll();
    EXPECT_FALSE(c->isInvincible());
    EXPECT_EQ(c->state(), QNPObject::kStateDying);
    EXPECT_FALSE(input->hasPlayingCharacter());
    // reset empties the character list and returns to the waiting state.
    input->reset();
    EXPECT_TRUE(input->hasPlayingCharacter());
    EXPECT_EQ(input->characters()->count(), 0u);
}

TEST_F(InputController, PlaceAllAtMovesEveryCharacterNode) {
    QNPObjectAssetCharacter* a = hero();
    QNPObjectAssetCharacter* b = hero();
    // Node positions only; these characters have no bodies.
    input->placeAllAt(CCPoint(250, 120));
    for (QNPObjectAssetCharacter* c : {a, b}) {
        EXPECT_FLOAT_EQ(c->getPositionX(), 250.0f);
        EXPECT_FLOAT_EQ(c->getPositionY(), 120.0f);
    }
}

TEST_F(InputController, TheStartPointIsTheMeanOfTheCharactersInStartSections) {
    // With no start section registered, x reads 0.
    EXPECT_EQ(QNPInputController::characterStartPoint().x, 0.0f);
    auto placed = [](float x, float y) {
        auto* model = new QNModelObjectAssetCharacter();
        navtest::controller()->addModel(model);
        static_cast<QNPAttributePoint*>(model->attributeNamed("Position"))->set(CCPoint(x, y));
        return model;
    };
    auto* start = new QNModelLevelSection();
    start->setInitSection(true);
    navtest::controller()->addModel(start);
    start->addChild(placed(100, 200));
    start->addChild(placed(300, 400));
    auto* unit = new QNModel("QNModelObjectAssetUnit", "not a character");
    navtest::controller()->addModel(unit);
    start->addChild(unit);
    auto* later = new QNModelLevelSection();
    navtest::controller()->addModel(later);
    later->addChild(placed(5000, 5000));
    // The two start-section characters average to (200, 300); the unit is not counted, and the
    // section not marked as start is ignored, its far-off character included.
    const CCPoint p = QNPInputController::characterStartPoint();
    EXPECT_FLOAT_EQ(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 300.0f);
}

TEST_F(InputController, TheMenuControllerIsRegisteredWithTheKeypadOnce) {
    CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher();
    // Delegates already registered, so only the new registration is counted.
    const unsigned before = keypad->delegateCount();
    QNPInputController* menu = QNPInputController::sharedInputController();
    // Repeated calls return the same controller, and the menu controller is that same object.
    EXPECT_EQ(QNPInputController::sharedInputController(), menu);
    EXPECT_EQ(QNPInputController::menuInputController(), menu);
    EXPECT_EQ(keypad->delegateCount(), before + 1);
    keypad->dispatchKeypadMSG(kTypeBackClicked);
    // A Back key press reaches the registered controller and is logged once.
    EXPECT_EQ(count("key Back CLCIKED"), 1);

    // A replacement is registered and the old one is not.
    QNPInputController::destroySharedInputController();
    // Destroying the shared controller unregisters it, and its replacement is registered, keeping
    // the count at one more than before.
    EXPECT_FALSE(keypad->isRegistered(menu));
    QNPInputController* fresh = QNPInputController::sharedInputController();
    EXPECT_TRUE(keypad->isRegistered(fresh));
    EXPECT_EQ(keypad->delegateCount(), before + 1);
    keypad->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(count("key Back CLCIKED"), 2);
}

TEST_F(InputController, MenuKeysOneToTenPressTheirActions) {
    std::vector<int> seen;
    TestObject* target = TestObject::create(QNPObject::kKindUnit);
    for (int id = kActionMoveUp; id <= kActionMotorCounterClockwise; ++id)
        input->subscribe(
            id, target, [&seen, id](CCObject*, CCObject*) { seen.push_back(id); }, 0);
    const std::pair<int, int> cases[] = {{kMenuKeyMoveLeft, kActionMoveLeft},
                                         {kMenuKeyMoveRight, kActionMoveRight},
                                         {kMenuKeyMoveUp, kActionMoveUp},
                                         {kMenuKeyMoveDown, kActionMoveDown},
                                         {kMenuKeyShoot, kActionShoot},
                                         {kMenuKeyJump, kActionJump},
                                         {kMenuKeyMotorClockwise, kActionMotorClockwise},
                                         {kMenuKeyMotorCounterClockwise, kActionMotorCounterClockwise},
                                         {kMenuKeyRotateLeft, kActionRotateLeft},
                                         {kMenuKeyRotateRight, kActionRotateRight}};
    // Each menu key must reach exactly one subscriber call, of its own action, and none of the
    // others.
    for (auto [key, action] : cases) {
        seen.clear();
        input->menuKey(key);
        EXPECT_EQ(seen, std::vector<int>{action}) << key;
    }
}

} // namespace
