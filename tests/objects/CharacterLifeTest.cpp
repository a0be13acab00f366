// The player character's gun, looks and life: the hidden shooter built from the bullet animation,
// the animation shown for each state, death with its camera effects, fall and defeated animation,
// invincibility, leaving the world when destroyed, and the icons older projects kept on the asset.

#include <algorithm>

#include "CharacterTestSupport.h"
#include "model/QNPAttributePoint.h"
#include "presentation/QNPAnimationObject.h"
#include "shell/QNInputActions.h"

using namespace cocos2d;
using namespace charactertest;

namespace {

using Character = QNPObjectAssetCharacter;

TEST_F(CharacterTest, WithoutBulletFramesThereIsNoGunAndShootingOnlyChangesTheLook) {
    // A bullet animation of length 0 gives no gun, while the shooting animation still exists.
    Character* character = build({}, "", {{"Shooting Animation", 1.0f}, {"Bullet Animation", 0.0f}});
    EXPECT_EQ(character->gun(), nullptr);
    character->setShooting(true);
    EXPECT_EQ(character->state(), Character::kStateShooting);
    // The state changes at once, but the shooting node's visibility changes only on the next
    // update.
    character->update(kFrame);
    EXPECT_TRUE(character->shootingNode()->isVisible());
    character->setShooting(false);
    EXPECT_EQ(character->state(), Character::kStateIdle);
    character->update(kFrame);
    EXPECT_FALSE(character->shootingNode()->isVisible());
}

TEST_F(CharacterTest, TheGunRidesAlongAsAHiddenUnitAndFiresEveryQuarterSecondWhileShooting) {
    std::vector<QNPObjectAsset*> shots;
    // The static spawn hook records each copy the gun spawns.
    QNPObjectAssetUnit::setSpawnHandler([&](QNPObjectAssetUnit*, QNPObjectAsset* copy) {
        shots.push_back(copy);
        return true;
    });
    Character* character = build({}, "", {{"Bullet Animation", 0.5f}});
    QNPObjectAssetUnit* gun = character->gun();
    ASSERT_NE(gun, nullptr);
    // The gun is a child of the character and a spawning unit with a sensor body; it moves at 60
    // in x, collides with nothing and carries the enemy-collision destroy key.
    EXPECT_EQ(gun->getParent(), character);
    EXPECT_TRUE(gun->isSpawning());
    EXPECT_TRUE(gun->hasKind(QNPObject::kKindUnit));
    EXPECT_FALSE(gun->kind() & QNPObject::kKindCharacter); // never counted as a character
    ASSERT_NE(gun->body(), nullptr);
    EXPECT_TRUE(gun->body()->GetFixtureList()->IsSensor());
    EXPECT_EQ(gun->unitModel()->destroyTypeKey(), "kDestroyEnemyCollision");
    EXPECT_EQ(gun->unitModel()->collisionType(), "kNoCollision");
    EXPECT_FLOAT_EQ(gun->unitModel()->linearVelocityAttribute()->value().x, 60.0f);

    frame(character, 10);
    EXPECT_TRUE(shots.empty()); // nothing before the shoot action
    character->setShooting(true);
    frame(character, 35); // shots at once, after 0.25 s and after 0.5 s
    EXPECT_EQ(shots.size(), 3u);
    for (QNPObjectAsset* shot : shots)
        EXPECT_TRUE(shot->hasKind(QNPObject::kKindUnit | QNPObject::kKindSpawned));
    character->setShooting(false);
    // After shooting stops, 30 more frames add no shots.
    frame(character, 30);
    EXPECT_EQ(shots.size(), 3u);

    // The gun's body follows the character.
    character->body()->SetTransform(b2Vec2(5.0f, 5.0f), 0.0f);
    frame(character, 1);
    EXPECT_NEAR(gun->body()->GetPosition().x, character->body()->GetPosition().x, 0.05f);
    EXPECT_NEAR(gun->body()->GetPosition().y, character->body()->GetPosition().y, 0.05f);
}

TEST_F(CharacterTest, EachStateShowsItsAnimationAndTheDefaultStandsInForMissingOnes) {
    Character* character = build({}, "",
                                 {{"Default Animation", 1.0f},
                                  {"Shooting Animation", 1.0f},
                                  {"Jump Animation", 1.0f},
                                  {"Move Animation", 0.0f}});
    // Runs one frame, then returns the single visible animation node; two visible nodes fail the
    // check inside.
    auto shown = [&]() -> QNPAnimationObject* {
        character->update(kFrame);
        QNPAnimationObject* visible = nullptr;
        int count = 0;
        for (QNPAnimationObject* node :
             {character->defaultNode(), character->shootingNode(), character->jumpNode(),
              character->moveNode(), character->defeatedNode()})
            if (node && node->isVisible()) visible = node, ++count;
        EXPECT_LE(count, 1);
        return visible;
    };
    EXPECT_EQ(shown(), character->defaultNode());
    character->setMoveVector(CCPoint(1, 0));
    // The move animation has length 0, so the default node still shows while moving.
    EXPECT_EQ(shown(), character->defaultNode()); // the move animation has no frames
    character->setShooting(true);
    EXPECT_EQ(shown(), character->shootingNode());
    character->jump();
    EXPECT_EQ(shown(), character->jumpNode());
    // Hiding the character hides the animation nodes at once, with no update in between.
    character->setVisible(false);
    for (QNPAnimationObject* node :
         {character->defaultNode(), character->shootingNode(), character->jumpNode()})
        EXPECT_FALSE(node->isVisible());
}

TEST_F(CharacterTest, DeathFlashesShakesFallsThroughThePlatformAloneAndEndsWithTheDefeatedAnimation) {
    QNPObjectAssetUnit* ground = floor();
    Character* character = build(
        {}, value("Camera Flash", "0.5") + value("Camera Shake", "0.75") + value("Fall Attribute", "0.1"),
        {{"Defeated Animation", 0.5f}});
    // Sixty frames let the character settle on the floor before the state changes.
    frame(character, 60);
    character->setShooting(true);
    character->setMoveVector(CCPoint(1, 0));

    // Dying at once flashes 0.5 and shakes 0.75 exactly once, releases the shoot action, zeroes
    // the move vector, starts the fall, shows the defeated node and drops the shadow.
    character->setState(QNPObject::kStateDying);
    EXPECT_EQ(character->state(), QNPObject::kStateDying);
    EXPECT_EQ(recorder.flashes, std::vector<float>{0.5f});
    EXPECT_EQ(recorder.shakes, std::vector<float>{0.75f});
    EXPECT_EQ(recorder.released, std::vector<int>{qn::kActionShoot});
    EXPECT_EQ(character->moveVector().x, 0.0f);
    EXPECT_TRUE(character->isFalling());
    ASSERT_NE(character->defeatedNode(), nullptr);
    EXPECT_EQ(character->defeatedNode()->getParent(), character);
    EXPECT_TRUE(character->defeatedNode()->isVisible());
    EXPECT_FALSE(character->castsShadow());

    // Only 5 follows 4.
    character->setState(Character::kStateIdle);
    // Neither setState nor jump can move the character out of the dying state.
    character->jump();
    EXPECT_EQ(character->state(), QNPObject::kStateDying);

    frame(character, 1);
    EXPECT_FALSE(character->isFalling());
    EXPECT_TRUE(character->body()->GetFixtureList()->IsSensor());
    EXPECT_FALSE(ground->body()->GetFixtureList()->IsSensor());
    // Worked number: a fall attribute of 0.1 times 20 gives an upward speed of 2; the character's
    // fixture becomes a sensor while the ground's stays solid, so only the character passes
    // through.
    EXPECT_NEAR(velocityY(character), 0.1f * 20.0f, 1e-3f); // a hop, then down through the floor

    frame(character, 40); // past the half-second defeated animation
    EXPECT_EQ(character->state(), QNPObject::kStateDestroyed);
    EXPECT_TRUE(logHas("deathAnimationDidEnd --- "));
    EXPECT_EQ(recorder.destroyed, std::vector<QNPObject*>{character});
    frame(character, 40);
    // Forty frames after destruction the body is below y = 0, through the floor.
    EXPECT_LT(bodyY(character), 0.0f);
}

TEST_F(CharacterTest, WithoutADefeatedAnimationDeathEndsAtOnceAndTheGunGoesToo) {
    Character* character = build({}, "", {{"Bullet Animation", 0.5f}});
    QNPObjectAssetUnit* gun = character->gun();
    ASSERT_NE(gun, nullptr);
    character->setState(QNPObject::kStateDying);
    // With no defeated animation, dying turns straight into destroyed, the gun is destroyed with
    // it, and the destruction is recorded once.
    EXPECT_EQ(character->state(), QNPObject::kStateDestroyed);
    EXPECT_EQ(gun->state(), QNPObject::kStateDestroyed);
    EXPECT_EQ(recorder.destroyed, std::vector<QNPObject*>{character});
    EXPECT_FALSE(character->isFalling());
    // Nothing brings it back.
    character->setState(Character::kStateIdle);
    EXPECT_EQ(character->state(), QNPObject::kStateDestroyed);
    EXPECT_EQ(recorder.destroyed.size(), 1u);
}

TEST_F(CharacterTest, AnInvincibleCharacterIgnoresDyingAndKeepsTheKilledFlagForLater) {
    Character* character = build();
    character->setInvincible(true);
    // While invincible the dying request is ignored, with no flash, but the killed flag stays set;
    // the first update after invincibility ends destroys the character, which has no defeated
    // animation.
    character->setState(QNPObject::kStateDying);
    character->setKilled(true);
    character->update(kFrame);
    EXPECT_EQ(character->state(), Character::kStateIdle);
    EXPECT_TRUE(recorder.flashes.empty());
    EXPECT_TRUE(character->isKilled());
    character->setInvincible(false);
    character->update(kFrame);
    EXPECT_EQ(character->state(), QNPObject::kStateDestroyed);
}

TEST_F(CharacterTest, SoundsPlayOnJumpLandShootAndDeathAndTheShootSoundStops) {
    std::vector<unsigned> played, stopped;
    QNPObjectAsset::SoundHooks hooks;
    // Each play returns the running count as its handle (1, 2, 3, …), so a test can match a later
    // stop to the sound that started it.
    hooks.playEffect = [&](QNModel* sound) {
        played.push_back(sound->id());
        return (int)played.size();
    };
    hooks.stop = [&](int id) { stopped.push_back((unsigned)id); };
    QNPObjectAsset::setSoundHooks(hooks);
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 91) + model("QNModelSound", 92) +
                                                   model("QNModelSound", 93) + model("QNModelSound", 94));
    floor();
    Character* character = build();
    QNModelAssetCharacter* asset = character->characterAsset();
    const char* names[] = {"Jump Sound", "Shoot Sound", "Defeated Sound", "Ground Collision"};
    // Sounds 91 to 94 go to jump, shoot, defeat and ground collision, in that order.
    for (unsigned i = 0; i < 4; ++i)
        static_cast<QNPAttributeSound*>(asset->attributeNamed(names[i]))
            ->setTarget(controller()->modelById(91 + i));

    frame(character, 60);
    EXPECT_EQ(played, std::vector<unsigned>{94}); // landed once
    character->jump();
    character->setShooting(true);
    // The shoot sound was the last one played, so its handle equals the count at this point;
    // stopping the shooting must stop that handle.
    const int shootId = (int)played.size();
    character->setShooting(false);
    EXPECT_NE(std::find(stopped.begin(), stopped.end(), (unsigned)shootId), stopped.end());
    character->setState(QNPObject::kStateDying);
    EXPECT_EQ(played, (std::vector<unsigned>{94, 91, 92, 93}));
    // The sound hooks are static, so default ones are put back for later tests.
    QNPObjectAsset::setSoundHooks(QNPObjectAsset::SoundHooks());
}

