// Level sections streamed by the player binary, headless with dumps: a section's group and its
// member appear in the game layer and both leave it once the view has scrolled past them.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "NavProject.h"
#include "TestSupport.h"

namespace {

using navtest::kv;

std::string attr(const std::string& name, const std::string& value) {
    return navtest::attr(name, kv("value", value));
}

/// The count of `kind` in a dump's "objects", or -1.
int objectCount(const std::string& state, const std::string& kind) {
    const std::regex pattern("\"objects\": \\{[^}]*\"" + kind + "\": ([0-9]+)");
    std::smatch match;
    if (!std::regex_search(state, match, pattern)) return -1;
    return std::stoi(match[1]);
}

TEST(StreamingRun, ASectionsGroupAppearsAndLeavesBehindTheViewWithItsMember) {
    qntest::TempDir dir, game;
    navtest::NavProject project;
    const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
    const unsigned worldId = project.world("QNPWorldOne", {900});
    project.link(start, "Load", project.node("QNNodeScene", worldId));
    project.write(game);
    // The view scrolls 20 points a frame along +x; its camera frame is wider than the view.
    const std::string worldFile = game.file("data/QNModelScreenScene.0.attributes.xml");
    std::string text = qntest::readFile(worldFile);
    const std::string keyEntry = kv("key", "QNPWorldOne");
    text.replace(text.find(keyEntry), keyEntry.size(), keyEntry + kv("objectFrameRect", "{{-100,-100},{200,200}}"));
    game.write("data/QNModelScreenScene.0.attributes.xml", text);
    game.write("data/QNModelComponentForcedMovement.0.attributes.xml",
               navtest::dataFile("<dict>" + kv("className", "QNModelComponentForcedMovement") + kv("id", "900") +
                                 attr("Froce Min", "20") + attr("Force Max", "20") + attr("Force Increase", "0") +
                                 "</dict>"));
    // The start section: a group (id 903) whose one member is a crate (id 904) at x = 1500.
    game.write("data/QNModelLevelSection.0.attributes.xml",
               navtest::dataFile("<dict>" + kv("className", "QNModelLevelSection") + kv("id", "901") +
                                 kv("parentScreenId", std::to_string(worldId)) + attr("Width", "100000") +
                                 "</dict>"));
    game.write("data/QNModelLevelSection.0.connections.xml",
               navtest::dataFile("<dict>" + kv("id", "901") +
                                 "<key>children</key><array><string>903</string><string>904</string></array>"
                                 "</dict>"));
    game.write("data/QNModelAssetObstacle.0.attributes.xml",
               navtest::dataFile("<dict>" + kv("className", "QNModelAssetObstacle") + kv("id", "902") +
                                 navtest::attr("Collision Shape",
                                               kv("shapeType", "1") +
                                                   "<key>points</key><array><string>{-20,-20}</string>"
                                                   "<string>{20,-20}</string><string>{20,20}</string>"
                                                   "<string>{-20,20}</string></array>") +
                                 "</dict>"));
    game.write("data/QNModelObjectGroup.0.attributes.xml",
               navtest::dataFile("<dict>" + kv("className", "QNModelObjectGroup") + kv("id", "903") +
                                 attr("Auto Depth Sorting", "1") +
                                 "<key>objects</key><array><string>904</string></array></dict>"));
    game.write("data/QNModelObjectAssetUnit.0.attributes.xml",
               navtest::dataFile("<dict>" + kv("className", "QNModelObjectAssetUnit") + kv("id", "904") +
                                 attr("Position", "{1500,320}") + "</dict>"));
    game.write("data/QNModelObjectAssetUnit.0.connections.xml",
               navtest::dataFile("<dict>" + kv("id", "904") + attr("Asset", "902") + "</dict>"));

    // The world starts once the data is read (before frame 170); the crate's right edge (1520)
    // passes the back of the deletion box (300 behind the view) after 1820 points, 91 frames later.
    auto result = qntest::playScripted(dir, game.path(), 420, "200 dump early.json\n400 dump late.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string early = qntest::readFile(dir.file("early.json"));
    const std::string late = qntest::readFile(dir.file("late.json"));
    ASSERT_NE(early.find("\"scene\": \"world\""), std::string::npos) << early;
    EXPECT_EQ(objectCount(early, "group"), 1) << early;
    EXPECT_EQ(objectCount(early, "unit"), 1) << early;
    EXPECT_EQ(objectCount(late, "group"), 0) << late;
    EXPECT_EQ(objectCount(late, "unit"), 0) << late;
    EXPECT_NE(late.find("\"scene\": \"world\""), std::string::npos) << late;
}

} // namespace
