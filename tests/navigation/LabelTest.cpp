// Labels built from real data files and a real bitmap font: score texts and their rounding, the
// anchor each alignment gives, tracking, the autohide fade, fonts that cannot be had, the start
// scene's name, the model's saved size and its choices.

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "ModelTestSupport.h"
#include "framework/CCActionManager.h"
#include "framework/CCDirector.h"
#include "framework/CCLabelBMFont.h"
#include "model/QNDataText.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeString.h"
#include "navigation/QNModelFont.h"
#include "navigation/QNModelObjectLabel.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectText.h"
#include "objects/QNPObjectFactory.h"
#include "world/QNScoreRecords.h"

using namespace cocos2d;
using namespace modeltest;

namespace {

// kFontId has a .fnt file written for it; kUnreadableFontId has a font model but no file;
// kSectionId is a level section, used both as a wrong-kind font and as the start section.
constexpr unsigned kFontId = 40;
constexpr unsigned kUnreadableFontId = 41;
constexpr unsigned kSectionId = 42;

class Labels : public ModelTest {
protected:
    // Copies the fixture font and its image into the project under the id-based name, writes the
    // font and section models, loads them and then changes into the project, so relative paths
    // such as data/fonts/QNModelFont_ID41.fnt resolve there.
    void SetUp() override {
        ModelTest::SetUp();
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // The starting directory is kept so TearDown can return to it before the base fixture
        // tears down.
        m_home = here;
        const std::string fixtures = std::string(QN_TEST_DATA_DIR) + "/render/";
        project.write("data/fonts/QNModelFont_ID" + std::to_string(kFontId) + ".fnt",
                      qntest::readFile(fixtures + "font.fnt"));
        project.write("data/fonts/font.png", qntest::readFile(fixtures + "font.png"));
        writeData("QNModelFont.0.attributes.xml",
                  model("QNModelFont", kFontId, attr("Name", kv("value", "Digits"))) +
                      model("QNModelFont", kUnreadableFontId));
        writeData("QNModelLevelSection.0.attributes.xml",
                  model("QNModelLevelSection", kSectionId, attr("Name", kv("value", "Canyon"))));
        loadAll();
        ASSERT_EQ(chdir(project.path().c_str()), 0);
    }
    void TearDown() override {
        // The labels are made with new and released here; score records and the start section are
        // shared state, so they are reset for the next test.
        for (QNModelObjectLabel* m : m_owned) m->release();
        qn::scoreRecords().clear();
        QNPNavigationController::sharedController()->setStartSection(0);
        ASSERT_EQ(chdir(m_home.c_str()), 0);
        ModelTest::TearDown();
    }

    /// A label model showing `action` in the font `font`; the test owns it.
    QNModelObjectLabel* labelModel(const char* action, long long font = kFontId) {
        // The font is chosen by its id written as a decimal string, the same form the Font enum
        // keeps.
        auto* m = new QNModelObjectLabel();
        m_owned.push_back(m);
        choose(m, "Action", action);
        choose(m, "Font", std::to_string(font));
        return m;
    }
    static void choose(QNModel* m, const char* attribute, const std::string& value) {
        static_cast<QNPAttributeEnum*>(m->attributeNamed(attribute))->set(value);
    }
    static void setFloat(QNModel* m, const char* attribute, float value) {
        static_cast<QNPAttributeFloat*>(m->attributeNamed(attribute))->set(value);
    }
    static void setText(QNModel* m, const std::string& text) {
        static_cast<QNPAttributeString*>(m->attributeNamed("Text"))->set(text);
    }
    /// The label's text after its first update.
    static std::string shown(QNModelObjectLabel* m) {
        // The text is set on update, not on create, so one update at zero time is run first; the
        // placeholder strings make a failed case readable instead of crashing on null.
        QNPObjectText* label = QNPObjectText::create(m);
        EXPECT_NE(label, nullptr);
        if (!label) return "<no label>";
        label->update(0.0f);
        CCLabelBMFont* text = label->textNode();
        return text ? text->getString() : "<no text>";
    }

