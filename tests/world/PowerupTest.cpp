// Powerups in a running world: collection through a real Box2D contact, rewards counted once,
// reward labels that outlive the effect, overlapping gameplay powerups, magnets replacing each
// other, invincibility held per powerup, checkpoints, drops by a powerup button and the rules that
// refuse a collection.

#include "WorldTestSupport.h"

#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeReference.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPObjectAssetPowerup.h"
#include "presentation/QNModelAnimation.h"
#include "framework/CCLabelBMFont.h"
#include "model/QNPAttributeBoolean.h"

using namespace cocos2d;
using namespace worldtest;

namespace {

class PowerupWorld : public WorldTest {
protected:
    // SetUp needs this order: the world model is registered under "W", then entered by the same
    // key. The ASSERT_NE ends SetUp early when no scene comes back, so no test body runs with a
    // null world. Gravity is zeroed before the hero is made, and character() needs `world` to be
    // set.
    void SetUp() override {
        WorldTest::SetUp();
        worldModel("W");
        world = enter("W");
        ASSERT_NE(world, nullptr);
        // Nothing falls: positions stay where the tests put them.
        world->physicsWorld()->SetGravity(b2Vec2(0, 0));
        // The hero is at (300, 300). Powerups placed at the default (900, 300) are 600 points
        // away, so they touch the hero only through collect(). The coin test places its coin right
        // on the hero so that physics makes the contact.
        hero = character(CCPoint(300, 300));
    }
    void TearDown() override {
        // Kept objects are released before the base TearDown, while the world and layer they were
        // added to still exist.
        for (CCObject* o : kept) o->release();
        kept.clear();
        WorldTest::TearDown();
    }

    // Retains the object and records it for TearDown, then returns the same pointer so it can wrap
    // a create() call. Keeping an object twice retains it twice and releases it twice, so the
    // counts stay balanced.
    template <typename T> T* keep(T* object) {
        object->retain();
        kept.push_back(object);
        return object;
    }
    // An empty animation registered with the navigation controller. Powerup assets use it as their
    // idle animation and, in the screen test, as their start animation.
    QNModelAnimation* animation() {
        auto* a = new QNModelAnimation();
        navtest::controller()->addModel(a);
        return a;
    }
    /// A character on a 40 by 40 square, in the game layer and registered with the world.
    QNPObjectAssetCharacter* character(CCPoint at) {
        // The chain is an asset with a 40 by 40 collision square, then a placed model that holds
        // the asset and position, then the runtime object. The object goes into the game layer at
        // z 5 before it gets its layer and body. characterCreated then registers it with the
        // world, and the drop test's z expectations are measured against this z.
        auto* asset = new QNModelAssetCharacter();
        navtest::controller()->addModel(asset);
        asset->collisionShape()->makeDefault(CCSize(40, 40), CCPoint());
        auto* placed = new QNModelObjectAssetCharacter();
        navtest::controller()->addModel(placed);
        placed->setAsset(asset);
        placed->setPosition(at);
        QNPObjectAssetCharacter* c = keep(QNPObjectAssetCharacter::create(placed));
        world->gameLayer()->addChild(c, 5);
        c->setGameLayer(world->gameLayer());
        c->createBody(world->physicsWorld(), false);
        world->characterCreated(c);
        return c;
    }
    /// A powerup asset of `type` with an (empty) idle animation and a 40 by 40 square.
    QNModelAssetPowerup* asset(const char* type, float duration, float coins = 0, float points = 0) {
        // The reward floats default to 0. The label test relies on this: with zero points,
        // pointsLabel() stays null.
        auto* a = new QNModelAssetPowerup();
        navtest::controller()->addModel(a);
        a->setTypeKey(type);
        setFloat(a, "Duration", duration);
        setFloat(a, "Reward Coins", coins);
        setFloat(a, "Reward Points", points);
        static_cast<QNPAttributeAnimation*>(a->attributeNamed("Idle Animation"))->setTarget(animation());
        a->collisionShape()->makeDefault(CCSize(40, 40), CCPoint());
        return a;
    }
    static void setFloat(QNModel* m, const char* name, float v) {
        // The cast is unchecked, so `name` must name a float attribute that the model actually
        // has.
        static_cast<QNPAttributeFloat*>(m->attributeNamed(name))->set(v);
    }
    /// A placed powerup of `a` at `at`, in the game layer with its body.
    QNPObjectAssetPowerup* place(QNModelAssetPowerup* a, CCPoint at = CCPoint(900, 300)) {
        // The powerup is added at z 1, below characters at z 5. It gets its body the same way a
        // character does, so real contacts can reach it.
        auto* placed = new QNModelObjectAssetPowerup();
        navtest::controller()->addModel(placed);
        placed->setAsset(a);
        placed->setPosition(at);
        QNPObjectAssetPowerup* p = keep(QNPObjectAssetPowerup::create(placed));
        world->gameLayer()->addChild(p, 1);
        p->setGameLayer(world->gameLayer());
        p->createBody(world->physicsWorld(), false);
        return p;
    }
    /// `p` touched by the hero; it activates in the next frame.
    void collect(QNPObjectAssetPowerup* p, QNPObject* by = nullptr) {
        // Calls beginContact directly with a null contact and no physics step. The toucher
        // defaults to the hero. The powerup only takes the touch here; the single frame that
        // follows is what activates it.
        p->beginContact(by ? by : hero, nullptr, false);
        runFrames(1);
    }
    // Converts seconds to frames at 60 per second, rounded to nearest. For example, 0.5 gives 30,
    // 1.1 gives 66, 0.85 gives 51 and 0.2 gives 12.
    static int seconds(float s) { return (int)(s * 60.0f + 0.5f); }

