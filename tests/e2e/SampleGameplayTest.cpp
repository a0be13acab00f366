// The sample game played as a player would, through the binary with scripted input and dumps: the
// runner runs on its own, every jump input (Space, Up, pad A, the HUD's jump control) gives one
// jump and lands back on the ground, a double jump and no third, and a runner left alone drops into
// a gap, dies, ends the game, and the player still finds the way back to the main menu.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "TestSupport.h"

namespace {

using nlohmann::json;
using qntest::at;
using qntest::press;

// The main menu is ready by frame 250 and P there plays; the runner, placed a little above the
// ground, has landed by frame 270 and meets the first crates after frame 330.
constexpr int kPlay = 250;
constexpr int kOnGround = 272;

constexpr double kNoRunner = std::numeric_limits<double>::quiet_NaN();

class SampleGameplay : public ::testing::Test {
protected:
    /// Plays the sample headless for `frames` frames: P on the menu, then `input`, with a dump
    /// on every frame from `firstDump` to `lastDump`.
    qntest::RunResult play(int frames, const std::string& input, int firstDump = 0, int lastDump = -1) {
        std::string script = press(kPlay, "KC_P") + input;
        for (int f = firstDump; f <= lastDump; ++f) script += at(f, "dump d" + std::to_string(f) + ".json");
        return qntest::playScripted(m_dir, qntest::sampleProject(), frames, script);
    }
    json snapshot(int frame) const {
        return json::parse(qntest::readFile(m_dir.file("d" + std::to_string(frame) + ".json")));
    }
    json snapshot(const std::string& name) const { return json::parse(qntest::readFile(m_dir.file(name))); }
    /// The runner's height at `frame` (NaN when there is none).
    double runnerY(int frame) const {
        const json s = snapshot(frame);
        return s["characters"].empty() ? kNoRunner : s["characters"][0]["y"].get<double>();
    }
    qntest::TempDir m_dir;
};

TEST_F(SampleGameplay, TheRunnerRunsAlongTheGroundOnItsOwnAndTheDistanceGrows) {
    auto result = play(330, "", 280, 320);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json before = snapshot(280), after = snapshot(320);
    ASSERT_EQ(before["characters"].size(), 1u) << before;
    ASSERT_EQ(after["characters"].size(), 1u) << after;
    const json& a = before["characters"][0];
    const json& b = after["characters"][0];
    EXPECT_TRUE(b["playing"].get<bool>());
    // Four points a frame: the world's slowest scroll and the runner's top speed.
    EXPECT_NEAR(b["x"].get<double>() - a["x"].get<double>(), 160, 8) << a << b;
    EXPECT_NEAR(b["y"].get<double>(), a["y"].get<double>(), 0.5) << "it runs on flat ground";
    EXPECT_GT(after["scores"]["world"]["distance"]["current"].get<double>(),
              before["scores"]["world"]["distance"]["current"].get<double>() + 100);
}

// One press of each jump input at the same moment must give the same single hop as Space; the
// arrow key also reaches the world as "move up", which must not lift a runner without vertical
// speed; W is the move-up key and must not lift it either.
TEST_F(SampleGameplay, EachJumpInputGivesOneHopAndTheRunnerLandsBackOnTheGround) {
    constexpr int kPress = 275, kLast = 320;
    struct Case {
        const char* name;
        std::string input;
        bool jumps;
    };
    const Case cases[] = {
        {"Space", press(kPress, "KC_SPACE"), true},
        {"Up", press(kPress, "KC_UP"), true},
        {"pad A", at(kPress, "pad button down 0") + at(kPress + 1, "pad button up 0"), true},
        {"HUD jump control", at(kPress, "touch down 1016 70") + at(kPress + 1, "touch up 1016 70"), true},
        {"W (move up)", press(kPress, "KC_W"), false},
    };
    std::map<int, double> spaceHop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = play(kLast + 2, c.input, kOnGround, kLast);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const double ground = runnerY(kOnGround);
        const bool isReference = c.jumps && spaceHop.empty(); // Space, the first case
        double peak = ground;
        for (int f = kOnGround; f <= kLast; ++f) {
            const double y = runnerY(f);
            ASSERT_FALSE(std::isnan(y)) << "frame " << f;
            peak = std::max(peak, y);
            if (isReference) {
                spaceHop[f] = y;
            } else if (c.jumps) {
                EXPECT_NEAR(y, spaceHop[f], 1.0) << "frame " << f;
            }
        }
        if (c.jumps) {
            // One hop of the tapped jump rises about 45 points; a second would go on rising.
            EXPECT_GT(peak - ground, 30) << "no jump";
            EXPECT_LT(peak - ground, 60) << "more than one jump";
        } else {
            EXPECT_NEAR(peak, ground, 1.0) << "moving up lifted the runner";
        }
        EXPECT_NEAR(runnerY(kLast), ground, 1.0) << "it lands back at the height it ran at";
    }
}

