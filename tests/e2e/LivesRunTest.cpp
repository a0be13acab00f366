// Lives played through the player binary, headless: a character with two lives (a health component
// on its asset) falls out of a world whose bottom frame edge kills; the first death restarts the
// world at its checkpoint with one life left, the second ends the game. The world's track plays
// on through the restart: it is started once.

#include <gtest/gtest.h>

#include <string>

#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"
#include "world/QNPGameFieldCamera.h"

namespace {

using nlohmann::json;

class LivesRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne" with a HUD; the world's frame is the view, its bottom edge
    /// kills; the start section holds a character whose asset has a health component of two lives.
    qntest::RunResult play(int frames, const std::string& input) {
        navtest::SmallWorld::Options options;
        options.world.edgeStates[QNPGameFieldCamera::kEdgeBottom] = QNPGameFieldCamera::kEdgeKill;
        navtest::SmallWorld world(options);
        world.character("", navtest::idList("components", {kHealthId}));
        const unsigned track = world.project().sound();
        world.project().music(world.worldId(), track);
        m_musicPath = "data/sounds/QNModelSound_ID" + std::to_string(track) + ".wav";
        m_game.write(m_musicPath, qntest::toneWav(30.0));
        world.write(m_game);
        m_game.write("data/QNModelComponentHealth.0.attributes.xml",
                     navtest::model("QNModelComponentHealth", std::to_string(kHealthId),
                                    navtest::value("Lives", "2")));
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }

    static constexpr unsigned kHealthId = 904;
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
        json state = dump("f" + std::to_string(frame) + ".json");
        if (!state["lives"].is_number_integer()) continue; // still loading
        EXPECT_EQ(state["audio"]["music"], m_musicPath) << "frame " << frame;
        EXPECT_EQ(state["audio"]["musicStarts"], 1) << "frame " << frame << ": a world restart does not start its track again";
        const std::string now =
            (state["gameOver"] == true ? "over" : "play") + std::to_string(state["lives"].get<int>());
        if (seen.empty() || seen.substr(seen.rfind(' ') + 1) != now) seen += " " + now;
    }
    EXPECT_EQ(seen, " play2 play1 over0") << log();
}

} // namespace
