// A small world played through the player binary, headless with scripted input and dumps: the
// distance grows by the game speed every frame, the pause screen freezes it, the back key goes
// back to the HUD and the world runs on, with no runtime objects left behind.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

class WorldRun : public ::testing::Test {
protected:
    /// Start → world "QNPWorldOne" (speed 4, a frame wider than the view) with a HUD and a pause
    /// screen; plays `frames` frames with `input`.
    qntest::RunResult play(int frames, const std::string& input, bool withCharacter = false) {
        navtest::SmallWorld::Options options;
        options.world.frameRect = "{{-100,-100},{200,200}}";
        options.speed = 4;
        navtest::SmallWorld world(options);
        world.project().link(world.hudNode(), "Pause",
                             world.project().node("QNNodeUI", world.project().screen("QNPScreenPause")));
        // A start section (800 wide) holding a placed character on a square character asset.
        if (withCharacter) world.character();
        world.write(m_game);
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    /// The world record's current distance in a dump (NaN when it is not a number).
    static double distance(json& state) {
        json& current = state["scores"]["world"]["distance"]["current"];
        return current.is_number() ? current.get<double>() : std::nan("");
    }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(WorldRun, DistanceGrowsByTheSpeedPauseFreezesItAndBackResumes) {
    auto result = play(330, "250 dump a.json\n260 dump b.json\n270 window minimize\n275 dump c.json\n"
                            "285 dump d.json\n290 window restore\n295 keypad back\n300 dump e.json\n"
                            "310 dump f.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json a = dump("a.json"), b = dump("b.json"), c = dump("c.json"), d = dump("d.json"), e = dump("e.json"),
         f = dump("f.json");
    EXPECT_EQ(a["scene"], "world");
    EXPECT_EQ(a["paused"], false);
    EXPECT_NEAR(distance(b) - distance(a), 40.0, 1e-3) << a["scores"] << "\n" << b["scores"];
    EXPECT_EQ(c["paused"], true);
    EXPECT_EQ(c["screen"], "QNPScreenPause");
    EXPECT_DOUBLE_EQ(distance(c), distance(d));
    EXPECT_EQ(e["paused"], false);
    EXPECT_EQ(e["screen"], "QNPScreenHud");
    EXPECT_NEAR(distance(f) - distance(e), 40.0, 1e-3);
    EXPECT_EQ(f["objects"]["total"], 0) << f["objects"];
    EXPECT_EQ(f["gameOver"], false);
}

TEST_F(WorldRun, TheStartSectionPlacesTheCharacterWhoPlays) {
    auto result = play(260, "255 dump hero.json\n", true);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = dump("hero.json");
    EXPECT_EQ(state["objects"]["character"], 1) << state["objects"];
    ASSERT_EQ(state["characters"].size(), 1u) << state["characters"];
    EXPECT_EQ(state["characters"][0]["playing"], true);
    const std::string log = qntest::readFile(m_dir.file("log.txt"));
    EXPECT_NE(log.find("add level section: 901"), std::string::npos);
}

} // namespace
