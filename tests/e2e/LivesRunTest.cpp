// Lives played through the player binary, headless: a character with two lives (a health component
// on its asset) falls out of a world whose bottom frame edge kills; the first death restarts the
// world at its checkpoint with one life left, the second ends the game. The world's track plays
// on through the restart: it is started once.

#include <gtest/gtest.h>

#include <string>

#include "../navigation/NavProject.h"
#include "TestSupport.h"

namespace {

using navtest::kv;

class LivesRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne" with a HUD; the world's frame is the window, its bottom edge
    /// kills; a start section holds a placed character on a square character asset.
    qntest::RunResult play(int frames, const std::string& input, const std::string& characterAsset = "") {
        // Two lives on the character asset.
        m_game.write("data/QNModelComponentHealth.0.attributes.xml",
                     navtest::dataFile("<dict>" + kv("className", "QNModelComponentHealth") + kv("id", "904") +
                                       navtest::attr("Lives", kv("value", "2")) + "</dict>"));
        m_game.write("data/QNModelAssetCharacter.0.connections.xml",
                     navtest::dataFile("<dict>" + kv("id", "902") +
                                       "<key>components</key><array><string>904</string></array></dict>"));
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned worldId = project.world("QNPWorldOne");
        const unsigned track = project.sound();
        project.music(worldId, track);
        m_musicPath = "data/sounds/QNModelSound_ID" + std::to_string(track) + ".wav";
        m_game.write(m_musicPath, qntest::toneWav(30.0));
        const unsigned world = project.node("QNNodeScene", worldId);
        const unsigned hud = project.node("QNNodeUI", project.screen("QNPScreenHud"));
        project.link(start, "Load", world);
        project.link(world, "UI", hud);
        project.write(m_game);
        const std::string worldFile = m_game.file("data/QNModelScreenScene.0.attributes.xml");
        std::string text = qntest::readFile(worldFile);
        const std::string keyEntry = kv("key", "QNPWorldOne");
        text.replace(text.find(keyEntry), keyEntry.size(),
                     keyEntry + kv("objectFrameRect", "{{0,0},{1,1}}") + kv("objectFrameEdgeState_2", "2"));
        m_game.write("data/QNModelScreenScene.0.attributes.xml", text);
        auto value = [](const std::string& name, const std::string& v) {
            return navtest::attr(name, kv("value", v));
        };
        m_game.write("data/QNModelLevelSection.0.attributes.xml",
                     navtest::dataFile("<dict>" + kv("className", "QNModelLevelSection") + kv("id", "901") +
                                       kv("parentScreenId", std::to_string(worldId)) + value("Width", "800") +
                                       value("End Distance", "800") + "</dict>"));
        m_game.write("data/QNModelLevelSection.0.connections.xml",
                     navtest::dataFile("<dict>" + kv("id", "901") +
                                       "<key>children</key><array><string>903</string></array></dict>"));
        m_game.write("data/QNModelAssetCharacter.0.attributes.xml",
                     navtest::dataFile("<dict>" + kv("className", "QNModelAssetCharacter") + kv("id", "902") +
                                       navtest::attr("Collision Shape",
                                                     kv("shapeType", "1") +
                                                         "<key>points</key><array><string>{-20,-20}</string>"
                                                         "<string>{20,-20}</string><string>{20,20}</string>"
                                                         "<string>{-20,20}</string></array>") +
                                       characterAsset + "</dict>"));
        m_game.write("data/QNModelObjectAssetCharacter.0.attributes.xml",
                     navtest::dataFile("<dict>" + kv("className", "QNModelObjectAssetCharacter") +
                                       kv("id", "903") + value("Position", "{300,320}") + "</dict>"));
        m_game.write("data/QNModelObjectAssetCharacter.0.connections.xml",
                     navtest::dataFile("<dict>" + kv("id", "903") + value("Asset", "902") + "</dict>"));
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    std::string dump(const std::string& name) const { return qntest::readFile(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
    std::string m_musicPath;
};

TEST_F(LivesRun, TwoLivesRestartTheWorldOnceThenTheGameIsOver) {
    std::string input;
    for (int frame = 10; frame <= 690; frame += 10) input += std::to_string(frame) + " dump f" + std::to_string(frame) + ".json\n";
    auto result = play(700, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Follow the run: lives seen, restarts (a character playing again after none), game over.
    std::string seen;
    for (int frame = 10; frame <= 690; frame += 10) {
        const std::string d = dump("f" + std::to_string(frame) + ".json");
        ASSERT_FALSE(d.empty()) << frame;
        const bool over = d.find("\"gameOver\": true") != std::string::npos;
        std::string lives = "?";
        for (const char* n : {"0", "1", "2"})
            if (d.find(std::string("\"lives\": ") + n + ",") != std::string::npos ||
                d.find(std::string("\"lives\": ") + n + "\n") != std::string::npos)
                lives = n;
        if (lives == "?") continue; // still loading
        EXPECT_NE(d.find("\"music\": \"" + m_musicPath + "\", \"musicStarts\": 1,"), std::string::npos)
            << "frame " << frame << ": a world restart does not start its track again\n" << d;
        const std::string state = (over ? "over" : "play") + lives;
        if (seen.empty() || seen.substr(seen.rfind(' ') + 1) != state) seen += " " + state;
    }
    EXPECT_EQ(seen, " play2 play1 over0") << log();
}

} // namespace