    std::string m_home;
    std::vector<QNModelObjectLabel*> m_owned;
};

// Distances round to the nearest whole number: best 1234.6 shows 1235 and current 1234.4 shows
// 1234.
TEST_F(Labels, ScoresShowTheChosenRecordItemAndAmount) {
    qn::QNScoreRecord& global = qn::scoreRecord("");
    global.distance.best = 1234.6;
    global.distance.current = 1234.4;
    global.points.total = 77;
    global.coins.current = 9;
    // A second world's record is filled so the world choice can be seen to select a different
    // record.
    qn::scoreRecord("QNPWorldTwo").distance.best = 55.5;
    qn::scoreRecord("QNPWorldTwo").coins.best = 3;

    struct Case {
        const char* world;
        const char* type;
        const char* amount;
        const char* text;
    } cases[] = {
        {"kGlobal", "kScoreDistance", "kScoreBest", "1235"},
        {"kGlobal", "kScoreDistance", "kScoreCurrent", "1234"},
        {"kGlobal", "kScorePoints", "kScoreTotal", "77"},
        {"kGlobal", "kScoreCoins", "kScoreCurrent", "9"},
        {"kGlobal", "kSomethingElse", "kSomethingElse", "9"}, // coins, current
        {"QNPWorldTwo", "kScoreCoins", "kScoreBest", "3"},
        {"QNPWorldNever", "kScoreDistance", "kScoreBest", "0"}, // a world without a record yet
        // No world is running: the running world's record is the game-wide one's key.
        {"kCurrentWorld", "kScorePoints", "kScoreTotal", "77"},
    };
    for (const Case& c : cases) {
        // Each case gets a new label model, so no choice carries over from the case before.
        QNModelObjectLabel* m = labelModel("kScoreVector");
        choose(m, "World", c.world);
        choose(m, "Score Type", c.type);
        choose(m, "Amount", c.amount);
        EXPECT_EQ(shown(m), c.text) << c.world << " " << c.type << " " << c.amount;
    }
}

// One label is updated twice: 0 before any distance, then 42 after 41.7 is added, so the text
// follows the record on every update and not only at creation.
TEST_F(Labels, TheScoreIsRewrittenEveryFrame) {
    QNModelObjectLabel* m = labelModel("kScoreVector");
    choose(m, "Amount", "kScoreCurrent");
    QNPObjectText* label = QNPObjectText::create(m);
    label->update(0.0f);
    EXPECT_STREQ(label->textNode()->getString(), "0");
    qn::scoreRecord("").addDistance(41.7);
    label->update(1.0f / 60.0f);
    EXPECT_STREQ(label->textNode()->getString(), "42");
}

// Score and loading-counter labels take their anchor from the alignment, (0, 0.5) for left and (1,
// 0.5) for right; a custom text stays at (0.5, 0.5) whatever the alignment.
TEST_F(Labels, AlignmentGivesTheAnchorButUserTextIsAlwaysCentred) {
    struct Case {
        const char* action;
        const char* alignment;
        CCPoint anchor;
    } cases[] = {
        {"kScoreVector", "kCCTextAlignmentLeft", CCPoint(0, 0.5f)},
        {"kScoreVector", "kCCTextAlignmentRight", CCPoint(1, 0.5f)},
        {"kScoreVector", "kCCTextAlignmentCenter", CCPoint(0.5f, 0.5f)},
        {"kLoadingCounter", "kCCTextAlignmentRight", CCPoint(1, 0.5f)},
        {"kCustomVector", "kCCTextAlignmentRight", CCPoint(0.5f, 0.5f)},
        {"kCustomVector", "kCCTextAlignmentLeft", CCPoint(0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        QNModelObjectLabel* m = labelModel(c.action);
        choose(m, "Alignment", c.alignment);
        QNPObjectText* label = QNPObjectText::create(m);
        ASSERT_NE(label->textNode(), nullptr) << log;
        EXPECT_TRUE(label->textNode()->getAnchorPoint().equals(c.anchor)) << c.action << " " << c.alignment;
        // Each label's text node carries kTextTag and each label reports the label kind, whatever
        // its action.
        EXPECT_EQ(label->textNode()->getTag(), QNPObjectText::kTextTag);
        EXPECT_EQ(label->kind(), QNPObject::kKindLabel);
    }
}

// A tracking of 3.7 is used as 3, so it is cut to a whole number; the model's position goes to the
// text node while the label object itself stays at zero.
TEST_F(Labels, UserTextWithTrackingAndTheModelsPose) {
    QNModelObjectLabel* m = labelModel("kCustomVector");
    setText(m, "AVo");
    setFloat(m, "Tracking", 3.7f);
    m->setPosition(CCPoint(200, 150));
    QNPObjectText* label = QNPObjectText::create(m);
    label->update(0.0f);
    CCLabelBMFont* text = label->textNode();
    ASSERT_NE(text, nullptr) << log;
    EXPECT_STREQ(text->getString(), "AVo");
    EXPECT_EQ(text->getTracking(), 3);
    EXPECT_TRUE(text->getPosition().equals(CCPoint(200, 150)));
    EXPECT_TRUE(label->getPosition().equals(CCPointZero)) << "the object stays where it was put";
    EXPECT_EQ(text->getOpacity(), 255);
}

// With Autohide 2, 1.9 s is not enough and the next 0.1 s, reaching 2.0, starts the fade; the loop
// then runs the action manager and the label together for another 2 s.
TEST_F(Labels, AutohideFadesOnceAndStopsTheOpacityTrack) {
    QNModelObjectLabel* m = labelModel("kCustomVector");
    setText(m, "A");
    setFloat(m, "Autohide", 2.0f);
    QNPObjectText* label = QNPObjectText::create(m);
    label->onEnter();
    CCLabelBMFont* text = label->textNode();
    CCActionManager* actions = CCDirector::sharedDirector()->getActionManager();
    label->update(1.9f);
    EXPECT_FALSE(label->faded());
    EXPECT_EQ(text->getOpacity(), 255);
    label->update(0.1f);
    EXPECT_TRUE(label->faded());
    for (int i = 0; i < 20; ++i) {
        actions->update(0.1f);
        label->update(0.1f);
    }
    // The fade must reach 0 and the label's own update must not raise the opacity again.
    EXPECT_EQ(text->getOpacity(), 0) << "faded out within 2 s, and the opacity track no longer lifts it";
    label->update(0.1f);
    EXPECT_EQ(text->getOpacity(), 0);
    label->onExit();
}

// Each failure, an unreadable file, a model of the wrong class, an unknown id or a negative one,
// still yields a label object with no text node and logs its own reason.
TEST_F(Labels, AFontThatCannotBeHadGivesNoTextAndSaysWhy) {
    struct Case {
        long long font;
        const char* logged;
    } cases[] = {
        {kUnreadableFontId, "font 41: cannot read data/fonts/QNModelFont_ID41.fnt"},
        {kSectionId, "model 42 is a QNModelLevelSection, not a font"},
        {999, "no font model with id 999"},
        {-1, "no font model with id -1"},
    };
    for (const Case& c : cases) {
        log.clear();
        QNModelObjectLabel* m = labelModel("kScoreVector", c.font);
        QNPObjectText* label = QNPObjectText::create(m);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textNode(), nullptr) << c.font;
        // An update on a label with no text node must not fail.
        label->update(1.0f); // still updates, showing nothing
        EXPECT_TRUE(logHas(c.logged)) << log;
    }
    // createLabel also returns null when it is given no font model at all.
    EXPECT_EQ(QNModelFont::createLabel(nullptr), nullptr);
}

// With no start section the label shows 0; once section 42 is the start it shows that section's
// name, and the id and name are logged with the wording matched here.
TEST_F(Labels, TheStartSceneNameIsTheStartSectionsName) {
    QNModelObjectLabel* m = labelModel("kStartSceneName");
    EXPECT_EQ(shown(m), "0") << "no start section keeps the first text";
    QNPNavigationController::sharedController()->setStartSection((int)kSectionId);
    EXPECT_EQ(shown(m), "Canyon");
    EXPECT_TRUE(logHas(" secene ID: 42")) << log;
    EXPECT_TRUE(logHas(" secene NAME: Canyon")) << log;
}

TEST_F(Labels, TheFactoryMakesALabelObject) {
    QNModelObjectLabel* m = labelModel("kCustomVector");
    // The factory must build a label object from a label model and keep that model on it.
    QNPObject* object = createObject(m);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->hasKind(QNPObject::kKindLabel));
    EXPECT_EQ(object->model(), m);
}

// A label file with a saved calculatedSize is written and the model fixture is restarted so
// loading reads it; the size comes back as 120.5 by 30 and is written out with three decimals.
TEST_F(Labels, TheMeasuredSizeIsSavedAndUsedOnlyForAUserText) {
    writeData("QNModelObjectLabel.0.attributes.xml",
              model("QNModelObjectLabel", 60,
                    attr("Font", kv("selectedStringValue", std::to_string(kFontId))) +
                        attr("Text", kv("value", "Hi")) + kv("calculatedSize", "{120.5,30}")));
    ModelTest::TearDown();
    ModelTest::SetUp();
    loadAll();
    auto* m = dynamic_cast<QNModelObjectLabel*>(controller()->modelById(60));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->contentSize().equals(CCSize(120.5f, 30)));
    CCDictionary* saved = m->attributesDictionary();
    EXPECT_EQ(qn::textFor(saved, "calculatedSize"), "{120.500,30.000}");

