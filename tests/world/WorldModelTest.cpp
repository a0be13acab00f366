// World, level-section and linker models read from real data files: effective values and the
// migration of legacy attributes into components, the frame keys, section queries, linkers and
// the clone of a section.

#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "framework/CCDictionary.h"
#include "model/QNDataText.h"
#include "model/QNPAttributeFloat.h"
#include "world/QNModelLevelSection.h"
#include "world/QNModelLinker.h"
#include "world/QNModelScreenScene.h"
#include "world/QNModelWorldComponents.h"

namespace {

using modeltest::attr;
using modeltest::kv;
using modeltest::links;
using modeltest::model;

// Builds model data files through the shared test fixture, loads them with loadAll and checks what
// the world, section and linker models report when read back by id. floatAttr wraps a number into
// an attribute entry through std::to_string, so 7 is written as "7.000000". The tests cover
// several areas: effective speed and deletion values with and without a forced-movement component,
// version-dependent defaults for new worlds, frame keys, how sections, children and linkers are
// collected per world, cloning a section, lookup of worlds by key and duplicating a world. A test
// that loads more than once calls clean first.
std::string floatAttr(const std::string& name, float value) {
    return attr(name, kv("value", std::to_string(value)));
}

// Adds typed lookups on top of the controller: dynamic_cast turns a model of any other class into
// null, which the ASSERT_NE checks after each lookup depend on.
class WorldModel : public modeltest::ModelTest {
protected:
    QNModelScreenScene* world(unsigned id) {
        return dynamic_cast<QNModelScreenScene*>(controller()->modelById(id));
    }
    QNModelLevelSection* section(unsigned id) {
        return dynamic_cast<QNModelLevelSection*>(controller()->modelById(id));
    }
    // The parent world id goes into the parentScreenId key ahead of any extra body; the parent
    // need not be a loaded world, as section 23 with parent 99 shows below.
    std::string sectionModel(unsigned id, int parent, const std::string& body = "") {
        return model("QNModelLevelSection", id, kv("parentScreenId", std::to_string(parent)) + body);
    }
};

// Each case gives the world's file body and the expected result. A component is expected only
// where a legacy value differs from its default (speeds 0, back 300, sides 550). The effective
// getters then report the legacy numbers; for example, Sides Deletion Threshold -1 creates a
// threshold component but no forced movement.
TEST_F(WorldModel, LegacyValuesBecomeComponentsOnlyWhenTheyDifferFromTheDefaults) {
    struct Case {
        std::string body;
        bool forced, threshold;
        float speedMin, speedMax, increase, back, sides;
    } cases[] = {
        {"", false, false, 0, 0, 0, 300, 550},
        {floatAttr("Game Speed Max", 7), true, false, 0, 7, 0, 300, 550},
        {floatAttr("Sides Deletion Threshold", -1), false, true, 0, 0, 0, 300, -1},
        {floatAttr("Speed Increase", 0.5f) + floatAttr("Back Deletion Threshold", 120), true, true, 0, 0,
         0.5f, 120, 550},
    };
    for (const Case& c : cases) {
        // Each case reloads world 5, so the controller is emptied first rather than loading a
        // second model under the same id.
        controller()->clean();
        writeData("QNModelScreenScene.0.attributes.xml",
                  model("QNModelScreenScene", 5, kv("key", "W") + c.body));
        // No connection keys: the world has no component children, so any component seen must come
        // from the legacy values.
        writeData("QNModelScreenScene.0.connections.xml", links(5, ""));
        loadAll();
        QNModelScreenScene* w = world(5);
        ASSERT_NE(w, nullptr);
        // Labels any failure below with the body of the case that produced it.
        SCOPED_TRACE(c.body);
        EXPECT_EQ(w->forcedMovement() != nullptr, c.forced);
        EXPECT_EQ(w->deletionThreshold() != nullptr, c.threshold);
        EXPECT_FLOAT_EQ(w->speedMinimum(), c.speedMin);
        EXPECT_FLOAT_EQ(w->speedMaximum(), c.speedMax);
        EXPECT_FLOAT_EQ(w->speedIncrease(), c.increase);
        EXPECT_FLOAT_EQ(w->backDeletionThreshold(), c.back);
        EXPECT_FLOAT_EQ(w->sidesDeletionThreshold(), c.sides);
        // The legacy attributes stay hidden whatever the file said.
        for (const char* name : {"Game Speed Min", "Game Speed Max", "Speed Increase",
                                 "Back Deletion Threshold", "Sides Deletion Threshold"})
            EXPECT_FALSE(w->floatAttribute(name)->isVisible()) << name;
        // A non-legacy attribute keeps its visibility, so the hiding is limited to the five names
        // above.
        EXPECT_TRUE(w->floatAttribute("Friction")->isVisible());
    }
}

// The file keeps a legacy Game Speed Min of 1, while child 6 sets its own minimum 4 and maximum 8.
// The getters read the component. A speed increase of 0.1 is reported although neither file sets
// one.
TEST_F(WorldModel, AComponentChildWinsOverTheLegacyAttributes) {
    writeData("QNModelScreenScene.0.attributes.xml",
              model("QNModelScreenScene", 5, kv("key", "W") + floatAttr("Game Speed Min", 1)));
    writeData(
        "QNModelComponentForcedMovement.0.attributes.xml",
        model("QNModelComponentForcedMovement", 6, floatAttr("Froce Min", 4) + floatAttr("Force Max", 8)));
    writeData("QNModelScreenScene.0.connections.xml",
              links(5, "<key>children</key><array><string>6</string></array>"));
    loadAll();
    QNModelScreenScene* w = world(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->forcedMovement(), controller()->modelById(6));
    EXPECT_FLOAT_EQ(w->speedMinimum(), 4);
    EXPECT_FLOAT_EQ(w->speedMaximum(), 8);
    EXPECT_FLOAT_EQ(w->speedIncrease(), 0.1f);
    // Once the component is removed, the getters fall back to the world's own attributes, so the
    // minimum returns to the legacy 1.
    w->removeChild(w->forcedMovement());
    EXPECT_EQ(w->forcedMovement(), nullptr);
    EXPECT_FLOAT_EQ(w->speedMinimum(), 1);
}

// A world built before any settings are loaded gets minimum 0. After settings with _yrVersion
// 1.4.2 are loaded, a new world starts at 3 to 10 with increase 0.1.
TEST_F(WorldModel, VersionOneProjectsGiveNewWorldsTheOldSpeeds) {
    // Built with new and balanced by release, so the model is reference-counted rather than
    // deleted.
    auto* fresh = new QNModelScreenScene();
    EXPECT_FLOAT_EQ(fresh->speedMinimum(), 0); // no settings: version 2.0.0
    fresh->release();
    writeData("QNModelGeneralSettings.0.attributes.xml",
              model("QNModelGeneralSettings", 1, kv("_yrVersion", "1.4.2")));
    loadAll();
    auto* old = new QNModelScreenScene();
    EXPECT_FLOAT_EQ(old->speedMinimum(), 3);
    EXPECT_FLOAT_EQ(old->speedMaximum(), 10);
    EXPECT_FLOAT_EQ(old->speedIncrease(), 0.1f);
    old->release();
}

TEST_F(WorldModel, FrameRectAndEdgeStatesRoundTrip) {
    writeData("QNModelScreenScene.0.attributes.xml",
              model("QNModelScreenScene", 5,
                    kv("key", "W") + kv("objectFrameRect", "{{0.25,0.1},{0.5,0.8}}") +
                        kv("objectFrameEdgeState_1", "2") + kv("objectFrameEdgeState_2", "1") +
                        kv("objectFrameEdgeState_3", "")));
    loadAll();
    QNModelScreenScene* w = world(5);
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->objectFrameRect().origin.x, 0.25f);
    EXPECT_FLOAT_EQ(w->objectFrameRect().size.height, 0.8f);
    EXPECT_EQ(w->edgeState(0), 0);
    EXPECT_EQ(w->edgeState(1), 2);
    EXPECT_EQ(w->edgeState(2), 1);
    EXPECT_EQ(w->edgeState(3), 0);
    EXPECT_EQ(w->edgeState(4), 0);
    EXPECT_EQ(w->edgeState(-1), 0);
    cocos2d::CCDictionary* saved = w->attributesDictionary();
    // Saving prints four decimals per number, so 0.25 comes back as 0.2500 rather than as the text
    // that was loaded.
    EXPECT_EQ(qn::textFor(saved, "objectFrameRect"), "{{0.2500,0.1000},{0.5000,0.8000}}");
    EXPECT_EQ(qn::textFor(saved, "objectFrameEdgeState_1"), "2");
    auto* fresh = new QNModelScreenScene();
    // With no objectFrameRect key, a new world's frame has width 1.
    EXPECT_FLOAT_EQ(fresh->objectFrameRect().size.width, 1);
    fresh->release();
}

