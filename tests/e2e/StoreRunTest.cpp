// The settings store through the player binary, headless: what a game over writes, how saved
// scores of an older layout or another editor version are read, timed refills on the simulated
// clock, the reset button, a minimise while loading, a damaged store file and a restart of the
// program with the same store.

#include <gtest/gtest.h>

#include <string>

#include "NavProject.h"
#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"
#include "world/QNPGameFieldCamera.h"

namespace {

using navtest::kv;

// Written into the project settings as _yrVersion by setVersion and expected back in the store as
// YR_Version; a seeded store with a different YR_Version has its scores dropped.
const char* const kVersion = "2.1";
// Put into the project as the "Reset text", and the reset test looks for it in the confirm line of
// the log.
const char* const kResetQuestion = "Forget everything?";
// Frames after which the small projects below have finished loading.
const int kLoaded = 300;

/// A script line for `offset` frames after loading.
std::string at(int offset, const std::string& event) {
    // For example, at(5, "key down KC_RETURN") gives "305 key down KC_RETURN\n", because script
    // frames count from the program's start.
    return std::to_string(kLoaded + offset) + " " + event + "\n";
}

/// A store file as the user-default store writes it, holding `entries` (key, value).
std::string storeFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Only double quotes and '<' in values are escaped, so a value such as a"b is written as
    // a&quot;b; keys are written as they are.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
    for (const auto& entry : entries) {
        std::string value;
        for (char c : entry.second)
            value += c == '"' ? std::string("&quot;") : c == '<' ? std::string("&lt;") : std::string(1, c);
        text += "    <entry key=\"" + entry.first + "\" value=\"" + value + "\" />\n";
    }
    return text + "</userDefaultRoot>\n";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using nlohmann::json;

// m_dir holds the store, log, input script and dumps, and m_game the project; every play in one
// test reuses the same store.xml, so a later play sees what an earlier one saved.
class StoreRun : public ::testing::Test {
protected:
    /// Start → menu "QNPScreenMenu" holding one reset button; the project's editor version is 2.1.
    void writeMenuProject() {
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned menu = project.node(
            "QNNodeUI", project.screen("QNPScreenMenu", {project.button("Reset", "kResetButton", 300, 300)}));
        project.link(start, "Load", menu);
        project.write(m_game);
        // It must run after project.write, because it edits the settings file that write produced.
        setVersion();
    }
    /// Start → world "QNPWorldOne" whose bottom frame edge kills a character standing over nothing:
    /// the game is over within the first second.
    void writeDeadlyWorldProject() {
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        // The camera's frame is the view, and its bottom edge kills.
        navtest::WorldKeys deadly;
        // The kill edge sits below the placed character, which falls onto it with nothing under
        // it.
        deadly.edgeStates[QNPGameFieldCamera::kEdgeBottom] = QNPGameFieldCamera::kEdgeKill;
        const unsigned worldId = project.world("QNPWorldOne", {}, deadly);
        const unsigned world = project.node("QNNodeScene", worldId);
        const unsigned hud = project.node("QNNodeUI", project.screen("QNPScreenHud"));
        project.link(start, "Load", world);
        project.link(world, "UI", hud);
        project.write(m_game);
        setVersion();
        // Wraps v as the "value" entry of attribute `name`.
        auto value = [](const std::string& name, const std::string& v) {
            return navtest::attr(name, kv("value", v));
        };
        // Section 901 belongs to the world and lists placed character 903 as its one child; the
        // ids in these files must agree with one another.
        m_game.write("data/QNModelLevelSection.0.attributes.xml",
                     navtest::dataFile("<dict>" + kv("className", "QNModelLevelSection") + kv("id", "901") +
                                       kv("parentScreenId", std::to_string(worldId)) + value("Width", "800") +
                                       value("End Distance", "800") + "</dict>"));
        m_game.write("data/QNModelLevelSection.0.connections.xml",
                     navtest::dataFile("<dict>" + kv("id", "901") +
                                       "<key>children</key><array><string>903</string></array></dict>"));
        // Character asset 902, which character 903 names through its "Asset" connection below.
        m_game.write("data/QNModelAssetCharacter.0.attributes.xml",
                     navtest::dataFile("<dict>" + kv("className", "QNModelAssetCharacter") + kv("id", "902") +
                                       navtest::squareShape() +
                                       "</dict>"));
        m_game.write("data/QNModelObjectAssetCharacter.0.attributes.xml",
                     navtest::dataFile("<dict>" + kv("className", "QNModelObjectAssetCharacter") +
                                       kv("id", "903") + value("Position", "{300,320}") + "</dict>"));
        m_game.write("data/QNModelObjectAssetCharacter.0.connections.xml",
                     navtest::dataFile("<dict>" + kv("id", "903") + value("Asset", "902") + "</dict>"));
    }
    // Needs the written settings file to contain "<key>orientation</key>"; without it find returns
    // npos and std::string::insert throws std::out_of_range.
    void setVersion() {
        const std::string path = m_game.file("data/QNModelGeneralSettings.0.attributes.xml");
        std::string text = qntest::readFile(path);
        const std::string anchor = "<key>orientation</key>";
        text.insert(text.find(anchor),
                    kv("_yrVersion", kVersion) + navtest::attr("Reset text", kv("value", kResetQuestion)));
        m_game.write("data/QNModelGeneralSettings.0.attributes.xml", text);
    }
    void seedStore(const std::vector<std::pair<std::string, std::string>>& entries) {
        m_dir.write("store.xml", storeFile(entries));
    }
    // `frames` counts from the program's start; `extra` goes in front of the project path, as the
    // refill test does with --clock.
    qntest::RunResult play(int frames, const std::string& input, const std::string& extra = "") {
        // Each call overwrites input.txt; the returned path is passed to --input.
        const std::string script = m_dir.write("input.txt", input);
        return qntest::runPlayer(
            "--headless --frames " + std::to_string(frames) + " --store " + qntest::shellQuote(store()) +
                " --log " + qntest::shellQuote(m_dir.file("log.txt")) + " --input " +
                qntest::shellQuote(script) + " " + extra + " " + qntest::shellQuote(m_game.path()),
            m_dir.path());
    }
    std::string store() const { return m_dir.file("store.xml"); }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }
    std::string stored(const char* key) const { return qntest::storedValue(store(), key); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

TEST_F(StoreRun, GameOverWritesScoresUnderTheGlobalKeyAndTheyOutliveTheProgram) {
    writeDeadlyWorldProject();
    // Seeded in the nine-number layout, under the same editor version as the project.
    seedStore({{"YR_Version", kVersion}, {"QNP_Scores", "<qnp_score_global>:150.5 400 0 7 30 0 2 9 0"}});
    auto result = play(400, "390 dump over.json\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(dump("over.json")["gameOver"], true) << dump("over.json");
    EXPECT_EQ(stored("YR_Version"), kVersion);
    const std::string scores = stored("QNP_Scores");
    // The global record still starts with 150.5 400 after a run that ends within the first second.
    EXPECT_TRUE(contains(scores, "<qnp_score_global>:150.5 400 ")) << scores;
    // The world's own record is saved after the global one, separated by ';'.
    EXPECT_TRUE(contains(scores, ";QNPWorldOne:")) << scores;

    // A second run of the program with the same store starts from the saved records.
    auto again = play(400, "390 dump again.json\n");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(dump("again.json")["scores"]["global"]["distance"]["best"], 150.5) << dump("again.json")["scores"];
    EXPECT_TRUE(contains(stored("QNP_Scores"), "<qnp_score_global>:150.5 400 ")) << stored("QNP_Scores");
}

TEST_F(StoreRun, ScoresOfTheOlderLayoutAreReadAndRewrittenAndNamesKeepTheirSeparators) {
    writeMenuProject();
    // No editor version: the older layout, six numbers an entry.
    seedStore({{"QNP_Scores", "<qnp_score_global>:150.5 400 7 30 2 9;QNPWorldOne:150.5 300 7 20 2 9"},
               {"QNP_LockStates", "Level\\;1:A:1;Level 2:0"},
               {"QNP_removeAds", "true"}});
    auto result =
        play(kLoaded + 10, at(0, "dump menu.json") + at(1, "window minimize") + at(3, "window restore"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json menu = dump("menu.json");
    EXPECT_EQ(menu["scores"]["global"]["distance"]["best"], 150.5) << menu["scores"];
    // The escaped "\;" keeps its semicolon in the name, and the last colon splits off the state:
    // "Level\;1:A:1" is the name "Level;1:A" with state 1.
    EXPECT_EQ(menu["settings"]["locks"]["Level;1:A"], true) << menu["settings"];
    EXPECT_EQ(menu["settings"]["locks"]["Level 2"], false) << menu["settings"];
    EXPECT_EQ(stored("YR_Version"), kVersion);
    // Each six-number entry is written back with nine: a zero goes after every second number, so
    // "150.5 400 7 30 2 9" becomes "150.5 400 0 7 30 0 2 9 0".
    EXPECT_EQ(stored("QNP_Scores"),
              "<qnp_score_global>:150.5 400 0 7 30 0 2 9 0;QNPWorldOne:150.5 300 0 7 20 0 2 9 0");
    // The entries come back in a different order, and the semicolon in the first name is escaped
    // again.
    EXPECT_EQ(stored("QNP_LockStates"), "Level 2:0;Level\\;1:A:1");
    EXPECT_EQ(stored("QNP_removeAds"), "true");
}

TEST_F(StoreRun, ScoresOfAnotherEditorVersionAreDropped) {
    writeMenuProject();
    // "1.0" differs from the project's 2.1.
    seedStore({{"YR_Version", "1.0"}, {"QNP_Scores", "<qnp_score_global>:150.5 400 0 7 30 0 2 9 0"}});
    auto result =
        play(kLoaded + 10, at(0, "dump menu.json") + at(1, "window minimize") + at(3, "window restore"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("menu.json")["scores"]["global"]["distance"]["best"], 0) << dump("menu.json")["scores"];
    EXPECT_EQ(stored("YR_Version"), kVersion);
    // The rewritten store keeps no trace of the dropped record.
    EXPECT_FALSE(contains(stored("QNP_Scores"), "150.5")) << stored("QNP_Scores");
}

TEST_F(StoreRun, TheTickGrantsARefillOnTheSimulatedClock) {
    writeMenuProject();
    const long long clock = 5000000000LL; // past 32 bits: start times are 64-bit
    // Powerup 55: one of three, the next due 20 s into the run.
    seedStore({{"QNP_RefillPowerup_count", "1"},
               {"QNP_RefillPowerup_0", "55:3:120:" + std::to_string(clock - 100)},
               {"QNP_Inventory_count", "1"},
               {"QNP_Inventory_0", "55:1"}});
    // The dumps at frames 1140 and 1300 fall before and after the grant; the minimise afterwards
    // has the store saved.
    auto result =
        play(1400, "1140 dump before.json\n1300 dump after.json\n1301 window minimize\n1303 window restore\n",
             "--clock " + std::to_string(clock));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("before.json")["settings"]["inventory"]["55"], 1) << dump("before.json")["settings"];
    EXPECT_EQ(dump("after.json")["settings"]["inventory"]["55"], 2) << dump("after.json")["settings"];
    // The next unit is counted from the grant, not from the old start.
    const std::string refill = stored("QNP_RefillPowerup_0");
    // Keeps the powerup, maximum and period, and changes only the start time.
    ASSERT_EQ(refill.rfind("55:3:120:", 0), 0u) << refill;
    // Nine characters is the length of "55:3:120:", so what remains is the start time.
    const long long start = std::stoll(refill.substr(9));
    // The old start was clock - 100; the new one must be the grant time, 20 s after clock, give or
    // take 2 s.
    EXPECT_GE(start, clock + 20);
    EXPECT_LE(start, clock + 22);
}

TEST_F(StoreRun, ResetForgetsProgressButKeepsAdRemovalAndMuteFlags) {
    writeMenuProject();
    seedStore({{"YR_Version", kVersion},
               {"QNP_Scores", "<qnp_score_global>:150.5 400 0 7 30 0 2 9 0"},
               {"QNP_LockStates", "Level 2:0"},
               {"QNP_Inventory_count", "1"},
               {"QNP_Inventory_0", "55:4"},
               {"QNP_removeAds", "true"},
               {"QNP_muteEffectsSound", "true"},
               {"QNP_muteBackgroundSound", "true"}});
    // Down moves to the reset button and return presses it; the dump 15 frames later sees the
    // result of the confirmation.
    auto result =
        play(kLoaded + 30, at(0, "key down KC_DOWN") + at(1, "key up KC_DOWN") + at(5, "key down KC_RETURN") +
                               at(6, "key up KC_RETURN") + at(20, "dump reset.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(contains(log(), std::string("[QNPlatformServices] confirm: ") + kResetQuestion)) << log();
    const json settings = dump("reset.json")["settings"];
    EXPECT_EQ(settings["removeAds"], true) << settings;
    EXPECT_EQ(settings["muteEffects"], true) << settings;
    EXPECT_EQ(settings["muteMusic"], true) << settings;
    EXPECT_EQ(settings["inventory"], json::object()) << settings;
    EXPECT_EQ(settings["locks"], json::object()) << settings;
    // Scores and locks are stored as empty strings, not as missing entries.
    EXPECT_EQ(stored("QNP_Scores"), "");
    EXPECT_EQ(stored("QNP_LockStates"), "");
    // The flags kept through reset are checked both in the dump and in the store file.
    EXPECT_EQ(stored("QNP_removeAds"), "true");
    EXPECT_EQ(stored("QNP_muteBackgroundSound"), "true");
}

TEST_F(StoreRun, MinimisingWhileLoadingKeepsThePaidAdRemoval) {
    writeMenuProject();
    seedStore({{"QNP_removeAds", "true"}, {"QNP_Inventory_count", "1"}, {"QNP_Inventory_0", "55:4"}});
    // The minimise and restore use absolute frames 3 and 6, well before kLoaded, while the dump
    // comes right after loading.
    auto result = play(kLoaded + 10, "3 window minimize\n6 window restore\n" + at(0, "dump menu.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // A save asked for during loading is logged and must not write over the seeded values.
    EXPECT_TRUE(contains(log(), "save while not loaded")) << log();
    EXPECT_EQ(stored("QNP_removeAds"), "true");
    EXPECT_EQ(stored("QNP_Inventory_0"), "55:4");
    const json settings = dump("menu.json")["settings"];
    EXPECT_EQ(settings["removeAds"], true) << settings;
    EXPECT_EQ(settings["inventory"]["55"], 4) << settings;
}

TEST_F(StoreRun, ATruncatedStoreIsKeptAsideAndNotOverwritten) {
    writeMenuProject();
    const std::string whole =
        storeFile({{"QNP_removeAds", "true"}, {"QNP_Scores", "<qnp_score_global>:150.5 400 0 7 30 0 2 9 0"}});
    // Cutting the file in half leaves it without its closing tags.
    const std::string truncated = whole.substr(0, whole.size() / 2);
    seedStore({});
    m_dir.write("store.xml", truncated);
    auto result = play(kLoaded + 10, at(0, "dump menu.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The damaged file is kept byte for byte under the name with ".damaged-1" added.
    EXPECT_EQ(qntest::readFile(store() + ".damaged-1"), truncated);
    // One line says so, naming the file.
    const std::string text = log();
    int lines = 0;
    for (size_t at = text.find("is damaged"); at != std::string::npos; at = text.find("is damaged", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1) << text;
    EXPECT_TRUE(contains(text, "store file " + store() + " is damaged")) << text;
    // Nothing is read from the damaged file, so the ad removal it held is off.
    EXPECT_EQ(dump("menu.json")["settings"]["removeAds"], false);
    // A second run that makes no progress leaves the kept bytes alone.
    auto again = play(30, "");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(qntest::readFile(store() + ".damaged-1"), truncated);
    // No second copy is made of the damaged file.
    EXPECT_EQ(qntest::readFile(store() + ".damaged-2"), "");
}

} // namespace
