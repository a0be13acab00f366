// The player character's handling in a real Box2D world: landing and standing, jumping with its
// counter and ground rule, speed clamps, bounce, what counts as ground, the image direction, direct
// movement on its mouse joint, placing, and steering input that is not a number.

#include <algorithm>
#include <cmath>
#include <limits>

#include "CharacterTestSupport.h"

using namespace cocos2d;
using namespace charactertest;

namespace {

using Character = QNPObjectAssetCharacter;

// A character dropped from 100 points onto the floor must settle, hold still and fire each contact
// handler once per landing, not on every frame it rests there.
TEST_F(CharacterTest, LandsOnTheFloorStandsStillAndRunsContactHandlersOnlyWhenItLands) {
    QNPObjectAssetUnit* ground = floor();
    Character* character = build();
    ASSERT_TRUE(character && character->body());
    int groundCalls = 0, characterCalls = 0;
    // Both listeners count only contacts whose other party is the expected object, so a contact
    // with anything else leaves the counts alone.
    ground->addListener(QNPObjectAsset::kListenerContact, this, [&](QNPObject*, QNPObject* other) {
        if (other == character) ++groundCalls;
    });
    character->addListener(QNPObjectAsset::kListenerContact, this, [&](QNPObject*, QNPObject* other) {
        if (other == ground) ++characterCalls;
    });

    // 120 frames is two seconds of world time, ample for the 80-point fall from the default start
    // of 100 points to the 20-point rest height.
    frame(character, 120);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_NEAR(bodyY(character), 20.0f, 1.0f); // a 40-point box resting on y = 0
    const float rest = bodyY(character);
    // Another second at rest must neither drift nor raise either count past 1, so a resting
    // contact is not reported again.
    frame(character, 60);
    EXPECT_NEAR(bodyY(character), rest, 0.2f);
    EXPECT_EQ(groundCalls, 1);
    EXPECT_EQ(characterCalls, 1);
    EXPECT_EQ(character->groundObject(), ground);

    // Leaving the ground and landing again is a new contact.
    character->jump();
    // 200 frames covers the 10 m/s rise and the fall back, so the second landing is a fresh
    // contact and both counts reach 2.
    frame(character, 200);
    EXPECT_TRUE(character->isGrounded());
    EXPECT_EQ(groundCalls, 2);
    EXPECT_EQ(characterCalls, 2);
}

// Destroying the ground the character stands on must clear its ground reference at once and remove
// the listener it had placed on that ground.
TEST_F(CharacterTest, AGroundThatIsDestroyedUnderTheCharacterIsForgottenAndNoLongerCarries) {
    QNPObjectAssetUnit* ground = floor();
    Character* character = build();
    frame(character, 120);
    ASSERT_EQ(character->groundObject(), ground);
    ground->setState(QNPObject::kStateDestroyed);
    // The reference is already gone straight after setState, before any frame runs.
    EXPECT_EQ(character->groundObject(), nullptr);
    // The frame must not re-ground the character on the body that lingers.
    frame(character, 1); // its body is still there until its parent removes it
    EXPECT_EQ(character->groundObject(), nullptr);
    EXPECT_FALSE(character->isGrounded());
    // Zero listeners left on the ground shows the character withdrew the one it added on landing.
    EXPECT_EQ(ground->listenerCount(), 0u);
}

// A jump timeout of 0.25 s holds the upward speed at the jump force for that long; endJump cuts it
// short.
TEST_F(CharacterTest, AHeldJumpRisesAtTheJumpForceUntilItsTimeoutAndAReleaseEndsItEarly) {
    floor();
    Character* character = build({{"Jump Timeout", "0.25"}});
    frame(character, 120);
    ASSERT_TRUE(character->isGrounded());

    character->jump();
    EXPECT_EQ(character->state(), Character::kStateJumping);
    // The step applies gravity before update runs, so an exact 10 here shows update resets the
    // velocity to the force each frame.
    frame(character, 1);
    // The jump force is the vertical velocity, applied once (not also added on top of it).
    EXPECT_NEAR(velocityY(character), 10.0f, 1e-3f);
    EXPECT_FALSE(character->isGrounded());
    frame(character, 5);
    EXPECT_TRUE(character->isJumping());
    EXPECT_NEAR(velocityY(character), 10.0f, 1e-3f);
    // With the 6 frames before, 16 frames is about 0.267 s, just past the timeout.
    frame(character, 10); // 16 frames > 0.25 s
    EXPECT_FALSE(character->isJumping());
    frame(character, 5); // gravity takes 1/6 m/s a frame now
    EXPECT_LT(velocityY(character), 9.5f);

    frame(character, 200);
    ASSERT_TRUE(character->isGrounded());
    character->jump();
    frame(character, 2);
    // Two frames into the second jump the release stops the hold; three frames of gravity then
    // take the speed to about 10 - 3/6 = 9.5.
    character->endJump();
    EXPECT_FALSE(character->isJumping());
    frame(character, 3);
    EXPECT_LT(velocityY(character), 9.6f);
}

// Each case sets the jump limit and the ground rule, starts on or off the ground, tries a number
// of jumps and expects how many were counted; a counter of "0" means no limit.
TEST_F(CharacterTest, JumpCounterAndJumpFromGroundDecideWhichJumpsStart) {
    struct Case {
        const char* counter;
        const char* fromGround;
        bool startOnGround;
        int attempts;
        int expectedCount;
    };
    const Case cases[] = {
        {"2", "0", true, 3, 2},  // one jump from the ground, one in the air, the third refused
        {"2", "0", false, 3, 2}, // without the ground rule the first may start in the air
        {"0", "0", false, 5, 5}, // no limit
        {"2", "1", false, 2, 0}, // the ground rule refuses a first jump in the air
        {"2", "1", true, 3, 2},  // one from the ground, one in the air
        {"0", "1", true, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("counter ") + c.counter + " from ground " + c.fromGround);
        // Each case starts from a cleared controller and, at its end, a new world, so no object or
        // body carries over into the next case.
        controller()->clean();
        Character* character = build({{"Jump Counter", c.counter}, {"Jump From Ground", c.fromGround}});
        // land sets the ground state directly, with no physics involved, so the count depends only
        // on the jump rules.
        character->land(c.startOnGround);
        for (int i = 0; i < c.attempts; ++i) {
            character->jump();
            // Leaving the ground after each take-off makes every later attempt an air jump.
            character->land(false); // in the air after take-off
        }
        EXPECT_EQ(character->jumpCount(), c.expectedCount);
        // Landing resets the count to 0 whatever the case.
        character->land(true);
        EXPECT_EQ(character->jumpCount(), 0);
        // The objects are told before the old world is freed and replaced with one that has the
        // usual -10 gravity.
        QNPObject::worldWillBeDestroyed(world.get());
        world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    }
}

// A jump force of {0,0} must leave count, jumping flag and state untouched and must not even play
// the jump sound.
TEST_F(CharacterTest, AZeroJumpForceDoesNothing) {
    int sounds = 0;
    QNPObjectAsset::SoundHooks hooks;
    // The hook counts each effect played, so a silent jump leaves the count at 0.
    hooks.playEffect = [&](QNModel*) { return ++sounds; };
    QNPObjectAsset::setSoundHooks(hooks);
    // Model 90 is a sound model, made the target of the character's Jump Sound attribute below.
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 90));
    Character* character = build({{"Jump Force", "{0,0}"}}, "");
    static_cast<QNPAttributeSound*>(character->characterAsset()->attributeNamed("Jump Sound"))
        ->setTarget(controller()->modelById(90));
    character->jump();
    EXPECT_EQ(character->jumpCount(), 0);
    EXPECT_FALSE(character->isJumping());
    EXPECT_EQ(character->state(), Character::kStateIdle);
    EXPECT_EQ(sounds, 0);
    // Restoring the default hooks keeps later tests from calling into this test's lambda after its
    // locals are gone.
    QNPObjectAsset::setSoundHooks(QNPObjectAsset::SoundHooks());
}

