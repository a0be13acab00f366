// The invisible on-screen controls driven through the director's real touch dispatch and the
// framework accelerometer: the touch pad's relative steering (turned by its rotation, stopped by
// the end or the cancel of the touch), the swipe zone's one action per quick stroke, and the
// shared accelerometer's lean and axes, which a screen gives up when it leaves.

#include <gtest/gtest.h>

#include "../world/WorldTestSupport.h"
#include "framework/CCAccelerometer.h"
#include "framework/CCScene.h"
#include "framework/CCTouchDispatcher.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "navigation/QNModelObjectControls.h"
#include "navigation/QNPObjectAccelerometer.h"
#include "navigation/QNPObjectButtonJoystick.h"
#include "navigation/QNPObjectSwipeControl.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "platform/Clock.h"
#include "shell/ProgramAssembly.h"
#include "shell/QNInputActions.h"

using namespace cocos2d;

namespace {

/// A player character made straight from a bare placed-character model.
class Hero : public QNPObjectAssetCharacter {
public:
    // autorelease passes the creation reference to the current autorelease pool, so the fixture
    // never releases hero itself.
    explicit Hero(QNModelObjectAssetCharacter* model) : QNPObjectAssetCharacter(model) { autorelease(); }
};

// Each touch in this file uses this one id, so a begin, its moves and its end form a single stroke
// in the dispatcher.
constexpr int kTouchId = 1;
// Every placed control sits here, and touches are given as offsets from this point; a pad of scale
// 1 spans 100 points, so 250 to 350 on each axis.
const CCPoint kZoneCentre(300.0f, 300.0f);

class Controls : public worldtest::WorldTest {
protected:
    // Order matters: the model is added to the controller before Hero is built from it, and the
    // scene is run for one frame before any test adds a control to it.
    void SetUp() override {
        WorldTest::SetUp();
        // A simulated clock lets the swipe test move time by exact amounts with
        // advanceSimulatedClock instead of waiting.
        qn::useSimulatedClock(1000.0);
        input = QNPInputController::sharedInputController(); // the menus' controller: no world runs
        auto* model = new QNModelObjectAssetCharacter();
        // The character model must be registered with the controller before Hero is built from it.
        navtest::controller()->addModel(model);
        hero = new Hero(model);
        // Steering, lean and flags are read back from hero, so it must be the character the shared
        // input controller drives.
        input->addCharacter(hero);
        scene = CCScene::create();
        worldtest::director()->runWithScene(scene);
        worldtest::runFrames(1);
    }
    void TearDown() override {
        // The shared accelerometer lives beyond the fixture, so its model is cleared here and the
        // next test starts with none.
        QNPObjectAccelerometer::sharedAccelerometer()->setModel(nullptr);
        WorldTest::TearDown();
    }
    // Creates a model of any type, registers it with the controller and puts it at kZoneCentre
    // with the given rotation; the caller wraps it in its view object and adds that to the scene.
    template <typename Model> Model* placed(float rotation = 0.0f) {
        auto* model = new Model();
        navtest::controller()->addModel(model);
        model->setPosition(kZoneCentre);
        model->setRotation(rotation);
        return model;
    }
    // Builds a touch pad with the given style and sensitivity; the casts rely on these named
    // attributes being an enum and a float.
    QNModelObjectManipulator* pad(const char* style, float rotation, float sensitivity) {
        auto* model = placed<QNModelObjectManipulator>(rotation);
        static_cast<QNPAttributeEnum*>(model->attributeNamed("Control Style"))->set(style);
        static_cast<QNPAttributeFloat*>(model->attributeNamed("Sensitivity"))->set(sensitivity);
        scene->addChild(QNPObjectButtonJoystick::create(model));
        return model;
    }
    // Sends the touch through the director's dispatcher, so hit-testing against the zone and
    // delivery to the pad are the real ones.
    static void touch(CCTouchPhase phase, float x, float y) {
        worldtest::director()->getTouchDispatcher()->handleTouch(phase, kTouchId, CCPoint(x, y));
    }
    /// Counts action `id` as the input controller delivers it to subscribers.
    int* countAction(int id) {
        // Each counter is held by unique_ptr so its address stays fixed as the vector grows; the
        // lambda keeps only the raw pointer.
        counts.push_back(std::make_unique<int>(0));
        int* n = counts.back().get();
        input->subscribe(id, scene, [n](CCObject*, CCObject*) { ++*n; }, 0);
        return n;
    }
    static void tilt(double x, double y) {
        // Only x and y are used here; z is always 0.
        worldtest::director()->getAccelerometer()->dispatchAcceleration(x, y, 0.0);
    }

