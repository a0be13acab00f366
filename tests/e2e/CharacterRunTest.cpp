// A character's end played through the player binary, headless: a character placed over nothing
// falls out of a world whose bottom frame edge kills, dies at once (it has no defeated animation),
// leaves the input controller and so lets the game-over countdown run out into game over.

#include <gtest/gtest.h>

#include <string>

#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"
#include "world/QNPGameFieldCamera.h"

namespace {

using nlohmann::json;

class CharacterRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne" with a HUD; the world's frame is the view, its bottom edge
    /// kills; the start section holds a character on a square asset with `characterAsset` added.
    qntest::RunResult play(int frames, const std::string& input, const std::string& characterAsset) {
        navtest::SmallWorld::Options options;
        options.world.edgeStates[QNPGameFieldCamera::kEdgeBottom] = QNPGameFieldCamera::kEdgeKill;
        navtest::SmallWorld world(options);
        world.character(characterAsset);
        world.write(m_game);
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(CharacterRun, ACharacterFallingOutOfTheWorldDiesLeavesAndTheGameIsOver) {
    // Frames counted from the world's first.
    constexpr int kStart = qntest::kStartContentFrame;
    auto result = play(kStart + 138, qntest::at(kStart + 38, "dump playing.json") + qntest::at(kStart + 137, "dump over.json"),
                       navtest::value("Camera Flash", "0.5") + navtest::value("Camera Shake", "0.25"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json playing = dump("playing.json"), over = dump("over.json");
    EXPECT_EQ(playing["scene"], "world");
    ASSERT_EQ(playing["characters"].size(), 1u) << playing["characters"];
    EXPECT_EQ(playing["characters"][0]["playing"], true);
    EXPECT_EQ(playing["gameOver"], false);

    EXPECT_EQ(over["gameOver"], true);
    EXPECT_EQ(over["characters"], json::array()) << over["characters"];
    EXPECT_EQ(over["objects"]["character"], 0) << over["objects"];
    const std::string text = log();
    EXPECT_NE(text.find("character created"), std::string::npos);
    // The death reached the world's camera effects.
    EXPECT_NE(text.find("[QNPScreenScene] - flash: 0.500000"), std::string::npos) << text;
    EXPECT_NE(text.find("[QNPScreenScene] - shake: 0.250000"), std::string::npos) << text;
}

} // namespace