TEST_F(WorldModel, SectionsBelongToTheirWorldInControllerOrderAndSkipBadEntries) {
    writeData("QNModelScreenScene.0.attributes.xml", model("QNModelScreenScene", 5, kv("key", "W")) +
                                                         model("QNModelScreenScene", 6, kv("key", "V")));
    writeData("QNModelLevelSection.0.attributes.xml",
              sectionModel(20, 5, kv("solo", "1") + floatAttr("Width", 300)) + sectionModel(21, 6) +
                  sectionModel(22, 5, kv("initSection", "true")) + sectionModel(23, 99));
    writeData("QNModelObjectAssetUnit.0.attributes.xml",
              model("QNModelObjectAssetUnit", 30) + model("QNModelObjectAssetUnit", 31));
    writeData("QNModelLinker.0.attributes.xml", model("QNModelLinker", 40));
    writeData("QNModelLinker.0.connections.xml", links(40, kv("objectA", "30")));
    writeData("QNModelLevelSection.0.connections.xml",
              links(20, "<key>children</key><array><string>30</string><string>777</string><string>31</string>"
                        "</array><key>childLinkers</key><array><string>40</string><string>31</string>"
                        "<string>888</string></array>") +
                  links(22, "<key>children</key><array><string>31</string></array>"));
    loadAll();
    // Only sections whose parent is world 5 come back, in controller order: 20, then 22. Section
    // 21 belongs to world 6 and is left out.
    auto sections = QNModelLevelSection::sectionsOfWorld(5);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->id(), 20u);
    EXPECT_EQ(sections[1]->id(), 22u);
    EXPECT_TRUE(QNModelLevelSection::sectionsOfWorld(99).size() == 1);
    EXPECT_TRUE(sections[0]->isSolo());
    EXPECT_TRUE(sections[1]->isInitSection());
    // No end distance was written, so the section reports -1.
    EXPECT_FLOAT_EQ(sections[0]->endDistance(), -1);
    // The sibling index counts sections of the same world. Section 21 is alone in world 6 and so
    // gets 0.
    EXPECT_EQ(sections[0]->siblingIndex(), 0);
    EXPECT_EQ(sections[1]->siblingIndex(), 1);
    EXPECT_EQ(section(21)->siblingIndex(), 0);
    // Positions follow a change of parent the next time connections are applied.
    section(21)->setParentScreenId(5);
    // Connections are applied again with an empty dictionary only to recompute positions. With 21
    // now in world 5, the order becomes 20, 21, 22.
    for (unsigned int id : {21u, 22u}) section(id)->initConnections(cocos2d::CCDictionary::create());
    EXPECT_EQ(section(21)->siblingIndex(), 1);
    EXPECT_EQ(section(22)->siblingIndex(), 2);
    // Moves 21 back to world 6 so the world-5 counts further down cover only sections 20 and 22.
    section(21)->setParentScreenId(6);
    ASSERT_EQ(sections[0]->children().size(), 2u); // the unknown id 777 is skipped
    // Only the real linker is kept: a unit id and a dangling id are not linkers.
    ASSERT_EQ(sections[0]->childLinkers().size(), 1u);
    QNModelLinker* linker = sections[0]->childLinkers()[0];
    // objectA 30 resolves to the unit. No objectB was given, so it stays null and saves as empty
    // text; torque reports 200 without a file value.
    EXPECT_EQ(linker->objectA(), controller()->modelById(30));
    EXPECT_EQ(linker->objectB(), nullptr);
    EXPECT_FLOAT_EQ(linker->torque(), 200);
    EXPECT_EQ(qn::textFor(linker->connectionsDictionary(), "objectB"), "");

    // Children of a class: sections first (in order), then the world's own.
    QNModelScreenScene* w = world(5);
    // Section 20 lists 30 and 31, and section 22 lists 31 again. That gives three entries with 31
    // twice, and the world adds none of its own.
    auto units = w->childrenOfClass("QNModelObjectAssetUnit");
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0]->id(), 30u);
    EXPECT_EQ(units[2]->id(), 31u);
    // Excluding section 22 also excludes its child 31. It drops 22 from sectionsOfWorld and
    // removes its unit from the class listing, so the count goes from 3 to 2.
    section(22)->setExcluded(true);
    EXPECT_TRUE(controller()->modelById(31)->isExcluded());
    EXPECT_EQ(QNModelLevelSection::sectionsOfWorld(5).size(), 1u);
    EXPECT_EQ(w->childrenOfClass("QNModelObjectAssetUnit").size(), 2u);
}

