// Labels played through the player binary, headless: a HUD label of the running world's distance,
// a label placed by a level section, fonts that cannot be had, and the loading counter on the
// loading screen. Each run writes a small bitmap font under data/fonts/.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "NavProject.h"
#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"
#include "shell/QNPAppDelegate.h"

namespace {

using navtest::attr;
using navtest::kv;

constexpr unsigned kFontId = 700;
constexpr unsigned kMissingFontId = 701;

std::string value(const std::string& name, const std::string& v) {
    return attr(name, kv("value", v));
}
std::string choice(const std::string& name, const std::string& v) {
    return attr(name, kv("selectedStringValue", v));
}

/// A label model: Name, Action, Font and the rest of its attributes.
std::string label(unsigned id, const std::string& name, const std::string& action, unsigned font,
                  const std::string& more) {
    return "<dict>" + kv("className", "QNModelObjectLabel") + kv("id", std::to_string(id)) +
           value("Name", name) + choice("Action", action) + choice("Font", std::to_string(font)) + more +
           "</dict>";
}

/// The font model kFontId with its generated font, and kMissingFontId whose font was never made.
void writeFonts(const qntest::TempDir& game) {
    game.write(
        "data/QNModelFont.0.attributes.xml",
        navtest::dataFile("<dict>" + kv("className", "QNModelFont") + kv("id", std::to_string(kFontId)) +
                          value("Name", "Digits") + "</dict><dict>" + kv("className", "QNModelFont") +
                          kv("id", std::to_string(kMissingFontId)) + value("Name", "Lost") + "</dict>"));
    const std::string fixtures = std::string(QN_TEST_DATA_DIR) + "/render/";
    game.write("data/fonts/QNModelFont_ID" + std::to_string(kFontId) + ".fnt",
               qntest::readFile(fixtures + "font.fnt"));
    game.write("data/fonts/font.png", qntest::readFile(fixtures + "font.png"));
}

/// The text of the label `name` in a snapshot's "labels", or "<none>".
std::string labelText(const nlohmann::json& snapshot, const std::string& name) {
    const nlohmann::json& labels = snapshot["labels"];
    if (!labels.is_array()) return "<none>";
    for (const nlohmann::json& label : labels)
        if (label["name"] == name && label["text"].is_string()) return label["text"].get<std::string>();
    return "<none>";
}

double worldDistance(const nlohmann::json& snapshot) {
    const nlohmann::json& d = snapshot["scores"]["world"]["distance"]["current"];
    return d.is_number() ? d.get<double>() : -1.0;
}

class LabelRun : public ::testing::Test {
protected:
    nlohmann::json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

/// Start → world "QNPWorldOne" (speed 4) whose HUD shows the current distance and two labels
/// whose fonts cannot be had; the world's start section holds a sign with a user text.
TEST_F(LabelRun, HudDistanceGrowsSectionLabelIsPlacedAndFontlessLabelsShowNothing) {
    navtest::NavProject project;
    const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
    // A character floating in a world without gravity keeps the world running.
    navtest::WorldKeys floating;
    floating.gravity = "{0,0}";
    const unsigned worldId = project.world("QNPWorldOne", {900}, floating);
    const unsigned world = project.node("QNNodeScene", worldId);
    const unsigned hud = project.node("QNNodeUI", project.screen("QNPScreenHud", {501, 502, 503}));
    project.link(start, "Load", world);
    project.link(world, "UI", hud);
    project.write(m_game);
    writeFonts(m_game);
    m_game.write(
        "data/QNModelObjectLabel.0.attributes.xml",
        navtest::dataFile(label(501, "Distance", "kScoreVector", kFontId,
                                choice("World", "kCurrentWorld") + choice("Score Type", "kScoreDistance") +
                                    choice("Amount", "kScoreCurrent") + value("Position", "{100,600}")) +
                          label(502, "Lost Font", "kCustomVector", kMissingFontId, value("Text", "lost")) +
                          label(503, "Not A Font", "kCustomVector", worldId, value("Text", "wrong")) +
                          label(504, "Sign", "kCustomVector", kFontId,
                                value("Text", "AVo") + value("Position", "{600,300}"))));
    m_game.write("data/QNModelComponentForcedMovement.0.attributes.xml",
                 navtest::dataFile("<dict>" + kv("className", "QNModelComponentForcedMovement") +
                                   kv("id", "900") + value("Froce Min", "4") + value("Force Max", "4") +
                                   value("Force Increase", "0") + "</dict>"));
    m_game.write("data/QNModelLevelSection.0.attributes.xml",
                 navtest::dataFile("<dict>" + kv("className", "QNModelLevelSection") + kv("id", "901") +
                                   kv("parentScreenId", std::to_string(worldId)) + value("Width", "2000") +
                                   value("End Distance", "2000") + "</dict>"));
    m_game.write(
        "data/QNModelLevelSection.0.connections.xml",
        navtest::dataFile("<dict>" + kv("id", "901") +
                          "<key>children</key><array><string>903</string><string>504</string></array>"
                          "</dict>"));
    m_game.write(
        "data/QNModelAssetCharacter.0.attributes.xml",
        navtest::dataFile("<dict>" + kv("className", "QNModelAssetCharacter") + kv("id", "902") +
                          navtest::squareShape() +
                          "</dict>"));
    m_game.write("data/QNModelObjectAssetCharacter.0.attributes.xml",
                 navtest::dataFile("<dict>" + kv("className", "QNModelObjectAssetCharacter") +
                                   kv("id", "903") + value("Position", "{300,320}") + "</dict>"));
    m_game.write("data/QNModelObjectAssetCharacter.0.connections.xml",
                 navtest::dataFile("<dict>" + kv("id", "903") + value("Asset", "902") + "</dict>"));

    constexpr int kStart = qntest::kStartContentFrame; // the world's first frame
    auto result = qntest::playScripted(m_dir, m_game.path(), kStart + 125,
                                       qntest::at(kStart + 85, "dump a.json") + qntest::at(kStart + 115, "dump b.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const nlohmann::json a = dump("a.json"), b = dump("b.json");
    ASSERT_EQ(a["scene"], "world") << a;

    // The HUD label follows the world's distance, rounded, as it grows.
    const std::string before = labelText(a, "Distance"), after = labelText(b, "Distance");
    ASSERT_NE(before, "<none>") << a;
    ASSERT_NE(after, "<none>") << b;
    EXPECT_GT(std::stod(after), std::stod(before)) << a << "\n" << b;
    EXPECT_NEAR(std::stod(after), std::round(worldDistance(b)), 4.0) << b;
    EXPECT_EQ(after.find('.'), std::string::npos) << "a distance shows no decimals: " << after;

    // The section's sign is a label object of the game layer and shows its text.
    EXPECT_EQ(b["objects"]["label"], 1) << b["objects"];
    EXPECT_EQ(labelText(b, "Sign"), "AVo") << b;

    // Labels without a font exist but show nothing, and say why.
    EXPECT_EQ(labelText(b, "Lost Font"), "<none>") << b;
    EXPECT_EQ(labelText(b, "Not A Font"), "<none>") << b;
    const std::string text = log();
    EXPECT_NE(text.find("font 701: cannot read data/fonts/QNModelFont_ID701.fnt"), std::string::npos) << text;
    EXPECT_NE(text.find("model " + std::to_string(worldId) + " is a QNModelScreenScene, not a font"),
              std::string::npos)
        << text;
}

/// The loading screen shows the loader's percentage while a project too big for one frame loads;
/// the menu after it keeps a user text.
TEST_F(LabelRun, TheLoadingCounterCountsUpWhileLoading) {
    navtest::NavProject project;
    const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading", {501}));
    const unsigned menu = project.node("QNNodeUI", project.screen("QNPScreenMenu", {502}));
    project.link(start, "Load", menu);
    project.write(m_game);
    writeFonts(m_game);
    m_game.write("data/QNModelObjectLabel.0.attributes.xml",
                 navtest::dataFile(label(501, "Counter", "kLoadingCounter", kFontId, "") +
                                   label(502, "Title", "kCustomVector", kFontId, value("Text", "TAo"))));
    // About eight frames' worth of loading.
    qntest::writeBulkData(m_game, 200, QNPAppDelegate::kLoadBudgetBytes / 25);
    constexpr int kFirst = qntest::kStartContentFrame, kLast = kFirst + 40;
    std::string input;
    for (int frame = kFirst; frame < kLast; ++frame)
        input += std::to_string(frame) + " dump f" + std::to_string(frame) + ".json\n";
    auto result = qntest::playScripted(m_dir, m_game.path(), kLast, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::vector<int> counts;
    bool menuShown = false;
    for (int frame = kFirst; frame < kLast; ++frame) {
        const nlohmann::json snapshot = dump("f" + std::to_string(frame) + ".json");
        const std::string counter = labelText(snapshot, "Counter");
        if (counter != "<none>") {
            ASSERT_TRUE(std::regex_match(counter, std::regex("[0-9]+"))) << counter;
            counts.push_back(std::stoi(counter));
        }
        if (labelText(snapshot, "Title") == "TAo") menuShown = true;
    }
    ASSERT_GE(counts.size(), 2u) << log();
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_GE(counts[i], counts[i - 1]);
    EXPECT_GT(counts.back(), counts.front());
    EXPECT_LE(counts.back(), 100);
    EXPECT_TRUE(menuShown);
}

} // namespace