// With gravity off, forced movement at game speed 2 for 10 frames reaches 20 m/s unclamped, or
// stops at 5 under a Max Speed of {5,0}.
TEST_F(CharacterTest, MaximumSpeedClampsTheForcedRunAndZeroMeansNoClamp) {
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    for (const char* maxSpeed : {"{5,0}", "{0,0}"}) {
        SCOPED_TRACE(maxSpeed);
        controller()->clean();
        // The game speed stays 0 while the character is built, so it only starts moving once the
        // loop sets it to 2.
        parameters()->currentGameSpeed = 0.0f;
        Character* character = build({{"Max Speed", maxSpeed}, {"Forced Movement", "1"}});
        parameters()->currentGameSpeed = 2.0f; // adds 2 m/s along +x every frame
        frame(character, 10);
        if (std::string(maxSpeed) == "{5,0}")
            EXPECT_FLOAT_EQ(velocityX(character), 5.0f);
        else
            EXPECT_NEAR(velocityX(character), 20.0f, 1e-3f);
        // The forced run acts along x only, so y stays exactly 0.
        EXPECT_FLOAT_EQ(velocityY(character), 0.0f);
        QNPObject::worldWillBeDestroyed(world.get());
        world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
    }
}

// With no floor and no gravity the character is airborne throughout, so the 0.5 x air drag applies
// on every frame.
TEST_F(CharacterTest, SteeringAddsTheMoveSpeedAndAirDragScalesItOffTheGround) {
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    Character* character = build({{"Max Speed", "{8,0}"}, {"Air Drag", "{0.5,1}"}});
    // A nonzero move vector switches the state to moving and sets the moving flag; a zero vector
    // switches it back to idle.
    character->setMoveVector(CCPoint(1.0f, 0.0f));
    EXPECT_EQ(character->state(), Character::kStateMoving);
    EXPECT_TRUE(character->hasFlag(Character::kFlagMoving));
    frame(character, 1);
    EXPECT_NEAR(velocityX(character), 4.0f, 1e-4f); // 1 x 8 x 1.25 = 10, clamped to 8, halved
    frame(character, 1);
    EXPECT_NEAR(velocityX(character), 4.0f, 1e-4f); // 4 + 10, clamped to 8, halved
    character->setMoveVector(CCPoint(0.0f, 0.0f));
    EXPECT_EQ(character->state(), Character::kStateIdle);
}

