// Level sections built into a running world: objects, groups and world buttons made by the
// creation queue, the links between a section's objects once its last child exists, objects
// copied to a teleport, and what leaves the world behind the view.

#include "WorldTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/CCMenu.h"
#include "framework/CCTouchDispatcher.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeReference.h"
#include "navigation/QNModelObjectButton.h"
#include "navigation/QNPObjectButton.h"
#include "objects/QNModelObjectGroup.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNModelUnit.h"
#include "objects/QNPObjectGroup.h"
#include "presentation/QNModelAnimation.h"
#include "world/QNModelLinker.h"
#include "world/QNSectionStreamer.h"

using namespace cocos2d;
using namespace worldtest;

namespace {

class Streaming : public WorldTest {
protected:
    template <typename T> T* make(const char* className) {
        auto* model = dynamic_cast<T*>(navtest::controller()->createModel(className));
        EXPECT_NE(model, nullptr) << className;
        return model;
    }
    /// A unit on a 40-point square obstacle at `at`; a fixed mover unless `physics`.
    QNModelObjectAssetUnit* unit(const CCPoint& at, bool physics = true) {
        if (!m_obstacle) {
            m_obstacle = make<QNModelAssetObstacle>("QNModelAssetObstacle");
            m_obstacle->setIdleAnimation(make<QNModelAnimation>("QNModelAnimation"), CCSize(40, 40), CCPointZero);
        }
        auto* model = make<QNModelObjectAssetUnit>("QNModelObjectAssetUnit");
        model->setAsset(m_obstacle);
        model->movementTypeAttribute()->set(physics ? "kMovementPhysics" : "kMovementLinear");
        model->setPosition(at);
        return model;
    }
    /// A model the factory makes nothing of.
    QNModel* filler() { return make<QNModel>("QNModelLinker"); }
    QNModelLinker* linker(QNModelLevelSection* section, QNModel* a, QNModel* b, float speed = 0) {
        auto* link = make<QNModelLinker>("QNModelLinker");
        link->setObjectA(a);
        link->setObjectB(b);
        static_cast<QNPAttributeFloat*>(link->attributeNamed("Speed"))->set(speed);
        section->addChildLinker(link);
        return link;
    }
    /// The runtime object tagged with `model`'s id anywhere below the game layer, or nullptr.
    static QNPObject* objectOf(QNPScreenScene* world, QNModel* model) {
        return findTagged(world->gameLayer(), (int)model->id());
    }
    static QNPObject* findTagged(CCNode* node, int tag) {
        if (!node->getChildren()) return nullptr;
        for (CCObject* child : node->getChildren()->data()) {
            auto* object = dynamic_cast<QNPObject*>(child);
            if (object && object->getTag() == tag) return object;
            if (QNPObject* found = findTagged(static_cast<CCNode*>(child), tag)) return found;
        }
        return nullptr;
    }
    /// Steps the queue until a section is finished.
    static void build(QNPScreenScene* world) {
        for (int i = 0; i < 100 && !world->streamer().stepCreationQueue(); ++i) {
        }
    }
    /// Places `s` at `distance` and builds it whole.
    static void placeAndBuild(QNPScreenScene* world, QNModelLevelSection* s, float distance = 0) {
        world->streamer().placeSection(s, distance);
        build(world);
    }
    /// A world whose view scrolls `speed` points a frame along +x (its frame wider than the view).
    QNModelScreenScene* scrollingWorld(float speed) {
        QNModelScreenScene* model = worldModel("W", &m_node);
        setSpeeds(model, speed, speed, 0);
        model->setObjectFrameRect(CCRect(-100, -100, 200, 200));
        return model;
    }

