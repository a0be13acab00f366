// Runs the built player on small temporary projects, the way a user or CI does.
#include <gtest/gtest.h>

#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using qntest::runPlayer;
using qntest::shellQuote;

// The smallest project the player accepts: a single general-settings model whose application name
// is the title that the dump test checks.
const char* kSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict><key>ROOT</key><array><dict>"
    "<key>className</key><string>QNModelGeneralSettings</string>"
    "<key>id</key><string>1</string>"
    "<key>Name</key><dict><key>value</key><string>Settings</string></dict>"
    "<key>Application Name</key><dict><key>value</key><string>Headless Test</string></dict>"
    "</dict></array></dict></plist>\n";

class HeadlessRunTest : public ::testing::Test {
protected:
    // Every test starts with a project "game" that can start. The bad-start cases show that a
    // project without this file is refused.
    void SetUp() override { m_dir.write("game/data/QNModelGeneralSettings.0.attributes.xml", kSettings); }
    /// Runs the player from the temporary folder (so relative paths land there) on `game`.
    qntest::RunResult play(const std::string& options, const std::string& project = "game") {
        // The project is a path relative to the temporary folder, and the store file is kept
        // inside it so that runs leave nothing elsewhere.
        return runPlayer("--store " + shellQuote(m_dir.file("store.xml")) + " " + options + " " + project,
                         m_dir.path());
    }
    // Writes the input script and returns its quoted path, ready to splice into the options.
    std::string script(const std::string& text) { return shellQuote(m_dir.write("input.txt", text)); }
    qntest::TempDir m_dir;
};