// Not-a-number steering, moves, placements and shared gameplay parameters must leave velocity and
// positions finite.
TEST_F(CharacterTest, SteeringOrSpeedsThatAreNotNumbersNeverReachTheBody) {
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    Character* character = build({{"Max Speed", "{5,5}"}});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN component is stored as 0, and the vector no longer counts as movement.
    character->setMoveVector(CCPoint(nan, 1.0f));
    EXPECT_EQ(character->moveVector().x, 0.0f);
    EXPECT_FALSE(character->hasFlag(Character::kFlagMoving));
    character->moveBy(nan, 0.0f);
    character->setMoveVector(CCPoint(1.0f, 0.0f));
    // These shared parameters are fed in as NaN for the next three frames.
    parameters()->moveSpeed = CCPoint(nan, nan);
    parameters()->currentGameSpeed = nan;
    parameters()->gameAngleDirection = nan;
    frame(character, 3);
    EXPECT_TRUE(std::isfinite(velocityX(character)));
    EXPECT_TRUE(std::isfinite(velocityY(character)));
    EXPECT_TRUE(std::isfinite(character->getPositionX()));
    // Placing at a NaN x must still leave the body at a finite position.
    character->placeAt(nan, 0.0f);
    EXPECT_TRUE(std::isfinite(character->body()->GetPosition().x));
}