    QNPScreenScene* world = nullptr;
    QNPObjectAssetCharacter* hero = nullptr;
    std::vector<CCObject*> kept;
};

TEST_F(PowerupWorld, ACoinTouchedThroughPhysicsCountsOnceInTheWorldAndGameWideRecords) {
    QNPObjectAssetPowerup* coin = place(asset("kPowerupCoin", 0.5f, 5, 3), CCPoint(300, 300));
    runFrames(2);
    EXPECT_EQ(coin->target(), hero);
    // Either outcome is accepted, because within two frames the coin may be activated or may
    // already have moved past idle.
    EXPECT_TRUE(coin->isActivated() || coin->state() != QNPObjectAssetPowerup::kStateIdle);
    // The contact goes on while the coin sits on the character: it still counts once.
    runFrames(seconds(2.0f));
    // Both record keys must show exactly the reward, after 120 more frames of the coin still
    // overlapping the hero.
    for (const char* key : {"W", ""}) {
        EXPECT_DOUBLE_EQ(qn::scoreRecord(key).coins.current, 5) << key;
        EXPECT_DOUBLE_EQ(qn::scoreRecord(key).coins.total, 5) << key;
        EXPECT_DOUBLE_EQ(qn::scoreRecord(key).points.current, 3) << key;
    }
    EXPECT_EQ(coin->getParent(), nullptr) << "gone once it ended and its labels faded";
}

TEST_F(PowerupWorld, APowerupWithOneLabelFloatsItAndGoesWhenItHasFaded) {
    QNPObjectAssetPowerup* coin = place(asset("kPowerupCoin", 0.1f, 5));
    ASSERT_NE(coin->coinLabel(), nullptr);
    EXPECT_EQ(coin->pointsLabel(), nullptr) << "no points, no label";
    collect(coin);
    EXPECT_STREQ(coin->coinLabel()->getString(), "5");
    EXPECT_TRUE(coin->coinLabel()->isVisible());
    // Twelve frames outlast the 0.1 s duration. The powerup is dying but stays in the layer while
    // its label drifts and fades.
    runFrames(seconds(0.2f));
    EXPECT_EQ(coin->state(), QNPObject::kStateDying) << "ended, its label still floating";
    EXPECT_GT(coin->coinLabel()->getPositionX(), 0.0f);
    EXPECT_LT(coin->coinLabel()->getOpacity(), 255);
    EXPECT_EQ(coin->getParent(), world->gameLayer());
    runFrames(seconds(0.85f));
    EXPECT_FALSE(coin->coinLabel()->isVisible());
    EXPECT_EQ(coin->state(), QNPObject::kStateDestroyed);
    runFrames(1);
    EXPECT_EQ(coin->getParent(), nullptr);

    // Without a shown label (no reward, or not shown) it goes as soon as it ends.
    QNModelAssetPowerup* hidden = asset("kPowerupCoin", 0.0f, 5);
    // Turning off the coin reward display means no coin label is created at all, even though the
    // reward is 5.
    static_cast<QNPAttributeBoolean*>(hidden->attributeNamed("Show coin reward"))->set(false);
    QNPObjectAssetPowerup* quiet = place(hidden);
    EXPECT_EQ(quiet->coinLabel(), nullptr);
    collect(quiet);
    EXPECT_EQ(quiet->state(), QNPObject::kStateDestroyed) << "duration 0 ends on its first active frame";
}

// Two gameplay powerups of the same type overlap. saveCount() is expected to be 1 while one is
// active and 0 once none is. The parameters at the end must equal the values read before either
// powerup was collected.
TEST_F(PowerupWorld, OverlappingGameplayPowerupsRestoreTheParametersOnlyAfterTheLastEnds) {
    QNPGameplayParameters* p = parameters();
    const float maxBefore = p->gameSpeedMax, timeScale = p->simulationTimeScale;
    const CCPoint gravityBefore = p->gravity;
    QNModelAssetPowerup* fast = asset("kPowerupGameplay", 0.5f);
    setFloat(fast, "Game Speed Max", 250.0f);
    fast->setGameplayValueAuthored("Game Speed Max");
    QNModelAssetPowerup* light = asset("kPowerupGameplay", 1.0f);
    static_cast<QNPAttributePoint*>(light->attributeNamed("Gravity"))->set(CCPoint(0, -5));
    light->setGameplayValueAuthored("Gravity");

    QNPObjectAssetPowerup* first = place(fast);
    QNPObjectAssetPowerup* second = place(light);
    collect(first);
    EXPECT_FLOAT_EQ(p->gameSpeedMax, 10.0f);
    collect(second);
    // The second of the same type ends the first first: the first's values go, the second's apply
    // over the values from before either.
    EXPECT_EQ(first->state(), QNPObject::kStateDestroyed);
    EXPECT_FLOAT_EQ(p->gameSpeedMax, maxBefore);
    EXPECT_FLOAT_EQ(p->gravity.y, -5.0f);
    EXPECT_FLOAT_EQ(world->physicsWorld()->GetGravity().y, -5.0f);
    EXPECT_FLOAT_EQ(p->simulationTimeScale, timeScale) << "an unset time warp leaves physics running";
    EXPECT_EQ(p->saveCount(), 1);
    // Sixty-six frames pass the second powerup's 1.0 s duration.
    runFrames(seconds(1.1f));
    EXPECT_NE(second->state(), QNPObject::kStatePowerupActive);
    EXPECT_FLOAT_EQ(p->gameSpeedMax, maxBefore);
    EXPECT_FLOAT_EQ(p->gravity.y, gravityBefore.y);
    EXPECT_FLOAT_EQ(world->physicsWorld()->GetGravity().y, gravityBefore.y);
    EXPECT_EQ(p->saveCount(), 0);
}

// Destroying the powerup while it is active must restore the parameters and bring saveCount back
// to 0, just as a normal end does.
TEST_F(PowerupWorld, AGameplayPowerupDestroyedWhileActiveStillRestores) {
    const float maxBefore = parameters()->gameSpeedMax;
    QNModelAssetPowerup* fast = asset("kPowerupGameplay", 5.0f);
    setFloat(fast, "Game Speed Max", 250.0f);
    fast->setGameplayValueAuthored("Game Speed Max");
    QNPObjectAssetPowerup* first = place(fast);
    collect(first);
    // A world reset takes objects away with state 5, straight from active.
    first->setState(QNPObject::kStateDestroyed);
    EXPECT_FLOAT_EQ(parameters()->gameSpeedMax, maxBefore);
    EXPECT_EQ(parameters()->saveCount(), 0);
}

// The first magnet lasts 5 s and the second 0.5 s. After 36 frames the magnet is off, so the
// second's end governs even though the first had time left.
TEST_F(PowerupWorld, ASecondMagnetEndsTheFirstAndKeepsTheMagnetOn) {
    QNPObjectAssetPowerup* first = place(asset("kPowerupMagnet", 5.0f));
    QNPObjectAssetPowerup* second = place(asset("kPowerupMagnet", 0.5f));
    collect(first);
    EXPECT_TRUE(world->isMagnetActive());
    collect(second);
    EXPECT_EQ(first->state(), QNPObject::kStateDestroyed);
    EXPECT_FALSE(first->isActivated());
    EXPECT_EQ(second->state(), QNPObject::kStatePowerupActive);
    EXPECT_TRUE(world->isMagnetActive());
    runFrames(seconds(0.6f));
    EXPECT_FALSE(world->isMagnetActive());
}

// The strike lasts 0.2 s and the shield 1.0 s. After 18 frames only the strike has ended, and the
// hero refuses the dying state. After 48 more frames, 66 in all and past the shield's 1.0 s, the
// hero is no longer invincible and dying is accepted.
TEST_F(PowerupWorld, InvincibilityFromTwoPowerupsLastsUntilBothHaveEnded) {
    QNPObjectAssetPowerup* strike = place(asset("kPowerupStrike", 0.2f));
    QNPObjectAssetPowerup* shield = place(asset("kPowerupInvincibility", 1.0f));
    collect(strike);
    EXPECT_TRUE(hero->isInvincible());
    // The hero's x velocity must be within 1 of kStrikeSpeed.
    EXPECT_NEAR(hero->body()->GetLinearVelocity().x, QNPObjectAssetPowerup::kStrikeSpeed, 1.0f)
        << "a landscape strike dashes along x";
    collect(shield);
    runFrames(seconds(0.3f));
    EXPECT_NE(strike->state(), QNPObject::kStatePowerupActive);
    EXPECT_TRUE(hero->isInvincible()) << "the strike ending keeps the shield's protection";
    hero->setState(QNPObject::kStateDying);
    EXPECT_NE(hero->state(), QNPObject::kStateDying);
    runFrames(seconds(0.8f));
    EXPECT_FALSE(hero->isInvincible());
    hero->setState(QNPObject::kStateDying);
    EXPECT_GE(hero->state(), QNPObject::kStateDying) << "dies (at once, having no defeated animation)";
}

// The record holds the flag's placed position (420, 260), not the hero's (300, 300), along with
// the flag's section index. The distance of 12 is set first so that a distance snapshot can be
// taken.
TEST_F(PowerupWorld, ACheckpointPowerupSavesTheCheckpointWhereItWas) {
    QNPObjectAssetPowerup* flag = place(asset("kPowerupCheckpoint", 0.5f), CCPoint(420, 260));
    flag->setSectionIndex(7);
    qn::scoreRecord("W").distance.current = 12;
    collect(flag);
    const qn::QNCheckpointRecord& record = qn::checkpointRecord("W");
    EXPECT_TRUE(record.exists());
    EXPECT_FLOAT_EQ(record.characterX, 420.0f);
    EXPECT_FLOAT_EQ(record.characterY, 260.0f);
    EXPECT_EQ(record.sectionId, 7);
    EXPECT_TRUE(qn::scoreRecord("W").distance.hasSnapshot);
}

TEST_F(PowerupWorld, ADroppedPowerupIsCollectedByTheFirstCharacterAndCountsOnce) {
    QNModelAssetPowerup* coins = asset("kPowerupCoin", 0.2f, 4);
    // Passing true drops the powerup one z above the hero, and passing false one below. It is
    // already active with the hero as its target, without any contact.
    world->usePowerup(coins, true);
    QNPObjectAssetPowerup* dropped = nullptr;
    // The loop keeps the last powerup among the children, so it picks the most recently added one.
    for (CCObject* child : world->gameLayer()->getChildren()->data())
        if (auto* p = dynamic_cast<QNPObjectAssetPowerup*>(child)) dropped = p;
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->target(), hero);
    EXPECT_EQ(dropped->getZOrder(), hero->getZOrder() + 1);
    EXPECT_EQ(dropped->state(), QNPObject::kStatePowerupActive);
    // Ninety frames pass the 0.2 s duration. The coins are checked under both keys, and each must
    // show the 4 exactly once.
    runFrames(seconds(1.5f));
    EXPECT_DOUBLE_EQ(qn::scoreRecord("").coins.current, 4);
    EXPECT_DOUBLE_EQ(qn::scoreRecord("W").coins.current, 4);