    QNModelAssetObstacle* m_obstacle = nullptr;
    QNNodeScene* m_node = nullptr;
};

TEST_F(Streaming, FortyFiveChildrenAreBuiltInThreeStepsAndLinkedInTheThird) {
    QNModelScreenScene* model = worldModel("W");
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    QNModelLevelSection* s = section(model, 500);
    QNModelObjectAssetUnit* a = unit(CCPoint(100, 100));
    QNModelObjectAssetUnit* b = unit(CCPoint(140, 100));
    s->addChild(a);
    for (int i = 0; i < 43; ++i) s->addChild(filler());
    s->addChild(b); // the 45th child: made in the third step
    linker(s, a, b, 2.0f);

    world->streamer().placeSection(s, 1000);
    const int joints = world->physicsWorld()->GetJointCount();
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    ASSERT_NE(objectOf(world, a), nullptr);
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    EXPECT_EQ(objectOf(world, b), nullptr);
    EXPECT_EQ(count("Created motor at"), 0);
    EXPECT_TRUE(world->streamer().stepCreationQueue());
    ASSERT_NE(objectOf(world, b), nullptr);
    EXPECT_EQ(count("Created motor at"), 1);
    ASSERT_EQ(world->physicsWorld()->GetJointCount(), joints + 1);

    // A motor turning at -Speed, pinned where B was placed (the section's offset included).
    auto* joint = static_cast<b2RevoluteJoint*>(world->physicsWorld()->GetJointList());
    EXPECT_EQ(joint->GetBodyA(), objectOf(world, a)->body());
    EXPECT_EQ(joint->GetBodyB(), objectOf(world, b)->body());
    EXPECT_TRUE(joint->IsMotorEnabled());
    EXPECT_FLOAT_EQ(joint->GetMotorSpeed(), -2.0f);
    EXPECT_NEAR(joint->GetAnchorB().x, 1140 * 0.05f, 1e-4);
    EXPECT_NEAR(joint->GetAnchorB().y, 100 * 0.05f, 1e-4);
    EXPECT_EQ(world->streamer().creationQueueLength(), 0u);
}

TEST_F(Streaming, LinkersPairOnlyLivingDistinctObjectsAndNeverMakeALoop) {
    QNModelScreenScene* model = worldModel("W");
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    b2World* physics = world->physicsWorld();
    const int joints = physics->GetJointCount();

    // A powerup without an asset is never created: what hangs on it goes with it.
    QNModelLevelSection* s = section(model, 500);
    auto* missingPowerup = make<QNModelObjectAssetPowerup>("QNModelObjectAssetPowerup");
    QNModelObjectAssetUnit* riderOfMissing = unit(CCPoint(100, 100));
    // A missing second object, or a missing first one that is not a powerup, leaves the other.
    QNModelObjectAssetUnit* keptA = unit(CCPoint(200, 100));
    QNModelObjectAssetUnit* notCreated = unit(CCPoint(0, 0));
    static_cast<QNPAttributeBoolean*>(notCreated->attributeNamed("Hidden"))->set(true);
    QNModelObjectAssetUnit* keptB = unit(CCPoint(300, 100));
    // A fixed mover linked to itself would ride on itself.
    QNModelObjectAssetUnit* lonely = unit(CCPoint(400, 100), false);
    // Two fixed movers linked both ways: the second link would hang the carrier below its rider.
    QNModelObjectAssetUnit* carrier = unit(CCPoint(500, 100), false);
    QNModelObjectAssetUnit* rider = unit(CCPoint(530, 120), false);
    for (QNModel* child : std::vector<QNModel*>{missingPowerup, riderOfMissing, keptA, notCreated, keptB, lonely,
                                                carrier, rider})
        s->addChild(child);
    linker(s, missingPowerup, riderOfMissing);
    linker(s, keptA, notCreated);
    linker(s, notCreated, keptB);
    linker(s, lonely, lonely, 3.0f);
    linker(s, carrier, rider);
    linker(s, rider, carrier);
    placeAndBuild(world, s);

    QNPObject* doomed = objectOf(world, riderOfMissing);
    ASSERT_NE(doomed, nullptr);
    doomed->retain();
    EXPECT_EQ(doomed->state(), QNPObject::kStateDestroyed);
    EXPECT_EQ(doomed->getParent(), world->gameLayer()) << "removed by the fixed step, not torn out";
    for (QNModel* kept : {keptA, keptB, lonely}) {
        ASSERT_NE(objectOf(world, kept), nullptr);
        EXPECT_EQ(objectOf(world, kept)->state(), QNPObject::kStateActive);
    }
    EXPECT_EQ(physics->GetJointCount(), joints) << "no motor for a missing end or an object alone";
    EXPECT_EQ(count("links an object to itself; skipped"), 1);
    EXPECT_EQ(objectOf(world, lonely)->getParent(), world->gameLayer());

    // The rider hangs on the carrier where it was; the link back is skipped.
    QNPObject* carried = objectOf(world, rider);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->getParent(), objectOf(world, carrier));
    EXPECT_EQ(objectOf(world, carrier)->getParent(), world->gameLayer());
    EXPECT_NEAR(carried->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(carried->getPositionY(), 20, 1e-3);
    EXPECT_TRUE(static_cast<QNPObjectAsset*>(carried)->isAttached());
    EXPECT_EQ(count("would hang an object below itself; skipped"), 1);

    runFrames(1);
    EXPECT_EQ(doomed->getParent(), nullptr);
    doomed->release();
}

TEST_F(Streaming, AnEndDestroyedBeforeItsSectionIsFinishedIsNotLinked) {
    QNModelScreenScene* model = worldModel("W");
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    const int joints = world->physicsWorld()->GetJointCount();
    QNModelLevelSection* s = section(model, 500);
    QNModelObjectAssetUnit* a = unit(CCPoint(100, 100));
    QNModelObjectAssetUnit* b = unit(CCPoint(140, 100));
    s->addChild(a);
    for (int i = 0; i < 19; ++i) s->addChild(filler());
    s->addChild(b);
    linker(s, a, b, 1.0f);
    world->streamer().placeSection(s, 0);
    EXPECT_FALSE(world->streamer().stepCreationQueue());
    ASSERT_NE(objectOf(world, a), nullptr);
    objectOf(world, a)->setState(QNPObject::kStateDestroyed);
    runFrames(1); // the fixed step takes it away; the queue step then finishes the section
    EXPECT_EQ(objectOf(world, a), nullptr);
    ASSERT_NE(objectOf(world, b), nullptr);
    EXPECT_EQ(world->streamer().creationQueueLength(), 0u);
    EXPECT_EQ(world->physicsWorld()->GetJointCount(), joints);
    EXPECT_EQ(count("Created motor at"), 0);
}

TEST_F(Streaming, ASectionsGroupStaysWhileItsMembersDoAndLeavesBehindTheView) {
    QNModelScreenScene* model = scrollingWorld(20);
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    QNModelLevelSection* s = section(model, 100000, 0, 1e9f);
    QNModelObjectAssetUnit* near = unit(CCPoint(700, 300));
    QNModelObjectAssetUnit* far = unit(CCPoint(1500, 300));
    auto* groupModel = make<QNModelObjectGroup>("QNModelObjectGroup");
    groupModel->addMember(near);
    groupModel->addMember(far);
    groupModel->setDepth(4);
    s->addChild(groupModel);
    s->addChild(near);
    s->addChild(far);
    placeAndBuild(world, s);

    QNPObjectGroup* group = nullptr;
    for (CCObject* child : world->gameLayer()->getChildren()->data())
        if (auto* g = dynamic_cast<QNPObjectGroup*>(child)) group = g;
    ASSERT_NE(group, nullptr);
    group->retain();
    EXPECT_EQ(group->kind(), QNPObject::kKindGroup);
    EXPECT_EQ(group->getZOrder(), 4);
    EXPECT_EQ(group->gameLayer(), world->gameLayer());
    EXPECT_EQ(group->getPosition(), CCPointZero) << "the section's offset is its members'";
    const CCRect bounds = group->boundingBox();
    EXPECT_LE(bounds.getMinX(), 700);
    EXPECT_GE(bounds.getMaxX(), 1500);

    // The view scrolls 20 points a frame: the nearer member goes first, the group with the last.
    QNPObject* farObject = objectOf(world, far);
    ASSERT_NE(farObject, nullptr);
    farObject->retain();
    int frames = 0;
    while (farObject->getParent() && frames < 400) {
        runFrames(1);
        ++frames;
        if (farObject->getParent()) {
            EXPECT_EQ(group->getParent(), world->gameLayer()) << frames;
        }
    }
    EXPECT_EQ(objectOf(world, near), nullptr);
    EXPECT_EQ(farObject->getParent(), nullptr);
    runFrames(1);
    EXPECT_EQ(group->getParent(), nullptr) << "gone with its last member";
    farObject->release();
    group->release();
}

TEST_F(Streaming, AWorldButtonFromASectionTapsThroughToTheWorld) {
    scrollingWorld(0);
    QNNodeScene* other = nullptr;
    worldModel("W2", &other);
    navtest::link(m_node, "Go", other);
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    QNModelLevelSection* s = section(worldModel("Unused"), 1000);
    auto* buttonModel = make<QNModelObjectButton>("QNModelObjectButton");
    buttonModel->setDisplayName("Go");
    buttonModel->setPosition(CCPoint(200, 300));
    buttonModel->setDepth(6);
    s->addChild(buttonModel);
    placeAndBuild(world, s, 100);

    CCMenu* menu = dynamic_cast<CCMenu*>(world->gameLayer()->getChildByTag(QNPScreen::kButtonMenuTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), 6);
    EXPECT_EQ(menu->getPosition(), CCPoint(100, 0)) << "the section's offset";
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* button = dynamic_cast<QNPObjectButton*>(menu->getChildren()->objectAtIndex(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->buttonModel(), buttonModel);
    EXPECT_EQ(button->getUserObject(), buttonModel);
    EXPECT_EQ(button->getPosition(), CCPoint(200, 300));
    EXPECT_EQ(button->getContentSize(), CCSize(100, 100)) << "a white square without an image";
    EXPECT_EQ(button->getTarget(), world);

    // A real tap on it, where it is seen.
    const CCPoint at = button->convertToWorldSpace(CCPoint(50, 50));
    CCTouchDispatcher* touches = director()->getTouchDispatcher();
    touches->handleTouch(kCCTouchBegan, 1, at);
    touches->handleTouch(kCCTouchEnded, 1, at);
    EXPECT_EQ(nav()->worldKey(), "W2");
}

TEST_F(Streaming, AWorldButtonsMenuBehindTheViewIsRemoved) {
    QNModelScreenScene* model = scrollingWorld(20);
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    QNModelLevelSection* s = section(model, 100000, 0, 1e9f);
    auto* buttonModel = make<QNModelObjectButton>("QNModelObjectButton");
    buttonModel->setPosition(CCPoint(600, 300));
    // Where it is authored, not kept at a screen edge.
    dynamic_cast<QNPAttributeBoolean*>(buttonModel->attributeNamed("Stick To Edge"))->set(false);
    s->addChild(buttonModel);
    placeAndBuild(world, s);
    CCNode* menu = world->gameLayer()->getChildByTag(QNPScreen::kButtonMenuTag);
    ASSERT_NE(menu, nullptr);
    menu->retain();
    // Its right edge (650) passes the back of the deletion box (300 behind the view) after
    // 950 points, 48 frames at 20 points a frame.
    runFrames(45);
    EXPECT_EQ(menu->getParent(), world->gameLayer());
    runFrames(5);
    EXPECT_EQ(menu->getParent(), nullptr);
    menu->release();
}

TEST_F(Streaming, ACopySentToATeleportTakesItsTransformAndNeverANaNRotation) {
    worldModel("W");
    QNPScreenScene* world = enter("W");
    ASSERT_NE(world, nullptr);
    QNModelObjectAssetUnit* model = unit(CCPoint(900, 900));
    model->setRotation(30);
    model->setScale(CCPoint(2, 2));
    struct Case {
        float rotation, scaleX, scaleY;
        float expectedRotation, expectedScaleX, expectedScaleY;
    } cases[] = {
        {0, 1, 1, 30, 2, 2},
        {15, 1.5f, 1.5f, 45, 3, 3},
        {70, 1, 1, -80, 2, 2},  // a turn of 100 degrees folds back
        {150, 1, 1, 0, 2, 2},   // 180 folds to 0
        {0, 0, 1, 90, 1, std::sqrt(3.0f)},  // a = 0: a quarter turn, no division by it
        {0, 1, 0, 90, std::sqrt(3.0f), 1},  // d = 0: a quarter turn by the sign of c
        {0, 0, 0, 0, 0, 0},                 // 0 / 0: no turn rather than no number
    };
    for (const Case& c : cases) {
        TestObject* teleport = TestObject::create(QNPObject::kKindTeleport, CCPoint(200, 100));
        teleport->setRotation(c.rotation);
        teleport->setScaleX(c.scaleX);
        teleport->setScaleY(c.scaleY);
        world->gameLayer()->addChild(teleport);
        QNPObject* copy = world->createTeleportedObject(model, teleport);
        ASSERT_NE(copy, nullptr);
        const std::string label = "teleport turned " + std::to_string(c.rotation);
        EXPECT_EQ(copy->getParent(), world->gameLayer()) << label;
        EXPECT_NEAR(copy->getPositionX(), 200, 1e-3) << label;
        EXPECT_NEAR(copy->getPositionY(), 100, 1e-3) << label;
        EXPECT_FALSE(std::isnan(copy->getRotation())) << label;
        EXPECT_NEAR(copy->getRotation(), c.expectedRotation, 1e-3) << label;
        EXPECT_NEAR(copy->getScaleX(), c.expectedScaleX, 1e-4) << label;
        EXPECT_NEAR(copy->getScaleY(), c.expectedScaleY, 1e-4) << label;
        EXPECT_EQ(copy->gameLayer(), world->gameLayer()) << label;
        copy->removeFromParent();
        teleport->removeFromParent();
    }
    // Without a teleport the copy stays at the origin; a model that makes nothing gives nothing.
    QNPObject* loose = world->createTeleportedObject(model, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getPosition(), CCPointZero);
    EXPECT_EQ(world->createTeleportedObject(filler(), nullptr), nullptr);
}

} // namespace