// Starting at 40 points, the character falls 20 points to the floor; the landing raises a pending
// bounce, and the frame after applies exactly the 6 m/s bounce force and clears the flag.
TEST_F(CharacterTest, LandingWithABounceForceBouncesAtExactlyThatVelocity) {
    floor();
    Character* character = build({{"Bounce Force", "{0,6}"}}, "", {}, CCPoint(0, 40));
    bool bounced = false;
    // The loop stops at the first bounce, or after 120 frames if none happens, so a missing bounce
    // fails the check after the loop.
    for (int i = 0; i < 120 && !bounced; ++i) {
        frame(character, 1);
        if (character->hasFlag(Character::kFlagBouncePending)) {
            frame(character, 1);
            EXPECT_NEAR(velocityY(character), 6.0f, 1e-3f);
            EXPECT_FALSE(character->hasFlag(Character::kFlagBouncePending));
            bounced = true;
        }
    }
    EXPECT_TRUE(bounced);

    // A landing during a jump ends the jump.
    character->jump();
    ASSERT_TRUE(character->isJumping());
    // Leaving and then touching the ground mid-jump ends the jump and arms another bounce.
    character->land(false);
    character->land(true);
    EXPECT_FALSE(character->isJumping());
    EXPECT_TRUE(character->hasFlag(Character::kFlagBouncePending));
}

// A platform the character stands on counts as ground only if it is not a decoration and its
// destroy type is kDestroyNo or kDestroyEnemyCollision.
TEST_F(CharacterTest, DecorationsAndObjectsThatDestroyCharactersAreNotGround) {
    struct Case {
        const char* destroy;
        const char* objectType;
        bool ground;
    };
    const Case cases[] = {
        {"kDestroyNo", nullptr, true},
        {"kDestroyEnemyCollision", nullptr, true},
        {"kDestroyCollision", nullptr, false},
        {"kDestroyAllCollision", nullptr, false},
        {"kDestroyNo", "kDecorationObjectType", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.destroy) + (c.objectType ? c.objectType : ""));
        controller()->clean();
        // Each platform is 2000 by 20 points centred 10 below 0, so its top is at y = 0 like the
        // usual floor.
        platform(CCPoint(0, -10), CCSize(2000, 20), c.destroy, c.objectType);
        // The character starts with its bottom 10 points above the platform and settles within the
        // 60 frames.
        Character* character = build({}, "", {}, CCPoint(0, 30));
        frame(character, 60);
        EXPECT_NEAR(bodyY(character), 20.0f, 1.0f); // it stands on it all the same
        EXPECT_EQ(character->isGrounded(), c.ground);
        QNPObject::worldWillBeDestroyed(world.get());
        world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    }
}

