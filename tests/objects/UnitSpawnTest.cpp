// Spawners with a real input controller standing in for the running world's: which action each
// spawner kind listens to, firing while the action is held and stopping on release, unregistering
// when the unit goes, the character's gun left to the character, the shortest spawn interval, and
// units without a body that never wake or spawn.

#include "CharacterTestSupport.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"

namespace {

using charactertest::kFrame;
using Character = QNPObjectAssetCharacter;
using cocos2d::CCPoint;

/// An environment whose world has an input controller.
struct WorldEnvironment : charactertest::RecordingEnvironment {
    QNPInputController* inputController() const override { return input; }
    QNPInputController* input = nullptr;
};

class UnitSpawnTest : public charactertest::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        input = keep(QNPInputController::create());
        worldEnv.input = input;
        worldEnv.living = true;
        QNObjectEnvironment::setCurrent(&worldEnv);
        QNPObjectAssetUnit::setSpawnHandler([this](QNPObjectAssetUnit*, QNPObjectAsset* copy) {
            copies.push_back(keep(copy));
            return true;
        });
    }
    void TearDown() override {
        input->detachAll();
        CharacterTest::TearDown();
    }
    /// A placed spawner with `action`, rate `rate` (no spread), spawning and with its body.
    QNPObjectAssetUnit* spawner(const char* action, float rate = 1.0f, bool withAnimation = true) {
        QNModelAssetObstacle* asset = obstacle();
        if (!withAnimation)
            static_cast<QNPAttributeAnimation*>(asset->attributeNamed("Idle Animation"))->setTarget(nullptr);
        QNModelObjectAssetUnit* model = unit(asset);
        auto* component = make<QNModelComponentSpawner>("QNModelComponentSpawner");
        component->spawnRateAttribute()->set(rate);
        component->spawnActionAttribute()->set(action);
        model->addComponent(component);
        auto* object = keep(QNPObjectAssetUnit::create(model));
        layer->addChild(object);
        object->setGameLayer(layer);
        object->setSpawning(model->hasSpawner());
        object->createBody(world.get(), true);
        return object;
    }
    void frames(QNPObjectAssetUnit* u, int n) {
        for (int i = 0; i < n; ++i) u->update(kFrame);
    }
    /// Presses (true) or releases `action` on the controller, as a key would.
    void hold(int action, bool down) {
        if (down)
            input->actionPressed(action, nullptr);
        else
            input->actionReleased(action, nullptr);
    }

    WorldEnvironment worldEnv;
    QNPInputController* input = nullptr;
    std::vector<QNPObjectAsset*> copies;
};

TEST_F(UnitSpawnTest, EachSpawnActionListensToItsActionAndFiresOnlyWhileItIsHeld) {
    struct Case {
        const char* action;
        int listensTo;
    };
    for (const Case& c : {Case{"kShootingSpawning", qn::kActionShoot}, Case{"kNonResetShootingSpawning", qn::kActionShoot},
                          Case{"kJumpingSpawning", qn::kActionJump}}) {
        SCOPED_TRACE(c.action);
        copies.clear();
        QNPObjectAssetUnit* u = spawner(c.action, 0.5f);
        EXPECT_EQ(u->spawnInputAction(), c.listensTo);
        EXPECT_EQ(u->listeningController(), input);
        frames(u, 30);
        EXPECT_TRUE(copies.empty()) << "nothing before the key";

        hold(c.listensTo, true);
        frames(u, 1);
        EXPECT_EQ(copies.size(), 1u) << "the first copy leaves on the first frame held";
        frames(u, 45);
        EXPECT_EQ(copies.size(), 2u) << "the next one half a second later";
        hold(c.listensTo, false);
        frames(u, 120);
        EXPECT_EQ(copies.size(), 2u) << "released: no more";

        // Gone, it no longer hears the action.
        u->setState(QNPObject::kStateDestroyed);
        EXPECT_EQ(u->listeningController(), nullptr);
        hold(c.listensTo, true);
        EXPECT_FALSE(u->isSpawnActive());
        hold(c.listensTo, false);
    }
}

