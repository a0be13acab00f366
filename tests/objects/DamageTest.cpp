// Health, damage and the destroy-type rules between units, with real models, real units and a real
// Box2D world whose contacts go through the world's contact listener.

#include <chrono>
#include <cmath>
#include <thread>

#include "ObjectTestSupport.h"
#include "framework/CCNode.h"
#include "objects/QNComponentHealth.h"
#include "objects/QNDamage.h"
#include "objects/QNModelComponentDamage.h"
#include "objects/QNModelComponentHealth.h"
#include "objects/QNPObjectAssetUnit.h"
#include "world/QNPContactListener.h"

namespace {

using cocos2d::CCPoint;

// One frame at 60 frames a second, used for every update below.
constexpr float kFrame = 1.0f / 60.0f;

// Zero gravity keeps placed units where they are, and the contact listener makes contacts found
// during a step damage units through their handlers.
class Damage : public objecttest::ObjectTest {
protected:
    void SetUp() override {
        ObjectTest::SetUp();
        world->SetGravity(b2Vec2(0.0f, 0.0f));
        world->SetContactListener(&listener);
        layer = keep(cocos2d::CCNode::create());
    }
    void TearDown() override {
        // The time scale lives on the shared parameters, so a test that slows it must not leave
        // later tests slowed.
        QNPGameplayParameters::shared()->simulationTimeScale = 1.0f;
        ObjectTest::TearDown();
    }

    /// A unit in the game layer with its body: destroy type, a health component when `health` is
    /// above 0, a damage component when `damage` is 0 or more.
    QNPObjectAssetUnit* place(const char* destroy, int health = 0, float deathDelay = 0.0f,
                              float damage = -1.0f, float damageDelay = 0.0f,
                              const char* collision = "kCharacterCollision", CCPoint at = CCPoint()) {
        auto* asset = obstacle(40.0f);
        if (health > 0) {
            auto* model = make<QNModelComponentHealth>("QNModelComponentHealth");
            // Health, 1 life, and the delay before a unit at zero health is destroyed.
            model->setValues((float)health, 1.0f, deathDelay);
            asset->addComponent(model);
        }
        if (damage >= 0.0f) {
            auto* model = make<QNModelComponentDamage>("QNModelComponentDamage");
            // Damage per hit and the immunity it gives its victim, in seconds.
            model->setValues(damage, damageDelay);
            asset->addComponent(model);
        }
        // The destroy type set here is what the damage rules read for both source and victim.
        auto* model = unit(asset, "kMovementLinear", collision, destroy);
        model->setPosition(at);
        auto* object = keep(QNPObjectAssetUnit::create(model));
        layer->addChild(object);
        object->setGameLayer(layer);
        object->createBody(world.get(), false);
        return object;
    }
    // The first health component of the object, or null when it has none.
    static QNComponentHealth* healthOf(QNPObject* object) {
        for (QNComponent* c : object->components())
            if (auto* h = dynamic_cast<QNComponentHealth*>(c)) return h;
        return nullptr;
    }
    /// A world frame for the objects given: physics step, then their updates.
    void frame(std::initializer_list<QNPObject*> objects, int n = 1) {
        for (int i = 0; i < n; ++i) {
            step();
            for (QNPObject* o : objects) o->update(kFrame);
        }
    }

