// The player binary on small navigation projects, headless with scripted input and dumps: the
// loading sequence, the start content it leads to, and the back key on the first screen.

#include <gtest/gtest.h>

#include "NavProject.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using navtest::NavProject;
using nlohmann::json;

// Each test plays in a fresh working directory, m_dir, which holds store.xml, log.txt and the
// dumps. The project is written into m_game.
class NavigationRun : public ::testing::Test {
protected:
    /// Plays `project` headless for `frames` frames with the scripted `input`.
    qntest::RunResult play(const NavProject& project, int frames, const std::string& input,
                           bool portrait = false) {
        // Every call rewrites the project in m_game, with the given orientation, before playing,
        // so one test can play several projects in turn.
        project.write(m_game, portrait);
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }
    static int count(const std::string& text, const std::string& what) { return qntest::occurrences(text, what); }
    /// The start screen plus a start node leading (when `to` is set) to node `to`.
    unsigned startNode(NavProject& project) {
        // This returns only the new start node; callers link it onward themselves with
        // project.link(start, "Load", ...).
        return project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
    }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(NavigationRun, TheStartNodeLeadsToTheMenuAndBackThereChangesNothing) {
    NavProject project;
    const unsigned start = startNode(project);
    const unsigned menu = project.node("QNNodeUI", project.screen("QNPScreenMainMenu"));
    project.link(start, "Load", menu);
    auto result =
        play(project, 260, "5 dump start.json\n250 dump menu.json\n251 keypad back\n255 dump back.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json atStart = dump("start.json"), atMenu = dump("menu.json"), afterBack = dump("back.json");
    EXPECT_EQ(atStart["screens"], json::array({"QNPScreenStart"}));
    EXPECT_EQ(atStart["screen"], "QNPScreenStart");
    // The key must be present with a null value; a snapshot that left "world" out would fail.
    EXPECT_TRUE(atStart.contains("world") && atStart["world"].is_null()) << atStart;
    EXPECT_EQ(atStart["loading"], json({{"percent", 0}, {"done", false}}));
    EXPECT_EQ(atMenu["scene"], "ui");
    EXPECT_EQ(atMenu["screens"], json::array({"QNPScreenMainMenu"}));
    EXPECT_EQ(atMenu["screen"], "QNPScreenMainMenu");
    EXPECT_EQ(atMenu["loading"], json({{"percent", 100}, {"done", true}}));
    EXPECT_EQ(afterBack["screens"], json::array({"QNPScreenMainMenu"}));
    EXPECT_EQ(afterBack["screen"], "QNPScreenMainMenu");
    // One "End loading XML" line shows the project was loaded once in the run.
    EXPECT_EQ(count(log(), "End loading XML"), 1);
}

// The main menu screen exists, but no node holds it and nothing links the start node onward.
TEST_F(NavigationRun, AnUnconnectedStartLogsTheErrorOnceAndKeepsTheStartScreen) {
    NavProject project;
    startNode(project);
    project.screen("QNPScreenMainMenu");
    auto result = play(project, 400, "390 dump end.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Over 400 frames the error line appears once, so it is not logged again each frame.
    EXPECT_EQ(count(log(), "ERROR! Failed to find ScreenScene attached to Start scene"), 1) << log();
    EXPECT_EQ(count(log(), "End loading XML"), 1);
    json end = dump("end.json");
    EXPECT_EQ(end["screen"], "QNPScreenStart");
    // Loading still finishes, even though the start screen is never replaced.
    EXPECT_EQ(end["loading"]["done"], true);
}

TEST_F(NavigationRun, AStartLeadingToAWorldStartsThereWithItsHud) {
    NavProject project;
    const unsigned start = startNode(project);
    const unsigned world = project.node("QNNodeScene", project.world("QNPWorldOne"));
    const unsigned hud = project.node("QNNodeUI", project.screen("QNPScreenHud"));
    project.link(start, "Load", world);
    // The world reaches its HUD through the output "UI", and the HUD becomes the only screen.
    project.link(world, "UI", hud);
    auto result = play(project, 260, "250 dump world.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = dump("world.json");
    EXPECT_EQ(state["scene"], "world");
    EXPECT_EQ(state["screens"], json::array({"QNPScreenHud"}));
    EXPECT_EQ(state["screen"], "QNPScreenHud");
    EXPECT_EQ(state["world"], "QNPWorldOne");
}

TEST_F(NavigationRun, MinimisingDuringPlayOpensThePauseScreenAndSaves) {
    NavProject project;
    const unsigned start = startNode(project);
    const unsigned world = project.node("QNNodeScene", project.world("QNPWorldOne"));
    const unsigned hud = project.node("QNNodeUI", project.screen("QNPScreenHud"));
    project.link(start, "Load", world);
    project.link(world, "UI", hud);
    project.link(hud, "Pause", project.node("QNNodeUI", project.screen("QNPScreenPause")));
    // The window is minimised on frame 250 and restored on frame 260. The pause screen must still
    // be on top of the HUD after the restore.
    auto result = play(project, 270,
                       "250 window minimize\n255 dump paused.json\n260 window restore\n265 dump back.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"paused.json", "back.json"}) {
        json state = dump(name);
        EXPECT_EQ(state["screens"], json::array({"QNPScreenHud", "QNPScreenPause"})) << name;
        EXPECT_EQ(state["screen"], "QNPScreenPause") << name;
    }
    const std::string text = log();
    EXPECT_EQ(count(text, "[QNPAppDelegate] send game to pause"), 1) << text;
    // The world's start writes the store already, so the file alone proves nothing: the minimise
    // must write it again after pausing (nothing else in this run saves after that).
    const std::size_t paused = text.find("[QNPAppDelegate] send game to pause");
    ASSERT_NE(paused, std::string::npos);
    // The save is searched for only after the pause line, so an earlier save does not count.
    EXPECT_NE(text.find("[QNPSettingsController] - save complete", paused), std::string::npos) << text;
    const std::string store = qntest::readFile(m_dir.file("store.xml"));
    EXPECT_NE(store.find("key=\"QNP_fullscreen\" value=\"false\""), std::string::npos) << store;
}

TEST_F(NavigationRun, LoadingStartsAtTheTenthDrawnFrameAndItsPercentageNeverFalls) {
    NavProject project;
    const unsigned start = startNode(project);
    project.link(start, "Load", project.node("QNNodeUI", project.screen("QNPScreenMainMenu")));
    std::string input;
    // The script dumps every second frame from 2 to 240, which makes 120 snapshots.
    for (int frame = 2; frame <= 240; frame += 2)
        input += std::to_string(frame) + " dump d" + std::to_string(frame) + ".json\n";
    auto result = play(project, 241, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Starting at -1 lets the first percentage, 0, pass the check that values never fall.
    int last = -1;
    bool done = false;
    for (int frame = 2; frame <= 240; frame += 2) {
        json loading = dump("d" + std::to_string(frame) + ".json")["loading"];
        ASSERT_TRUE(loading["percent"].is_number_integer() && loading["done"].is_boolean())
            << frame << ": " << loading;
        const int value = loading["percent"];
        EXPECT_GE(value, last) << "frame " << frame;
        last = value;
        done = loading["done"];
        // Until the tenth frame nothing is read: the start screen stays at 0.
        if (frame < 10) {
            EXPECT_EQ(value, 0);
        }
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(last, 100);
    // The loading steps read the general settings again, after the first scene is shown.
    const std::string text = log();
    // If "loading time" is missing, the inner find returns npos and the outer search then fails,
    // so the settings must be read after that line.
    EXPECT_NE(text.find("QNModelGeneralSettings.0.attributes.xml", text.find("loading time")),
              std::string::npos);
}

TEST_F(NavigationRun, TheDesignSizeFollowsTheOrientation) {
    // Both orientations reuse the same directories, and size.json is overwritten by the second
    // run.
    for (bool portrait : {false, true}) {
        NavProject project;
        startNode(project);
        auto result = play(project, 3, "2 dump size.json\n", portrait);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(dump("size.json")["window"]["designSize"],
                  portrait ? json::array({640, 1136}) : json::array({1136, 640}));
    }
}

TEST_F(NavigationRun, AtlasesAreLoadedInTheControllersOrder) {
    NavProject project;
    startNode(project);
    // The atlas ids are written as 40 and then 12, so loading in id order would put 12 first.
    m_game.write("data/QNModelAtlas.0.attributes.xml",
                 navtest::dataFile("<dict>" + navtest::kv("className", "QNModelAtlas") +
                                   navtest::kv("id", "40") + "</dict><dict>" +
                                   navtest::kv("className", "QNModelAtlas") + navtest::kv("id", "12") +
                                   "</dict>"));
    auto result = play(project, 300, "");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string text = log();
    const std::size_t first = text.find("data/atlases/atlas_ID40.plist"),
                      second = text.find("data/atlases/atlas_ID12.plist");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    // Both atlas files must come after "Start Atlas loading", with 40 before 12, which is the
    // order of the data file.
    EXPECT_LT(text.find("Start Atlas loading"), first);
    EXPECT_LT(first, second);
}

} // namespace
