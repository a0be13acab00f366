// The world screen run by the director with no window: one physics step per frame, the game
// speed and distance, flash, lives and game over, key codes, objects changing the game layer
// while it is walked, queued jumps, the section choice and creation queue, and deletion.

#include "WorldTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "model/QNModelCompound.h"
#include "objects/QNModelComponentHealth.h"
#include "world/QNGradientNoise.h"
#include "world/QNSectionStreamer.h"

using namespace cocos2d;
using namespace worldtest;

namespace {

// Drives the world screen through the WorldTest fixture: worldModel builds a world model, enter
// makes it the running screen, and update or runFrames advances it one frame at a time. Tests
// place TestObject instances in the game layer and register characters through characterCreated.
// They then read back physics steps, game speed, distance records, flash and shake state, lives,
// input actions, streamer choices and deletions. Several effects land a frame after they are
// requested, such as restarts, jumps and objects added mid-walk, so the order of setState, update
// and the checks matters.
class WorldRuntime : public WorldTest {};

TEST_F(WorldRuntime, OnePhysicsStepPerFrameOfTimeWarpOverSixtyWhateverTheFrameTime) {
    worldModel("W")->floatAttribute("Time Warp")->set(2.0f);
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    TestObject* ball = TestObject::create(QNPObject::kKindUnit, CCPoint(300, 300));
    world->gameLayer()->addChild(ball);
    // The body is created in the screen's physics world, so the screen's step moves it.
    b2Body* body = ball->makeBody(world->physicsWorld());
    const long steps = world->physicsSteps();
    // A frame of 1/30 s with Time Warp 2 still makes exactly one step, and that step lasts 2/60 s.
    world->update(1.0f / 30.0f);
    EXPECT_EQ(world->physicsSteps(), steps + 1);
    // Gravity (0, -50) for 2/60 s, not for 2/30 s.
    EXPECT_NEAR(body->GetLinearVelocity().y, -50.0f * 2.0f / 60.0f, 1e-4);
    // The object's own update runs once for this single frame.
    EXPECT_EQ(ball->updates, 1);
}

TEST_F(WorldRuntime, SpeedStaysWithinItsBoundsAndDistanceGrowsByItTimesTheMultiplier) {
    QNModelScreenScene* model = worldModel("W");
    // Minimum 2, maximum 5, increase 1. With Score Multiplier 2, each frame adds twice the speed
    // to the distance.
    setSpeeds(model, 2, 5, 1);
    model->floatAttribute("Score Multiplier")->set(2.0f);
    // A frame far larger than the view: the camera never follows.
    model->setObjectFrameRect(CCRect(-100, -100, 200, 200));
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    for (int frame = 0; frame < 8; ++frame) {
        const float speed = parameters()->currentGameSpeed;
        // The speed is read before the frame because that frame's distance is computed from it.
        // For example, at speed 3 the record grows by 6.
        const double before = qn::scoreRecord("W").distance.current;
        const double globalBefore = qn::scoreRecord("").distance.current;
        runFrames(1);
        EXPECT_NEAR(qn::scoreRecord("W").distance.current - before, 2.0 * speed, 1e-3) << frame;
        // The record under the empty key collects the same distance as the world's own record.
        EXPECT_NEAR(qn::scoreRecord("").distance.current - globalBefore, 2.0 * speed, 1e-3) << frame;
        EXPECT_GE(parameters()->currentGameSpeed, 2.0f);
        EXPECT_LE(parameters()->currentGameSpeed, 5.0f);
    }
    EXPECT_FLOAT_EQ(parameters()->currentGameSpeed, 5.0f);
    // With the camera not following, the game layer's movement per frame equals the speed that was
    // reached.
    EXPECT_NEAR(world->gameLayer()->movement().x, 5.0f, 1e-4);
    const auto& distance = qn::scoreRecord("W").distance;
    // This is the only run, so the best and total distances equal the current one.
    EXPECT_DOUBLE_EQ(distance.best, distance.current);
    EXPECT_DOUBLE_EQ(distance.total, distance.current);

    // Once no character plays the speed falls by 0.1 a step down to 0, and no distance counts.
    TestObject* hero = TestObject::create(QNPObject::kKindCharacter);
    world->gameLayer()->addChild(hero);
    world->characterCreated(hero);
    // Dying removes the only character from play. The speed then starts falling on the following
    // frames.
    hero->setState(QNPObject::kStateDying);
    runFrames(1); // the frame that finds no character playing
    float last = parameters()->currentGameSpeed;
    const double scored = distance.current;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        const float now = parameters()->currentGameSpeed;
        // Each frame drops 0.1 and is clamped at 0. From 5, the speed reaches 0 after 50 frames,
        // so 60 frames are enough.
        EXPECT_NEAR(now, std::max(0.0f, last - 0.1f), 1e-4);
        last = now;
    }
    EXPECT_FLOAT_EQ(last, 0.0f);
    // Distance stays where it was when the character stopped playing.
    EXPECT_DOUBLE_EQ(distance.current, scored);
}

