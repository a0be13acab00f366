// The pace of loading played through the player binary, headless: a project too big for one
// frame moves the loading bar over several frames and reaches its menu, the sample shows its main
// menu within a few frames of launch, and a run with a fixed seed and clock logs the same lines
// every time.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "NavProject.h"
#include "SnapshotReader.h"
#include "TestSupport.h"
#include "shell/QNPAppDelegate.h"

namespace {

using nlohmann::json;

/// Start screen with a loading bar → menu "QNPScreenMenu", plus 200 files of bulk, about eight
/// frames' worth of loading.
void writeBigProject(const qntest::TempDir& game) {
    navtest::writeLoadingBarProject(game, "QNPScreenMenu");
    qntest::writeBulkData(game, 200, QNPAppDelegate::kLoadBudgetBytes / 25);
}

/// Dump lines for every frame of [first, last].
std::string dumpEveryFrame(int first, int last) {
    std::string input;
    for (int frame = first; frame <= last; ++frame)
        input += std::to_string(frame) + " dump f" + std::to_string(frame) + ".json\n";
    return input;
}

TEST(LoadingPaceRun, ABigProjectMovesTheBarOverSeveralFramesAndReachesTheMenu) {
    qntest::TempDir work, game;
    writeBigProject(game);
    constexpr int kLast = 60;
    auto result = qntest::playScripted(work, game.path(), kLast, dumpEveryFrame(1, kLast));
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::vector<int> intermediate; // the percentages of the frames drawn part-way through
    int previous = 0, menuFrame = 0;
    for (int frame = 1; frame <= kLast; ++frame) {
        const json d = qntest::readSnapshot(work.file("f" + std::to_string(frame) + ".json"));
        const int percent = d["loading"]["percent"].get<int>();
        EXPECT_GE(percent, previous) << "frame " << frame;
        previous = percent;
        if (!menuFrame && d["screen"] == "QNPScreenMenu") menuFrame = frame;
        if (percent > 0 && percent < 100) {
            intermediate.push_back(percent);
            EXPECT_EQ(d["screen"], "QNPScreenStart") << "frame " << frame;
        }
    }
    // Nothing loads during the splash's first nine frames.
    const json splash = qntest::readSnapshot(work.file("f9.json"));
    EXPECT_EQ(splash["loading"]["percent"], 0);
    EXPECT_EQ(splash["loading"]["done"], false);
    // Several frames part-way, with the bar moving between them.
    EXPECT_GE(intermediate.size(), 2u);
    EXPECT_GE(std::set<int>(intermediate.begin(), intermediate.end()).size(), 2u);
    EXPECT_GT(menuFrame, qntest::kStartContentFrame);
    EXPECT_LT(menuFrame, kLast);
}

TEST(LoadingPaceRun, TheSampleShowsItsMainMenuWithinTwentyFrames) {
    qntest::TempDir work;
    constexpr int kLast = 20;
    auto result = qntest::playScripted(work, qntest::sampleProject(), kLast, dumpEveryFrame(1, kLast));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The whole sample is read on the first loading frame; the menu replaces the splash from the
    // next one on and stays.
    int loadedFrame = 0;
    for (int frame = 1; frame <= kLast && !loadedFrame; ++frame) {
        const json d = qntest::readSnapshot(work.file("f" + std::to_string(frame) + ".json"));
        if (d["loading"]["done"] == true) loadedFrame = frame;
    }
    EXPECT_EQ(loadedFrame + 1, qntest::kStartContentFrame);
    for (int frame = qntest::kStartContentFrame; frame <= kLast; ++frame) {
        const json d = qntest::readSnapshot(work.file("f" + std::to_string(frame) + ".json"));
        EXPECT_EQ(d["screens"], json::array({"QNPScreenMainMenu"})) << "frame " << frame;
    }
}

TEST(LoadingPaceRun, ARunWithAFixedSeedAndClockLogsTheSameLinesEveryTime) {
    qntest::TempDir game;
    writeBigProject(game);
    constexpr int kFirstDump = 9, kLastDump = 20;
    std::vector<std::string> logs, frames;
    for (int run = 0; run < 2; ++run) {
        qntest::TempDir work;
        work.write("input.txt", dumpEveryFrame(kFirstDump, kLastDump));
        auto result = qntest::runPlayer("--headless --frames 40 --seed 7 --clock 5000 --store store.xml "
                                        "--log log.txt --input input.txt " +
                                            qntest::shellQuote(game.path()),
                                        work.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        logs.push_back(qntest::readFile(work.file("log.txt")));
        std::string snapshots;
        for (int frame = kFirstDump; frame <= kLastDump; ++frame)
            snapshots += qntest::readFile(work.file("f" + std::to_string(frame) + ".json")) + "\n";
        frames.push_back(snapshots);
    }
    ASSERT_NE(logs[0].find("End loading XML"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0], logs[1]);
    // The same frames show the same progress.
    ASSERT_NE(frames[0].find("\"percent\":"), std::string::npos);
    EXPECT_EQ(frames[0], frames[1]);
}

} // namespace
