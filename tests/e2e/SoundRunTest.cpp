// Music through the player binary, headless on the silent back-end: a menu's track starts when
// the menu opens, a muted one waits for the music button, and the snapshot reports both.

#include <gtest/gtest.h>

#include "NavProject.h"
#include "TestSupport.h"

namespace {

using navtest::NavProject;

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
    std::string dump(const std::string& name) const { return qntest::readFile(m_dir.file(name)); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(SoundRun, TheMenuStartsItsTrackOnceAndTheSnapshotShowsIt) {
    NavProject project;
    const std::string path = menuWithMusic(project);
    auto result = play(project, 420, "5 dump loading.json\n300 dump menu.json\n410 dump later.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(dump("loading.json").find("\"audio\": {\"music\": null, \"musicStarts\": 0, \"effects\": 0}"),
              std::string::npos)
        << dump("loading.json");
    const std::string playing = "\"audio\": {\"music\": \"" + path + "\", \"musicStarts\": 1";
    EXPECT_NE(dump("menu.json").find(playing), std::string::npos) << dump("menu.json");
    // Looping: still the same start well past the file's one second.
    EXPECT_NE(dump("later.json").find(playing), std::string::npos) << dump("later.json");
}

TEST_F(SoundRun, MutedMusicWaitsForTheMusicButtonWhichSavesTheFlag) {
    NavProject project;
    const std::string path = menuWithMusic(project);
    m_dir.write("store.xml",
                "<?xml version=\"1.0\"?>\n<userDefaultRoot><entry key=\"QNP_muteBackgroundSound\" "
                "value=\"true\" /></userDefaultRoot>\n");
    auto result = play(project, 360, "300 dump muted.json\n310 tap 568 320\n330 dump unmuted.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(dump("muted.json").find("\"music\": null, \"musicStarts\": 0"), std::string::npos)
        << dump("muted.json");
    EXPECT_NE(dump("unmuted.json").find("\"music\": \"" + path + "\", \"musicStarts\": 1"), std::string::npos)
        << dump("unmuted.json");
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
    const std::string state = dump("world.json");
    EXPECT_NE(state.find("\"scene\": \"world\""), std::string::npos) << state;
    // The HUD asks for its world's track, which is already playing: it is not started again.
    EXPECT_NE(state.find("\"music\": \"" + path + "\", \"musicStarts\": 1"), std::string::npos) << state;
}

} // namespace