TEST_F(WorldRuntime, AFlashStartsOpaqueAndFadesOutOverItsDuration) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    world->flash(0.5f);
    // The first update after flash shows the full opacity of 255.
    world->update(kFrame);
    EXPECT_EQ(world->flashOpacity(), 255);
    int last = 255;
    for (int frame = 2; frame <= 30; ++frame) {
        world->update(kFrame);
        // Frames 2 to 30 must each be strictly dimmer and still above 0.
        EXPECT_LT(world->flashOpacity(), last) << frame;
        EXPECT_GT(world->flashOpacity(), 0) << frame;
        last = world->flashOpacity();
    }
    // The 31st update of kFrame ends the 0.5 s flash at opacity 0.
    world->update(kFrame);
    EXPECT_EQ(world->flashOpacity(), 0);
    world->flash(1.0f);
    world->update(kFrame);
    // A flash of 0 clears a running flash at once, without waiting for an update.
    world->flash(0.0f);
    EXPECT_EQ(world->flashOpacity(), 0);
    // The log keeps the duration of each flash request, printed with six decimals.
    EXPECT_NE(log.find("[QNPScreenScene] - flash: 0.500000"), std::string::npos);
}

TEST_F(WorldRuntime, ShakeNoiseIsSmoothBoundedAndSettlesTheLayerBack) {
    float largest = 0.0f;
    for (float x = -10.0f; x < 10.0f; x += 0.37f) {
        // Samples about fifty points in -10 to 10. Each value must lie within 1 and change by at
        // most 0.01 over a step of 0.001.
        const float n = qn::noise1(x);
        EXPECT_LE(std::fabs(n), 1.0f);
        EXPECT_LE(std::fabs(qn::noise1(x + 0.001f) - n), 0.01f);
        largest = std::max(largest, std::fabs(n));
    }
    EXPECT_GT(largest, 0.05f) << "the noise is flat";
    EXPECT_FLOAT_EQ(qn::noise1(3.0f), 0.0f); // zero at the lattice points
    worldModel("W");
    QNPScreenScene* world = enter("W");
    world->shake(0.2f);
    // Each frame puts the layer at the noise of the time left, scaled by 70 and by that time
    // (below a second), then counts the frame off.
    for (int frame = 0; frame < 3; ++frame) {
        const float t = world->shakeTimeLeft();
        world->update(kFrame);
        // The X offset samples the noise at (t + 200) * 16 and the Y offset at (t + 150) * 16. The
        // different offsets keep the two axes from moving together.
        EXPECT_FLOAT_EQ(world->getPositionX(), qn::noise1((t + 200.0f) * 16.0f) * 70.0f * t) << frame;
        EXPECT_FLOAT_EQ(world->getPositionY(), qn::noise1((t + 150.0f) * 16.0f) * 70.0f * t) << frame;
        EXPECT_FLOAT_EQ(world->shakeTimeLeft(), t - kFrame) << frame;
    }
    // The shake has moved the layer away from the origin.
    EXPECT_NE(world->getPosition().x, 0.0f);
    // A shake that runs out leaves the layer where it was; a shake of 0 puts it back.
    for (int frame = 0; frame < 12; ++frame) world->update(kFrame);
    EXPECT_LE(world->shakeTimeLeft(), 0.0f);
    const CCPoint settled = world->getPosition();
    // After the shake time runs out, further updates leave the position alone.
    world->update(kFrame);
    EXPECT_EQ(world->getPosition().x, settled.x);
    // Only shake(0) puts the layer back at the origin.
    world->shake(0.0f);
    EXPECT_EQ(world->getPosition().x, 0.0f);
    EXPECT_EQ(world->getPosition().y, 0.0f);
}