// The image flips only when the steering x goes past 0.1 in magnitude: -0.05 and exactly -0.1 keep
// the scale 1, -0.5 flips it, 0.05 cannot flip it back, 0.5 does, and 0 keeps the last direction.
TEST_F(CharacterTest, ImageDirectionTurnsTheImageOnlyPastATenthOfFullSteering) {
    Character* character = build({{"Image Direction", "1"}});
    const struct {
        float x;
        float scaleX;
    } steps[] = {{-0.05f, 1.0f}, {-0.1f, 1.0f}, {-0.5f, -1.0f}, {0.05f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}};
    for (const auto& s : steps) {
        character->setMoveVector(CCPoint(s.x, 0.0f));
        EXPECT_FLOAT_EQ(character->getScaleX(), s.scaleX) << s.x;
    }
    controller()->clean();
    QNPObject::worldWillBeDestroyed(world.get());
    world = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
    // With Image Direction off, even full left steering keeps the scale at 1.
    Character* fixed = build({{"Image Direction", "0"}});
    fixed->setMoveVector(CCPoint(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(fixed->getScaleX(), 1.0f);
}

// Each box is 1 m wide, centred 1.45 m away, so its near edge at 0.95 m overlaps the character's 1
// m half-width by 0.05 m on that side.
TEST_F(CharacterTest, PlaceAtCarriesTheDynamicBodiesItTouchesAndLeavesStaticOnesBehind) {
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    Character* character = build({}, "", {}, CCPoint(0, 0));
    auto box = [&](b2BodyType type, float x) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(x, 0.0f);
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&shape, 1.0f);
        return body;
    };
    b2Body* carried = box(b2_dynamicBody, 1.45f); // overlaps the character's right side (1 m)
    b2Body* wall = box(b2_staticBody, -1.45f);
    // One step makes the world find the overlaps as contacts before placeAt looks for them.
    world->Step(kFrame, 6, 6);
    const b2Vec2 carriedBefore = carried->GetPosition();
    // The target (200, 40) points is (10, 2) m at 20 points a metre; the shift is taken before the
    // move so the carried body can be checked against it.
    const b2Vec2 shift = b2Vec2(10.0f, 2.0f) - character->body()->GetPosition();
    character->placeAt(200.0f, 40.0f);
    EXPECT_NEAR(character->body()->GetPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(character->body()->GetPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(carried->GetPosition().x - carriedBefore.x, shift.x, 1e-5f);
    EXPECT_NEAR(carried->GetPosition().y - carriedBefore.y, shift.y, 1e-5f);
    // The static wall keeps its exact position.
    EXPECT_FLOAT_EQ(wall->GetPosition().x, -1.45f);
    EXPECT_FLOAT_EQ(wall->GetPosition().y, 0.0f);
}

// Direct movement builds a second body as the anchor of a mouse joint that pulls the character
// toward its target, and that body must go away with the character.
TEST_F(CharacterTest, DirectMovementPullsTheBodyToItsAnchorAndTheAnchorBodyGoesWithTheCharacter) {
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    const int before = bodyCount();
    Character* character = build({{"Direct Movement", "1"}, {"Max Speed", "{2,3}"}}, "", {}, CCPoint(0, 0));
    ASSERT_NE(character->joint(), nullptr);
    EXPECT_EQ(bodyCount(), before + 2); // the character and the anchor the joint hangs from
    EXPECT_FLOAT_EQ(character->joint()->GetMaxForce(), Character::kJointMaxForce);
    float stiffness = 0, damping = 0;
    // The joint's stiffness and damping must be those of a 10 Hz, damping ratio 1 spring between
    // the anchor body and the character.
    b2LinearStiffness(stiffness, damping, 10.0f, 1.0f, character->joint()->GetBodyA(), character->body());
    EXPECT_FLOAT_EQ(character->joint()->GetStiffness(), stiffness);
    EXPECT_FLOAT_EQ(character->joint()->GetDamping(), damping);

    character->moveBy(10.0f, 0.0f); // 20 points at move speed 2
    EXPECT_FLOAT_EQ(character->anchor().x, 20.0f);
    EXPECT_EQ(character->state(), Character::kStateMoving);
    // The box the world sees is where the character is headed.
    EXPECT_NEAR(character->fixtureBounds().lowerBound.x, 1.0f - 1.0f - b2_polygonRadius, 1e-4f);
    // One second of pulling brings the node within half a point of the anchor.
    frame(character, 60);
    EXPECT_NEAR(character->getPositionX(), 20.0f, 0.5f);

    // Disabling drops the joint's force to 0 so it stops pulling; enabling restores the full
    // force.
    character->setEnabled(false);
    EXPECT_FLOAT_EQ(character->joint()->GetMaxForce(), 0.0f);
    character->setEnabled(true);
    EXPECT_FLOAT_EQ(character->joint()->GetMaxForce(), Character::kJointMaxForce);

    // The character is taken out of the fixture's kept list so it is not released twice, then its
    // last references are dropped, which must also destroy both bodies.
    kept.erase(std::find(kept.begin(), kept.end(), character));
    character->removeFromParentAndCleanup(true);
    character->release();
    CCPoolManager::sharedPoolManager()->pop(); // the factory's autorelease
    CCPoolManager::sharedPoolManager()->push();
    EXPECT_EQ(bodyCount(), before);
}

// The relay finds the character among a contact's two fixtures, passes the other object to its
// preSolve, and records what preSolve left on the contact.
TEST_F(CharacterTest, PreSolveSkipsCharacterUnitsAndSpawnersAndTakesFrictionFromTheSlope) {
    struct Relay : b2ContactListener {
        void PreSolve(b2Contact* contact, const b2Manifold* old) override {
            QNPObject* a = QNPObject::fromFixture(contact->GetFixtureA());
            QNPObject* b = QNPObject::fromFixture(contact->GetFixtureB());
            auto* character =
                dynamic_cast<Character*>(a) ? dynamic_cast<Character*>(a) : dynamic_cast<Character*>(b);
            if (!character) return;
            character->preSolve(character == a ? b : a, contact, old);
            enabled = contact->IsEnabled();
            friction = contact->GetFriction();
        }
        bool enabled = true;
        float friction = -1;
    } relay;
    world->SetContactListener(&relay);
    QNPObjectAssetUnit* ground = floor();
    // Starting at 20 points, the character already rests on the floor, so the contact takes the
    // 0.5 platform friction.
    Character* character = build({{"Platform Friction", "0.5"}}, "", {}, CCPoint(0, 20));
    frame(character, 5);
    EXPECT_TRUE(relay.enabled);
    EXPECT_NEAR(relay.friction, 0.5f, 1e-4f);

    // Once the ground counts as a character unit, preSolve disables the contact.
    ground->setKind(QNPObject::kKindUnit | QNPObject::kKindCharacter);
    frame(character, 1);
    EXPECT_FALSE(relay.enabled);
    world->SetContactListener(nullptr);
}

// With a lean force of 2 each way and rotation drag 0.5: no lean halves a spin of 1 to 0.5; left
// adds 2 to make 3; right subtracts 2 to make -1; left at strength 0.5 adds 1 to make 2; and spins
// of -6 with left and 6 with right come back unchanged.
TEST_F(CharacterTest, LeaningAddsTheLeanForcesUpToASpinAndLettingGoAppliesTheRotationDrag) {
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    Character* character = build({{"Fixed Rotation", "0"},
                                  {"Left Lean Force", "2"},
                                  {"Right Lean Force", "2"},
                                  {"Rotation Drag", "0.5"}});
    const struct {
        bool left, right;
        float strength, spin, expected;
    } cases[] = {
        {false, false, 1.0f, 1.0f, 0.5f}, {true, false, 1.0f, 1.0f, 3.0f},   {false, true, 1.0f, 1.0f, -1.0f},
        {true, false, 0.5f, 1.0f, 2.0f},  {true, false, 1.0f, -6.0f, -6.0f}, {false, true, 1.0f, 6.0f, 6.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << c.right << " " << c.strength << " " << c.spin);
        character->setLeanLeft(c.left);
        character->setLeanRight(c.right);
        character->setLeanStrength(c.strength);
        // The spin is set anew for each case, so the cases do not depend on each other.
        character->body()->SetAngularVelocity(c.spin);
        frame(character, 1);
        EXPECT_NEAR(character->body()->GetAngularVelocity(), c.expected, 1e-4f);
    }
}

// Auto Tilt is an asset attribute, not a gameplay setting; a character pulled to the right must
// tilt clockwise by no more than a quarter turn.
TEST_F(CharacterTest, AutoTiltLeansADirectlyMovedCharacterIntoItsRun) {
    world->SetGravity(b2Vec2(0.0f, 0.0f));
    Character* character = build({{"Direct Movement", "1"}, {"Fixed Rotation", "0"}, {"Max Speed", "{4,0}"}},
                                 value("Auto Tilt", "1"), {}, CCPoint(0, 0));
    // At the x move speed of 4, a move of 50 puts the anchor 200 points ahead.
    character->moveBy(50.0f, 0.0f); // the anchor jumps 200 points ahead
    frame(character, 10);
    ASSERT_GT(character->body()->GetLinearVelocity().x, 0.0f);
    EXPECT_LT(character->tilt(), 0.0f); // running right tilts clockwise
    EXPECT_GE(character->tilt(), -3.14159265f / 2.0f);
    EXPECT_LT(character->body()->GetAngle(), 0.0f);
}

} // namespace
