// The incremental loader and the application of data files, through real files in a temporary
// data folder.

#include <sys/stat.h>

#include "ModelTestSupport.h"
#include "model/QNDataText.h"
#include "model/QNModel.h"
#include "model/QNModelComponent.h"
#include "model/QNModelCompound.h"
#include "model/QNModelGeneralSettings.h"
#include "model/QNPAttributeReference.h"

using namespace modeltest;

namespace {
// Builds the Name attribute entry, whose value the loaded model reports as its displayName; a
// model given none reads "Untitled".
const char* const kName = "Name";
std::string named(const std::string& name) {
    return attr(kName, kv("value", name));
}
} // namespace

class ModelLoaderTest : public ModelTest {};

// Phase 0 reads attribute files and phase 1 reads connection files, number by number for each
// class. When a numbered file is missing, the combined .N.xml is tried. When both are missing, the
// class ends.
TEST_F(ModelLoaderTest, XmlFallbackIsTriedPerNumberInBothPhasesAndTheFirstMissingNumberEndsTheClass) {
    writeData("QNModelSprite.0.attributes.xml", model("QNModelSprite", 10, named("first")));
    writeData("QNModelSprite.1.xml", model("QNModelSprite", 11, named("second")));
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 20));
    // Sound number 1 has neither file, so the class ends before reaching this file 2.
    writeData("QNModelSound.2.attributes.xml", model("QNModelSound", 22)); // after a gap

    loadAll();

    ASSERT_NE(controller()->modelById(10), nullptr);
    ASSERT_NE(controller()->modelById(11), nullptr);
    EXPECT_EQ(controller()->modelById(11)->displayName(), "second");
    EXPECT_EQ(controller()->modelsOfClass("QNModelSprite").size(), 2u);
    EXPECT_NE(controller()->modelById(20), nullptr);
    EXPECT_EQ(controller()->modelById(22), nullptr) << "file 2 lies after the gap";
    // The sprite's number 1 has no attributes file, so phase 0 reads the combined file, logged as
    // data(0).
    EXPECT_TRUE(logHas("load data(0) for class from file: " + dataFolder() + "/QNModelSprite.1.xml"));
    // Phase 1 stops the class at number 0 (no connections file), so the combined file 1 is never
    // read for connections.
    EXPECT_FALSE(logHas("load data(1) for class from file: " + dataFolder() + "/QNModelSprite.1.xml"));
    EXPECT_EQ(controller()->loadingProgress(), 100);
}

// The file mixes a duplicate id 5, an unknown class, a dictionary with only an id, a bare string,
// and an object-asset entry. Only the first id-5 font and the object asset become models.
TEST_F(ModelLoaderTest, FirstDefinitionOfAnIdWinsAndUnusableElementsAreSkipped) {
    writeData("QNModelFont.0.attributes.xml",
              model("QNModelFont", 5, named("kept")) + model("QNModelFont", 5, named("ignored")) +
                  model("QNModelUnknownClass", 6) + "<dict>" + kv("id", "7") + "</dict>" +
                  "<string>x</string>" + model("QNModelObjectAsset", 8));
    // The same id in a class visited later is ignored as well.
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 5, named("later")));

    loadAll();

    ASSERT_NE(controller()->modelById(5), nullptr);
    EXPECT_EQ(controller()->modelById(5)->displayName(), "kept");
    EXPECT_EQ(controller()->modelsOfClass("QNModelFont").size(), 1u);
    EXPECT_TRUE(controller()->modelsOfClass("QNModelSound").empty());
    EXPECT_EQ(controller()->modelById(6), nullptr);
    EXPECT_EQ(controller()->modelById(7), nullptr);
    // "QNModelObjectAsset" files hold plain objects.
    ASSERT_NE(controller()->modelById(8), nullptr);
    EXPECT_EQ(controller()->modelById(8)->className(), "QNModelObject");
    EXPECT_EQ(controller()->modelById(8)->displayName(), "Untitled");
    EXPECT_EQ(controller()->firstModelOfClass("QNModelObject"), controller()->modelById(8));
    EXPECT_TRUE(controller()->modelsOfClass("QNModelObjectAsset").empty());
}

