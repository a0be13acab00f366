// The object factory: which runtime object each placed model becomes, the character selection,
// the powerup appearance draw and instances, through models read from real data files.

#include <cstdlib>

#include "ObjectTestSupport.h"
#include "model/QNPAttributeFloat.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelObjectInstance.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPObjectAssetUnit.h"
#include "objects/QNPObjectFactory.h"

using namespace cocos2d;
using namespace objecttest;
using modeltest::links;
using modeltest::model;

namespace {

// Corners of a 40 by 40 square centred on the origin; character asset 60 uses them as its
// collision outline.
const std::vector<CCPoint> kSquare = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};

// Test class for the object factory, built on ObjectTest, so each test gets a fresh controller,
// Box2D world and environment. The environment's `selected` index decides which character asset a
// placed character is built from.
class ObjectFactoryTest : public ObjectTest {
protected:
    /// Character assets 60 (valid), 61 (empty shape), 62 (valid); placed characters 70 (on 62,
    /// at (100, 50), depth 3) and 71 (on 61).
    void writeCharacters() {
        // The three character assets form the list that env.selected indexes. In the cases below,
        // 0 maps to 60, 1 to 61 and 2 to 62. Asset 61 is written with no shape attribute at all.
        writeData("QNModelAssetCharacter.0.attributes.xml",
                  model("QNModelAssetCharacter", 60, shapeAttr(1, kSquare)) +
                      model("QNModelAssetCharacter", 61) +
                      model("QNModelAssetCharacter", 62, shapeAttr(2, {{0, 0}, {15, 0}})));
        // Placed character 70 carries depth 3, position (100, 50) and opacity 0.5. The tests
        // expect these on every character built from it, including one built from a newly selected
        // asset.
        writeData("QNModelObjectAssetCharacter.0.attributes.xml",
                  model("QNModelObjectAssetCharacter", 70,
                        kv("zDepth", "3") + attr("Position", kv("value", "{100,50}")) +
                            attr("Opacity", kv("value", "0.5"))) +
                      model("QNModelObjectAssetCharacter", 71));
        // The asset link lives in the connections file, not the attributes file. It is the asset
        // used when the selection falls outside the list.
        writeData("QNModelObjectAssetCharacter.0.connections.xml",
                  links(70, attr("Asset", kv("value", "62"))) + links(71, attr("Asset", kv("value", "61"))));
    }
    // Builds a powerup without data files: a new asset whose appearance chance is set straight
    // through its float attribute, placed by a new placed-powerup model.
    QNModelObjectAssetPowerup* powerup(float chance) {
        auto* asset = make<QNModelAssetPowerup>("QNModelAssetPowerup");
        static_cast<QNPAttributeFloat*>(asset->attributeNamed(QNModelAssetPowerup::kAppearanceChance))
            ->set(chance);
        auto* placed = make<QNModelObjectAssetPowerup>("QNModelObjectAssetPowerup");
        placed->setAsset(asset);
        return placed;
    }
    /// A seed whose first rand() % 100 is (or is not) `value`.
    static unsigned seedWhereFirstDraw(bool equal, int value) {
        // Tries seeds in order until srand(seed) followed by one rand() gives the wanted draw. The
        // caller reseeds with the result, so the factory's first rand() repeats that draw.
        for (unsigned seed = 1; seed < 100000; ++seed) {
            std::srand(seed);
            if ((std::rand() % 100 == value) == equal) return seed;
        }
        // Records a non-fatal failure and returns seed 1, so the test still runs to the end.
        ADD_FAILURE() << "no seed found";
        return 1;
    }
};

} // namespace

