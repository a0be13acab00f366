// Paths, teleports, gatekeepers, logic objects and screen jumps against a real Box2D world, with a
// plain node as the game layer and an environment that records what the objects ask of the world.

#include <cmath>
#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "framework/CCNode.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNModelSpecialAssets.h"
#include "objects/QNPObjectAssetGatekeeper.h"
#include "objects/QNPObjectAssetLogic.h"
#include "objects/QNPObjectAssetPath.h"
#include "objects/QNPObjectAssetScreenJump.h"
#include "objects/QNPObjectAssetTeleport.h"
#include "objects/QNPObjectAssetUnit.h"
#include "objects/QNPObjectFactory.h"

using namespace cocos2d;

namespace {

/// Teleports of the test's layer by group; records transfers and jumps.
struct SpecialEnvironment : objecttest::TestEnvironment {
    // Records each transfer as an (object, destination) pair; nothing is actually moved.
    void teleportObject(QNPObject* object, QNPObject* teleport) override { sent.push_back({object, teleport}); }
    // Scans only the teleports the fixture registered, comparing float group ids exactly. The
    // fixture never sets a group, so all its teleports share one.
    std::vector<QNPObject*> teleportsOfGroup(float groupId) const override {
        std::vector<QNPObject*> found;
        for (QNPObject* t : teleports)
            if (static_cast<QNPObjectAssetTeleport*>(t)->groupId() == groupId) found.push_back(t);
        return found;
    }
    // Encodes the request as one string such as "Bonus pause restart", so a test can compare a
    // single value.
    void requestScreenJump(const std::string& name, bool pause, bool restartOld) override {
        jumps.push_back(name + (pause ? " pause" : "") + (restartOld ? " restart" : ""));
    }
    std::vector<std::pair<QNPObject*, QNPObject*>> sent;
    std::vector<QNPObject*> teleports;
    std::vector<std::string> jumps;
};

// Fixture giving each test a plain node as the game layer and a recording environment. The objects
// report their transfers and jumps to that environment.
class SpecialAssets : public objecttest::ObjectTest {
protected:
    // The environment becomes current before any object is created, so every object made in a test
    // reports to it.
    void SetUp() override {
        ObjectTest::SetUp();
        QNObjectEnvironment::setCurrent(&special);
        layer = keep(CCNode::create());
    }
    // The layer's objects are removed, with cleanup, before the base class tears down the rest of
    // the fixture.
    void TearDown() override {
        layer->removeAllChildrenWithCleanup(true);
        ObjectTest::TearDown();
    }
    /// A physics unit of `asset` at `p` in the layer, with a dynamic body.
    QNPObjectAssetUnit* physicsUnit(QNModelAsset* asset, const CCPoint& p) {
        QNModelObjectAssetUnit* model = unit(asset, "kMovementPhysics");
        model->setPosition(p);
        auto* object = QNPObjectAssetUnit::create(model);
        add(object);
        // Forced to dynamic after `add` has created the body, so the unit moves under the world's
        // steps.
        object->body()->SetType(b2_dynamicBody);
        return object;
    }
    /// A plain asset object of kind character at `p`, with a body.
    QNPObjectAsset* character(const CCPoint& p) {
        QNModelObjectAssetUnit* model = unit(obstacle());
        model->setPosition(p);
        auto* object = QNPObjectAsset::create(model);
        // The kind is set by hand. Contact handlers that act on characters only, such as the
        // teleport, gatekeeper and screen jump ones, then accept this plain asset.
        object->setKind(QNPObject::kKindCharacter);
        object->setSolid(true);
        add(object);
        object->body()->SetType(b2_dynamicBody);
        return object;
    }
    // Puts the object in the layer and on the game layer. It creates a body only for asset
    // objects, which the cast through QNPObject detects for any T. The object is returned, so
    // calls can nest as in `add(createObject(...))`.
    template <typename T> T* add(T* object) {
        layer->addChild(object);
        object->setGameLayer(layer);
        if (auto* asset = dynamic_cast<QNPObjectAsset*>(static_cast<QNPObject*>(object)))
            asset->createBody(world.get(), false);
        return object;
    }
    // Every path built here moves at speed 10 with attraction force 100. Its points are appended
    // in the given order.
    QNModelObjectAssetPath* pathModel(const char* mode, const std::vector<CCPoint>& points) {
        auto* model = make<QNModelObjectAssetPath>("QNModelObjectAssetPath");
        static_cast<QNPAttributeEnum*>(model->attributeNamed("Play Mode"))->set(mode);
        static_cast<QNPAttributeFloat*>(model->attributeNamed("Speed"))->set(10.0f);
        static_cast<QNPAttributeFloat*>(model->attributeNamed("Attraction Force"))->set(100.0f);
        for (const CCPoint& p : points) model->addPoint(p);
        return model;
    }
    // By default the teleport can be entered and is single use. It is registered with the
    // environment so that `teleportsOfGroup` finds it.
    QNPObjectAssetTeleport* teleport(const CCPoint& p, bool exitOnly = false, bool singleUse = true) {
        auto* model = make<QNModelObjectAssetTeleport>("QNModelObjectAssetTeleport");
        model->setPosition(p);
        static_cast<QNPAttributeBoolean*>(model->attributeNamed("Exit Only"))->set(exitOnly);
        static_cast<QNPAttributeBoolean*>(model->attributeNamed("Single Use"))->set(singleUse);
        auto* object = dynamic_cast<QNPObjectAssetTeleport*>(createObject(model));
        EXPECT_NE(object, nullptr);
        add(object);
        special.teleports.push_back(object);
        return object;
    }
    /// Steps the world and updates the layer's objects, as a frame does.
    void frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            step();
            std::vector<CCNode*> children;
            for (CCObject* o : layer->getChildren()->data()) children.push_back(static_cast<CCNode*>(o));
            for (CCNode* child : children) child->update(1.0f / 60.0f);
        }
    }

    SpecialEnvironment special;
    CCNode* layer = nullptr;
};