// Section 20 owns units 30 and 31 and linkers 40 (30 to 31) and 41 (30 to 32). Unit 32 is not one
// of its children, which decides which linker the clone keeps.
TEST_F(WorldModel, ACloneKeepsFlagsAndRelinksOnlyFullyClonedLinkers) {
    writeData("QNModelLevelSection.0.attributes.xml",
              sectionModel(20, 5,
                           kv("solo", "1") + kv("muted", "1") + kv("initSection", "1") +
                               floatAttr("Width", 300) + floatAttr("Start Distance", 50) +
                               floatAttr("Play Cooldown", 2)) +
                  sectionModel(21, 5));
    writeData("QNModelObjectAssetUnit.0.attributes.xml", model("QNModelObjectAssetUnit", 30) +
                                                             model("QNModelObjectAssetUnit", 31) +
                                                             model("QNModelObjectAssetUnit", 32));
    writeData("QNModelLinker.0.attributes.xml",
              model("QNModelLinker", 40, floatAttr("Speed", 3)) + model("QNModelLinker", 41));
    writeData("QNModelLinker.0.connections.xml", links(40, kv("objectA", "30") + kv("objectB", "31")) +
                                                     links(41, kv("objectA", "30") + kv("objectB", "32")));
    writeData("QNModelLevelSection.0.connections.xml",
              links(20, "<key>children</key><array><string>30</string><string>31</string></array>"
                        "<key>childLinkers</key><array><string>40</string><string>41</string></array>"));
    loadAll();
    QNModelLevelSection* copy = section(20)->clone();
    ASSERT_NE(copy, nullptr);
    // The flags and float attributes are carried over, but the clone's display name is not.
    EXPECT_EQ(copy->displayName(), "Untitled");
    EXPECT_TRUE(copy->isSolo());
    EXPECT_TRUE(copy->isMuted());
    EXPECT_TRUE(copy->isInitSection());
    EXPECT_FLOAT_EQ(copy->width(), 300);
    EXPECT_FLOAT_EQ(copy->startDistance(), 50);
    EXPECT_FLOAT_EQ(copy->playCooldown(), 2);
    EXPECT_EQ(copy->parentScreenId(), 5);
    auto sections = QNModelLevelSection::sectionsOfWorld(5);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[1], copy); // registered right after its original
    ASSERT_EQ(copy->children().size(), 2u);
    // The clone's children are new models, not the original units 30 and 31.
    EXPECT_NE(copy->children()[0], controller()->modelById(30));
    ASSERT_EQ(copy->childLinkers().size(), 1u); // 41 links to an object outside the section
    // Linker 40 is rebuilt against the copies, in the same order as the original ends 30 and 31,
    // and keeps its Speed of 3.
    EXPECT_EQ(copy->childLinkers()[0]->objectA(), copy->children()[0]);
    EXPECT_EQ(copy->childLinkers()[0]->objectB(), copy->children()[1]);
    EXPECT_FLOAT_EQ(copy->childLinkers()[0]->speed(), 3);
}