    world->usePowerup(coins, false);
    for (CCObject* child : world->gameLayer()->getChildren()->data())
        if (auto* p = dynamic_cast<QNPObjectAssetPowerup*>(child)) dropped = p;
    EXPECT_EQ(dropped->getZOrder(), hero->getZOrder() - 1);
    // A null asset is passed; only the absence of a crash is expected.
    world->usePowerup(nullptr, true); // nothing, and no crash
}

TEST_F(PowerupWorld, OnlyAPlayingCharacterCollectsAnIdlePowerup) {
    QNPObjectAssetPowerup* shield = place(asset("kPowerupInvincibility", 5.0f));
    TestObject* unit = TestObject::create(QNPObject::kKindUnit);
    TestObject* spawned = TestObject::create(QNPObject::kKindCharacter | QNPObject::kKindSpawned);
    // A unit and a spawned character are both refused. The target stays null and no pending state
    // is set, which is shown by -1.
    shield->beginContact(unit, nullptr, false);
    shield->beginContact(spawned, nullptr, false);
    EXPECT_EQ(shield->target(), nullptr);
    EXPECT_EQ(shield->pendingState(), -1);

    QNPObjectAssetCharacter* dying = character(CCPoint(600, 300));
    dying->setState(QNPObject::kStateDying);
    // A character that is dying is refused as well.
    shield->beginContact(dying, nullptr, false);
    EXPECT_EQ(shield->target(), nullptr);

    collect(shield);
    EXPECT_EQ(shield->state(), QNPObject::kStatePowerupActive);
    QNPObjectAssetCharacter* other = character(CCPoint(700, 300));
    // Once the powerup is active, a touch by a second character leaves the target as the hero.
    shield->beginContact(other, nullptr, false);
    EXPECT_EQ(shield->target(), hero) << "an active powerup is not collected again";
}