/// A character whose model carries a health component with `lives` lives.
TestObject* heroWithLives(QNPScreenScene* world, int lives, QNModelComponentHealth** healthOut = nullptr) {
    // Lives is set before resetRemainingLives, so the remaining count starts at the requested
    // value.
    auto* health = new QNModelComponentHealth();
    static_cast<QNPAttributeFloat*>(health->attributeNamed("Lives"))->set((float)lives);
    health->resetRemainingLives();
    // Both models go to the controller before addComponent joins them. The hero then carries the
    // compound model, and characterCreated lets the input controller find the health through it.
    navtest::controller()->addModel(health);
    auto* model = new QNModelCompound("QNModelObjectAssetCharacter");
    navtest::controller()->addModel(model);
    model->addComponent(health);
    TestObject* hero = TestObject::create(QNPObject::kKindCharacter);
    hero->setModel(model);
    world->gameLayer()->addChild(hero);
    world->characterCreated(hero);
    // healthOut is optional. Callers that only need the hero pass nothing.
    if (healthOut) *healthOut = health;
    return hero;
}

TEST_F(WorldRuntime, ASpareLifeRestartsTheWorldAndTheLastOneEndsTheGame) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    // Without a character asset, the countdown before a restart or game over is 1 second.
    EXPECT_FLOAT_EQ(world->gameOverDelay(), 1.0f); // no character asset
    QNModelComponentHealth* health = nullptr;
    TestObject* hero = heroWithLives(world, 2, &health);
    hero->retain(); // the restart frees it otherwise
    ASSERT_EQ(world->inputController()->firstCharacterHealth(), health);
    EXPECT_EQ(health->remainingLives(), 2);
    hero->setState(QNPObject::kStateDying);
    // Sixty frames are not yet enough: no restart is pending and no life has been spent.
    runFrames(60); // the countdown runs
    EXPECT_FALSE(world->isRestartPending());
    EXPECT_EQ(health->remainingLives(), 2);
    // Two more frames end the countdown and spend a life, from 2 to 1. Because a life was left,
    // the world restarts instead of ending.
    runFrames(2);
    EXPECT_FALSE(world->isGameOver());
    EXPECT_EQ(health->remainingLives(), 1);
    // The restart ran on the next frame: the game layer was cleared and the character is gone.
    EXPECT_EQ(world->inputController()->characters()->count(), 0u);
    EXPECT_EQ(hero->state(), QNPObject::kStateDestroyed);
    EXPECT_EQ(hero->getParent(), nullptr);

    // The factory would place the character again; the remaining life is the last.
    TestObject* again = TestObject::create(QNPObject::kKindCharacter);
    // The new character shares the old model and therefore the same health component with its last
    // life.
    again->setModel(hero->model());
    world->gameLayer()->addChild(again);
    world->characterCreated(again);
    again->setState(QNPObject::kStateDying);
    // Another full countdown spends the last life. The result is game over with 0 lives and no
    // restart pending.
    runFrames(62);
    EXPECT_TRUE(world->isGameOver());
    EXPECT_FALSE(world->isRestartPending());
    EXPECT_EQ(health->remainingLives(), 0);
    const double distance = qn::scoreRecord("W").distance.current;
    runFrames(5); // the world stands still
    EXPECT_DOUBLE_EQ(qn::scoreRecord("W").distance.current, distance);
    // Balances the retain taken above.
    hero->release();
}