// An existing key returns its world, and an unknown key creates a world under that key. Each empty
// key creates a world with a fresh key. With "QNPScreenScene 1" already taken, the fresh keys are
// 2 and then 3.
TEST_F(WorldModel, WorldLookupByKeyCreatesMissingWorldsWithFreshKeys) {
    writeData("QNModelScreenScene.0.attributes.xml",
              model("QNModelScreenScene", 5, kv("key", "QNPScreenScene 1")));
    loadAll();
    EXPECT_EQ(QNModelScreenScene::worldForKey("QNPScreenScene 1"), world(5));
    QNModelScreenScene* named = QNModelScreenScene::worldForKey("Elsewhere");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->key(), "Elsewhere");
    EXPECT_EQ(named->displayName(), "Untitled");
    // A second lookup of the same new key returns the world created by the first, not another one.
    EXPECT_EQ(QNModelScreenScene::worldForKey("Elsewhere"), named);
    EXPECT_EQ(QNModelScreenScene::worldForKey("")->key(), "QNPScreenScene 2");
    EXPECT_EQ(QNModelScreenScene::worldForKey("")->key(), "QNPScreenScene 3");
}

// World 5 has key W, edge 0 set to 1, Time Warp 2, and one section 120 wide.
TEST_F(WorldModel, ACopiedWorldGetsAFreshKeyAndCopiesOfItsSections) {
    writeData("QNModelScreenScene.0.attributes.xml",
              model("QNModelScreenScene", 5,
                    kv("key", "W") + kv("objectFrameEdgeState_0", "1") + floatAttr("Time Warp", 2)));
    writeData("QNModelLevelSection.0.attributes.xml", sectionModel(20, 5, floatAttr("Width", 120)));
    loadAll();
    QNModel* copy = world(5)->duplicate();
    auto* w = dynamic_cast<QNModelScreenScene*>(copy);
    ASSERT_NE(w, nullptr);
    // No world holds "QNPScreenScene 1" here, so the copy receives that key instead of W.
    EXPECT_EQ(w->key(), "QNPScreenScene 1");
    EXPECT_EQ(w->edgeState(0), 1);
    EXPECT_FLOAT_EQ(w->timeWarp(), 2);
    // The copy's new id has its own copied section. The original world 5 still has exactly one
    // section.
    auto sections = QNModelLevelSection::sectionsOfWorld((int)w->id());
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_FLOAT_EQ(sections[0]->width(), 120);
    EXPECT_EQ(QNModelLevelSection::sectionsOfWorld(5).size(), 1u);
}

} // namespace