TEST_F(ObjectFactoryTest, TheSelectedCharacterAssetIsBuiltAtThePlacedTransform) {
    writeCharacters();
    loadAll();
    auto* placed = dynamic_cast<QNModelObjectAssetCharacter*>(controller()->modelById(70));
    ASSERT_NE(placed, nullptr);
    struct Case {
        int selected;
        unsigned expectedAsset; // 0: no character
    };
    // Index 1 selects asset 61, whose empty shape yields no character. Indices 3, -1 and 99 lie
    // outside the three-asset list, so they fall back to 70's own asset 62.
    const Case cases[] = {{0, 60}, {1, 0}, {2, 62}, {3, 62}, {-1, 62}, {99, 62}};
    for (const Case& c : cases) {
        // Clears the creation record and the log so each case checks only its own object.
        env.selected = c.selected;
        env.created.clear();
        log.clear();
        // The dynamic_cast yields null both when nothing is built and when the result is not a
        // character.
        auto* character = dynamic_cast<QNPObjectAssetCharacter*>(createObject(placed));
        if (!c.expectedAsset) {
            EXPECT_EQ(character, nullptr) << c.selected;
            EXPECT_TRUE(env.created.empty());
            continue;
        }
        ASSERT_NE(character, nullptr) << c.selected;
        EXPECT_EQ(character->kind(), QNPObject::kKindCharacter);
        EXPECT_TRUE(character->isSolid());
        EXPECT_EQ(character->destroyType(), 2);
        auto* built = dynamic_cast<QNModelObjectAssetCharacter*>(character->model());
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->asset()->id(), c.expectedAsset) << c.selected;
        EXPECT_FLOAT_EQ(character->getPositionX(), 100.0f);
        EXPECT_FLOAT_EQ(character->getPositionY(), 50.0f);
        EXPECT_EQ(built->depth(), 3);
        EXPECT_FLOAT_EQ(built->opacity(), 0.5f);
        // A selected asset gets a new registered placed model; outside the list the placed one is used.
        const bool inList = c.selected >= 0 && c.selected < 3;
        // An out-of-range selection builds from `placed` itself. An in-range one gets a separate
        // model that the controller can find by id.
        EXPECT_EQ(built == placed, !inList) << c.selected;
        if (inList) {
            EXPECT_EQ(controller()->modelById(built->id()), built);
        }
        // The environment is told exactly once per character built.
        ASSERT_EQ(env.created.size(), 1u);
        EXPECT_EQ(env.created[0], character);
        EXPECT_TRUE(logHas("character created"));
    }
    // The placed character's own asset must be valid when the selection is outside the list.
    env.selected = 99;
    // Model 71 links to asset 61, so falling back to its own asset gives nothing either.
    EXPECT_EQ(createObject(controller()->modelById(71)), nullptr);
}

TEST_F(ObjectFactoryTest, ACharacterGetsADynamicBodyThatOnlyMeetsCategoryOne) {
    writeCharacters();
    loadAll();
    env.selected = 0;
    // keep() retains the character so it outlives the autorelease pool popped in TearDown.
    auto* character = keep(dynamic_cast<QNPObjectAssetCharacter*>(createObject(controller()->modelById(70))));
    ASSERT_NE(character, nullptr);
    // The flag is set before createBody, because the test expects the created body to have fixed
    // rotation.
    QNPGameplayParameters::shared()->fixedRotation = true;
    character->createBody(world.get(), true);
    b2Body* body = character->body();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsFixedRotation());
    const b2Filter& filter = body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 2);
    EXPECT_EQ(filter.maskBits, 1);
    EXPECT_EQ(filter.groupIndex, -1);
    EXPECT_FALSE(body->GetFixtureList()->IsSensor());
    EXPECT_EQ(QNPObject::fromBody(body), character);
    EXPECT_EQ(QNPObject::fromFixture(body->GetFixtureList()), character);
    // Node x 100 becomes body x 5 here, a ratio of 20 node units per body unit.
    EXPECT_NEAR(body->GetPosition().x, 5.0f, 1e-5f);

    // The node follows the falling body.
    step(30);
    character->update(0.5f);
    EXPECT_LT(character->getPositionY(), 50.0f);
}