// Lives are spent within one run; a run started anew (a restart from the beginning, a restart at
// the checkpoint after game over, or the world entered again) has every life back.
TEST_F(WorldRuntime, ANewRunStartsWithEveryLife) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    // Three ways of starting anew, each applied after the lives were forced to 0 and the game set
    // over.
    const std::pair<const char*, std::function<void()>> restarts[] = {
        {"from scratch", [&] { world->restartFromScratch(); }},
        {"progress discarded", [&] { world->discardWorldProgress(false); }},
        {"at the checkpoint", [&] { world->setGameOver(false); }},
    };
    for (const auto& [name, restart] : restarts) {
        QNModelComponentHealth* health = nullptr;
        heroWithLives(world, 3, &health);
        // Spending every life by hand stands in for dying, so each restart starts from 0 remaining
        // lives.
        health->setRemainingLives(0);
        world->setGameOver(true);
        ASSERT_TRUE(world->isGameOver()) << name;
        EXPECT_EQ(health->remainingLives(), 0) << name;
        restart();
        EXPECT_FALSE(world->isGameOver()) << name;
        // Each restart restores the full count of 3 given to that iteration's hero.
        EXPECT_EQ(health->remainingLives(), 3) << name;
    }

    QNModelComponentHealth* health = nullptr;
    heroWithLives(world, 2, &health);
    health->setRemainingLives(0);
    worldModel("W2");
    // Entering another world while the first hero has 0 lives gives that hero back both of its
    // lives.
    QNPScreenScene* second = enter("W2");
    ASSERT_NE(second, world);
    EXPECT_EQ(health->remainingLives(), 2);
}

TEST_F(WorldRuntime, ArrowEnterAndPadKeysPressOnDownAndReleaseOnUp) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    std::vector<int> seen;
    TestObject* hero = TestObject::create(QNPObject::kKindCharacter);
    world->gameLayer()->addChild(hero);
    world->characterCreated(hero);
    // Subscribes one listener per action id 1 to 10. Each listener records its id, so seen shows
    // which action a key produced.
    for (int id = 1; id <= 10; ++id)
        world->inputController()->subscribe(
            id, hero, [&seen, id](CCObject*, CCObject*) { seen.push_back(id); }, 0);
    // 96 (pad A) jumps through the gamepad path, not a second time through its keypad code.
    const std::pair<int, int> cases[] = {{19, 1}, {20, 2}, {21, 4},  {22, 3}, {23, 5},
                                         {96, 0}, {99, 5}, {100, 5}, {50, 0}, {4, 0}};
    // Keys 19 to 23 map to actions 1, 2, 4, 3 and 5, and 99 and 100 map to 5. Key 96, 50 and 4
    // deliver nothing to these listeners.
    for (auto [code, action] : cases) {
        seen.clear();
        world->onKeyDown(code);
        if (action == 0) {
            world->onKeyUp(code);
            EXPECT_TRUE(seen.empty()) << code;
            continue;
        }
        // A press delivers the action once. The release delivers it a second time, giving the pair
        // checked below.
        ASSERT_EQ(seen, std::vector<int>{action}) << code;
        world->onKeyUp(code);
        EXPECT_EQ(seen, (std::vector<int>{action, action})) << code;
    }
    world->inputController()->unsubscribe(hero);
    // Every pressed key was released, so no action stays held after unsubscribing.
    EXPECT_TRUE(world->inputController()->heldActions().empty());
    // Held directions add up; a release drops every entry of that direction.
    world->onKeyDown(22);
    world->onKeyDown(21);
    // Key 22 gives +1 and key 21 gives -1 in x. Held together, they cancel to 0.
    EXPECT_EQ(world->inputController()->direction().x, 0.0f);
    world->onKeyUp(21);
    EXPECT_EQ(world->inputController()->direction().x, 1.0f);
    // Releasing 22 as well leaves no direction held.
    world->onKeyUp(22);
}

