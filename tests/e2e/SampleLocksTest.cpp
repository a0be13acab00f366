// The sample's level select played headless: the second level is bought with coins saved from an
// earlier run and then starts the world at its guarded section; the carousel sells the second
// character.

#include <gtest/gtest.h>

#include <string>

#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

class SampleLocks : public ::testing::Test {
protected:
    qntest::RunResult play(int frames, const std::string& input) {
        return qntest::playScripted(m_dir, qntest::sampleProject(), frames, input);
    }
    /// A store holding 120 coins in the game-wide record (best, total, no snapshot).
    void seedCoins() {
        m_dir.write("store.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n"
                                 "    <entry key=\"QNP_Scores\" value=\"&lt;qnp_score_global&gt;:0 0 0 0 0 0 "
                                 "120 120 0\" />\n</userDefaultRoot>\n");
    }
    /// The stored game-wide score entry.
    std::string globalScores() const {
        const std::string all = stored("QNP_Scores");
        return all.substr(0, all.find(';'));
    }
    std::string stored(const char* key) const { return qntest::storedValue(m_dir.file("store.xml"), key); }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    qntest::TempDir m_dir;
};

TEST_F(SampleLocks, TheSecondLevelIsBoughtWithCoinsAndStartsFurtherOn) {
    seedCoins();
    auto result = play(340, "250 tap 368 100\n265 dump levels.json\n270 tap 768 200\n285 dump bought.json\n"
                            "290 tap 768 200\n320 dump world.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("levels.json")["screen"], "QNPScreenLevels");
    EXPECT_EQ(dump("bought.json")["screen"], "QNPScreenLevels");
    EXPECT_NE(stored("QNP_LockStates").find("Level 2:0"), std::string::npos) << stored("QNP_LockStates");
    // Coins are the last three-number group: best 120, total 110.
    EXPECT_NE(globalScores().find(" 120 110 "), std::string::npos) << globalScores();
    const json world = dump("world.json");
    EXPECT_EQ(world["scene"], "world") << world;
    EXPECT_EQ(world["world"], "QNPWorldRunner");
}

TEST_F(SampleLocks, TheCarouselSellsTheSecondCharacter) {
    seedCoins();
    // A tap right of the centre moves to the second character; the unlock button below buys it.
    auto result = play(320, "250 tap 368 100\n265 tap 700 430\n290 tap 568 320\n310 dump bought.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(stored("QNP_selectedCharacter"), "1");
    EXPECT_NE(globalScores().find(" 120 90 "), std::string::npos) << globalScores();
}

} // namespace