// Each row gives the class, its kind and whether it has a body. Every bodied object must be
// dynamic, unaffected by gravity and a sensor; the path alone has no body.
TEST_F(SpecialAssets, TheFactoryBuildsEachSpecialAssetWithItsKindAndOwnSensorBody) {
    struct Case {
        const char* className;
        int kind;
        bool body;
    } cases[] = {{"QNModelObjectAssetPath", QNPObject::kKindLogic, false},
                 {"QNModelObjectAssetTeleport", QNPObject::kKindTeleport, true},
                 {"QNModelObjectAssetGatekeeper", QNPObject::kKindLogic, true},
                 {"QNModelObjectAssetLogic", QNPObject::kKindLogic, true},
                 {"QNModelObjectAssetScreenJump", QNPObject::kKindLogic, true}};
    for (const Case& c : cases) {
        auto* object = dynamic_cast<QNPObjectAsset*>(createObject(controller()->createModel(c.className)));
        ASSERT_NE(object, nullptr) << c.className;
        add(object);
        EXPECT_EQ(object->kind(), c.kind) << c.className;
        // A fatal check, so a missing body is never dereferenced below.
        ASSERT_EQ(object->body() != nullptr, c.body) << c.className;
        if (!c.body) continue;
        EXPECT_EQ(object->body()->GetType(), b2_dynamicBody) << c.className;
        EXPECT_EQ(object->body()->GetGravityScale(), 0.0f) << c.className;
        EXPECT_TRUE(object->body()->GetFixtureList()->IsSensor()) << c.className;
    }
}

// With equal positions the result is the velocity (2,4) scaled by 0.5, giving (1,2). The zero
// offset adds no pull and yields no NaN. With zero velocity and the target 30 above, the result is
// (0,10): straight up at the given strength of 10.
TEST_F(SpecialAssets, SteeringTowardsTheSpotTheObjectIsOnGivesNoPullAndNoNaN) {
    const b2Vec2 v = QNPObjectAssetPath::steer(b2Vec2(2.0f, 4.0f), CCPoint(10, 10), CCPoint(10, 10), 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    const b2Vec2 pulled = QNPObjectAssetPath::steer(b2Vec2(0.0f, 0.0f), CCPoint(0, 0), CCPoint(0, 30), 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(pulled.x, 0.0f);
    EXPECT_FLOAT_EQ(pulled.y, 10.0f);
}

// The ball must be let go in three ways. Way 0 resets the path, way 1 sets it dying, and way 2
// just frees it. Each way must restore the ball's kind, gravity, listener and enabled state.
TEST_F(SpecialAssets, APathLetsGoOfItsObjectsWhenItGoesOrIsReset) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        QNPObjectAssetUnit* ball = physicsUnit(obstacle(), CCPoint(10, 0));
        auto* path = static_cast<QNPObjectAssetPath*>(createObject(pathModel("kPlayModeLoop", {{0, 0}, {100, 0}})));
        ASSERT_NE(path, nullptr);
        // Retained so the path outlives its removal from the layer until the matching release
        // below.
        path->retain();
        add(path);
        // A zero-length update is enough to capture the ball at (10,0), which lies on the path's
        // first segment.
        path->update(0.0f);
        ASSERT_EQ(path->captured().size(), 1u);
        EXPECT_TRUE(ball->hasKind(QNPObject::kKindCaptured));
        EXPECT_EQ(ball->body()->GetGravityScale(), 0.0f);
        // The path listens to the ball, which is how it learns when the ball goes.
        EXPECT_EQ(ball->listenerCount(), 1u);
        if (way == 0) path->reset();
        if (way == 1) path->setState(QNPObject::kStateDying);
        layer->removeChild(path, true);
        path->release();
        // Way 2: freed while holding the ball, when its autorelease pool drains.
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        // A fresh pool is pushed so later autoreleases in the loop still have one.
        cocos2d::CCPoolManager::sharedPoolManager()->push();
        EXPECT_FALSE(ball->hasKind(QNPObject::kKindCaptured));
        EXPECT_EQ(ball->body()->GetGravityScale(), 1.0f);
        EXPECT_EQ(ball->listenerCount(), 0u);
        EXPECT_TRUE(ball->isEnabled());
        // Removed so the next way starts with a single ball.
        layer->removeChild(ball, true);
    }
}