TEST_F(ObjectFactoryTest, PowerupsAppearByChance) {
    // Chances of 100 and above appear whatever the random state.
    EXPECT_NE(createObject(powerup(100)), nullptr);
    EXPECT_NE(createObject(powerup(250)), nullptr);
    // Chance 0 still appears when the draw is 0.
    std::srand(seedWhereFirstDraw(true, 0));
    QNPObject* lucky = createObject(powerup(0));
    ASSERT_NE(lucky, nullptr);
    EXPECT_EQ(lucky->kind(), QNPObject::kKindPowerup);
    std::srand(seedWhereFirstDraw(false, 0));
    EXPECT_EQ(createObject(powerup(0)), nullptr);
    // Chance 50: a draw of 50 appears, 51 does not.
    std::srand(seedWhereFirstDraw(true, 50));
    EXPECT_NE(createObject(powerup(50)), nullptr);
    std::srand(seedWhereFirstDraw(true, 51));
    EXPECT_EQ(createObject(powerup(50)), nullptr);
    // Without an asset there is nothing to show.
    EXPECT_EQ(createObject(make<QNModel>("QNModelObjectAssetPowerup")), nullptr);
}

TEST_F(ObjectFactoryTest, EachClassMakesItsKindOrNothing) {
    QNModelAssetObstacle* asset = obstacle();
    QNModelObjectAssetUnit* placedUnit = unit(asset);
    QNPObject* u = createObject(placedUnit);
    ASSERT_NE(dynamic_cast<QNPObjectAssetUnit*>(u), nullptr);
    EXPECT_EQ(u->kind(), QNPObject::kKindUnit);
    // unit(nullptr) builds a placed unit with its asset left unset.
    EXPECT_EQ(createObject(unit(nullptr)), nullptr) << "a unit without an asset";

    struct Case {
        const char* className;
        int kind; // -1: no object
    };
    const Case cases[] = {
        {"QNModelObjectAssetLight", QNPObject::kKindEffect},
        {"QNModelObjectAssetLogic", QNPObject::kKindLogic},
        {"QNModelObjectAssetTrail", QNPObject::kKindEffect},
        {"QNModelObjectAssetFlag", QNPObject::kKindEffect},
        {"QNModelObjectAssetPath", QNPObject::kKindLogic},
        {"QNModelObjectAssetTeleport", QNPObject::kKindTeleport},
        {"QNModelObjectAssetGatekeeper", QNPObject::kKindLogic},
        {"QNModelObjectAssetMirror", QNPObject::kKindMirror},
        {"QNModelObjectAssetParticles", QNPObject::kKindEffect}, // no emitters: draws nothing
        {"QNModelObjectAssetScreenJump", QNPObject::kKindLogic},
        {"QNModelObjectImage", -1},
        {"QNModelObjectGroup", -1},
        {"QNModelObject", -1},
    };
    for (const Case& c : cases) {
        // Each model is created bare, with no attributes set, so the case shows what the class
        // alone produces.
        QNPObject* object = createObject(controller()->createModel(c.className));
        if (c.kind < 0) {
            EXPECT_EQ(object, nullptr) << c.className;
        } else {
            ASSERT_NE(object, nullptr) << c.className;
            EXPECT_EQ(object->kind(), c.kind) << c.className;
        }
    }
    // A null model gives a null object rather than a crash.
    EXPECT_EQ(createObject(nullptr), nullptr);

    // An instance places the referenced object with its own transform.
    auto* instance = make<QNModelObjectInstance>("QNModelObjectInstance");
    instance->setReference(placedUnit);
    instance->setPosition(ccp(300, 40));
    instance->setRotation(30);
    instance->setScale(ccp(2, -1));
    auto* placed = dynamic_cast<QNPObjectAssetUnit*>(createObject(instance));
    ASSERT_NE(placed, nullptr);
    // The built object belongs to the referenced unit's model, not the instance's. Position,
    // rotation and scale, including the negative y scale, come from the instance.
    EXPECT_EQ(placed->model(), placedUnit);
    EXPECT_FLOAT_EQ(placed->getPositionX(), 300.0f);
    EXPECT_FLOAT_EQ(placed->getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(placed->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(placed->getScaleY(), -1.0f);
}
