// The sample's scenery in motion and its on-screen controls, played through the binary headless
// with scripted input and dumps: the parallax layers slide at their ratios and their tiles wrap
// without a gap, the lift drifts and the spinner turns, a drag on the touch pad steers, a swipe
// down over the swipe zone makes the runner slide for a moment, and the slide control (S) makes
// it slide while held.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using qntest::at;
using qntest::press;

// The main menu is ready by frame 250 and P there plays; the runner runs from frame 272.
constexpr int kPlay = 250;
// The design width: the strip must cover the screen from 0 to here.
constexpr double kScreenWidth = 1136;
// A layer's tiles slide by "Speed" x 32/60 of the view's movement each 1/60 s step, plus a drift of
// "Speed" / 60 points a step of their own.
constexpr double kParallaxFactor = 32.0 / 60.0;

json named(const json& list, const std::string& name) {
    for (const json& item : list)
        if (item["name"] == name) return item;
    ADD_FAILURE() << "no " << name << " in " << list;
    return json::object();
}

std::string dumps(int first, int last, int step) {
    std::string script;
    for (int f = first; f <= last; f += step) script += at(f, "dump f" + std::to_string(f) + ".json");
    return script;
}

class SampleMotion : public ::testing::Test {
protected:
    qntest::RunResult play(int frames, const std::string& input) {
        return qntest::playScripted(m_dir, qntest::sampleProject(), frames, press(kPlay, "KC_P") + input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    qntest::TempDir m_dir;
};

// Checks each background layer over the dumps "f<frame>.json" from `first` to `last`, `step` apart:
// its tiles lie one step apart and cover the screen, and between two dumps tile 0 slides by its
// ratio of the view's movement plus its drift, or by that and a whole strip when it wrapped.
// Returns how many times a tile 0 wrapped.
int checkLayers(const qntest::TempDir& dir, int first, int last, int step) {
    int wraps = 0;
    for (const char* name : {"Hills", "Clouds"}) {
        SCOPED_TRACE(name);
        json before = named(qntest::readSnapshot(dir.file("f" + std::to_string(first) + ".json"))["backgrounds"], name);
        for (int f = first + step; f <= last; f += step) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const json layer = named(qntest::readSnapshot(dir.file("f" + std::to_string(f) + ".json"))["backgrounds"], name);
            const double speed = layer["speed"], tileStep = layer["step"];
            EXPECT_GT(tileStep, 0);
            std::vector<double> tiles = layer["tiles"].get<std::vector<double>>();
            if (tiles.size() < 3 || !(tileStep > 0)) {
                ADD_FAILURE() << "too few tiles: " << layer;
                return wraps;
            }
            std::sort(tiles.begin(), tiles.end());
            for (std::size_t i = 1; i < tiles.size(); ++i) EXPECT_NEAR(tiles[i] - tiles[i - 1], tileStep, 0.05);
            EXPECT_LE(tiles.front(), 0.0);
            EXPECT_GE(tiles.back() + tileStep, kScreenWidth);
            const double view = layer["view"][0].get<double>() - before["view"][0].get<double>();
            EXPECT_GT(view, 50) << "the view moves on";
            const double strip = tileStep * (double)tiles.size();
            const double expected = -speed * (kParallaxFactor * view + step / 60.0);
            const double moved = layer["tiles"][0].get<double>() - before["tiles"][0].get<double>() - expected;
            const double strips = std::round(moved / strip);
            if (strips != 0) ++wraps;
            EXPECT_NEAR(moved - strips * strip, 0.0, 0.1);
            before = layer;
        }
    }
    return wraps;
}

// While the runner lives (until about frame 520) the view moves on every frame.
constexpr int kFirstDump = 280, kLastDump = 520, kDumpStep = 20;

TEST_F(SampleMotion, ParallaxLayersSlideAtTheirRatiosOfTheViewsMovement) {
    auto result = play(kLastDump + 1, dumps(kFirstDump, kLastDump, kDumpStep));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    checkLayers(m_dir, kFirstDump, kLastDump, kDumpStep);
}

// The sample's layers are slow: a tile takes longer than a game lasts to leave on the left. A copy
// whose layers slide at 3 and 4 times the view's movement wraps many times in a few seconds.
TEST_F(SampleMotion, FastLayersWrapTheirTilesWithoutAGap) {
    const std::string project = m_dir.file("fast");
    std::filesystem::copy(qntest::sampleProject(), project, std::filesystem::copy_options::recursive);
    const std::string file = project + "/data/QNModelObjectBackground.0.attributes.xml";
    std::string text = qntest::readFile(file);
    for (const auto& speed : {std::make_pair("0.200000", "3.000000"), std::make_pair("0.100000", "4.000000")}) {
        const std::string from = "<key>Speed</key><dict><key>value</key><string>" + std::string(speed.first);
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << text;
        text.replace(at, from.size(), "<key>Speed</key><dict><key>value</key><string>" + std::string(speed.second));
    }
    std::ofstream(file, std::ios::trunc) << text;
    auto result = qntest::playScripted(m_dir, project, kLastDump + 1,
                                       press(kPlay, "KC_P") + dumps(kFirstDump, kLastDump, kDumpStep));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_GT(checkLayers(m_dir, kFirstDump, kLastDump, kDumpStep), 0) << "no tile wrapped";
}

TEST_F(SampleMotion, TheLiftDriftsAndRisesAndTheSpinnerTurns) {
    auto result = play(341, at(280, "dump a.json") + at(340, "dump b.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json a = dump("a.json"), b = dump("b.json");
    const json liftA = named(a["units"], "Lift"), liftB = named(b["units"], "Lift");
    // 1.5 m/s left for one second: 30 points; up, a little, against gravity; and level.
    EXPECT_NEAR(liftB["x"].get<double>() - liftA["x"].get<double>(), -30, 1) << liftA << liftB;
    EXPECT_GT(liftB["y"].get<double>(), liftA["y"].get<double>() + 2) << liftA << liftB;
    EXPECT_EQ(liftB["angle"], 0);
    // 100/32 radians a second, for one second.
    const json spinA = named(a["units"], "Spinner"), spinB = named(b["units"], "Spinner");
    EXPECT_NEAR(spinB["angle"].get<double>() - spinA["angle"].get<double>(), 100.0 / 32.0, 0.01);
    EXPECT_EQ(spinB["x"], spinA["x"]) << "it turns in place";
}

// The touch pad sits in the lower left corner (130, 130) and steers relative to where the press
// began: 50 points right is half ahead; letting go stops steering. A drag left brakes the runner.
TEST_F(SampleMotion, ADragOnTheTouchPadSteersTheRunner) {
    auto result = play(330, at(290, "touch down 130 130") + at(295, "touch move 150 130") + at(300, "touch move 180 130") +
                                at(302, "dump right.json") + at(303, "touch move 80 130") + at(304, "dump left0.json") +
                                at(314, "dump left10.json") + at(315, "touch up 80 130") + at(317, "dump free.json") +
                                at(327, "dump free10.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json right = dump("right.json"), left0 = dump("left0.json"), left10 = dump("left10.json"),
               free = dump("free.json"), free10 = dump("free10.json");
    ASSERT_EQ(right["characters"].size(), 1u) << right;
    EXPECT_EQ(right["characters"][0]["move"], json::array({0.5, 0.0}));
    EXPECT_EQ(left0["characters"][0]["move"], json::array({-0.5, 0.0}));
    EXPECT_EQ(free["characters"][0]["move"], json::array({0.0, 0.0}));
    const double braked = left10["characters"][0]["x"].get<double>() - left0["characters"][0]["x"].get<double>();
    const double running = free10["characters"][0]["x"].get<double>() - free["characters"][0]["x"].get<double>();
    EXPECT_LT(braked, running - 5) << "steering left holds the runner back";
}

// A stroke of 40 points down the swipe zone (the middle of the view) within a few frames makes the
// runner slide for 0.75 s; the same stroke over the touch pad does nothing.
TEST_F(SampleMotion, ASwipeDownOverTheSwipeZoneMakesTheRunnerSlideForAMoment) {
    auto result = play(400, at(290, "touch down 600 400") + at(291, "touch move 600 380") +
                                at(292, "touch move 600 360") + at(293, "touch up 600 360") + dumps(289, 345, 1));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string story;
    for (int f = 289; f <= 345; ++f) {
        const json s = dump("f" + std::to_string(f) + ".json");
        ASSERT_EQ(s["characters"].size(), 1u) << f;
        const char* state = s["characters"][0]["sliding"].get<bool>() ? "slide" : "run";
        if (story.empty() || story.substr(story.rfind(' ') + 1) != state) story += std::string(" ") + state;
        if (f == 300) {
            EXPECT_TRUE(s["characters"][0]["sliding"].get<bool>()) << "sliding after the swipe";
        }
    }
    EXPECT_EQ(story, " run slide run");
}

TEST_F(SampleMotion, TheSlideControlKeepsTheRunnerSlidingWhileHeld) {
    auto result = play(340, at(290, "dump before.json") + at(295, "key down KC_S") + at(297, "dump held.json") +
                                at(320, "dump stillHeld.json") + at(321, "key up KC_S") + at(323, "dump released.json") +
                                at(330, "touch down 850 70") + at(332, "dump tapped.json") + at(333, "touch up 850 70") +
                                at(335, "dump untapped.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto sliding = [&](const char* name) { return dump(name)["characters"][0]["sliding"].get<bool>(); };
    EXPECT_FALSE(sliding("before.json"));
    EXPECT_TRUE(sliding("held.json"));
    EXPECT_TRUE(sliding("stillHeld.json")) << "a held control has no time limit";
    EXPECT_FALSE(sliding("released.json"));
    EXPECT_TRUE(sliding("tapped.json")) << "the HUD's slide button, held with the mouse";
    EXPECT_FALSE(sliding("untapped.json"));
}

} // namespace
