// The bundled sample game played headless through the binary with scripted input and dumps.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;

class SampleRun : public ::testing::Test {
protected:
    /// Plays the sample headless for `frames` frames with the scripted `input`.
    qntest::RunResult play(int frames, const std::string& input) {
        return qntest::playScripted(m_dir, qntest::sampleProject(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    static bool has(const std::string& text, const std::string& what) {
        return text.find(what) != std::string::npos;
    }
    qntest::TempDir m_dir;
};

TEST_F(SampleRun, StartsOnTheLoadingScreenAndReachesTheMenuWhereBackChangesNothing) {
    auto result = play(270, "5 dump start.json\n250 dump menu.json\n251 keypad back\n"
                            "252 key down KC_ESCAPE\n253 key up KC_ESCAPE\n260 dump back.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json start = dump("start.json"), menu = dump("menu.json"), back = dump("back.json");
    EXPECT_EQ(start["screen"], "QNPScreenStart");
    EXPECT_EQ(start["title"], "QN Runner");
    EXPECT_EQ(menu["screens"], json::array({"QNPScreenMainMenu"}));
    EXPECT_EQ(menu["screen"], "QNPScreenMainMenu");
    EXPECT_EQ(menu["loading"], json({{"percent", 100}, {"done", true}}));
    EXPECT_EQ(back["screens"], json::array({"QNPScreenMainMenu"}));
    EXPECT_EQ(back["screen"], "QNPScreenMainMenu");
}

// Menu buttons from top: Play (y 400), Options (300), Exit (200); all at x 568.
TEST_F(SampleRun, OptionsAndBackReturnToTheMenu) {
    auto result = play(330, "250 tap 568 300\n270 dump options.json\n280 tap 568 200\n300 dump menu.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json options = dump("options.json"), menu = dump("menu.json");
    EXPECT_EQ(options["screen"], "QNPScreenOptions");
    EXPECT_EQ(menu["screens"], json::array({"QNPScreenMainMenu"}));
    EXPECT_EQ(menu["screen"], "QNPScreenMainMenu");
}

TEST_F(SampleRun, KeyboardKeysPressTheButtonsOfTheScreenShown) {
    // O opens the options from the menu; B is bound on the options screen only, so on the menu it
    // does nothing, and on the options screen it goes back.
    auto result =
        play(330, "250 key down KC_B\n251 key up KC_B\n255 key down KC_O\n256 key up KC_O\n"
                  "270 dump options.json\n280 key down KC_B\n281 key up KC_B\n300 dump menu.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json options = dump("options.json"), menu = dump("menu.json");
    EXPECT_EQ(options["screens"], json::array({"QNPScreenMainMenu", "QNPScreenOptions"}));
    EXPECT_EQ(menu["screens"], json::array({"QNPScreenMainMenu"}));
    EXPECT_EQ(menu["screen"], "QNPScreenMainMenu");
}

TEST_F(SampleRun, TheExitButtonEndsTheProcess) {
    auto result = play(2000, "250 tap 568 200\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(has(result.out, "Doing exit...")) << result.out;
    EXPECT_TRUE(has(qntest::readFile(m_dir.file("log.txt")), "Exit"));
}

TEST_F(SampleRun, FullScreenAndWindowedButtonsChangeTheModeAndTheSavedFlag) {
    auto result = play(340, "250 tap 568 300\n270 tap 568 400\n290 dump full.json\n"
                            "300 tap 568 300\n320 dump windowed.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json full = dump("full.json"), windowed = dump("windowed.json");
    EXPECT_EQ(full["window"]["fullScreen"], true);
    EXPECT_EQ(windowed["window"]["fullScreen"], false);
    EXPECT_FALSE(qntest::readFile(m_dir.file("store.xml")).empty());
}

TEST_F(SampleRun, PlayLeadsToTheWorld) {
    auto result = play(300, "250 tap 568 400\n280 dump world.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json world = dump("world.json");
    EXPECT_EQ(world["scene"], "world");
    EXPECT_EQ(world["world"], "QNPWorldRunner");
}

} // namespace

// Play enters the world: the runner and the units and pickups of its first two sections, the distance
// growing; P pauses (the distance stands still), R resumes, the pause screen's menu button leads
// back to the main menu, and playing again builds the same world anew.
TEST_F(SampleRun, TheWorldRunsPausesResumesAndIsLeftAndEnteredAgain) {
    auto result = play(520, "250 tap 568 400\n300 dump world.json\n"
                            "310 key down KC_P\n311 key up KC_P\n330 dump paused.json\n350 dump still.json\n"
                            "360 key down KC_R\n361 key up KC_R\n380 dump resumed.json\n"
                            "390 key down KC_P\n391 key up KC_P\n410 tap 568 260\n440 dump menu.json\n"
                            "450 tap 568 400\n510 dump again.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json world = dump("world.json"), paused = dump("paused.json"), still = dump("still.json");
    json resumed = dump("resumed.json"), menu = dump("menu.json"), again = dump("again.json");
    // The current distance of the world's own record.
    auto distance = [](json& state) { return state["scores"]["world"]["distance"]["current"]; };
    EXPECT_EQ(world["scene"], "world");
    EXPECT_EQ(world["screens"], json::array({"QNPScreenHud"}));
    // Two background layers, the lift, the spinner and the runner's trail are among them.
    EXPECT_EQ(world["objects"]["total"], 21) << world["objects"];
    EXPECT_EQ(world["objects"]["effect"], 1) << "the trail behind the runner";
    EXPECT_EQ(world["objects"]["character"], 1) << world["objects"];
    ASSERT_EQ(world["characters"].size(), 1u) << world["characters"];
    EXPECT_EQ(world["characters"][0]["playing"], true);
    ASSERT_TRUE(distance(world).is_number()) << world["scores"];
    EXPECT_GT(distance(world), 0);
    // The HUD shows the run's distance, rounded, its coins and its points.
    std::map<std::string, std::string> hud;
    for (const json& label : world["labels"]) hud[label["name"].get<std::string>()] = label["text"];
    EXPECT_EQ(hud["Distance"], std::to_string((long)std::lround(distance(world).get<double>()))) << world["labels"];
    EXPECT_EQ(hud["Coins"], std::to_string(world["scores"]["world"]["coins"]["current"].get<int>()));
    EXPECT_EQ(hud["Points"], std::to_string(world["scores"]["world"]["points"]["current"].get<int>()));

    EXPECT_EQ(paused["paused"], true);
    EXPECT_EQ(paused["screens"], json::array({"QNPScreenHud", "QNPScreenPause"}));
    EXPECT_EQ(distance(paused), distance(still));

    EXPECT_EQ(resumed["paused"], false);
    EXPECT_EQ(resumed["screens"], json::array({"QNPScreenHud"}));
    EXPECT_GT(distance(resumed), distance(still));

    EXPECT_EQ(menu["scene"], "ui");
    EXPECT_EQ(menu["screens"], json::array({"QNPScreenMainMenu"}));
    EXPECT_EQ(again["scene"], "world");
    // The second run starts afresh: the same sections as the first, nothing left over.
    EXPECT_EQ(again["objects"]["total"], 21) << again["objects"];
    EXPECT_TRUE(has(qntest::readFile(m_dir.file("log.txt")), "QNPScreenScene - deallocated"));
}