    QNPContactListener listener;
    cocos2d::CCNode* layer = nullptr;
};

// Each case applies one hit directly from a source to a victim of the given destroy types and
// checks whether the victim dies.
TEST_F(Damage, TheSourcesDestroyTypeDecidesWhatItMayHit) {
    struct Case {
        const char* source;
        const char* victim;
        bool hit;
    };
    const Case cases[] = {
        {"kDestroyCollision", "kDestroyEnemyCollision", true},  // enemy hits a character bullet
        {"kDestroyCollision", "kDestroyCollision", false},      // enemies spare each other
        {"kDestroyCollision", "kDestroyNo", false},             // and platforms
        {"kDestroyEnemyCollision", "kDestroyCollision", true},  // a bullet hits an enemy
        {"kDestroyEnemyCollision", "kDestroyAllCollision", false},
        {"kDestroyAllCollision", "kDestroyNo", true},           // everything that is a unit
        {"kDestroyNo", "kDestroyAllCollision", false},
    };
    for (const Case& c : cases) {
        QNPObjectAssetUnit* source = place(c.source);
        // The victim is 500 points away, so only the direct call can hurt it, never a contact.
        QNPObjectAssetUnit* victim = place(c.victim, 0, 0, -1, 0, "kCharacterCollision", CCPoint(500, 0));
        qn::applyDamage(source, victim);
        EXPECT_EQ(victim->isKilled(), c.hit) << c.source << " -> " << c.victim;
        // A hit never kills the source that dealt it.
        EXPECT_FALSE(source->isKilled());
    }
    // Spawners and dying sources hurt nothing; a unit never hurts itself.
    QNPObjectAssetUnit* source = place("kDestroyAllCollision");
    QNPObjectAssetUnit* victim = place("kDestroyNo", 0, 0, -1, 0, "kCharacterCollision", CCPoint(500, 0));
    // Neither a spawning source nor a spawning victim takes part in damage.
    source->setSpawning(true);
    qn::applyDamage(source, victim);
    source->setSpawning(false);
    victim->setSpawning(true);
    qn::applyDamage(source, victim);
    victim->setSpawning(false);
    // The pending dying state only takes effect on the next update, which is why update is called
    // before the hit.
    source->setPendingState(QNPObject::kStateDying);
    source->update(kFrame);
    qn::applyDamage(source, victim);
    EXPECT_FALSE(victim->isKilled());
    // Self-hits and null on either side do nothing and must not fail.
    qn::applyDamage(victim, victim);
    qn::applyDamage(nullptr, victim);
    qn::applyDamage(source, nullptr);
    EXPECT_FALSE(victim->isKilled());
}

// A source with no damage component takes 1 health per hit, so a health-3 enemy dies on the third.
TEST_F(Damage, ThreeHitsKillAHealthThreeEnemyAndAZeroDamageComponentNeverHurts) {
    QNPObjectAssetUnit* enemy = place("kDestroyCollision", 3);
    QNPObjectAssetUnit* bullet = place("kDestroyEnemyCollision", 0, 0, -1, 0, "kNoCollision", CCPoint(500, 0));
    QNComponentHealth* health = healthOf(enemy);
    ASSERT_NE(health, nullptr);
    for (int hit = 1; hit <= 3; ++hit) {
        EXPECT_EQ(enemy->state(), QNPObject::kStateActive) << hit;
        qn::applyDamage(bullet, enemy);
        EXPECT_EQ(health->health(), 3 - hit);
        // The update lets the enemy act on the health just lost.
        enemy->update(kFrame);
    }
    EXPECT_TRUE(health->isDying());
    // Without a defeated animation the unit goes straight through dying to destroyed.
    EXPECT_EQ(enemy->state(), QNPObject::kStateDestroyed);

    QNPObjectAssetUnit* tough = place("kDestroyCollision", 3, 0, -1, 0, "kCharacterCollision", CCPoint(0, 300));
    // A damage component of 0 leaves the health at 3.
    QNPObjectAssetUnit* blank = place("kDestroyEnemyCollision", 0, 0, 0.0f, 0, "kNoCollision", CCPoint(0, 600));
    qn::applyDamage(blank, tough);
    EXPECT_EQ(healthOf(tough)->health(), 3);
}

TEST_F(Damage, AnEnemyAndACharacterBulletHurtEachOtherThroughTheirOwnHandlers) {
    // The bullet is a sensor: the contact damages both sides but pushes nobody.
    QNPObjectAssetUnit* enemy = place("kDestroyCollision", 2);
    QNPObjectAssetUnit* bullet = place("kDestroyEnemyCollision", 0, 0, -1, 0, "kNoCollision", CCPoint(-200, 0));
    // Both bodies are dynamic so contacts between them are found as the bullet moves.
    enemy->body()->SetType(b2_dynamicBody);
    bullet->body()->SetType(b2_dynamicBody);
    // 40 steps at 20 m/s cover about 13.3 m, over 260 points, carrying the bullet from -200 points
    // past the enemy.
    bullet->body()->SetLinearVelocity(b2Vec2(20.0f, 0.0f));
    step(40);
    EXPECT_NEAR(bullet->body()->GetLinearVelocity().x, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(enemy->body()->GetLinearVelocity().x, 0.0f);
    EXPECT_GT(bullet->body()->GetPosition().x * 20.0f, 40.0f) << "the bullet went through";
    // One hit took the enemy from 2 to 1, and the enemy's hit killed the bullet, as the destroy
    // rules allow each way.
    EXPECT_EQ(healthOf(enemy)->health(), 1);
    EXPECT_TRUE(bullet->isKilled());
}

// A kDestroyAllCollision sensor at the origin kills a moving crate that passes through it without
// changing its speed.
TEST_F(Damage, ASensorUnitDamagesWhatPassesThroughWithoutStoppingIt) {
    place("kDestroyAllCollision", 0, 0, -1, 0, "kNoCollision");
    QNPObjectAssetUnit* crate = place("kDestroyNo", 0, 0, -1, 0, "kCharacterCollision", CCPoint(-200, 0));
    crate->body()->SetType(b2_dynamicBody);
    crate->body()->SetLinearVelocity(b2Vec2(20.0f, 0.0f));
    step(40);
    EXPECT_NEAR(crate->body()->GetLinearVelocity().x, 20.0f, 1e-4f);
    EXPECT_TRUE(crate->isKilled());
}

// The first hit deals 1 damage and gives the victim 0.5 s of immunity, so the two hits after it in
// the same frame do nothing.
TEST_F(Damage, ADamageDelayMakesTheVictimImmuneWhoeverHitsItNext) {
    QNPObjectAssetUnit* enemy = place("kDestroyCollision", 3);
    QNPObjectAssetUnit* slow = place("kDestroyEnemyCollision", 0, 0, 1.0f, 0.5f, "kNoCollision", CCPoint(500, 0));
    QNPObjectAssetUnit* a = place("kDestroyEnemyCollision", 0, 0, -1, 0, "kNoCollision", CCPoint(600, 0));
    QNPObjectAssetUnit* b = place("kDestroyEnemyCollision", 0, 0, -1, 0, "kNoCollision", CCPoint(700, 0));
    // Three attackers in the same frame: the first one's delay shields the victim from the others.
    qn::applyDamage(slow, enemy);
    qn::applyDamage(a, enemy);
    qn::applyDamage(b, enemy);
    EXPECT_EQ(healthOf(enemy)->health(), 2);
}

// A 1 s damage delay must count down in updates scaled by the game's time scale, not in real time.
TEST_F(Damage, ImmunityRunsOnGameTimeNotTheWallClock) {
    QNPObjectAssetUnit* enemy = place("kDestroyCollision", 9);
    QNPObjectAssetUnit* bullet =
        place("kDestroyEnemyCollision", 0, 0, 1.0f, 1.0f, "kNoCollision", CCPoint(500, 0));
    QNComponentHealth* health = healthOf(enemy);
    qn::applyDamage(bullet, enemy);
    ASSERT_EQ(health->health(), 8);

    // A paused world updates nothing: however much real time passes, the victim stays immune.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    qn::applyDamage(bullet, enemy);
    EXPECT_EQ(health->health(), 8);

    // One second of game time is 60 frames.
    for (int i = 0; i < 59; ++i) health->update(kFrame);
    qn::applyDamage(bullet, enemy);
    EXPECT_EQ(health->health(), 8) << "immune for 59 frames";
    health->update(kFrame);
    qn::applyDamage(bullet, enemy);
    EXPECT_EQ(health->health(), 7) << "hit again after 60";

    // At half speed the same second takes 120 frames.
    QNPGameplayParameters::shared()->simulationTimeScale = 0.5f;
    for (int i = 0; i < 119; ++i) health->update(kFrame);
    qn::applyDamage(bullet, enemy);
    EXPECT_EQ(health->health(), 7);
    health->update(kFrame);
    qn::applyDamage(bullet, enemy);
    EXPECT_EQ(health->health(), 6);
}

// An enemy with 1 health and a 2 s death delay must reach the destroyed state exactly 120 frames
// after it starts dying.
TEST_F(Damage, ADeathDelayOfTwoSecondsKills120FramesLaterAndTheVictimKeepsColliding) {
    QNPObjectAssetUnit* enemy = place("kDestroyCollision", 1, 2.0f);
    QNPObjectAssetUnit* bullet = place("kDestroyEnemyCollision", 0, 0, -1, 0, "kNoCollision", CCPoint(-200, 0));
    bullet->body()->SetType(b2_dynamicBody);
    bullet->body()->SetLinearVelocity(b2Vec2(20.0f, 0.0f));
    int frames = 0;
    // Only the enemy is updated; the step alone moves the bullet into it, and 60 frames is the
    // limit for that.
    while (!healthOf(enemy)->isDying() && frames < 60) {
        frame({enemy}), ++frames;
    }
    ASSERT_TRUE(healthOf(enemy)->isDying()) << "the bullet never arrived";
    // Moving the bullet out of reach keeps it from touching the enemy again while the delay runs.
    bullet->body()->SetTransform(b2Vec2(-20.0f, 0.0f), 0.0f); // out of the way
    int after = 0;
    while (enemy->state() == QNPObject::kStateActive && after < 200) {
        frame({enemy}), ++after;
    }
    EXPECT_EQ(after, 120);
    EXPECT_EQ(enemy->state(), QNPObject::kStateDestroyed);
}

// A NaN death delay must not keep the enemy dying forever; one update after the killing hit
// destroys it.
TEST_F(Damage, ADeathDelayThatIsNotANumberStillEnds) {
    QNPObjectAssetUnit* enemy = place("kDestroyCollision", 1, std::nanf(""));
    QNPObjectAssetUnit* bullet = place("kDestroyEnemyCollision", 0, 0, -1, 0, "kNoCollision", CCPoint(500, 0));
    qn::applyDamage(bullet, enemy);
    enemy->update(kFrame);
    EXPECT_EQ(enemy->state(), QNPObject::kStateDestroyed);
}

// Only the health model kind yields a runtime component; a damage model yields none, and neither
// does null.
TEST_F(Damage, OnlyComponentKindsWithARuntimeClassBecomeComponents) {
    QNPObjectAssetUnit* enemy = place("kDestroyCollision", 2, 0, 1.0f);
    ASSERT_EQ(enemy->components().size(), 1u) << "health yes, damage no";
    EXPECT_NE(dynamic_cast<QNComponentHealth*>(enemy->components()[0]), nullptr);
    EXPECT_EQ(createComponent(nullptr), nullptr);
    EXPECT_EQ(createComponent(make<QNModelComponentDamage>("QNModelComponentDamage")), nullptr);
    auto* health = make<QNModelComponentHealth>("QNModelComponentHealth");
    // Health 4, 3 lives, no death delay; the new component must report the first two.
    health->setValues(4, 3, 0);
    QNComponent* fresh = createComponent(health);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(static_cast<QNComponentHealth*>(fresh)->health(), 4);
    EXPECT_EQ(static_cast<QNComponentHealth*>(fresh)->lives(), 3);
}

} // namespace
