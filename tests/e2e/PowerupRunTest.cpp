// A coin powerup played through the player binary, headless: a character placed on a coin
// collects it through the physics contact, and the snapshot's scores show its coins and points
// once in the world's record and once in the game-wide one, however long the contact lasts.

#include <gtest/gtest.h>

#include <string>

#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using namespace navtest;
using nlohmann::json;

class PowerupRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne"; its start section holds a character standing still (no
    /// gravity) on a coin worth 5 coins and 3 points.
    qntest::RunResult play(int frames, const std::string& input) {
        SmallWorld::Options options;
        options.world.gravity = "{0,0}";
        options.hud = false;
        SmallWorld world(options);
        world.section(800, {905});
        world.character();
        world.write(m_game);
        m_game.write("data/QNModelAnimation.0.attributes.xml",
                     model("QNModelAnimation", "906", kv("duration", "1") + kv("animationSpeed", "1")));
        m_game.write("data/QNModelAssetPowerup.0.attributes.xml",
                     model("QNModelAssetPowerup", "904",
                           squareShape() + choice("Powerup Type", "kPowerupCoin") + value("Reward Coins", "5") +
                               value("Reward Points", "3") + value("Duration", "0.2")));
        m_game.write("data/QNModelAssetPowerup.0.connections.xml", links("904", value("Idle Animation", "906")));
        m_game.write("data/QNModelObjectAssetPowerup.0.attributes.xml",
                     model("QNModelObjectAssetPowerup", "905", value("Position", "{300,320}")));
        m_game.write("data/QNModelObjectAssetPowerup.0.connections.xml", links("905", value("Asset", "904")));
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(PowerupRun, ACoinCountsOnceInTheWorldAndGameWideScores) {
    constexpr int kStart = qntest::kStartContentFrame; // the world's first frame
    auto result = play(kStart + 235, qntest::at(kStart + 35, "dump early.json") + qntest::at(kStart + 234, "dump late.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* file : {"early.json", "late.json"}) {
        json snapshot = dump(file);
        for (const char* name : {"world", "global"}) {
            json& record = snapshot["scores"][name];
            EXPECT_EQ(record["coins"], json({{"current", 5}, {"best", 5}, {"total", 5}}))
                << file << " " << name << ": " << record;
            EXPECT_EQ(record["points"]["current"], 3) << file << " " << name << ": " << record;
        }
    }
    // By the last frame the coin has ended, its labels have faded and it has left the world, while
    // the character still plays.
    json late = dump("late.json");
    EXPECT_EQ(late["objects"]["powerup"], 0) << late["objects"];
    ASSERT_EQ(late["characters"].size(), 1u) << late["characters"];
    EXPECT_EQ(late["characters"][0]["playing"], true);
}

} // namespace