TEST_F(CharacterTest, IconsKeptOnTheAssetByOlderProjectsBecomeAnIconComponent) {
    writeData("QNModelAnimation.0.attributes.xml",
              model("QNModelAnimation", 80) + model("QNModelAnimation", 81));
    writeData("QNModelAssetCharacter.0.attributes.xml",
              model("QNModelAssetCharacter", 60) + model("QNModelAssetCharacter", 62));
    writeData("QNModelAssetCharacter.0.connections.xml",
              links(60, value("Unlocked Animation", "80") + value("Locked Animation", "81")) +
                  links(62, value("Default Animation", "80")));
    loadAll();
    auto* legacy = dynamic_cast<QNModelAssetCharacter*>(controller()->modelById(60));
    ASSERT_NE(legacy, nullptr);
    auto* icon = dynamic_cast<QNModelComponentCharacterIcon*>(
        legacy->componentOfClass("QNModelComponentCharacterIcon"));
    ASSERT_NE(icon, nullptr);
    // The unlocked link becomes the regular icon and the locked link the locked icon; with no
    // selected link, that slot stays empty, and the new component is registered with the
    // controller under its own id.
    EXPECT_EQ(icon->icon("Regular Icon"), controller()->modelById(80));
    EXPECT_EQ(icon->icon("Locked Icon"), controller()->modelById(81));
    EXPECT_EQ(icon->icon("Selected Icon"), nullptr);
    EXPECT_EQ(controller()->modelById(icon->id()), icon);
    auto* current = dynamic_cast<QNModelAssetCharacter*>(controller()->modelById(62));
    ASSERT_NE(current, nullptr);
    // An asset without the older links gets no icon component.
    EXPECT_EQ(current->componentOfClass("QNModelComponentCharacterIcon"), nullptr);
    // The class table builds the real icon model too.
    EXPECT_NE(dynamic_cast<QNModelComponentCharacterIcon*>(
                  controller()->createModel("QNModelComponentCharacterIcon")),
              nullptr);
}

} // namespace