TEST_F(WorldRuntime, ObjectsAddedOrRemovedDuringTheWalkTakePartFromTheNextStep) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    CCNode* layer = world->gameLayer();
    TestObject* first = TestObject::create(QNPObject::kKindUnit, CCPoint(500, 300));
    TestObject* removed = TestObject::create(QNPObject::kKindUnit, CCPoint(500, 300));
    TestObject* last = TestObject::create(QNPObject::kKindUnit, CCPoint(500, 300));
    TestObject* doomed = TestObject::create(QNPObject::kKindUnit, CCPoint(500, 300));
    TestObject* added = TestObject::create(QNPObject::kKindUnit, CCPoint(500, 300));
    // The test keeps its own references: removed objects are freed by their parent otherwise.
    for (TestObject* object : {first, removed, last, doomed, added}) object->retain();
    for (TestObject* object : {first, removed, last, doomed}) layer->addChild(object);
    // On its first update, `first` removes an object the walk has not reached yet and adds a new
    // one.
    first->onUpdate = [&](TestObject* self) {
        if (self->updates != 1) return;
        removed->removeFromParent();
        layer->addChild(added);
    };
    doomed->setState(QNPObject::kStateDestroyed);
    // `removed` is skipped on this frame, and `added` waits for the next one. The destroyed
    // `doomed` is taken off the layer during the frame.
    runFrames(1);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(removed->updates, 0);
    EXPECT_EQ(last->updates, 1);
    EXPECT_EQ(added->updates, 0);
    EXPECT_EQ(doomed->getParent(), nullptr);
    runFrames(1);
    EXPECT_EQ(added->updates, 1);
    // The layer ends with first, last and added.
    EXPECT_EQ(layer->getChildrenCount(), 3u);
    for (TestObject* object : {first, removed, last, doomed, added}) object->release();
}

TEST_F(WorldRuntime, AJumpAskedDuringAnObjectUpdateWaitsForTheEndOfTheStep) {
    QNNodeScene *fromNode = nullptr, *toNode = nullptr;
    QNModelScreenScene* from = worldModel("W1", &fromNode);
    // A fixed speed of 5 with no increase, so one step scores 5 points into W1's record.
    setSpeeds(from, 5, 5, 0);
    from->setObjectFrameRect(CCRect(-100, -100, 200, 200));
    worldModel("W2", &toNode);
    navtest::link(fromNode, "Go", toNode);
    QNPScreenScene* world = enter("W1");
    ASSERT_NE(world, nullptr);
    const double before = qn::scoreRecord("W1").distance.current;
    TestObject* jumper = TestObject::create(QNPObject::kKindUnit, CCPoint(500, 300));
    bool sceneKeptDuringUpdate = false;
    jumper->onUpdate = [&](TestObject* self) {
        if (self->updates != 1) return;
        // The jump is requested from inside an object's update. The screen key stays W1 until the
        // step ends, and only then becomes W2.
        world->jumpTo("Go", false, false, true);
        sceneKeptDuringUpdate = nav()->worldKey() == "W1";
    };
    world->gameLayer()->addChild(jumper);
    world->update(kFrame);
    EXPECT_TRUE(sceneKeptDuringUpdate);
    EXPECT_EQ(nav()->worldKey(), "W2");
    // The old world's last step scored into its own record, none into the new world's.
    EXPECT_NEAR(qn::scoreRecord("W1").distance.current - before, 5.0, 1e-4);
    EXPECT_DOUBLE_EQ(qn::scoreRecord("W2").distance.current, 0.0);
    runFrames(3);
    // A few frames later the old world is no longer the running layer and logs its deallocation.
    EXPECT_NE(nav()->worldLayer(), world);
    EXPECT_NE(log.find("QNPScreenScene - deallocated"), std::string::npos);
}

