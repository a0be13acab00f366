// Keyboard and gamepad on the bundled sample, through the binary with scripted input, its log and
// dumps: one back press per press after visiting the world twice, gamepad buttons and the stick's
// dead zone in the world (and only there), the menu highlight moved by the hat switch, the
// full-screen key saved like the options buttons, and the characters in the snapshot.

#include <gtest/gtest.h>

#include <string>

#include "SnapshotReader.h"
#include "TestSupport.h"
#include "objects/QNPObject.h"

namespace {

using nlohmann::json;
using qntest::press;

class PlayerInputRun : public ::testing::Test {
protected:
    qntest::RunResult play(int frames, const std::string& input) {
        return qntest::playScripted(m_dir, qntest::sampleProject(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }
    static int count(const std::string& text, const std::string& what) { return qntest::occurrences(text, what); }
    static bool has(const std::string& text, const std::string& what) { return count(text, what) > 0; }
    qntest::TempDir m_dir;
};

// The main menu (ready by frame 250) plays with P; the HUD pauses with P; the pause screen's Menu
// button (568, 260) goes back to the main menu.
TEST_F(PlayerInputRun, OneBackPressIsOneBackAfterTwoWorldVisits) {
    const std::string visit1 = press(250, "KC_P") + press(290, "KC_P") + "330 tap 568 260\n";
    const std::string visit2 = press(370, "KC_P") + press(410, "KC_P") + "450 tap 568 260\n";
    auto result = play(520, visit1 + visit2 + "489 dump menu.json\n" + press(490, "KC_ESCAPE") +
                                "500 dump after.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("menu.json")["screen"], "QNPScreenMainMenu");
    const std::string text = log();
    EXPECT_EQ(count(text, "QNPScreenScene - deallocated"), 2) << text;
    EXPECT_EQ(count(text, "QNPInputController - deallocated"), 2) << "each world's controller goes with it";
    EXPECT_EQ(count(text, "key Back CLCIKED"), 1) << text;
    EXPECT_EQ(count(text, "[QNPScreenUi] keyBackClicked"), 1);
    EXPECT_EQ(dump("after.json")["screen"], "QNPScreenMainMenu");
}

TEST_F(PlayerInputRun, GamepadButtonsAndStickReachTheWorldOnly) {
    auto result = play(330, "250 pad button down 1\n251 pad button up 1\n" + press(255, "KC_P") +
                                "295 dump world.json\n300 pad button down 0\n301 pad button up 0\n"
                                "302 pad axis 1 8191\n303 pad axis 1 -8191\n304 pad axis 1 -16384\n"
                                "305 pad axis 0 32767\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(dump("world.json")["scene"], "world");
    const std::string text = log();
    EXPECT_EQ(count(text, "Button Pressed : 1"), 1);
    EXPECT_EQ(count(text, "Gamepad press button: 1"), 0) << "on the menu a pad button is only logged";
    EXPECT_EQ(count(text, "Button Pressed : 0"), 1);
    EXPECT_EQ(count(text, "Gamepad press button: 0"), 1);
    EXPECT_EQ(count(text, "Gamepad release button: 0"), 1);
    EXPECT_TRUE(has(text, "Axis Moved : 8191 - 1")) << text;
    EXPECT_TRUE(has(text, "Gamepad axis: 1   value: 8191   valueF: 0.000000"));
    EXPECT_TRUE(has(text, "Gamepad axis: 1   value: -8191   valueF: 0.000000"));
    EXPECT_TRUE(has(text, "Gamepad axis: 1   value: -16384   valueF: -0.500000"));
    EXPECT_TRUE(has(text, "Gamepad axis: 0   value: 32767   valueF: 0.999969"));
}

TEST_F(PlayerInputRun, TheHatSwitchMovesTheMenuHighlightAndTheAButtonPressesIt) {
    // From nothing highlighted, the first move takes Play and goes on to Options below it.
    auto result = play(300, "250 pad pov south\n252 pad pov centered\n260 pad button down 0\n"
                            "261 pad button up 0\n290 dump options.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(has(log(), "POV Moved : 16 - 0")) << log();
    EXPECT_TRUE(has(log(), "hlight button: 13")) << log();
    EXPECT_EQ(dump("options.json")["screen"], "QNPScreenOptions");
}

TEST_F(PlayerInputRun, F11AndAltEnterSwitchTheWindowModeAndTheChoiceIsSaved) {
    auto result = play(300, "240 dump windowed.json\n" + press(250, "KC_F11") + "260 dump full.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json windowed = dump("windowed.json"), full = dump("full.json");
    EXPECT_EQ(windowed["window"]["fullScreen"], false) << windowed["window"];
    EXPECT_EQ(full["window"]["fullScreen"], true) << full["window"];
    EXPECT_EQ(full["screen"], "QNPScreenMainMenu") << "no menu key was pressed";
    EXPECT_TRUE(has(qntest::readFile(m_dir.file("store.xml")), "key=\"QNP_fullscreen\" value=\"true\""));

    // The next run starts in full screen; Alt+Enter goes back to a window and saves that.
    result = play(300, "5 dump start.json\n250 key down KC_LMENU\n" + press(251, "KC_RETURN") +
                           "253 key up KC_LMENU\n260 dump back.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json start = dump("start.json"), back = dump("back.json");
    EXPECT_EQ(start["window"]["fullScreen"], true) << start["window"];
    EXPECT_EQ(back["window"]["fullScreen"], false) << back["window"];
    EXPECT_EQ(back["screen"], "QNPScreenMainMenu") << "Return pressed no button";
    EXPECT_TRUE(has(qntest::readFile(m_dir.file("store.xml")), "key=\"QNP_fullscreen\" value=\"false\""));
}

TEST_F(PlayerInputRun, TheSnapshotListsTheCharactersOfTheRunningWorld) {
    auto result = play(300, "240 dump menu.json\n" + press(250, "KC_P") + "295 dump world.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("menu.json")["characters"], json::array()) << dump("menu.json")["characters"];
    json world = dump("world.json");
    // The runner, placed at x 300, has run ahead since.
    json& characters = world["characters"];
    ASSERT_EQ(characters.size(), 1u) << characters;
    EXPECT_TRUE(characters[0]["x"].is_number()) << characters;
    EXPECT_TRUE(characters[0]["y"].is_number()) << characters;
    EXPECT_EQ(characters[0]["state"], QNPObject::kStateActive) << characters;
    EXPECT_EQ(characters[0]["playing"], true) << characters;
}

} // namespace