// With one point at (100,0), the path captures the ball and is told when the ball is destroyed. It
// must drop the ball at once and not take it back on its next update.
TEST_F(SpecialAssets, AnObjectThatGoesLeavesThePath) {
    QNPObjectAssetUnit* ball = physicsUnit(obstacle(), CCPoint(10, 0));
    auto* path = static_cast<QNPObjectAssetPath*>(add(createObject(pathModel("kPlayModeLoop", {{100, 0}}))));
    path->update(0.0f);
    ASSERT_EQ(path->captured().size(), 1u);
    ball->setState(QNPObject::kStateDestroyed);
    EXPECT_TRUE(path->captured().empty());
    path->update(0.0f);
    EXPECT_TRUE(path->captured().empty());
}

// Gravity of -10 means the path must hold the ball up as well as move it. The 240 frames are four
// seconds at 1/60 s. Image Direction with kFlip turns the sprite (negative x scale) when the
// direction reverses.
TEST_F(SpecialAssets, APingPongPathBringsItsObjectBackAndFlipsItAtEachEnd) {
    world->SetGravity(b2Vec2(0.0f, -10.0f));
    QNModelObjectAssetPath* model = pathModel("kPlayModePingPong", {{0, 0}, {200, 0}});
    static_cast<QNPAttributeBoolean*>(model->attributeNamed("Image Direction"))->set(true);
    static_cast<QNPAttributeEnum*>(model->attributeNamed("Image Transition"))->set("kFlip");
    QNPObjectAssetUnit* ball = physicsUnit(obstacle(), CCPoint(0, 0));
    add(createObject(model));
    float farthest = 0.0f;
    bool flippedAtFarEnd = false;
    for (int i = 0; i < 240; ++i) {
        frame();
        farthest = std::max(farthest, ball->getPositionX());
        if (ball->getPositionX() > 180.0f && ball->getScaleX() < 0.0f) flippedAtFarEnd = true;
        // Fatal, so a NaN position stops the loop at the frame where it first appears.
        ASSERT_TRUE(std::isfinite(ball->getPositionX()) && std::isfinite(ball->getPositionY()));
    }
    EXPECT_GT(farthest, 190.0f);
    EXPECT_TRUE(flippedAtFarEnd);
    // Back at the start by now, and turned round again there.
    EXPECT_LT(ball->getPositionX(), 60.0f);
    EXPECT_NEAR(ball->getPositionY(), 0.0f, 5.0f);
}

// A single run releases the ball after reaching its one point at (200,0). It hands back normal
// gravity (scale 1) within 120 frames.
TEST_F(SpecialAssets, ASingleRunReleasesTheObjectAtTheEndWithItsGravity) {
    QNPObjectAssetUnit* ball = physicsUnit(obstacle(), CCPoint(0, 0));
    auto* path = static_cast<QNPObjectAssetPath*>(add(createObject(pathModel("kPlayModeSingle", {{200, 0}}))));
    frame(120);
    EXPECT_TRUE(path->captured().empty());
    EXPECT_FALSE(ball->hasKind(QNPObject::kKindCaptured));
    EXPECT_EQ(ball->body()->GetGravityScale(), 1.0f);
}