TEST_F(WorldRuntime, SectionsAreChosenByDistanceFlagsAndCooldown) {
    QNModelScreenScene* model = worldModel("W");
    QNModelLevelSection* start = section(model, 300);
    QNModelLevelSection* early = section(model, 100, 0, 0, 500);
    QNModelLevelSection* late = section(model, 100, 0, 500);
    QNModelLevelSection* solo = section(model, 100, 0, 9000, 9500);
    // The muted and init sections are never among the choices at either distance checked below.
    QNModelLevelSection* muted = section(model, 100);
    QNModelLevelSection* init = section(model, 100);
    solo->setSolo(true);
    muted->setMuted(true);
    init->setInitSection(true);
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    ASSERT_EQ(world->streamer().sections().size(), 6u);
    auto choices = [&](float distance) {
        std::set<QNModelLevelSection*> chosen;
        for (int i = 0; i < 200; ++i) {
            // Counters are reset before every draw so no cooldown limits it. 200 draws gather
            // every section that can be chosen.
            for (QNModelLevelSection* s : world->streamer().sections()) s->setCooldownCounter(0);
            chosen.insert(world->streamer().chooseSection(distance));
        }
        return chosen;
    };
    // At 100, `early` (0 to 500) is eligible and `late` is not. At 500, `late` has started and
    // `early` has dropped out.
    EXPECT_EQ(choices(100), (std::set<QNModelLevelSection*>{start, early, solo}));
    EXPECT_EQ(choices(500), (std::set<QNModelLevelSection*>{start, late, solo}));
    // With every eligible section on cooldown the cooldown is ignored.
    // Each eligible section is drawn in turn, and the one drawn starts its own cooldown.
    start->setPlayCooldown(5);
    late->setPlayCooldown(3);
    solo->setPlayCooldown(7);
    std::set<QNModelLevelSection*> drawn;
    for (int i = 0; i < 200; ++i) {
        // Every counter is set to 2, so all eligible sections are on cooldown and the cooldown is
        // ignored.
        for (QNModelLevelSection* s : world->streamer().sections()) s->setCooldownCounter(2);
        QNModelLevelSection* picked = world->streamer().chooseSection(600);
        ASSERT_NE(picked, nullptr);
        drawn.insert(picked);
        EXPECT_EQ(picked->cooldownCounter(), (int)picked->playCooldown());
    }
    EXPECT_EQ(drawn, (std::set<QNModelLevelSection*>{start, late, solo}));
    // Only `late` is off cooldown: it is the only choice.
    for (QNModelLevelSection* s : world->streamer().sections()) s->setCooldownCounter(2);
    late->setCooldownCounter(0);
    EXPECT_EQ(world->streamer().chooseSection(600), late);
    // The chosen section's counter starts at its own play cooldown, which is 3 for `late`.
    EXPECT_EQ(late->cooldownCounter(), 3);
}

TEST_F(WorldRuntime, TheQueueBuildsTwentyChildrenAStepAndTheCursorWaitsForAnEligibleSection) {
    QNModelScreenScene* model = worldModel("W");
    setSpeeds(model, 20, 20, 0);
    model->setObjectFrameRect(CCRect(-100, -100, 200, 200));
    section(model, 300, 0, 0, 300);
    QNModelLevelSection* far = section(model, 200, 0, 5000);
    QNModelLevelSection* big = section(model, 50, 45, 90000);
    QNModelLevelSection* even = section(model, 50, 40, 90000);
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    // The first section, 300 wide, is placed on entry and moves the cursor to 300.
    EXPECT_FLOAT_EQ(world->streamer().sectionCursor(), 300);
    EXPECT_EQ(count("add level section: "), 1);
    runFrames(100); // 2000 points travelled; "far" starts at 5000: nothing more is placed
    EXPECT_FLOAT_EQ(world->streamer().sectionCursor(), 300);
    // The look-ahead has passed 3000 points, yet no section fits, so the cursor stays put.
    EXPECT_GT(world->streamer().lookAhead(), 3000.0f);
    (void)far;

    world->streamer().placeSection(big, 0);
    // The 45 children go in batches of 20, 20 and 5. The third call reports the section done.
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    EXPECT_TRUE(world->streamer().stepCreationQueue());
    world->streamer().placeSection(even, 0);
    // 40 children fill two batches. The third call only finishes the section, and a fourth on the
    // empty queue also returns true.
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    EXPECT_TRUE(world->streamer().stepCreationQueue()); // a step that only finishes it
    EXPECT_TRUE(world->streamer().stepCreationQueue()); // empty
    // Two sections share the queue: neither finishes before both had their first batch.
    world->streamer().placeSection(big, 0);
    world->streamer().placeSection(even, 0);
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    // Both sections are still queued after two steps.
    EXPECT_EQ(world->streamer().creationQueueLength(), 2u);
}

