// The sample game's rules, sound and lives played through the binary, headless with a fixed seed:
// the menu and the world each play their own tune, the options' switches mute and unmute them, a
// jump plays an effect, the coins on the runner's way count, and the runner's three lives let the
// world start again twice before the game is over.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "TestSupport.h"

namespace {

using nlohmann::json;
using qntest::at;
using qntest::press;
using qntest::shellQuote;

// The main menu is ready by frame 250; P there plays, and the runner has landed by frame 272.
constexpr int kMenu = 250;
constexpr int kPlay = 250;

class SampleRules : public ::testing::Test {
protected:
    /// Plays the sample headless for `frames` frames with `input`, the same every time.
    qntest::RunResult play(int frames, const std::string& input) {
        const std::string script = m_dir.write("input.txt", input);
        return qntest::runPlayer("--headless --seed 7 --frames " + std::to_string(frames) + " --store " +
                                     shellQuote(m_dir.file("store.xml")) + " --log " +
                                     shellQuote(m_dir.file("log.txt")) + " --input " + shellQuote(script) + " " +
                                     shellQuote(qntest::sampleProject()),
                                 m_dir.path());
    }
    json snapshot(const std::string& name) const {
        const std::string text = qntest::readFile(m_dir.file(name));
        EXPECT_FALSE(text.empty()) << name << " was not written";
        return text.empty() ? json::object() : json::parse(text);
    }
    qntest::TempDir m_dir;
};

TEST_F(SampleRules, TheMenuAndTheWorldEachPlayTheirOwnTuneAndTheOptionsKeepTheMenus) {
    auto result = play(320, at(kMenu - 5, "dump menu.json") + press(kMenu, "KC_O") + at(265, "dump options.json") +
                                press(270, "KC_B") + press(280, "KC_P") + at(310, "dump world.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json menu = snapshot("menu.json"), options = snapshot("options.json"), world = snapshot("world.json");
    ASSERT_TRUE(menu["audio"]["music"].is_string()) << menu["audio"];
    const std::string menuTune = menu["audio"]["music"];
    EXPECT_EQ(menuTune.rfind("data/sounds/QNModelSound_ID", 0), 0u) << menuTune;
    EXPECT_EQ(menuTune.substr(menuTune.size() - 4), ".wav") << menuTune;

    EXPECT_EQ(options["screen"], "QNPScreenOptions");
    EXPECT_EQ(options["audio"]["music"], menuTune) << "the options screen keeps the menu's tune going";
    EXPECT_EQ(options["audio"]["musicStarts"], menu["audio"]["musicStarts"]) << "and does not restart it";

    EXPECT_EQ(world["scene"], "world");
    ASSERT_TRUE(world["audio"]["music"].is_string()) << world["audio"];
    EXPECT_NE(world["audio"]["music"], menuTune) << "the world has a tune of its own";
}

// The options' switches: Music (428, 100) and Sounds (708, 100). Muting the music stops the
// menu's tune and is saved; unmuting starts it again. Muted effects make a jump silent.
TEST_F(SampleRules, TheSoundSwitchesMuteAndUnmuteTheMusicAndTheEffects) {
    auto result = play(420, press(kMenu, "KC_O") + at(265, "tap 428 100") + at(275, "dump muted.json") +
                                at(280, "tap 428 100") + at(290, "dump unmuted.json") + at(300, "tap 708 100") +
                                press(310, "KC_B") + press(320, "KC_P") + at(380, "dump before.json") +
                                press(381, "KC_SPACE") + at(390, "dump jumped.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json muted = snapshot("muted.json"), unmuted = snapshot("unmuted.json");
    EXPECT_TRUE(muted["audio"]["music"].is_null()) << muted["audio"];
    EXPECT_TRUE(unmuted["audio"]["music"].is_string()) << unmuted["audio"];
    EXPECT_GT(unmuted["audio"]["musicStarts"].get<int>(), muted["audio"]["musicStarts"].get<int>());

    const json before = snapshot("before.json"), jumped = snapshot("jumped.json");
    ASSERT_EQ(before["scene"], "world");
    EXPECT_EQ(jumped["audio"]["effects"], before["audio"]["effects"]) << "effects are muted";
    const std::string store = qntest::readFile(m_dir.file("store.xml"));
    EXPECT_NE(store.find("key=\"QNP_muteEffectsSound\" value=\"true\""), std::string::npos) << store;
    EXPECT_NE(store.find("key=\"QNP_muteBackgroundSound\" value=\"false\""), std::string::npos) << store;
}

// A jump plays the runner's jump sound: exactly one effect more, between the row of coins on the
// runner's way (collected from about frame 270 to 298) and the crates.
TEST_F(SampleRules, AJumpPlaysOneEffectAndTheCoinsOnTheWayCount) {
    constexpr int kJump = 305;
    auto result = play(360, press(kPlay, "KC_P") + at(262, "dump early.json") + at(kJump - 1, "dump before.json") +
                                press(kJump, "KC_SPACE") + at(kJump + 4, "dump jumped.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json early = snapshot("early.json"), before = snapshot("before.json"), jumped = snapshot("jumped.json");
    ASSERT_EQ(early["scene"], "world");
    EXPECT_EQ(early["scores"]["world"]["coins"]["current"], 0);
    EXPECT_EQ(before["scores"]["world"]["coins"]["current"], 3) << before["scores"];
    EXPECT_GT(before["audio"]["effects"].get<int>(), early["audio"]["effects"].get<int>()) << "pickups chime";
    EXPECT_EQ(jumped["audio"]["effects"].get<int>(), before["audio"]["effects"].get<int>() + 1)
        << before["audio"] << jumped["audio"];
    EXPECT_GT(jumped["characters"][0]["y"].get<double>(), before["characters"][0]["y"].get<double>() + 10)
        << "it jumped";
}

// Left alone the runner falls into the first gap. With three lives the world starts again twice,
// each time with one life less, the runner back at the start and the world's tune playing, and the
// third death ends the game.
TEST_F(SampleRules, ThreeLivesRestartTheWorldTwiceAndThenTheGameIsOver) {
    std::string input = press(kPlay, "KC_P");
    constexpr int kFirst = 280, kLast = 2200, kStep = 10;
    for (int f = kFirst; f <= kLast; f += kStep) input += at(f, "dump f" + std::to_string(f) + ".json");
    auto result = play(kLast + 1, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The story of the run: lives while playing, then game over.
    std::string story;
    json worldTune;
    for (int f = kFirst; f <= kLast; f += kStep) {
        const json s = snapshot("f" + std::to_string(f) + ".json");
        if (s["scene"] != "world" || s["lives"].is_null()) continue;
        std::string state;
        if (s["gameOver"].get<bool>()) {
            state = "over";
        } else if (!s["characters"].empty() && s["characters"][0]["playing"].get<bool>()) {
            state = "play" + std::to_string(s["lives"].get<int>());
            // Every new start plays the world's tune again, not the menu's.
            if (worldTune.is_null()) worldTune = s["audio"]["music"];
            EXPECT_EQ(s["audio"]["music"], worldTune) << "frame " << f;
            if (s["scores"]["world"]["distance"]["current"].get<double>() > 2000) state += "far";
        } else {
            continue; // dying, or waiting for the game-over delay
        }
        if (story.empty() || story.substr(story.rfind(' ') + 1) != state) story += " " + state;
    }
    EXPECT_EQ(story, " play3 play2 play1 over") << qntest::readFile(m_dir.file("log.txt")).substr(0, 4000);
}

} // namespace