// The source is reusable. Its partners sit at 200, 300 and 5000 points, and a single frame after
// contact must send the runner to the one at 200 only.
TEST_F(SpecialAssets, ATeleportSendsOnceToOneOpenPartnerInRangeThenIdles) {
    QNPObjectAssetTeleport* source = teleport(CCPoint(0, 0), false, false);
    QNPObjectAssetTeleport* near = teleport(CCPoint(200, 0));
    QNPObjectAssetTeleport* farther = teleport(CCPoint(300, 0));
    QNPObjectAssetTeleport* outOfRange = teleport(CCPoint(5000, 0));
    QNPObjectAsset* runner = character(CCPoint(0, 0));
    source->beginContact(runner, nullptr, true);
    frame();
    ASSERT_EQ(special.sent.size(), 1u);
    EXPECT_EQ(special.sent[0].first, runner);
    EXPECT_EQ(special.sent[0].second, near);
    // The destination is disabled while it still holds what it received.
    EXPECT_FALSE(near->isEnabled());
    EXPECT_TRUE(farther->isEnabled());
    EXPECT_TRUE(outOfRange->isEnabled());
    EXPECT_EQ(source->state(), QNPObjectAssetTeleport::kStateIdle);
    EXPECT_EQ(source->target(), nullptr);
    EXPECT_EQ(runner->state(), QNPObject::kStateDestroyed); // "Delete Input Object"
    // The destination opens again once nothing it received overlaps it.
    frame(3);
    EXPECT_TRUE(near->isEnabled());
}

TEST_F(SpecialAssets, AnExitOnlyOrDisabledTeleportStartsNothingAndAWaitingOneRetries) {
    QNPObjectAssetTeleport* exitOnly = teleport(CCPoint(0, 0), true);
    QNPObjectAsset* runner = character(CCPoint(0, 0));
    exitOnly->beginContact(runner, nullptr, true);
    frame(2);
    EXPECT_TRUE(special.sent.empty());
    EXPECT_EQ(exitOnly->target(), nullptr);

    // Alone in its group it keeps the character and tries every frame until a partner exists.
    special.teleports.clear();
    QNPObjectAssetTeleport* single = teleport(CCPoint(0, 0));
    single->beginContact(runner, nullptr, true);
    frame(2);
    // With no partner it stays transferring and keeps its target, so each frame retries.
    EXPECT_EQ(single->target(), runner);
    EXPECT_EQ(single->state(), QNPObjectAssetTeleport::kStateTransferring);
    QNPObjectAssetTeleport* partner = teleport(CCPoint(100, 0));
    frame();
    ASSERT_EQ(special.sent.size(), 1u);
    EXPECT_EQ(special.sent[0].second, partner);
    EXPECT_EQ(single->state(), QNPObject::kStateDestroyed); // "Single Use"
}

// Contacts from the same character are counted once. The second distinct character raises the
// count to 2 and is given a pending destroyed state. The first has none (-1).
TEST_F(SpecialAssets, AGatekeeperCountsCharactersNotContacts) {
    auto* model = make<QNModelObjectAssetGatekeeper>("QNModelObjectAssetGatekeeper");
    auto* gate = static_cast<QNPObjectAssetGatekeeper*>(add(createObject(model)));
    QNPObjectAsset* first = character(CCPoint(0, 0));
    QNPObjectAsset* second = character(CCPoint(0, 0));
    gate->beginContact(first, nullptr, true);
    gate->beginContact(first, nullptr, true);
    EXPECT_EQ(gate->passedCount(), 1);
    EXPECT_EQ(first->pendingState(), -1);
    gate->beginContact(second, nullptr, true);
    EXPECT_EQ(gate->passedCount(), 2);
    EXPECT_EQ(second->pendingState(), QNPObject::kStateDestroyed);
    // A unit is no character.
    gate->beginContact(physicsUnit(obstacle(), CCPoint(0, 0)), nullptr, true);
    // The count stays at 2.
    EXPECT_EQ(gate->passedCount(), 2);
}