TEST_F(WorldRuntime, ASectionWithoutWidthIsNeverChosenAndSaidSoOnce) {
    QNModelScreenScene* model = worldModel("W");
    setSpeeds(model, 20, 20, 0);
    model->setObjectFrameRect(CCRect(-100, -100, 200, 200));
    section(model, 300, 0, 0, 300);
    // Width 0 and width -50, the latter even with solo set, are never placed.
    QNModelLevelSection* flat = section(model, 0, 3);
    QNModelLevelSection* negative = section(model, -50, 3);
    negative->setSolo(true);
    QNPScreenScene* world = enter("W");
    runFrames(30);
    EXPECT_EQ(count("add level section: "), 1);
    EXPECT_EQ(world->streamer().creationQueueLength(), 0u);
    EXPECT_FLOAT_EQ(world->streamer().sectionCursor(), 300);
    // Fifty requests at distance 400 all return null.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(world->streamer().chooseSection(400), nullptr);
    // Even while the width-less ones are the only candidates, and however often they are asked.
    EXPECT_EQ(count("has no width; never placed"), 2);
    // An unchosen section's cooldown is never started.
    EXPECT_EQ(flat->cooldownCounter(), 0);
}

TEST_F(WorldRuntime, ObjectsBehindOrBesideTheViewAreDeletedUnlessTheirCheckIsOff) {
    QNModelScreenScene* model = worldModel("W");
    QNPScreenScene* world = enter("W");
    const CCSize win = director()->getWinSize();
    struct Case {
        CCPoint at;
        float back, sides;
        bool deleted;
    } cases[] = {
        {CCPoint(-400, win.height / 2), 300, 550, true},              // wholly behind
        {CCPoint(-300, win.height / 2), 300, 550, false},             // overlaps the back edge
        {CCPoint(win.width + 5000, win.height / 2), 300, 550, false}, // ahead: never
        {CCPoint(win.width / 2, -700), 300, 550, true},               // below
        {CCPoint(win.width / 2, win.height + 700), 300, 550, true},   // above
        {CCPoint(-400, win.height / 2), -1, 550, false},              // back check off
        {CCPoint(win.width / 2, -700), 300, -1, false},               // sides check off
    };
    for (const Case& c : cases) {
        // The horizontal margin is the back check and the vertical margin the sides check. A value
        // of -1 switches that check off.
        parameters()->horizontalViewMargin = c.back;
        parameters()->verticalViewMargin = c.sides;
        TestObject* object = TestObject::create(QNPObject::kKindUnit, c.at);
        world->gameLayer()->addChild(object);
        world->streamer().checkDeletion(object);
        EXPECT_EQ(object->state() == QNPObject::kStateDestroyed, c.deleted) << c.at.x << "," << c.at.y;
        // The object is taken off the layer so each case starts with only its own object.
        object->removeFromParent();
    }
    // Living characters and background layers are never deleted; a dying character is, and a
    // section's label like any object.
    parameters()->horizontalViewMargin = 300;
    TestObject* label = TestObject::create(QNPObject::kKindLabel, CCPoint(-4000, 0));
    TestObject* hero = TestObject::create(QNPObject::kKindCharacter, CCPoint(-4000, 0));
    TestObject* background = TestObject::create(QNPObject::kKindBackground, CCPoint(-4000, 0));
    world->streamer().checkDeletion(label);
    world->streamer().checkDeletion(hero);
    world->streamer().checkDeletion(background);
    EXPECT_EQ(label->state(), QNPObject::kStateDestroyed);
    // State 0 shows checkDeletion left the object untouched.
    EXPECT_EQ(hero->state(), 0);
    EXPECT_EQ(background->state(), 0);
    hero->setState(QNPObject::kStateDying);
    world->streamer().checkDeletion(hero);
    EXPECT_EQ(hero->state(), QNPObject::kStateDestroyed);
    (void)model;
}