    QNPInputController* input = nullptr;
    QNPObjectAssetCharacter* hero = nullptr;
    CCScene* scene = nullptr;
    std::vector<std::unique_ptr<int>> counts;
};

// The cases trace the mapping: with rotation 0 and sensitivity 1, a 50-point drag in x steers
// (0.5, 0), so 100 points of drag is full steering; rotation 90 turns the same x drag into y;
// sensitivity 2 doubles a 25-point y drag to 0.5.
TEST_F(Controls, RelativePadSteersByTheRotatedDragFromWhereTheTouchBegan) {
    struct Case {
        float rotation, sensitivity, dx, dy;
        CCPoint steering;
    } cases[] = {
        {0.0f, 1.0f, 50.0f, 0.0f, CCPoint(0.5f, 0.0f)},
        {90.0f, 1.0f, 50.0f, 0.0f, CCPoint(0.0f, 0.5f)},
        {0.0f, 2.0f, 0.0f, 25.0f, CCPoint(0.0f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // Clears the previous case's pad so only one pad hears each stroke.
        scene->removeAllChildrenWithCleanup(true);
        pad("kControlStyleRelative", c.rotation, c.sensitivity);
        touch(kCCTouchBegan, kZoneCentre.x, kZoneCentre.y);
        // The drag is sent in two steps, and only the total from the begin point decides the
        // steering, not the last step.
        touch(kCCTouchMoved, kZoneCentre.x + c.dx / 2, kZoneCentre.y + c.dy / 2);
        touch(kCCTouchMoved, kZoneCentre.x + c.dx, kZoneCentre.y + c.dy);
        EXPECT_NEAR(hero->moveVector().x, c.steering.x, 1e-4);
        EXPECT_NEAR(hero->moveVector().y, c.steering.y, 1e-4);
        touch(kCCTouchEnded, kZoneCentre.x + c.dx, kZoneCentre.y + c.dy);
        EXPECT_EQ(hero->moveVector(), CCPointZero) << "the end of the touch stops the steering";
    }
}

TEST_F(Controls, CancelledTouchStopsTheSteeringAndTouchesOutsideTheZoneAreLeft) {
    pad("kControlStyleRelative", 0.0f, 1.0f);
    // The touch starts 10 points right of the centre, so the 50-point drag to +60 shows that
    // steering is measured from where the touch began, not from the centre.
    touch(kCCTouchBegan, kZoneCentre.x + 10, kZoneCentre.y);
    touch(kCCTouchMoved, kZoneCentre.x + 60, kZoneCentre.y);
    ASSERT_NEAR(hero->moveVector().x, 0.5f, 1e-4);
    // A cancel rather than an end must also zero the steering.
    worldtest::director()->getTouchDispatcher()->cancelAllTouches();
    EXPECT_EQ(hero->moveVector(), CCPointZero);

    // 51 points from the centre lies outside a zone of scale 1 (100 points wide).
    touch(kCCTouchBegan, kZoneCentre.x + 51, kZoneCentre.y);
    // A drag of 100 from the rejected begin point would be full steering if the pad had taken the
    // touch, so a zero vector shows it did not.
    touch(kCCTouchMoved, kZoneCentre.x + 151, kZoneCentre.y);
    EXPECT_EQ(hero->moveVector(), CCPointZero);
    // The rejected touch leaves a log line with its location relative to the zone's centre, here
    // 51 and 0.
    EXPECT_NE(log.find("location :51.000000 0.000000 "), std::string::npos);
}

// The cases bound the rules: 31 points within 0.4 s is a swipe and within 0.6 s is not; 30 points
// is too short even when quick; a diagonal of 40 by 50 is reported as right and as nothing else.
TEST_F(Controls, QuickStrokeSendsOneSwipeAndASlowOneNone) {
    scene->addChild(QNPObjectSwipeControl::create(placed<QNModelObjectSwipeControl>()));
    int* left = countAction(qn::kActionSwipeLeft);
    int* right = countAction(qn::kActionSwipeRight);
    int* up = countAction(qn::kActionSwipeUp);
    int* down = countAction(qn::kActionSwipeDown);
    struct Case {
        double seconds;
        float dx, dy;
        int* counter;
        int expected;
    } cases[] = {
        {0.4, -31.0f, 0.0f, left, 1}, {0.6, -31.0f, 0.0f, left, 0}, {0.1, 40.0f, 50.0f, right, 1},
        {0.1, 0.0f, 31.0f, up, 1},    {0.1, 0.0f, -31.0f, down, 1}, {0.1, 30.0f, 0.0f, right, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " in " << c.seconds);
        const int before = *c.counter;
        // The sum of all four counters is taken before the stroke, so a stray action in any other
        // direction shows up in the second check.
        const int all = *left + *right + *up + *down;
        touch(kCCTouchBegan, kZoneCentre.x, kZoneCentre.y);
        qn::advanceSimulatedClock(c.seconds);
        touch(kCCTouchMoved, kZoneCentre.x + c.dx, kZoneCentre.y + c.dy);
        // This second move tests that a stroke already reported sends nothing more.
        touch(kCCTouchMoved, kZoneCentre.x + c.dx, kZoneCentre.y + c.dy + 1); // the same stroke goes on
        touch(kCCTouchEnded, kZoneCentre.x + c.dx, kZoneCentre.y + c.dy + 1);
        EXPECT_EQ(*c.counter - before, c.expected);
        EXPECT_EQ(*left + *right + *up + *down - all, c.expected) << "no other direction";
    }
}

// The zone is centred on the screen's left edge (x 0), and a touch begun exactly there with a
// 40-point stroke and no clock advance still sends one right swipe.
TEST_F(Controls, StrokeFromTheScreenEdgeCounts) {
    auto* model = placed<QNModelObjectSwipeControl>();
    model->setPosition(CCPoint(0.0f, 300.0f));
    scene->addChild(QNPObjectSwipeControl::create(model));
    int* right = countAction(qn::kActionSwipeRight);
    touch(kCCTouchBegan, 0.0f, 300.0f);
    touch(kCCTouchMoved, 40.0f, 300.0f);
    EXPECT_EQ(*right, 1);
}

// In rotate mode the lean is twice the sideways tilt, clamped to 1: 0.3 gives 0.6, and -0.7 gives
// 1.4, held at 1.0; the sign picks the flag, and only one of the two lean flags is set at a time.
TEST_F(Controls, TiltLeansInRotateModeAndKeepsToTheActiveAxes) {
    auto* model = placed<QNModelObjectAccelerometer>();
    static_cast<QNPAttributeEnum*>(model->attributeNamed("Control Type"))->set("kControlTypeRotate");
    QNPObjectAccelerometer::sharedAccelerometer()->setModel(model);
    tilt(0.3, 0.0);
    EXPECT_NEAR(hero->leanStrength(), 0.6f, 1e-5);
    EXPECT_TRUE(hero->hasFlag(QNPObjectAssetCharacter::kFlagLeanRight));
    EXPECT_FALSE(hero->hasFlag(QNPObjectAssetCharacter::kFlagLeanLeft));
    tilt(-0.7, 0.0);
    EXPECT_NEAR(hero->leanStrength(), 1.0f, 1e-5);
    EXPECT_TRUE(hero->hasFlag(QNPObjectAssetCharacter::kFlagLeanLeft));
    EXPECT_FALSE(hero->hasFlag(QNPObjectAssetCharacter::kFlagLeanRight));

    // A second model replaces the first on the shared accelerometer; with only Y active, x tilt is
    // dropped and y passes unchanged, so 0.25 steers 0.25.
    auto* mover = placed<QNModelObjectAccelerometer>();
    static_cast<QNPAttributeEnum*>(mover->attributeNamed("Control Style"))->set("kControlStyleRelative");
    static_cast<QNPAttributeEnum*>(mover->attributeNamed("Active Axes"))->set("kActiveAxeY");
    QNPObjectAccelerometer::sharedAccelerometer()->setModel(mover);
    tilt(0.5, 0.0);
    EXPECT_EQ(hero->moveVector(), CCPointZero) << "sideways tilt is not an active axis";
    tilt(0.5, 0.25);
    EXPECT_NEAR(hero->moveVector().y, 0.25f, 1e-5);
    EXPECT_EQ(hero->moveVector().x, 0.0f);

    // Without a model tilt does nothing.
    QNPObjectAccelerometer::sharedAccelerometer()->setModel(nullptr);
    tilt(0.9, 0.9);
    // With no model the last steering stays as it was rather than being reset.
    EXPECT_NEAR(hero->moveVector().y, 0.25f, 1e-5);
}

} // namespace

namespace {

// The Tilted screen holds the accelerometer model; opening it and running two frames lets the
// screen hand its model to the shared accelerometer, and replacing the scene with an empty one
// must take it back to null.
TEST_F(Controls, ScreenGivesUpTheAccelerometerWhenItLeaves) {
    qn::assembleProgram(); // the program's own widget builders
    auto* tiltModel = new QNModelObjectAccelerometer();
    navtest::controller()->addModel(tiltModel);
    auto* start = navtest::node<QNNodeUIStart>(navtest::screen("QNPScreenStart"));
    navtest::link(start, "Load", navtest::node<QNNodeUI>(navtest::screen("Tilted", {tiltModel})));
    ASSERT_TRUE(worldtest::nav()->openScreen("Load", false));
    worldtest::director()->replaceScene(worldtest::nav()->currentScene());
    worldtest::runFrames(2);
    QNPObjectAccelerometer* shared = QNPObjectAccelerometer::sharedAccelerometer();
    EXPECT_EQ(shared->accelerometerModel(), tiltModel);

    worldtest::director()->replaceScene(CCScene::create());
    worldtest::runFrames(2);
    EXPECT_EQ(shared->accelerometerModel(), nullptr);
}

} // namespace
