// A coin powerup played through the player binary, headless: a character placed on a coin
// collects it through the physics contact, and the snapshot's scores show its coins and points
// once in the world's record and once in the game-wide one, however long the contact lasts.

#include <gtest/gtest.h>

#include <string>

#include "NavProject.h"
#include "TestSupport.h"

namespace {

using navtest::attr;
using navtest::kv;

std::string value(const std::string& name, const std::string& v) {
    return attr(name, kv("value", v));
}

std::string square() {
    return attr("Collision Shape", kv("shapeType", "1") +
                                       "<key>points</key><array><string>{-20,-20}</string>"
                                       "<string>{20,-20}</string><string>{20,20}</string>"
                                       "<string>{-20,20}</string></array>");
}

std::string model(const std::string& cls, const std::string& id, const std::string& body) {
    return navtest::dataFile("<dict>" + kv("className", cls) + kv("id", id) + body + "</dict>");
}

std::string links(const std::string& id, const std::string& body) {
    return navtest::dataFile("<dict>" + kv("id", id) + body + "</dict>");
}

class PowerupRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne"; its start section holds a character standing still (no
    /// gravity) on a coin worth 5 coins and 3 points.
    qntest::RunResult play(int frames, const std::string& input) {
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned worldId = project.world("QNPWorldOne");
        const unsigned world = project.node("QNNodeScene", worldId);
        project.link(start, "Load", world);
        project.write(m_game);
        const std::string worldFile = m_game.file("data/QNModelScreenScene.0.attributes.xml");
        std::string text = qntest::readFile(worldFile);
        const std::string keyEntry = kv("key", "QNPWorldOne");
        text.replace(text.find(keyEntry), keyEntry.size(), keyEntry + value("Gravity", "{0,0}"));
        m_game.write("data/QNModelScreenScene.0.attributes.xml", text);
        m_game.write("data/QNModelLevelSection.0.attributes.xml",
                     model("QNModelLevelSection", "901",
                           kv("parentScreenId", std::to_string(worldId)) + value("Width", "800") +
                               value("End Distance", "800")));
        m_game.write("data/QNModelLevelSection.0.connections.xml",
                     links("901", "<key>children</key><array><string>903</string><string>905</string></array>"));
        m_game.write("data/QNModelAssetCharacter.0.attributes.xml", model("QNModelAssetCharacter", "902", square()));
        m_game.write("data/QNModelObjectAssetCharacter.0.attributes.xml",
                     model("QNModelObjectAssetCharacter", "903", value("Position", "{300,320}")));
        m_game.write("data/QNModelObjectAssetCharacter.0.connections.xml", links("903", value("Asset", "902")));
        m_game.write("data/QNModelAnimation.0.attributes.xml",
                     model("QNModelAnimation", "906", kv("duration", "1") + kv("animationSpeed", "1")));
        m_game.write("data/QNModelAssetPowerup.0.attributes.xml",
                     model("QNModelAssetPowerup", "904",
                           square() + attr("Powerup Type", kv("selectedStringValue", "kPowerupCoin")) +
                               value("Reward Coins", "5") + value("Reward Points", "3") +
                               value("Duration", "0.2")));
        m_game.write("data/QNModelAssetPowerup.0.connections.xml", links("904", value("Idle Animation", "906")));
        m_game.write("data/QNModelObjectAssetPowerup.0.attributes.xml",
                     model("QNModelObjectAssetPowerup", "905", value("Position", "{300,320}")));
        m_game.write("data/QNModelObjectAssetPowerup.0.connections.xml", links("905", value("Asset", "904")));
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    std::string dump(const std::string& name) const { return qntest::readFile(m_dir.file(name)); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

/// The text of `record` ("world" or "global") in a snapshot's "scores".
std::string record(const std::string& snapshot, const std::string& name) {
    const std::size_t scores = snapshot.find("\"scores\"");
    if (scores == std::string::npos) return "";
    const std::size_t at = snapshot.find("\"" + name + "\"", scores);
    if (at == std::string::npos) return "";
    const std::size_t end = snapshot.find("}}", at);
    return snapshot.substr(at, end == std::string::npos ? std::string::npos : end - at + 2);
}

TEST_F(PowerupRun, ACoinCountsOnceInTheWorldAndGameWideScores) {
    auto result = play(400, "200 dump early.json\n399 dump late.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* file : {"early.json", "late.json"}) {
        const std::string snapshot = dump(file);
        for (const char* name : {"world", "global"}) {
            const std::string r = record(snapshot, name);
            EXPECT_NE(r.find("\"coins\": {\"current\": 5, \"best\": 5, \"total\": 5}"), std::string::npos)
                << file << " " << name << ": " << r;
            EXPECT_NE(r.find("\"points\": {\"current\": 3"), std::string::npos) << file << " " << name << ": " << r;
        }
    }
    // The world starts after loading (about frame 160): by the last frame the coin has ended, its
    // labels have faded and it has left the world, while the character still plays.
    const std::string late = dump("late.json");
    EXPECT_NE(late.find("\"powerup\": 0"), std::string::npos) << late;
    EXPECT_NE(late.find("\"playing\": true"), std::string::npos) << late;
}

} // namespace