TEST_F(WorldRuntime, AMagnetPullsPowerupsAndOneAtTheFocusPointStaysPut) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    TestObject* hero = TestObject::create(QNPObject::kKindCharacter, CCPoint(300, 300));
    world->gameLayer()->addChild(hero);
    world->characterCreated(hero);
    TestObject* onTop = TestObject::create(QNPObject::kKindPowerup, CCPoint(300, 300));
    TestObject* near = TestObject::create(QNPObject::kKindPowerup, CCPoint(500, 300));
    for (TestObject* p : {onTop, near}) {
        world->gameLayer()->addChild(p);
        // Static bodies do not move on their own, so any change in position comes from the magnet.
        p->makeBody(world->physicsWorld(), b2_staticBody);
    }
    world->setMagnet(true);
    world->update(kFrame);
    // Body positions are in point coordinates times 0.05, so a point x of 300 is 15 in the body.
    const b2Vec2 a = onTop->body()->GetPosition(), b = near->body()->GetPosition();
    // The powerup at the focus point keeps a finite position and stays at 15.
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
    EXPECT_NEAR(a.x, 300 * 0.05f, 1e-4);
    // The powerup at 500 (25 in the body) is pulled toward the focus but does not pass it.
    EXPECT_LT(b.x, 500 * 0.05f);
    EXPECT_GT(b.x, 300 * 0.05f);
}

} // namespace

TEST_F(WorldRuntime, SpawnedCopiesTakeTheSpawnersTransformInTheGameLayer) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    CCNode* layer = world->gameLayer();
    // A spawner carried by a moved, rotated and scaled holder at z-order 7.
    CCNode* holder = CCNode::create();
    // Holder at (100, 50), rotated 90 and scaled 2. The spawner's local (10, 0) scales to (20, 0)
    // and turns clockwise to (0, -20), which lands at (100, 30).
    holder->setPosition(CCPoint(100, 50));
    holder->setRotation(90);
    holder->setScale(2);
    layer->addChild(holder, 7);
    TestObject* spawner = TestObject::create(QNPObject::kKindUnit, CCPoint(10, 0));
    holder->addChild(spawner);
    TestObject* copy = TestObject::create(QNPObject::kKindUnit);
    copy->setZOrder(3);
    // The copy becomes a child of the game layer, not of the holder, and takes the spawner's full
    // transform.
    ASSERT_TRUE(world->addSpawned(copy, spawner));
    EXPECT_EQ(copy->getParent(), layer);
    EXPECT_NEAR(copy->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(copy->getPositionY(), 30, 1e-3) << "rotated 90 degrees clockwise, scaled twice";
    EXPECT_NEAR(copy->getRotation(), 90, 1e-3);
    EXPECT_NEAR(copy->getScaleX(), 2, 1e-4);
    // z-order 3 on the copy plus 7 on the holder gives 10.
    EXPECT_EQ(copy->getZOrder(), 10) << "its own z-order plus the holder's";
    EXPECT_EQ(copy->gameLayer(), layer);

    TestObject* loose = TestObject::create(QNPObject::kKindUnit);
    // With no spawner, the copy is still added and gets z-order 1000.
    ASSERT_TRUE(world->addSpawned(loose, nullptr));
    EXPECT_EQ(loose->getZOrder(), 1000);
}
