// Start-up through the binary: the window is titled from a settings file written by another program.
#include <gtest/gtest.h>

#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

// The settings file is produced by Python's plistlib rather than by the test helpers, so the
// player has to read a plist it did not write, with the application name "Plist & <Game>" escaped
// the way plistlib escapes it.
TEST(StartupRun, SettingsWrittenByPlistlibTitleTheWindow) {
    qntest::TempDir dir;
    const std::string settings = dir.file("project/data/QNModelGeneralSettings.0.attributes.xml");
    // Python's open fails when the folder is missing, so an empty file is written first to create
    // project/data.
    dir.write("project/data/.keep", "");
    const std::string script =
        "import plistlib,sys\n"
        "model={'className':'QNModelGeneralSettings','id':'1','Name':{'value':'Settings'},"
        "'Application Name':{'value':'Plist & <Game>'},'orientation':'QNPScreenOrientationLandscape'}\n"
        "plistlib.dump({'ROOT':[model]}, open(sys.argv[1],'wb'))\n";
    dir.write("make.py", script);
    auto made = qntest::runCommand("python3 " + qntest::shellQuote(dir.file("make.py")) + " " +
                                   qntest::shellQuote(settings));
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The dump is scripted for frame 3, the last of the three frames the player is asked to run.
    dir.write("input.txt", "3 dump dump.json\n");
    auto run =
        qntest::runPlayer("--headless --frames 3 --store store.xml --input input.txt project", dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json state = qntest::readSnapshot(dir.file("dump.json"));
    // The title must come back with its ampersand and angle bracket unescaped.
    EXPECT_EQ(state["title"], "Plist & <Game>");
    // The landscape orientation set by the script is expected to give a 1136 by 640 design size.
    EXPECT_EQ(state["window"]["designSize"], nlohmann::json::array({1136, 640}));
}

} // namespace
