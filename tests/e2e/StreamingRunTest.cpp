// Level sections streamed by the player binary, headless with dumps: a section's group and its
// member appear in the game layer and both leave it once the view has scrolled past them.

#include <gtest/gtest.h>

#include <string>

#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using namespace navtest;
using nlohmann::json;

TEST(StreamingRun, ASectionsGroupAppearsAndLeavesBehindTheViewWithItsMember) {
    qntest::TempDir dir, game;
    // The view scrolls 20 points a frame along +x; its camera frame is wider than the view.
    SmallWorld::Options options;
    options.world.frameRect = "{{-100,-100},{200,200}}";
    options.speed = 20;
    options.hud = false;
    SmallWorld world(options);
    // The start section: a group (id 903) whose one member is a crate (id 904) at x = 1500.
    world.section(100000, {903, 904}, false);
    world.write(game);
    game.write("data/QNModelAssetObstacle.0.attributes.xml", model("QNModelAssetObstacle", "902", squareShape()));
    game.write("data/QNModelObjectGroup.0.attributes.xml",
               model("QNModelObjectGroup", "903", value("Auto Depth Sorting", "1") + idList("objects", {904})));
    game.write("data/QNModelObjectAssetUnit.0.attributes.xml",
               model("QNModelObjectAssetUnit", "904", value("Position", "{1500,320}")));
    game.write("data/QNModelObjectAssetUnit.0.connections.xml", links("904", value("Asset", "902")));

    // Frames counted from the world's first; the crate's right edge (1520) passes the back of the
    // deletion box (300 behind the view) after 1820 points, 91 frames in.
    constexpr int kStart = qntest::kStartContentFrame;
    auto result = qntest::playScripted(dir, game.path(), kStart + 258,
                                       qntest::at(kStart + 38, "dump early.json") +
                                           qntest::at(kStart + 238, "dump late.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json early = qntest::readSnapshot(dir.file("early.json"));
    json late = qntest::readSnapshot(dir.file("late.json"));
    ASSERT_EQ(early["scene"], "world");
    EXPECT_EQ(early["objects"]["group"], 1) << early["objects"];
    EXPECT_EQ(early["objects"]["unit"], 1) << early["objects"];
    EXPECT_EQ(late["objects"]["group"], 0) << late["objects"];
    EXPECT_EQ(late["objects"]["unit"], 0) << late["objects"];
    EXPECT_EQ(late["scene"], "world");
}

} // namespace
