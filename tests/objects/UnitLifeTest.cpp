// A unit's death: reached twice (kill-all walks a dying parent's children too), it dies once and
// never comes back from destroyed.

#include "ObjectTestSupport.h"
#include "model/QNPAttributeReference.h"
#include "objects/QNPObjectAssetUnit.h"
#include "presentation/QNPAnimationObject.h"

namespace {

class UnitLifeTest : public objecttest::ObjectTest {};

TEST_F(UnitLifeTest, DyingTwiceDiesOnceAndDestroyedStaysDestroyed) {
    int deathSounds = 0;
    QNPObjectAsset::SoundHooks hooks;
    // The hook returns the running count, so each death effect played raises deathSounds by one
    // and the test can see whether the sound ran more than once.
    hooks.playEffect = [&](QNModel*) { return ++deathSounds; };
    QNPObjectAsset::setSoundHooks(hooks);
    QNModelAssetObstacle* asset = obstacle();
    // Giving the asset both a defeated animation and a death sound means the dying path has a node
    // to attach and a sound to play, so a repeated death would show as a second sound.
    static_cast<QNPAttributeAnimation*>(asset->attributeNamed("Defeated Animation"))
        ->setTarget(make<QNModelAnimation>("QNModelAnimation"));
    static_cast<QNPAttributeSound*>(asset->attributeNamed("Death Sound"))->setTarget(make<QNModel>("QNModelSound"));
    QNPObjectAssetUnit* enemy = keep(QNPObjectAssetUnit::create(unit(asset)));
    ASSERT_NE(enemy->defeatedNode(), nullptr);

    enemy->setState(QNPObject::kStateDying);
    // A second dying call, as when kill-all reaches a child of a dying parent, must not restart
    // the death.
    enemy->setState(QNPObject::kStateDying);
    EXPECT_EQ(deathSounds, 1);
    EXPECT_EQ(enemy->defeatedNode()->getParent(), enemy);
    enemy->setState(QNPObject::kStateDestroyed);
    // Once destroyed, a later dying call leaves the state at destroyed and the defeated node stays
    // detached.
    enemy->setState(QNPObject::kStateDying);
    EXPECT_EQ(enemy->state(), QNPObject::kStateDestroyed);
    EXPECT_EQ(enemy->defeatedNode()->getParent(), nullptr);
    EXPECT_EQ(deathSounds, 1);
    // Empty hooks go back in because the lambda captures the local deathSounds by reference and
    // must not be called once this test returns.
    QNPObjectAsset::setSoundHooks(QNPObjectAsset::SoundHooks());
}

} // namespace
