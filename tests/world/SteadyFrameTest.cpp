// A running world's steady frame makes no heap allocation: a character standing on a platform
// among physics boxes and decorations, jumping through the world's input controller and landing
// again, with the director stepped frame by frame. Heap allocations are counted by replacing the
// global operator new in this test binary.

#include "AllocationCounting.h"
#include "WorldTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNModelUnit.h"
#include "presentation/QNModelAnimation.h"
#include "shell/QNInputActions.h"

using namespace cocos2d;
using namespace worldtest;

namespace {

class SteadyFrame : public WorldTest {
protected:
    template <typename T> T* make(const char* className) {
        auto* model = dynamic_cast<T*>(navtest::controller()->createModel(className));
        EXPECT_NE(model, nullptr) << className;
        return model;
    }
    QNModelAssetObstacle* obstacle(CCSize size) {
        auto* asset = make<QNModelAssetObstacle>("QNModelAssetObstacle");
        asset->setIdleAnimation(make<QNModelAnimation>("QNModelAnimation"), size, CCPointZero);
        return asset;
    }
    void unit(QNModelLevelSection* s, QNModelAssetObstacle* asset, const char* type, CCPoint at) {
        auto* placed = make<QNModelObjectAssetUnit>("QNModelObjectAssetUnit");
        placed->setAsset(asset);
        placed->setObjectType(type);
        placed->setPosition(at);
        s->addChild(placed);
    }
    /// A still world (no scrolling) whose one section holds a ground, a ledge with a physics box,
    /// decorations and a character that jumps 10 m/s.
    void buildWorld() {
        QNModelScreenScene* model = worldModel("W");
        model->gravityAttribute()->set(CCPoint(0, -20));
        setSpeeds(model, 0, 0, 0);
        QNModelLevelSection* s = section(model, 1200, 0, 0, 1);
        auto* asset = make<QNModelAssetCharacter>("QNModelAssetCharacter");
        asset->collisionShape()->makeDefault(CCSize(40, 40), CCPointZero);
        auto* handling =
            make<QNModelComponentCharacterGameplaySettings>("QNModelComponentCharacterGameplaySettings");
        static_cast<QNPAttributePoint*>(handling->attributeNamed("Max Speed"))->set(CCPoint(0, 0));
        static_cast<QNPAttributePoint*>(handling->attributeNamed("Bounce Force"))->set(CCPoint(0, 0));
        static_cast<QNPAttributePoint*>(handling->attributeNamed("Jump Force"))->set(CCPoint(0, 10));
        static_cast<QNPAttributeFloat*>(handling->attributeNamed("Jump Timeout"))->set(0.2f);
        static_cast<QNPAttributeBoolean*>(handling->attributeNamed("Fixed Rotation"))->set(true);
        asset->addComponent(handling);

        unit(s, obstacle(CCSize(1200, 40)), "kPlatformObjectType", CCPoint(600, 20));
        unit(s, obstacle(CCSize(200, 20)), "kPlatformObjectType", CCPoint(700, 400));
        unit(s, obstacle(CCSize(30, 30)), "kPhysicsObjectType", CCPoint(690, 430));
        for (int i = 0; i < 3; ++i)
            unit(s, obstacle(CCSize(24, 48)), "kDecorationObjectType", CCPoint(100.0f + 300.0f * (float)i, 64));
        auto* placed = make<QNModelObjectAssetCharacter>("QNModelObjectAssetCharacter");
        placed->setAsset(asset);
        placed->setPosition(CCPoint(300, 70));
        s->addChild(placed);
    }
};

TEST_F(SteadyFrame, RunningJumpingAndLandingAllocateNothing) {
    buildWorld();
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    QNPInputController* input = world->inputController();
    ASSERT_EQ(input->characters()->count(), 1u);
    auto* character = static_cast<QNPObject*>(input->characters()->objectAtIndex(0));
    runFrames(120); // everything at rest, the character on the ground
    const int objects = (int)world->gameLayer()->getChildrenCount();
    const float groundY = character->getPositionY();

    float highest = groundY;
    long allocations = 0;
    int firstAllocating = -1;
    for (int i = 0; i < 240; ++i) {
        g_allocations = 0;
        g_countAllocations = true;
        if (i % 120 == 0) input->actionPressed(qn::kActionJump, nullptr);
        if (i % 120 == 10) input->actionReleased(qn::kActionJump, nullptr);
        director()->mainLoop(kFrame);
        g_countAllocations = false;
        if (g_allocations != 0 && firstAllocating < 0) firstAllocating = i;
        allocations += g_allocations;
        highest = std::max(highest, character->getPositionY());
    }
    EXPECT_EQ(allocations, 0) << "first in frame " << firstAllocating;
    // It did jump, twice, and stands where it started among the same objects.
    EXPECT_GT(highest, groundY + 50.0f);
    EXPECT_NEAR(character->getPositionY(), groundY, 1.0f);
    EXPECT_TRUE(input->hasPlayingCharacter());
    EXPECT_EQ((int)world->gameLayer()->getChildrenCount(), objects);
}

} // namespace