// Only units of the crate asset are affected. Their x velocity is multiplied by 2, so mover 3
// becomes 6 and body 1 becomes 2. The y values 4 and -1 stay as they are, and the stranger, of
// another asset, keeps 1.
TEST_F(SpecialAssets, ALogicMultiplyOfTheXVelocityAloneChangesOnlyXOfMatchingUnits) {
    QNModelAssetObstacle* crate = obstacle();
    QNModelAssetObstacle* other = obstacle();
    auto* model = make<QNModelObjectAssetLogic>("QNModelObjectAssetLogic");
    static_cast<QNPAttributeEnum*>(model->attributeNamed("Affected asset"))->set(std::to_string(crate->id()));
    static_cast<QNPAttributeEnum*>(model->attributeNamed("Affect operation"))->set("kMultiply");
    QNPAttributePoint* linear = model->linearVelocityModifier();
    linear->set(CCPoint(2.0f, 0.0f));
    // Only x is marked as set; y stays empty, so its 0 does not multiply the y velocity.
    linear->setXEmpty(false);
    QNPAttributeFloat* angular = model->angularVelocityModifier();
    angular->set(1.0f);
    angular->setEmpty(false);
    auto* logic = static_cast<QNPObjectAssetLogic*>(add(createObject(model)));

    auto* mover = QNPObjectAssetUnit::create(unit(crate));
    add(mover);
    mover->setLinearVelocity(CCPoint(3.0f, 4.0f));
    QNPObjectAssetUnit* body = physicsUnit(crate, CCPoint(0, 0));
    body->body()->SetLinearVelocity(b2Vec2(1.0f, -1.0f));
    body->body()->SetAngularVelocity(0.5f);
    QNPObjectAssetUnit* stranger = physicsUnit(other, CCPoint(0, 0));
    stranger->body()->SetLinearVelocity(b2Vec2(1.0f, -1.0f));

    // The same contact reaches a non-physics unit, a physics unit and a unit of another asset.
    for (QNPObject* o : std::vector<QNPObject*>{mover, body, stranger}) logic->beginContact(o, nullptr, true);
    EXPECT_FLOAT_EQ(mover->linearVelocity().x, 6.0f);
    EXPECT_FLOAT_EQ(mover->linearVelocity().y, 4.0f);
    EXPECT_NEAR(body->body()->GetLinearVelocity().x, 2.0f, 1e-5);
    EXPECT_NEAR(body->body()->GetLinearVelocity().y, -1.0f, 1e-5);
    // A multiply by 1 leaves the body's spin alone.
    EXPECT_FLOAT_EQ(body->body()->GetAngularVelocity(), 0.5f);
    EXPECT_FLOAT_EQ(stranger->body()->GetLinearVelocity().x, 1.0f);
}

// The screen jump ignores a dying character and a plain unit and requests a jump for the living
// character only. The request carries "restart" although the test sets only the pause attribute.
TEST_F(SpecialAssets, AScreenJumpAnswersLivingCharactersOnly) {
    auto* model = make<QNModelObjectAssetScreenJump>("QNModelObjectAssetScreenJump");
    model->setDisplayName("Bonus");
    static_cast<QNPAttributeBoolean*>(model->attributeNamed("Pause Current World"))->set(true);
    auto* jump = add(createObject(model));
    QNPObjectAsset* dying = character(CCPoint(0, 0));
    dying->setState(QNPObject::kStateDying);
    static_cast<QNPObjectAsset*>(jump)->beginContact(dying, nullptr, true);
    static_cast<QNPObjectAsset*>(jump)->beginContact(physicsUnit(obstacle(), CCPoint(0, 0)), nullptr, true);
    EXPECT_TRUE(special.jumps.empty());
    static_cast<QNPObjectAsset*>(jump)->beginContact(character(CCPoint(0, 0)), nullptr, true);
    ASSERT_EQ(special.jumps.size(), 1u);
    EXPECT_EQ(special.jumps[0], "Bonus pause restart");
}

// The model is saved with `attributesDictionary` and read into a fresh model. The fractional
// coordinates and the play mode must come back unchanged.
TEST_F(SpecialAssets, APathModelKeepsItsPointsThroughSaveAndLoad) {
    QNModelObjectAssetPath* model = pathModel("kPlayModeLoop", {{1.5f, -2.25f}, {300, 40}});
    CCDictionary* saved = model->attributesDictionary();
    auto* copy = make<QNModelObjectAssetPath>("QNModelObjectAssetPath");
    ASSERT_TRUE(copy->initWithDictionary(saved));
    ASSERT_EQ(copy->points().size(), 2u);
    EXPECT_FLOAT_EQ(copy->points()[0].x, 1.5f);
    EXPECT_FLOAT_EQ(copy->points()[0].y, -2.25f);
    EXPECT_EQ(copy->playMode(), QNModelObjectAssetPath::kPlayModeLoop);
}

} // namespace