TEST_F(UnitSpawnTest, ShootingRestartsTheIntervalOnEveryPressAndSingleShootingKeepsIt) {
    QNPObjectAssetUnit* shooting = spawner("kShootingSpawning", 1.0f);
    QNPObjectAssetUnit* single = spawner("kNonResetShootingSpawning", 1.0f);
    hold(qn::kActionShoot, true);
    frames(shooting, 1);
    frames(single, 1);
    ASSERT_EQ(copies.size(), 2u);
    hold(qn::kActionShoot, false);
    hold(qn::kActionShoot, true); // a quick second press
    frames(shooting, 1);
    frames(single, 1);
    EXPECT_EQ(copies.size(), 3u) << "only the shooting spawner fires again at once";
    hold(qn::kActionShoot, false);
}

TEST_F(UnitSpawnTest, ASpawnerLeavesTheControllerWhenItStopsSpawningOrIsDeleted) {
    QNPObjectAssetUnit* stopped = spawner("kShootingSpawning");
    stopped->setSpawning(false);
    EXPECT_EQ(stopped->listeningController(), nullptr);
    {
        auto* model = stopped->unitModel();
        auto* deleted = QNPObjectAssetUnit::create(model);
        deleted->retain();
        deleted->setSpawning(true);
        deleted->release(); // still in the autorelease pool
    }
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    // Nothing dangles: a press reaches no deleted listener (the run would crash or be caught by
    // the sanitizer otherwise) and the stopped spawner stays off.
    hold(qn::kActionShoot, true);
    hold(qn::kActionShoot, false);
    EXPECT_FALSE(stopped->isSpawnActive());
}

TEST_F(UnitSpawnTest, TheCharactersGunIsFiredByTheCharacterAndNeverListens) {
    Character* character = build({}, "", {{"Bullet Animation", 0.5f}});
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->gun(), nullptr);
    EXPECT_TRUE(character->gun()->isDrivenByOwner());
    EXPECT_EQ(character->gun()->listeningController(), nullptr);
    EXPECT_EQ(character->gun()->spawnInputAction(), qn::kActionShoot);
    hold(qn::kActionShoot, true);
    EXPECT_FALSE(character->gun()->isSpawnActive()) << "the controller does not reach the gun directly";
    hold(qn::kActionShoot, false);
}

TEST_F(UnitSpawnTest, ASpawnRateOfZeroOrBelowMakesAtMostOneCopyAFrame) {
    for (float rate : {0.0f, -5.0f}) {
        SCOPED_TRACE(rate);
        copies.clear();
        QNPObjectAssetUnit* u = spawner("kPermanentSpawning", rate);
        EXPECT_TRUE(u->isSpawnActive());
        frames(u, 60);
        EXPECT_LE(copies.size(), 60u);
        EXPECT_GE(copies.size(), 30u);
        // Updates of no time (made by placements and teleports) make none.
        const std::size_t before = copies.size();
        for (int i = 0; i < 100; ++i) u->update(0.0f);
        EXPECT_LE(copies.size(), before + 1);
        EXPECT_GE(u->spawnTimer(), 0.0f);
    }
}

TEST_F(UnitSpawnTest, AUnitWithoutABodyNeverWakesSpawnsOrMoves) {
    QNPObjectAssetUnit* u = spawner("kPermanentSpawning", 0.1f, false);
    EXPECT_EQ(u->body(), nullptr);
    u->unitModel()->linearVelocityAttribute()->set(CCPoint(10, 0));
    u->setLogicX("kAdd", 10.0f);
    frames(u, 60);
    u->wakeUp();
    frames(u, 60);
    EXPECT_FALSE(u->isAwake());
    EXPECT_FALSE(u->isWakePending());
    EXPECT_TRUE(copies.empty());
    EXPECT_FLOAT_EQ(u->getPositionX(), 10.0f) << "logic modifications still move the node once";
}

} // namespace