    // Switching to a score text drops the saved size: the content size falls back to 100 by 100
    // and calculatedSize is written empty.
    choose(m, "Action", "kScoreVector");
    EXPECT_TRUE(m->contentSize().equals(CCSize(100, 100)));
    EXPECT_EQ(qn::textFor(m->attributesDictionary(), "calculatedSize"), "");
    choose(m, "Action", "kCustomVector");
    // A custom text with a font id that matches no model also falls back to 100 by 100.
    choose(m, "Font", "12345");
    EXPECT_TRUE(m->contentSize().equals(CCSize(100, 100))) << "no such font";
}

// A world screen with key QNPWorldOne and a scene node named Desert are written, and the label is
// loaded with them.
TEST_F(Labels, NewLabelsTakeTheFirstFontAndChoicesListWorldsAndFonts) {
    writeData(
        "QNModelScreenScene.0.attributes.xml",
        model("QNModelScreenScene", 70, kv("key", "QNPWorldOne") + attr("Name", kv("value", "QNPWorldOne"))));
    writeData("QNNodeScene.0.attributes.xml", model("QNNodeScene", 71, attr("Name", kv("value", "Desert"))));
    writeData("QNNodeScene.0.connections.xml", links(71, kv("modelId", "70")));
    writeData("QNModelObjectLabel.0.attributes.xml", model("QNModelObjectLabel", 72));
    ModelTest::TearDown();
    ModelTest::SetUp();
    loadAll();
    // As at the end of loading: refresh comes back on and every label recomputes its choices.
    controller()->setRefreshEnabled(false, false);
    controller()->setRefreshEnabled(true, true);

    auto* loaded = dynamic_cast<QNModelObjectLabel*>(controller()->modelById(72));
    ASSERT_NE(loaded, nullptr);
    // World choices are the two fixed entries followed by one per world, keyed by the world and
    // labelled with its node's name.
    auto& worlds = static_cast<QNPAttributeEnum*>(loaded->attributeNamed("World"))->choices();
    ASSERT_EQ(worlds.size(), 3u);
    EXPECT_EQ(worlds[0].first, "kGlobal");
    EXPECT_EQ(worlds[1].first, "kCurrentWorld");
    EXPECT_EQ(worlds[2], std::make_pair(std::string("QNPWorldOne"), std::string("Desert")));
    auto& fonts = static_cast<QNPAttributeEnum*>(loaded->attributeNamed("Font"))->choices();
    // Both font models are offered, the readable one first with its Name.
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0], std::make_pair(std::to_string(kFontId), std::string("Digits")));

    auto* fresh = new QNModelObjectLabel();
    m_owned.push_back(fresh);
    // A label made in code takes the id of the first font as its font and is named Untitled.
    EXPECT_EQ(fresh->fontId(), (long long)kFontId);
    EXPECT_EQ(fresh->displayName(), "Untitled");
}

} // namespace