TEST_F(PowerupWorld, AFullScreenPowerupWithAnEmptyStartAnimationKeepsItsScale) {
    QNModelAssetPowerup* a = asset("kPowerupNone", 1.0f);
    // With screen placement and an empty start animation, the scale must stay at 1. The position
    // must sit at the screen point (568, 320), converted into game layer space.
    static_cast<QNPAttributeEnum*>(a->attributeNamed("Animation Placement"))->set("kPowerupScreenConstraint");
    static_cast<QNPAttributeAnimation*>(a->attributeNamed("Start Animation"))->setTarget(animation());
    QNPObjectAssetPowerup* screen = place(a);
    collect(screen);
    runFrames(2);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 1.0f);
    const CCPoint centre = world->gameLayer()->convertToNodeSpace(CCPoint(568, 320));
    EXPECT_NEAR(screen->getPositionX(), centre.x, 1e-3);
}

TEST_F(PowerupWorld, AnOnCharacterPowerupFollowsItsTargetUntilTheTargetGoes) {
    QNPObjectAssetPowerup* shield = place(asset("kPowerupInvincibility", 5.0f), CCPoint(100, 100));
    collect(shield);
    // The hero's body is moved in Box2D units. After two frames the powerup sprite must be within
    // 1 point of the hero sprite.
    hero->body()->SetTransform(b2Vec2(20.0f, 10.0f), 0.0f);
    runFrames(2);
    EXPECT_NEAR(shield->getPositionX(), hero->getPositionX(), 1.0f);
    EXPECT_NEAR(shield->getPositionY(), hero->getPositionY(), 1.0f);
    // Invincibility is cleared first because the shield makes the hero refuse dying. Destroying
    // the hero then clears the powerup's target, and the two frames after that run the update with
    // no target.
    hero->setInvincible(false);
    hero->setState(QNPObject::kStateDying);
    hero->setState(QNPObject::kStateDestroyed);
    EXPECT_EQ(shield->target(), nullptr) << "the target's going clears it";
    runFrames(2);
}

} // namespace

namespace {

// count() counts log lines with the given text. Exactly one is expected across the two frames,
// because this world has no checkpoint. The restart powerup only marks the world as pending.
TEST_F(PowerupWorld, CheckpointRequestsReachTheWorld) {
    QNPObjectAssetPowerup* next = place(asset("kPowerupNextCheckpoint", 5.0f));
    collect(next);
    runFrames(2);
    EXPECT_EQ(count("Warning: checkpoint powerup NOT found"), 1) << "handled once, in the update (this world has none)";
    QNPObjectAssetPowerup* restart = place(asset("kPowerupRestartCheckpoint", 5.0f));
    collect(restart);
    EXPECT_TRUE(world->isRestartPending()) << "the world restarts at its checkpoint next frame";
}

} // namespace
