// A shooting spawner played through the player binary, headless with scripted keys and dumps: the
// start section places a unit whose spawner fires on the shoot key (space) every quarter second
// while the key is held, and stops when it goes up.

#include <gtest/gtest.h>

#include <string>

#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using namespace navtest;
using nlohmann::json;

class SpawnerRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne" with a HUD; its start section holds a still, solid unit with a
    /// "Shooting" spawner of rate 0.25 s; the view stands still, so the copies stay in sight.
    qntest::RunResult play(int frames, const std::string& input) {
        SmallWorld::Options options;
        options.speed = 0;
        SmallWorld world(options);
        world.section(1200, {912});
        world.write(m_game);
        auto file = [&](const std::string& name, const std::string& contents) {
            m_game.write("data/" + name, contents);
        };
        file("QNModelAnimation.0.attributes.xml",
             model("QNModelAnimation", "911", kv("duration", "1") + kv("animationSpeed", "1")));
        file("QNModelAssetObstacle.0.attributes.xml", model("QNModelAssetObstacle", "910", squareShape()));
        file("QNModelAssetObstacle.0.connections.xml", links("910", value("Idle Animation", "911")));
        file("QNModelObjectAssetUnit.0.attributes.xml",
             model("QNModelObjectAssetUnit", "912",
                   value("Position", "{500,300}") + choice("Movement Type", "kMovementLinear") +
                       choice("Collision Type", "kCharacterCollision") + choice("Destroy Type", "kDestroyNo")));
        file("QNModelObjectAssetUnit.0.connections.xml",
             links("912", value("Asset", "910") + idList("components", {913})));
        file("QNModelComponentSpawner.0.attributes.xml",
             model("QNModelComponentSpawner", "913",
                   value("Spawn Rate", "0.25") + choice("Spawn Action", "kShootingSpawning")));
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(SpawnerRun, TheShootKeyFiresTheSpawnerWhileItIsHeld) {
    // Held from frame 250 for 60 frames: copies at once, then after 0.25, 0.5 and 0.75 s.
    auto result = play(400, "249 dump before.json\n250 key down KC_SPACE\n"
                            "309 dump held.json\n310 key up KC_SPACE\n380 dump after.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json before = dump("before.json"), held = dump("held.json"), after = dump("after.json");
    ASSERT_EQ(before["scene"], "world");
    EXPECT_EQ(before["objects"]["unit"], 1) << before["objects"];
    EXPECT_EQ(before["objects"]["spawned"], 0) << before["objects"];
    EXPECT_EQ(held["objects"]["spawned"], 4) << held["objects"];
    EXPECT_EQ(after["objects"]["spawned"], 4) << after["objects"];
}

} // namespace