TEST_F(ModelLoaderTest, ProgressStaysInItsPhaseBandAndEndsAt100ThenLoadingStartsOver) {
    writeData("QNModelGeneralSettings.0.attributes.xml", model("QNModelGeneralSettings", 1));
    writeData("QNModelSprite.0.attributes.xml", model("QNModelSprite", 2));
    writeData("QNModelSprite.0.connections.xml", links(2, ""));

    std::vector<int> progress;
    int phaseOneCalls = 0;
    bool done = false;
    bool sawConnections = false;
    // loadNextFile is stepped one call at a time, recording progress after each call. The
    // 1000-call cap stops the loop if loading never reports done.
    while (!done && progress.size() < 1000) {
        // Only the log written during this call is searched. From the first call that reads a
        // connections file, every later call is counted as phase one.
        const std::size_t logBefore = log.size();
        done = controller()->loadNextFile(dataFolder());
        progress.push_back(controller()->loadingProgress());
        sawConnections = sawConnections || log.find("load data(1)", logBefore) != std::string::npos;
        if (sawConnections) ++phaseOneCalls;
    }
    ASSERT_TRUE(done);
    // 68 classes, each visited once per phase, plus one call per file read.
    EXPECT_EQ(progress.size(), 2u * controller()->classNames().size() + 3u);
    EXPECT_EQ(controller()->classNames().size(), 68u);
    EXPECT_EQ(progress.back(), 100);
    // Every value except the last lies in 0..100 and never decreases; the last is checked to be
    // exactly 100.
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_GE(progress[i], 0);
        EXPECT_LE(progress[i], 100);
        if (i > 0) {
            EXPECT_LE(progress[i - 1], progress[i]);
        }
    }
    // Phase 0 takes the first half of the calls and reports at most 50.
    EXPECT_LE(progress[controller()->classNames().size()], 50);
    EXPECT_GE(progress[progress.size() - 2], 50);
    EXPECT_GT(phaseOneCalls, 0);
    EXPECT_EQ(controller()->modelCount(), 2u);

    // Once finished, the next call cleans every model and starts again with the general settings.
    QNModel* oldSprite = controller()->modelById(2);
    oldSprite->retain();
    // A call after completion returns false, cleans every model, and reads the general settings
    // again. Progress is back at 0 and only one model is registered.
    EXPECT_FALSE(controller()->loadNextFile(dataFolder()));
    EXPECT_TRUE(logHas("[QNModelController] -- Cleaning"));
    EXPECT_EQ(oldSprite->retainCount(), 1u) << "the controller released its reference";
    oldSprite->release();
    EXPECT_EQ(controller()->loadingProgress(), 0);
    EXPECT_EQ(controller()->modelCount(), 1u);
    EXPECT_NE(controller()->firstModelOfClass("QNModelGeneralSettings"), nullptr);
    EXPECT_EQ(controller()->modelById(2), nullptr);
}

TEST_F(ModelLoaderTest, CorruptFileIsLoggedEndsItsClassAndLoadingCompletes) {
    // A truncated plist makes sprite file 0 unreadable.
    project.write("data/QNModelSprite.0.attributes.xml", "<plist><dict><key>ROOT</key><array><dict>");
    writeData("QNModelSprite.1.attributes.xml", model("QNModelSprite", 31));
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 32));
    // The sound class keeps its attributes file, while its connections file is not XML.
    project.write("data/QNModelSound.0.connections.xml", "not xml at all");

    loadAll();

    // The failure is logged and sets lastError. Sprite file 1 is never read because the unreadable
    // file 0 ended its class, yet loading still reaches 100.
    EXPECT_TRUE(logHas("[QNModelController] load data - fail"));
    EXPECT_EQ(controller()->lastError(), "Unable to load data");
    EXPECT_EQ(controller()->modelById(31), nullptr) << "an unreadable file ends its class";
    EXPECT_NE(controller()->modelById(32), nullptr);
    EXPECT_EQ(controller()->loadingProgress(), 100);

    // loadData returns 1 for a missing file, 2 for an unparsable one and 0 for a good one; the
    // second argument selects connection loading.
    EXPECT_EQ(controller()->loadData(project.file("data/missing.xml"), false), 1);
    EXPECT_EQ(controller()->loadData(project.file("data/QNModelSound.0.connections.xml"), true), 2);
    EXPECT_EQ(controller()->loadData(project.file("data/QNModelSound.0.attributes.xml"), false), 0);
    // clean() also clears lastError.
    controller()->clean();
    EXPECT_EQ(controller()->lastError(), "");
}