TEST_F(HeadlessRunTest, RunsTheFrameLimitAndExitsCleanly) {
    auto result = play("--headless --frames 5");
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(HeadlessRunTest, DumpWritesTheSnapshotOfThatFrame) {
    // The dump path is relative to where the player was started, not to the project.
    auto result = play("--headless --frames 5 --input " + script("3 dump out/state.json\n"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = qntest::readSnapshot(m_dir.file("out/state.json"));
    EXPECT_EQ(state["frame"], 3);
    EXPECT_EQ(state["title"], "Headless Test");
    json& window = state["window"];
    EXPECT_EQ(window["fullScreen"], false);
    EXPECT_EQ(window["showState"], "normal");
    EXPECT_TRUE(window["frameSize"].is_array() && window["frameSize"].size() == 2) << window;
    EXPECT_TRUE(state["drawCalls"].is_number_integer()) << state;
}

TEST_F(HeadlessRunTest, WindowEventsAndModeShowInTheSnapshot) {
    // Minimised, the director stops but frames are still counted and scripted events still come.
    auto result =
        play("--headless --frames 9 --input " +
             script("2 window minimize\n4 dump min.json\n5 window restore\n6 window resize 800 600\n"
                    "7 dump sized.json\n"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json minimized = qntest::readSnapshot(m_dir.file("min.json"));
    EXPECT_EQ(minimized["frame"], 4);
    EXPECT_EQ(minimized["window"]["showState"], "minimized");
    json sized = qntest::readSnapshot(m_dir.file("sized.json"));
    EXPECT_EQ(sized["window"]["width"], 800);
    EXPECT_EQ(sized["window"]["height"], 600);
    EXPECT_EQ(sized["window"]["showState"], "normal");

    // The monitor option gives the monitor's size and position as WxH+X+Y. In full screen the
    // window takes exactly that geometry: x 100, y 50, 1280×720.
    auto full = play("--headless --fullscreen --monitor 1280x720+100+50 --frames 2 --input " +
                     script("1 dump full.json\n"));
    ASSERT_EQ(full.exitCode, 0) << full.err;
    json window = qntest::readSnapshot(m_dir.file("full.json"))["window"];
    EXPECT_EQ(window["fullScreen"], true);
    EXPECT_EQ(window["x"], 100);
    EXPECT_EQ(window["y"], 50);
    EXPECT_EQ(window["width"], 1280);
    EXPECT_EQ(window["height"], 720);
    EXPECT_EQ(window["frameSize"], json::array({1280, 720}));
}

TEST_F(HeadlessRunTest, FullScreenAfterABorderDragCoversTheMonitor) {
    // The window is first resized to 800×600 and then receives the scripted post. Full screen is
    // expected to cover the whole 1920×1080 monitor at 0,0 rather than keep the dragged size.
    auto result = play("--headless --windowed --frames 6 --input " +
                       script("2 window resize 800 600\n3 post 0x400 1 0\n4 dump full.json\n"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json window = qntest::readSnapshot(m_dir.file("full.json"))["window"];
    EXPECT_EQ(window["fullScreen"], true);
    EXPECT_EQ(window["x"], 0);
    EXPECT_EQ(window["y"], 0);
    EXPECT_EQ(window["width"], 1920);
    EXPECT_EQ(window["height"], 1080);
    EXPECT_EQ(window["frameSize"], json::array({1920, 1080}));
}

TEST_F(HeadlessRunTest, ScreenshotOfTheLastFrameWithAnOffscreenContext) {
    // Runs the binary directly, not through play(), so that SDL's offscreen video driver and dummy
    // audio can be set in the environment. There is no --headless flag here, so a real frame can
    // be drawn.
    auto result = qntest::runCommand(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + shellQuote(qntest::playerBinary()) + " --store " +
            shellQuote(m_dir.file("store.xml")) + " --fixed-step --frames 3 --screenshot shot.png game",
        m_dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The test only goes on when the player's stderr says a window with OpenGL was made; otherwise
    // it is skipped, not failed.
    if (result.err.find("window with OpenGL") == std::string::npos)
        GTEST_SKIP() << "no OpenGL context off-screen on this machine";
    std::string png = qntest::readFile(m_dir.file("shot.png"));
    ASSERT_GT(png.size(), 8u) << result.err;
    // Bytes 1 to 3 of the PNG signature spell "PNG".
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(HeadlessRunTest, NoScreenshotHeadlessIsLoggedNotFatal) {
    // Headless, a screenshot request only logs a message: the exit code stays 0 and no file is
    // written.
    auto result = play("--headless --frames 2 --screenshot shot.png");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("no screenshot written"), std::string::npos) << result.err;
    EXPECT_TRUE(qntest::readFile(m_dir.file("shot.png")).empty());
}

TEST_F(HeadlessRunTest, QuitInTheScriptEndsTheRunBeforeTheFrameLimit) {
    // The script lines need not be in frame order. The dump at frame 2 still happens, while quit
    // at frame 3 stops the run before frame 6's dump.
    auto result =
        play("--headless --frames 100 --input " + script("3 quit\n2 dump early.json\n6 dump late.json\n"));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(qntest::readSnapshot(m_dir.file("early.json"))["frame"], 2);
    EXPECT_TRUE(qntest::readFile(m_dir.file("late.json")).empty());
}

TEST_F(HeadlessRunTest, BadStartsExitWithStatusTwoAndOneLine) {
    // A project with a data folder but no settings file, for the case that names the missing file.
    m_dir.write("empty/data/readme.txt", "no settings here");
    struct Case {
        std::string options;
        std::string project;
        std::string message;
    };
    const Case cases[] = {
        {"--headless --bogus", "game", "unknown option '--bogus'"},
        {"--headless --frames many", "game", "--frames needs a positive whole number"},
        {"--headless", "missing", "does not exist"},
        {"--headless", "empty", "has no data/QNModelGeneralSettings.0.attributes.xml"},
        {"--headless --input " + script("1 key down KC_SPACE\n2 key sideways KC_SPACE\n"), "game",
         "input:2: expected 'key down|up'"},
        {"--headless --input " + shellQuote(m_dir.file("absent.txt")), "game", "absent.txt"},
    };
    for (const Case& c : cases) {
        auto result = play(c.options, c.project);
        EXPECT_EQ(result.exitCode, 2) << c.options;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.options << " -> " << result.err;
        // The first newline must be the last character, so the error is a single line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not one line: " << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

TEST_F(HeadlessRunTest, HelpAndVersionGoToStandardOutput) {
    auto help = runPlayer("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: qnplayer"), std::string::npos);
    auto version = runPlayer("--version");
    EXPECT_EQ(version.exitCode, 0);
    // rfind at position 0 checks that stdout starts with "qnplayer ".
    EXPECT_EQ(version.out.rfind("qnplayer ", 0), 0u);
}

TEST_F(HeadlessRunTest, TwoIdenticalRunsWriteTheSameLog) {
    // Both runs use the same script and seed 7 and write separate logs, which must match byte for
    // byte.
    std::string input = script("2 key down KC_ESCAPE\n3 key up KC_ESCAPE\n4 tap 10 10\n");
    auto first = play("--headless --frames 8 --seed 7 --log first.log --input " + input);
    auto second = play("--headless --frames 8 --seed 7 --log second.log --input " + input);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    std::string a = qntest::readFile(m_dir.file("first.log")), b = qntest::readFile(m_dir.file("second.log"));
    EXPECT_FALSE(a.empty()) << "the log file has no lines";
    EXPECT_EQ(a, b);
    // The file holds what went to standard error.
    EXPECT_NE(first.err.find(a.substr(0, a.find('\n'))), std::string::npos);
}

} // namespace
