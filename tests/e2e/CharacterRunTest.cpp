// A character's end played through the player binary, headless: a character placed over nothing
// falls out of a world whose bottom frame edge kills, dies at once (it has no defeated animation),
// leaves the input controller and so lets the game-over countdown run out into game over.

#include <gtest/gtest.h>

#include <string>

#include "NavProject.h"
#include "TestSupport.h"

namespace {

using navtest::kv;

class CharacterRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne" with a HUD; the world's frame is the window, its bottom edge
    /// kills; a start section holds a placed character on a square character asset.
    qntest::RunResult play(int frames, const std::string& input, const std::string& characterAsset = "") {
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned worldId = project.world("QNPWorldOne");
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
};

TEST_F(CharacterRun, ACharacterFallingOutOfTheWorldDiesLeavesAndTheGameIsOver) {
    auto result = play(300, "200 dump playing.json\n299 dump over.json\n",
                       navtest::attr("Camera Flash", kv("value", "0.5")) +
                           navtest::attr("Camera Shake", kv("value", "0.25")));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string playing = dump("playing.json"), over = dump("over.json");
    EXPECT_NE(playing.find("\"scene\": \"world\""), std::string::npos) << playing;
    EXPECT_NE(playing.find("\"playing\": true"), std::string::npos) << playing;
    EXPECT_NE(playing.find("\"gameOver\": false"), std::string::npos) << playing;

    EXPECT_NE(over.find("\"gameOver\": true"), std::string::npos) << over;
    EXPECT_NE(over.find("\"characters\": []"), std::string::npos) << over;
    EXPECT_NE(over.find("\"character\": 0"), std::string::npos) << over;
    const std::string text = log();
    EXPECT_NE(text.find("character created"), std::string::npos);
    // The death reached the world's camera effects.
    EXPECT_NE(text.find("[QNPScreenScene] - flash: 0.500000"), std::string::npos) << text;
    EXPECT_NE(text.find("[QNPScreenScene] - shake: 0.250000"), std::string::npos) << text;
}

} // namespace
