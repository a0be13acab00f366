// Damage between the player character and units: what the character deals (nothing, or 99 while
// invincible), what it takes, contacts in a real Box2D world through the world's contact listener,
// and a death that comes while the character is invincible.

#include "CharacterTestSupport.h"
#include "objects/QNComponentHealth.h"
#include "objects/QNDamage.h"
#include "objects/QNModelComponentHealth.h"
#include "world/QNPContactListener.h"

using namespace cocos2d;
using namespace charactertest;

namespace {

using Character = QNPObjectAssetCharacter;

class CharacterDamage : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        world->SetContactListener(&listener);
    }
    /// A character whose asset carries a health component (a second build of the placed model, so
    /// that the component is on the asset when the character is made).
    Character* withHealth(float health, float deathDelay) {
        Character* first = build({}, "", {}, CCPoint(-1000, 1000));
        auto* model = make<QNModelComponentHealth>("QNModelComponentHealth");
        model->setValues(health, 1.0f, deathDelay);
        first->characterAsset()->addComponent(model);
        first->setState(QNPObject::kStateDestroyed);
        auto* character = keep(dynamic_cast<Character*>(createObject(controller()->modelById(70))));
        if (!character) return nullptr;
        layer->addChild(character, 5);
        character->setGameLayer(layer);
        character->createBody(world.get(), true);
        character->update(0.0f);
        return character;
    }

    QNPContactListener listener;
};

TEST_F(CharacterDamage, ACharacterHurtsOnlyWhileInvincibleAndIsHurtOnlyWhileNot) {
    Character* hero = build();
    QNPObjectAssetUnit* enemy = platform(CCPoint(500, 0), CCSize(40, 40), "kDestroyCollision");
    qn::applyDamage(hero, enemy);
    EXPECT_FALSE(enemy->isKilled()) << "a plain character deals 0";
    hero->setInvincible(true);
    qn::applyDamage(enemy, hero);
    EXPECT_FALSE(hero->isKilled());
    qn::applyDamage(hero, enemy);
    EXPECT_TRUE(enemy->isKilled()) << "an invincible one deals 99";
    hero->setInvincible(false);
    qn::applyDamage(enemy, hero);
    EXPECT_TRUE(hero->isKilled());
}

TEST_F(CharacterDamage, LandingOnAnEnemyKillsTheCharacterAndAnInvincibleOneKillsTheEnemy) {
    Character* hero = build();
    QNPObjectAssetUnit* enemy = platform(CCPoint(0, -10), CCSize(400, 20), "kDestroyCollision");
    int frames = 0;
    while (hero->state() != QNPObject::kStateDestroyed && frames < 120) frame(hero), ++frames;
    EXPECT_EQ(hero->state(), QNPObject::kStateDestroyed);
    EXPECT_FALSE(enemy->isKilled());

    // Rebuilt over a fresh enemy, invincible this time.
    hero->destroyBody();
    Character* second = build({}, "", {}, CCPoint(600, 100));
    second->setInvincible(true);
    QNPObjectAssetUnit* victim = platform(CCPoint(600, -10), CCSize(400, 20), "kDestroyCollision");
    frames = 0;
    while (!victim->isKilled() && frames < 120) frame(second), ++frames;
    EXPECT_TRUE(victim->isKilled());
    EXPECT_NE(second->state(), QNPObject::kStateDestroyed);
}

TEST_F(CharacterDamage, AKillThatArrivesWhileInvincibleWaitsUntilInvincibilityEnds) {
    Character* hero = withHealth(1.0f, 0.5f);
    ASSERT_NE(hero, nullptr);
    QNPObjectAssetUnit* enemy = platform(CCPoint(500, 500), CCSize(40, 40), "kDestroyCollision");
    qn::applyDamage(enemy, hero);
    // Health is gone; an invincibility picked up during the death delay cannot save it.
    hero->setInvincible(true);
    for (int i = 0; i < 60; ++i) hero->update(kFrame);
    EXPECT_NE(hero->state(), QNPObject::kStateDying);
    EXPECT_NE(hero->state(), QNPObject::kStateDestroyed);
    EXPECT_TRUE(hero->isKilled());
    hero->setInvincible(false);
    hero->update(kFrame);
    EXPECT_EQ(hero->state(), QNPObject::kStateDestroyed);
}

} // namespace
