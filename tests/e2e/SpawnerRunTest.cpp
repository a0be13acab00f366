// A shooting spawner played through the player binary, headless with scripted keys and dumps: the
// start section places a unit whose spawner fires on the shoot key (space) every quarter second
// while the key is held, and stops when it goes up.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "NavProject.h"
#include "TestSupport.h"

namespace {

using navtest::kv;

class SpawnerRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne" with a HUD; its start section holds a still, solid unit with a
    /// "Shooting" spawner of rate 0.25 s; the view stands still.
    qntest::RunResult play(int frames, const std::string& input) {
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned worldId = project.world("QNPWorldOne", {900});
        const unsigned world = project.node("QNNodeScene", worldId);
        const unsigned hud = project.node("QNNodeUI", project.screen("QNPScreenHud"));
        project.link(start, "Load", world);
        project.link(world, "UI", hud);
        project.write(m_game);
        auto value = [](const std::string& name, const std::string& v) {
            return navtest::attr(name, kv("value", v));
        };
        auto choice = [](const std::string& name, const std::string& key) {
            return navtest::attr(name, kv("selectedStringValue", key));
        };
        auto file = [&](const std::string& name, const std::string& body) {
            m_game.write("data/" + name, navtest::dataFile(body));
        };
        // A still view: the copies stay in sight.
        file("QNModelComponentForcedMovement.0.attributes.xml",
             "<dict>" + kv("className", "QNModelComponentForcedMovement") + kv("id", "900") +
                 value("Froce Min", "0") + value("Force Max", "0") + value("Force Increase", "0") + "</dict>");
        file("QNModelLevelSection.0.attributes.xml",
             "<dict>" + kv("className", "QNModelLevelSection") + kv("id", "901") +
                 kv("parentScreenId", std::to_string(worldId)) + value("Width", "1200") +
                 value("End Distance", "1200") + "</dict>");
        file("QNModelLevelSection.0.connections.xml",
             "<dict>" + kv("id", "901") + "<key>children</key><array><string>912</string></array></dict>");
        file("QNModelAnimation.0.attributes.xml",
             "<dict>" + kv("className", "QNModelAnimation") + kv("id", "911") + kv("duration", "1") +
                 kv("animationSpeed", "1") + "</dict>");
        file("QNModelAssetObstacle.0.attributes.xml",
             "<dict>" + kv("className", "QNModelAssetObstacle") + kv("id", "910") +
                 navtest::attr("Collision Shape", kv("shapeType", "1") +
                                                      "<key>points</key><array><string>{-20,-20}</string>"
                                                      "<string>{20,-20}</string><string>{20,20}</string>"
                                                      "<string>{-20,20}</string></array>") +
                 "</dict>");
        file("QNModelAssetObstacle.0.connections.xml",
             "<dict>" + kv("id", "910") + value("Idle Animation", "911") + "</dict>");
        file("QNModelObjectAssetUnit.0.attributes.xml",
             "<dict>" + kv("className", "QNModelObjectAssetUnit") + kv("id", "912") +
                 value("Position", "{500,300}") + choice("Movement Type", "kMovementLinear") +
                 choice("Collision Type", "kCharacterCollision") + choice("Destroy Type", "kDestroyNo") +
                 "</dict>");
        file("QNModelObjectAssetUnit.0.connections.xml",
             "<dict>" + kv("id", "912") + value("Asset", "910") +
                 "<key>components</key><array><string>913</string></array></dict>");
        file("QNModelComponentSpawner.0.attributes.xml",
             "<dict>" + kv("className", "QNModelComponentSpawner") + kv("id", "913") + value("Spawn Rate", "0.25") +
                 choice("Spawn Action", "kShootingSpawning") + "</dict>");
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    std::string dump(const std::string& name) const { return qntest::readFile(m_dir.file(name)); }
    /// The count of live spawned copies in a dump, or -1.
    static int spawned(const std::string& state) {
        static const std::regex pattern("\"spawned\": ([0-9]+)");
        std::smatch match;
        if (!std::regex_search(state, match, pattern)) return -1;
        return std::stoi(match[1]);
    }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(SpawnerRun, TheShootKeyFiresTheSpawnerWhileItIsHeld) {
    // Held from frame 250 for 60 frames: copies at once, then after 0.25, 0.5 and 0.75 s.
    auto result = play(400, "249 dump before.json\n250 key down KC_SPACE\n"
                            "309 dump held.json\n310 key up KC_SPACE\n380 dump after.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string before = dump("before.json"), held = dump("held.json"), after = dump("after.json");
    ASSERT_NE(before.find("\"scene\": \"world\""), std::string::npos) << before;
    EXPECT_NE(before.find("\"unit\": 1"), std::string::npos) << before;
    EXPECT_EQ(spawned(before), 0) << before;
    EXPECT_EQ(spawned(held), 4) << held;
    EXPECT_EQ(spawned(after), 4) << after;
}

} // namespace