// "Jump Counter" 2: a press in the air, after the first hop's top, rises again; a third does not.
TEST_F(SampleGameplay, ASecondPressInTheAirJumpsAgainAndAThirdDoesNot) {
    constexpr int kFirst = 275, kSecond = 297, kThird = 322;
    auto result = play(kThird + 10, press(kFirst, "KC_SPACE") + press(kSecond, "KC_SPACE") + press(kThird, "KC_SPACE"),
                       kFirst - 1, kThird + 6);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const double ground = runnerY(kFirst - 1);
    // Falling from the first hop when the second press comes, rising right after it.
    EXPECT_LT(runnerY(kSecond - 1), runnerY(kSecond - 3)) << "the first hop has passed its top";
    EXPECT_GT(runnerY(kSecond - 1), ground + 20) << "the second press comes in the air";
    EXPECT_GT(runnerY(kSecond + 5), runnerY(kSecond - 1) + 10) << "the second jump lifts it";
    // Falling again when the third press comes, and still falling after it.
    EXPECT_LT(runnerY(kThird - 1), runnerY(kThird - 3)) << "the second hop has passed its top";
    EXPECT_GT(runnerY(kThird - 1), ground + 20) << "the third press comes in the air";
    EXPECT_LT(runnerY(kThird + 5), runnerY(kThird - 1)) << "a third jump in the air lifted it";
}

// Every section after the first opens with a gap and the frame's bottom edge kills: a runner left
// alone falls in and dies; each of its three lives ends the same way (about 430 frames apiece), and
// two seconds after the third death the game is over: the HUD's observer opens the game-over
// screen over the paused world. Its "Play Again" restarts the world, from where the pause screen's
// Menu button leads back to the main menu.
TEST_F(SampleGameplay, LeftAloneTheRunnerFallsIntoAGapTheGameEndsAndTheMenuIsReachedAgain) {
    const std::string input = at(540, "dump alive.json") + at(650, "dump dead.json") + at(1480, "dump lastDead.json") +
                              at(1560, "dump over.json") + at(1600, "tap 568 280") + at(1640, "dump restarted.json") +
                              press(1650, "KC_P") + at(1670, "dump paused.json") + at(1680, "tap 568 260") +
                              at(1710, "dump menu.json");
    auto result = play(1720, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const json alive = snapshot("alive.json");
    ASSERT_EQ(alive["characters"].size(), 1u) << alive;
    EXPECT_TRUE(alive["characters"][0]["playing"].get<bool>());

    const json dead = snapshot("dead.json");
    for (const json& runner : dead["characters"]) {
        EXPECT_FALSE(runner["playing"].get<bool>()) << dead;
        EXPECT_GE(runner["state"].get<int>(), 4) << dead;
    }
    EXPECT_FALSE(dead["gameOver"].get<bool>()) << "lives are left";
    EXPECT_EQ(dead["lives"], 3) << "the life is lost when the world starts again";
    const double fallen = dead["scores"]["world"]["distance"]["current"].get<double>();
    EXPECT_GT(fallen, 500) << "it died in a gap ahead, not at the start";

    const json lastDead = snapshot("lastDead.json");
    EXPECT_FALSE(lastDead["gameOver"].get<bool>()) << "the game-over delay has not run out yet";
    EXPECT_TRUE(lastDead["characters"].empty()) << lastDead;
    EXPECT_EQ(lastDead["lives"], 1) << lastDead;
    const json over = snapshot("over.json");
    EXPECT_TRUE(over["gameOver"].get<bool>()) << over;
    EXPECT_EQ(over["scene"], "world");
    EXPECT_EQ(over["lives"], 0);
    EXPECT_EQ(over["scores"]["world"]["distance"]["current"].get<double>(),
              lastDead["scores"]["world"]["distance"]["current"].get<double>())
        << "nothing counts after death";

    EXPECT_EQ(over["screen"], "QNPScreenGameOver") << over;
    EXPECT_TRUE(over["paused"].get<bool>()) << "the game-over screen pauses the world under it";

    const json restarted = snapshot("restarted.json");
    EXPECT_FALSE(restarted["gameOver"].get<bool>()) << restarted;
    ASSERT_EQ(restarted["characters"].size(), 1u) << restarted;
    EXPECT_TRUE(restarted["characters"][0]["playing"].get<bool>());
    EXPECT_LT(restarted["scores"]["world"]["distance"]["current"].get<double>(), 200) << "it starts over";

    const json paused = snapshot("paused.json");
    EXPECT_TRUE(paused["paused"].get<bool>()) << paused;
    EXPECT_EQ(paused["screen"], "QNPScreenPause");

    const json menu = snapshot("menu.json");
    EXPECT_EQ(menu["scene"], "ui") << menu;
    EXPECT_EQ(menu["screens"], json::array({"QNPScreenMainMenu"})) << menu;
}

} // namespace
