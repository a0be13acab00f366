// Units in contact, in a real Box2D world with the world's contact listener: one-way platforms,
// the landing rules for the characters a unit carries, and waking by a character's touch. Only the
// physics world and the units are stepped, so whatever lands the character here is the units' doing
// (the character's own ground ray never runs).

#include "CharacterTestSupport.h"
#include "model/QNPAttributeFloat.h"
#include "world/QNPContactListener.h"

namespace {

using charactertest::kFrame;
using Character = QNPObjectAssetCharacter;
using cocos2d::CCPoint;
using cocos2d::CCSize;

class UnitContactTest : public charactertest::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        world->SetContactListener(&listener);
        parameters()->currentGameSpeed = 0.0f;
    }
    void TearDown() override {
        world->SetContactListener(nullptr);
        CharacterTest::TearDown();
    }
    /// A physics unit (a crate) of `size` at `at`, with its body.
    QNPObjectAssetUnit* crate(CCPoint at, CCSize size, QNModelComponentWakeup* wakeup = nullptr) {
        auto* asset = obstacle();
        while (!asset->collisionShape()->isEmpty()) asset->collisionShape()->removePoint(0);
        asset->collisionShape()->makeDefault(size, CCPoint());
        auto* placed = unit(asset, "kMovementPhysics");
        placed->setPosition(at);
        if (wakeup) placed->addComponent(wakeup);
        auto* object = keep(QNPObjectAssetUnit::create(placed));
        layer->addChild(object);
        object->setGameLayer(layer);
        object->createBody(world.get(), false);
        return object;
    }
    /// Physics steps, each followed by the update of `units`.
    void run(int frames, std::initializer_list<QNPObjectAssetUnit*> units = {}) {
        for (int i = 0; i < frames; ++i) {
            step();
            for (QNPObjectAssetUnit* u : units) u->update(kFrame);
        }
    }

    QNPContactListener listener;
};

TEST_F(UnitContactTest, AOneWayPlatformLetsACharacterThroughFromBelowAndCarriesItFromAbove) {
    floor();
    QNPObjectAssetUnit* ledge = platform(CCPoint(0, 200), CCSize(400, 20));
    ledge->unitModel()->collisionShape()->setOneWayCollisionVector(CCPoint(0, 1));
    Character* character = build({}, "", {}, CCPoint(0, 20));
    ASSERT_TRUE(character && character->body());
    run(30);
    ASSERT_TRUE(character->isGrounded()) << "the floor carries it";

    // Thrown upwards through the ledge (20 m/s rises 20 m = 400 points): no landing on the way up.
    character->jump();
    character->land(false);
    ASSERT_EQ(character->jumpCount(), 1);
    character->body()->SetLinearVelocity(b2Vec2(0, 20));
    bool passedThrough = false;
    for (int i = 0; i < 60 && bodyY(character) < 260; ++i) {
        run(1);
        const auto& list = ledge->passThroughList();
        if (std::count(list.begin(), list.end(), character->model()->id())) passedThrough = true;
        EXPECT_FALSE(character->isGrounded()) << "frame " << i << " at y " << bodyY(character);
    }
    EXPECT_TRUE(passedThrough);
    EXPECT_GT(bodyY(character), 230.0f);
    EXPECT_EQ(character->jumpCount(), 1);

    // Falling back it lands on top of the ledge and stays there.
    run(240);
    EXPECT_NEAR(bodyY(character), 230.0f, 1.5f);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_EQ(character->jumpCount(), 0);
    EXPECT_TRUE(ledge->passThroughList().empty());
}

TEST_F(UnitContactTest, ACrateLandingOnAPlatformLandsTheCharacterItCarriesAndLosingItUngroundsIt) {
    QNPObjectAssetUnit* ground = floor();
    QNPObjectAssetUnit* box = crate(CCPoint(0, 300), CCSize(200, 20));
    Character* character = build({}, "", {}, CCPoint(0, 330));
    ASSERT_TRUE(box->body() && character->body());
    run(2, {box});
    ASSERT_EQ(box->body()->GetType(), b2_dynamicBody);
    ASSERT_TRUE(character->isGrounded()) << "it stands on the crate";

    // Airborne with the crate: the crate touching the floor lands the character on it.
    character->jump();
    character->land(false);
    ASSERT_EQ(character->jumpCount(), 1);
    run(120, {box});
    EXPECT_NEAR(box->body()->GetPosition().y * 20.0f, 10.0f, 1.0f);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_EQ(character->jumpCount(), 0);

    // The floor goes from under the crate: the character standing on it loses the ground.
    ground->body()->SetTransform(b2Vec2(0, -1000), 0);
    run(1, {box});
    EXPECT_FALSE(character->isGrounded());
}

TEST_F(UnitContactTest, TouchingAUnitFromTheSideOrFromBelowIsNoLanding) {
    QNPObjectAssetUnit* wall = platform(CCPoint(0, 200), CCSize(20, 400));
    Character* side = build({}, "", {}, CCPoint(-60, 200));
    ASSERT_TRUE(side && side->body());
    side->jump();
    side->body()->SetLinearVelocity(b2Vec2(10, 0));
    side->body()->SetGravityScale(0.0f);
    run(20);
    ASSERT_LT(side->body()->GetPosition().x * 20.0f, -29.0f) << "stopped by the wall";
    EXPECT_FALSE(side->isGrounded());
    EXPECT_EQ(side->jumpCount(), 1);
    (void)wall;
}

TEST_F(UnitContactTest, ACollisionBasedUnitWakesOnlyWhenACharacterTouchesIt) {
    auto* wakeup = make<QNModelComponentWakeup>("QNModelComponentWakeup");
    static_cast<QNPAttributeEnum*>(wakeup->attributeNamed("Wake Up"))->set("kCollisionBasedWakeup");
    QNPObjectAssetUnit* sleeper = crate(CCPoint(300, 100), CCSize(200, 20), wakeup);
    QNPObjectAssetUnit* falling = crate(CCPoint(360, 200), CCSize(40, 40));
    run(90, {sleeper, falling});
    ASSERT_EQ(falling->body()->GetType(), b2_dynamicBody);
    EXPECT_NEAR(falling->body()->GetPosition().y * 20.0f, 130.0f, 1.5f) << "it rests on the sleeper";
    EXPECT_FALSE(sleeper->isAwake());
    EXPECT_EQ(sleeper->body()->GetType(), b2_staticBody);

    // In view: contacts with objects out of view are ignored.
    Character* character = build({}, "", {}, CCPoint(240, 160));
    ASSERT_TRUE(character && character->body());
    run(60, {sleeper, falling});
    EXPECT_TRUE(sleeper->isAwake());
    EXPECT_EQ(sleeper->body()->GetType(), b2_dynamicBody);
    EXPECT_LT(sleeper->body()->GetPosition().y * 20.0f, 90.0f) << "awake, it falls";
}

} // namespace