TEST_F(ModelLoaderTest, ConnectionsResolveAfterEveryModelExists) {
    // The settings' icon names a container of a class visited later in phase 0; components are
    // listed by id, and a model of the wrong class is refused.
    writeData("QNModelGeneralSettings.0.attributes.xml", model("QNModelGeneralSettings", 1));
    // The icon names container 40, whose class comes after the settings in phase 0. It still
    // resolves because connections are applied in phase 1, once every model exists.
    writeData("QNModelGeneralSettings.0.connections.xml", links(1, attr("Icon", kv("value", "40"))));
    writeData("QNModelSpriteContainer.0.attributes.xml", model("QNModelSpriteContainer", 40));
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 41));
    writeData("QNModelComponentHealth.0.attributes.xml",
              model("QNModelComponentHealth", 42) + model("QNModelComponentDamage", 43));
    writeData("QNModelObject.0.attributes.xml", model("QNModelObject", 44));
    // The component list names 43, sound 41, the absent 999 and 42. Only the two components are
    // kept, in listed order. The extra entry is for id 12345, which no model has.
    writeData("QNModelObject.0.connections.xml",
              links(44,
                    "<key>components</key><array><string>43</string><string>41</string><string>999</string>"
                    "<string>42</string></array>") +
                  links(12345, attr("Icon", kv("value", "40"))));

    loadAll();

    auto* settings =
        dynamic_cast<QNModelGeneralSettings*>(controller()->firstModelOfClass("QNModelGeneralSettings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->iconAttribute()->target(), controller()->modelById(40));
    auto* object = dynamic_cast<QNModelCompound*>(controller()->modelById(44));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->components().size(), 2u);
    EXPECT_EQ(object->components()[0]->id(), 43u);
    EXPECT_EQ(object->components()[1]->id(), 42u);
    EXPECT_TRUE(logHas("is not a component"));
}

TEST_F(ModelLoaderTest, SpriteReferenceToAnotherClassIsLoggedAndLeftEmpty) {
    writeData("QNModelGeneralSettings.0.attributes.xml", model("QNModelGeneralSettings", 1));
    // The combined settings file points the icon at a sound. The sprite attribute logs a type
    // mismatch and keeps no target.
    writeData("QNModelGeneralSettings.0.xml", links(1, attr("Icon", kv("value", "41"))));
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 41));

    loadAll();

    auto* settings = dynamic_cast<QNModelGeneralSettings*>(controller()->modelById(1));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->iconAttribute()->target(), nullptr);
    EXPECT_TRUE(logHas("[QNPAttributeSprite] - object type id mismatch"));
}

TEST_F(ModelLoaderTest, RepeatedConnectionKeysFollowTheLastEntryEvenWhenAnEarlierOneIsADictionary) {
    writeData("QNModelGeneralSettings.0.attributes.xml", model("QNModelGeneralSettings", 1));
    // The icon is first linked, then written again as plain text: the last entry holds, and it
    // links nothing.
    writeData("QNModelGeneralSettings.0.connections.xml",
              links(1, attr("Icon", kv("value", "40")) + kv("Icon", "40")));
    writeData("QNModelSpriteContainer.0.attributes.xml", model("QNModelSpriteContainer", 40));

    loadAll();

    auto* settings = dynamic_cast<QNModelGeneralSettings*>(controller()->modelById(1));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->iconAttribute()->target(), nullptr);
}

TEST_F(ModelLoaderTest, AFolderNamedLikeADataFileIsNotRead) {
    writeData("QNModelSound.0.attributes.xml", model("QNModelSound", 20));
    // Directories named like sound file 1, in both forms, must not be read as files: nothing about
    // them is logged, no failure is recorded, and the sound class simply ends.
    ASSERT_EQ(mkdir(project.file("data/QNModelSound.1.attributes.xml").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(project.file("data/QNModelSound.1.xml").c_str(), 0700), 0);

    loadAll();

    EXPECT_NE(controller()->modelById(20), nullptr);
    EXPECT_FALSE(logHas("QNModelSound.1")) << log;
    EXPECT_FALSE(logHas("load data - fail")) << log;
    EXPECT_EQ(controller()->lastError(), "");
}
