// Music through the player binary, headless on the silent back-end: a menu's track starts when
// the menu opens, a muted one waits for the music button, and the snapshot reports both.

#include <gtest/gtest.h>

#include "NavProject.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using navtest::NavProject;
using nlohmann::json;

class SoundRun : public ::testing::Test {
protected:
    /// A start node leading to the screen "Menu", whose looping music is a one-second WAV; the
    /// menu holds a mute-music button at (568, 320). Returns the music's file path.
    std::string menuWithMusic(NavProject& project) {
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned track = project.sound();
        const unsigned button =
            project.button("Music", "kMuteBackgroundMusic", 568, 320, "QNModelObjectButtonSoundControl");
        const unsigned menuScreen = project.screen("Menu", {button});
        project.music(menuScreen, track);
        project.link(start, "Load", project.node("QNNodeUI", menuScreen));
        const std::string path = "data/sounds/QNModelSound_ID" + std::to_string(track) + ".wav";
        m_game.write(path, qntest::toneWav(1.0));
        return path;
    }
    qntest::RunResult play(const NavProject& project, int frames, const std::string& input) {
        project.write(m_game);
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(SoundRun, TheMenuStartsItsTrackOnceAndTheSnapshotShowsIt) {
    NavProject project;
    const std::string path = menuWithMusic(project);
    auto result = play(project, 420, "5 dump loading.json\n300 dump menu.json\n410 dump later.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("loading.json")["audio"], json({{"music", nullptr}, {"musicStarts", 0}, {"effects", 0}}));
    json menu = dump("menu.json"), later = dump("later.json");
    EXPECT_EQ(menu["audio"]["music"], path) << menu["audio"];
    EXPECT_EQ(menu["audio"]["musicStarts"], 1) << menu["audio"];
    // Looping: still the same start well past the file's one second.
    EXPECT_EQ(later["audio"]["music"], path) << later["audio"];
    EXPECT_EQ(later["audio"]["musicStarts"], 1) << later["audio"];
}

TEST_F(SoundRun, MutedMusicWaitsForTheMusicButtonWhichSavesTheFlag) {
    NavProject project;
    const std::string path = menuWithMusic(project);
    m_dir.write("store.xml",
                "<?xml version=\"1.0\"?>\n<userDefaultRoot><entry key=\"QNP_muteBackgroundSound\" "
                "value=\"true\" /></userDefaultRoot>\n");
    auto result = play(project, 360, "300 dump muted.json\n310 tap 568 320\n330 dump unmuted.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json muted = dump("muted.json"), unmuted = dump("unmuted.json");
    EXPECT_EQ(muted["audio"]["music"], nullptr) << muted["audio"];
    EXPECT_EQ(muted["audio"]["musicStarts"], 0) << muted["audio"];
    EXPECT_EQ(unmuted["audio"]["music"], path) << unmuted["audio"];
    EXPECT_EQ(unmuted["audio"]["musicStarts"], 1) << unmuted["audio"];
    const std::string store = qntest::readFile(m_dir.file("store.xml"));
    EXPECT_NE(store.find("key=\"QNP_muteBackgroundSound\" value=\"false\""), std::string::npos) << store;
}

TEST_F(SoundRun, AWorldPlaysItsMusicUnderItsHud) {
    NavProject project;
    const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
    const unsigned track = project.sound();
    const unsigned worldScreen = project.world("QNPWorldOne");
    project.music(worldScreen, track);
    const unsigned world = project.node("QNNodeScene", worldScreen);
    project.link(start, "Load", world);
    project.link(world, "UI", project.node("QNNodeUI", project.screen("QNPScreenHud")));
    const std::string path = "data/sounds/QNModelSound_ID" + std::to_string(track) + ".wav";
    m_game.write(path, qntest::toneWav(1.0));
    auto result = play(project, 300, "290 dump world.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json state = dump("world.json");
    EXPECT_EQ(state["scene"], "world");
    // The HUD asks for its world's track, which is already playing: it is not started again.
    EXPECT_EQ(state["audio"]["music"], path) << state["audio"];
    EXPECT_EQ(state["audio"]["musicStarts"], 1) << state["audio"];
}

} // namespace
