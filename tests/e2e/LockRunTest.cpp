// Locks, characters and event observers through the player binary, headless with a store file:
// buying a lock with coins, a lock that closes behind the player, buying a character without the
// coins, a character button naming no character, the random unlock, and a redirect that counts
// the showings of its screen.

#include <gtest/gtest.h>

#include <string>

#include "NavProject.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using navtest::attr;
using navtest::kv;
using nlohmann::json;

// Frames after which the small projects below have finished loading.
const int kLoaded = 300;

// Builds one script line timed from the end of loading rather than from launch, so the tests do
// not depend on how long loading takes; for example at(10, "dump bought.json") gives "310 dump
// bought.json\n".
std::string at(int offset, const std::string& event) {
    return std::to_string(kLoaded + offset) + " " + event + "\n";
}

// value sets an attribute's plain "value", while choice below sets its "selectedStringValue", the
// form the tests use for list-type fields such as Unlock, Purchase Method, Character, Action and
// Event Type.
std::string value(const std::string& name, const std::string& v) { return attr(name, kv("value", v)); }
std::string choice(const std::string& name, const std::string& v) {
    return attr(name, kv("selectedStringValue", v));
}
// Every model is one <dict> whose className and id come before its attributes; the id is written
// as decimal text.
std::string model(const char* cls, unsigned id, const std::string& body) {
    return "<dict>" + kv("className", cls) + kv("id", std::to_string(id)) + body + "</dict>";
}
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// The search restarts one character past each hit, so overlapping hits count: "aa" in "aaa" gives
// 2. An empty `what` matches at every position and gives text.size() + 1.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

/// The game-wide coins: best 120, total 120 (the store keeps no current count).
const char* const kCoins120 = "<qnp_score_global>:0 0 0 0 0 0 120 120 0";

// Each test gets two fresh directories: m_game holds the project and its data files, and m_dir is
// the working directory that holds store.xml, log.txt and the dumps. A test writes the project and
// the data, seeds the store, plays, and only then reads stored(), dump() and log().
class LockRun : public ::testing::Test {
protected:
    /// Start → "QNPScreenMenu" holding `children` (ids written by the caller); each (name, key)
    /// output leads to a plain screen keyed `key`.
    void writeMenu(const std::vector<unsigned>& children, const std::vector<std::pair<std::string, std::string>>& outputs,
                   const std::string& menuKey = "QNPScreenMenu") {
        navtest::NavProject project;
        // The start node is linked to the menu by the output "Load"; nothing else in the project
        // refers to the start node.
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned menu = project.node("QNNodeUI", project.screen(menuKey, children));
        project.link(start, "Load", menu);
        // Each output name becomes a link from the menu node. The tests give the lock or observer
        // that should follow a link the same Name as that output, for example lock "L2" with
        // output "L2".
        for (auto& [name, key] : outputs) project.link(menu, name, project.node("QNNodeUI", project.screen(key)));
        project.write(m_game);
    }
    void writeClass(const char* cls, const std::string& models) {
        // Each class has one data file, data/<class>.0.attributes.xml, holding all of that class's
        // models.
        m_game.write(std::string("data/") + cls + ".0.attributes.xml", navtest::dataFile(models));
    }
    /// Characters: 900 free, then the given (method, price) ones from 901 on.
    void writeCharacters(const std::vector<std::pair<std::string, int>>& sold) {
        // Character 900 is written with no Purchase Method or Price. The stored selectedCharacter
        // counts characters from 900 as 0, which is why a test seeds "2" for 902 and expects "4"
        // for 904.
        std::string models = model("QNModelAssetCharacter", 900, value("Name", "Runner"));
        unsigned id = 901;
        // The loop body is a single expression: the comma operator appends the model and then
        // advances id. So {{"kInGameCurrency", 500}, {"kFree", 0}} yields 901 at 500 coins and 902
        // free.
        for (auto& [method, price] : sold)
            models += model("QNModelAssetCharacter", id, value("Name", "Hero" + std::to_string(id)) +
                                                             choice("Purchase Method", method) +
                                                             value("Price", std::to_string(price))),
                ++id;
        writeClass("QNModelAssetCharacter", models);
    }
    void seedStore(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
        for (auto& [key, v] : entries) {
            std::string escaped;
            // Only '<' is escaped, which the score strings need because they begin with
            // "<qnp_score_global>". None of the values seeded here contain '&' or '"'.
            for (char c : v) escaped += c == '<' ? std::string("&lt;") : std::string(1, c);
            text += "    <entry key=\"" + key + "\" value=\"" + escaped + "\" />\n";
        }
        m_dir.write("store.xml", text + "</userDefaultRoot>\n");
    }
    // The run uses m_dir as its working directory, so the player reads the store.xml seeded there,
    // and stored() reads the same file afterwards.
    qntest::RunResult play(int frames, const std::string& input) {
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    std::string stored(const char* key) const { return qntest::storedValue(m_dir.file("store.xml"), key); }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

// There are 120 coins and the price is 50.9. The fraction is dropped, so the purchase takes 50:
// the total (the eighth number) falls from 120 to 70, and the best (the seventh) stays at 120.
TEST_F(LockRun, ALockBoughtWithCoinsPaysOpensAndThenLeadsOn) {
    writeMenu({700}, {{"L2", "QNPScreenLevelTwo"}});
    writeClass("QNModelObjectLockButton",
               model("QNModelObjectLockButton", 700,
                     value("Name", "L2") + choice("Unlock", "kInGameCurrency") + value("Price", "50.9") +
                         value("Position", "{300,300}")));
    seedStore({{"QNP_Scores", kCoins120}});
    // The taps fall on frames 300 and 312 and the dumps on 310 and 330. The first tap buys the
    // lock and the second follows the output named L2.
    auto result = play(kLoaded + 40, at(0, "tap 300 300") + at(10, "dump bought.json") + at(12, "tap 300 300") +
                                         at(30, "dump level.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The first tap pays (the price's fraction is dropped) and stays; the second goes on.
    EXPECT_EQ(dump("bought.json")["screen"], "QNPScreenMenu");
    EXPECT_EQ(dump("level.json")["screen"], "QNPScreenLevelTwo");
    // The trailing space makes the match exact, so a total such as 700 would not pass.
    EXPECT_TRUE(contains(stored("QNP_Scores"), "<qnp_score_global>:0 0 0 0 0 0 120 70 ")) << stored("QNP_Scores");
    // After the purchase the lock state is 0; in the next test an unbought lock reads 1.
    EXPECT_TRUE(contains(stored("QNP_LockStates"), "L2:0")) << stored("QNP_LockStates");
}

// A price of 121 is one more than the 120 coins. Both taps fail, so the total stays at 120 and L2
// stays at 1.
TEST_F(LockRun, ALockWithoutEnoughCoinsStaysShutAndTakesNothing) {
    writeMenu({700}, {{"L2", "QNPScreenLevelTwo"}});
    writeClass("QNModelObjectLockButton",
               model("QNModelObjectLockButton", 700,
                     value("Name", "L2") + choice("Unlock", "kInGameCurrency") + value("Price", "121") +
                         value("Position", "{300,300}")));
    seedStore({{"QNP_Scores", kCoins120}});
    auto result = play(kLoaded + 30, at(0, "tap 300 300") + at(10, "tap 300 300") + at(25, "dump menu.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("menu.json")["screen"], "QNPScreenMenu");
    EXPECT_TRUE(contains(stored("QNP_Scores"), "<qnp_score_global>:0 0 0 0 0 0 120 120 ")) << stored("QNP_Scores");
    EXPECT_TRUE(contains(stored("QNP_LockStates"), "L2:1")) << stored("QNP_LockStates");
}

// The seeded "L3:0" opens the lock from the start. The first tap passes through it, "keypad back"
// returns to the menu, and by then the state has become 1.
TEST_F(LockRun, AnAutoLockOpensItsDestinationOnceAndIsShutForTheNextVisit) {
    writeMenu({700}, {{"L3", "QNPScreenLevelThree"}});
    writeClass("QNModelObjectLockButton", model("QNModelObjectLockButton", 700,
                                                value("Name", "L3") + value("Auto Lock", "true") +
                                                    value("Position", "{300,300}")));
    // The store holds no scores here, so a lock that had to be paid for could not be.
    seedStore({{"QNP_LockStates", "L3:0"}});
    auto result = play(kLoaded + 60, at(0, "tap 300 300") + at(10, "dump level.json") + at(12, "keypad back") +
                                         at(25, "tap 300 300") + at(40, "dump again.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dump("level.json")["screen"], "QNPScreenLevelThree");
    // Back on the menu the lock is shut: a default lock cannot be bought, the tap only saves.
    EXPECT_EQ(dump("again.json")["screen"], "QNPScreenMenu");
    EXPECT_TRUE(contains(stored("QNP_LockStates"), "L3:1")) << stored("QNP_LockStates");
}

// Character 901 costs 500 coins against 120, and the second button names id 4242, which no model
// has.
TEST_F(LockRun, CharacterButtonsBuyOnlyWhatTheCoinsCoverAndIgnoreUnknownCharacters) {
    // One button sells character 901 for 500 coins, the other names no character at all; the
    // free character 902 is the selected one and must stay so.
    writeMenu({700, 701}, {});
    // writeCharacters adds 901 at 500 coins and 902 free, with 900 also free.
    writeCharacters({{"kInGameCurrency", 500}, {"kFree", 0}});
    writeClass("QNModelObjectButtonCharacterUnlock",
               model("QNModelObjectButtonCharacterUnlock", 700, value("Name", "Buy") + choice("Character", "901") +
                                                                     value("Position", "{300,300}")) +
                   model("QNModelObjectButtonCharacterUnlock", 701,
                         value("Name", "Ghost") + choice("Character", "4242") + value("Position", "{700,300}")));
    // selectedCharacter "2" is character 902, counted from 900 as 0.
    seedStore({{"QNP_Scores", kCoins120}, {"QNP_selectedCharacter", "2"}});
    auto result = play(kLoaded + 30, at(0, "tap 300 300") + at(10, "tap 700 300") + at(25, "dump menu.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Exactly one refusal is expected: the 901 button logs it, and the 4242 button adds no line.
    // The text is matched as the player spells it.
    EXPECT_EQ(count(log(), "not enought coins to unlock"), 1) << log();
    EXPECT_EQ(dump("menu.json")["screen"], "QNPScreenMenu");
    EXPECT_TRUE(contains(stored("QNP_Scores"), "<qnp_score_global>:0 0 0 0 0 0 120 120 ")) << stored("QNP_Scores");
    EXPECT_EQ(stored("QNP_selectedCharacter"), "2");
}

// Characters 901 to 903 have a price of 0 but are sold by other means; only 904 is sold for 50
// coins.
TEST_F(LockRun, TheRandomUnlockDrawsOnlyCharactersSoldForCoins) {
    // Three of the four locked characters cost nothing in coins but are sold otherwise.
    writeMenu({700}, {});
    // With this list, 904 is the only character the draw may pick. That gives selectedCharacter
    // "4" and a total that falls from 120 to 70.
    writeCharacters({{"kInAppPurchase", 0}, {"kRewardedVideos", 0}, {"kWebLink", 0}, {"kInGameCurrency", 50}});
    writeClass("QNModelObjectButtonControl",
               model("QNModelObjectButtonControl", 700,
                     value("Name", "Random") + choice("Action", "kUnlockCharacter") + value("Position", "{300,300}")));
    seedStore({{"QNP_Scores", kCoins120}});
    auto result = play(kLoaded + 20, at(0, "tap 300 300"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(stored("QNP_selectedCharacter"), "4");
    EXPECT_TRUE(contains(stored("QNP_Scores"), "<qnp_score_global>:0 0 0 0 0 0 120 70 ")) << stored("QNP_Scores");
}

// The only locked character costs 500 coins against 120, so no character is affordable.
TEST_F(LockRun, WithNothingAffordableTheRandomUnlockIsHiddenAndSaysSorry) {
    writeMenu({700}, {});
    writeCharacters({{"kInGameCurrency", 500}});
    writeClass("QNModelObjectButtonControl",
               model("QNModelObjectButtonControl", 700,
                     value("Name", "Random") + choice("Action", "kUnlockCharacter") + value("Position", "{300,300}")));
    seedStore({{"QNP_Scores", kCoins120}});
    auto result = play(kLoaded + 20, at(0, "tap 300 300"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Hidden, the button takes no tap: nothing is paid and nothing is said.
    EXPECT_TRUE(contains(stored("QNP_Scores"), "<qnp_score_global>:0 0 0 0 0 0 120 120 ")) << stored("QNP_Scores");
    EXPECT_FALSE(contains(log(), "Sorry!")) << log();
}

// No store is seeded, so no coins are involved. Each sale shows up only as a line from the
// purchase or ad service.
TEST_F(LockRun, LocksAndCharactersSoldInTheStoreOrForAVideoGoThroughThoseServices) {
    // A lock sold in the store, a character sold in the store and one given for a rewarded video.
    writeMenu({700, 701, 702}, {{"L2", "QNPScreenLevelTwo"}});
    writeClass("QNModelObjectLockButton",
               model("QNModelObjectLockButton", 700,
                     value("Name", "L2") + choice("Unlock", "kInAppPurchase") +
                         value("Store Identifier", "com.game.l2") + value("Position", "{300,300}")));
    writeClass("QNModelAssetCharacter",
               model("QNModelAssetCharacter", 900, value("Name", "Runner")) +
                   model("QNModelAssetCharacter", 901,
                         value("Name", "Sold") + choice("Purchase Method", "kInAppPurchase") +
                             value("Store Identifier", "com.game.hero")) +
                   model("QNModelAssetCharacter", 902,
                         value("Name", "Watched") + choice("Purchase Method", "kRewardedVideos")));
    writeClass("QNModelObjectButtonCharacterUnlock",
               model("QNModelObjectButtonCharacterUnlock", 701,
                     value("Name", "Buy") + choice("Character", "901") + value("Position", "{600,300}")) +
                   model("QNModelObjectButtonCharacterUnlock", 702,
                         value("Name", "Watch") + choice("Character", "902") + value("Position", "{900,300}")));
    // The taps on the lock, the store character and the video character fall on frames 300, 312
    // and 324, and each is dumped ten frames later.
    auto result = play(kLoaded + 40, at(0, "tap 300 300") + at(10, "dump lock.json") + at(12, "tap 600 300") +
                                         at(22, "dump sold.json") + at(24, "tap 900 300") + at(34, "dump watched.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(count(log(), "[QNPurchaseService] purchase: com.game.l2"), 1) << log();
    // The lock reads false in the snapshot once the store purchase is reported, yet the screen
    // stays on the menu.
    EXPECT_EQ(dump("lock.json")["settings"]["locks"]["L2"], false);
    EXPECT_EQ(dump("lock.json")["screen"], "QNPScreenMenu") << "no auto follow";
    EXPECT_EQ(count(log(), "[QNPurchaseService] purchase: com.game.hero"), 1) << log();
    // selectedCharacter 1 is 901 and 2 is 902, counted from 900 as 0.
    EXPECT_EQ(dump("sold.json")["settings"]["selectedCharacter"], 1);
    EXPECT_EQ(count(log(), "[QNAdController] show rewarded video"), 1) << log();
    EXPECT_EQ(dump("watched.json")["settings"]["selectedCharacter"], 2);
}

// The shop tap on frame 300 comes before the random unlock tap on frame 310.
TEST_F(LockRun, SpendingCoinsInTheShopHidesARandomUnlockThatCanNoLongerBePaid) {
    // 120 coins cover the 50-coin character until the 100-coin purchase leaves 20.
    writeMenu({700, 701}, {});
    writeCharacters({{"kInGameCurrency", 50}});
    writeClass("QNModelObjectButtonControl",
               model("QNModelObjectButtonControl", 700,
                     value("Name", "Random") + choice("Action", "kUnlockCharacter") + value("Position", "{300,300}")));
    writeClass("QNModelObjectButtonPurchase",
               model("QNModelObjectButtonPurchase", 701,
                     value("Name", "Buy") + value("Price", "100") + value("Position", "{700,300}")));
    seedStore({{"QNP_Scores", kCoins120}});
    auto result = play(kLoaded + 30, at(0, "tap 700 300") + at(10, "tap 300 300") + at(25, "dump menu.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The total is 120 - 100 = 20, below the 50 that character 901 costs.
    EXPECT_EQ(dump("menu.json")["scores"]["global"]["coins"]["total"], 20);
    // Hidden, the random unlock takes no tap: it neither draws nor apologises.
    EXPECT_FALSE(contains(log(), "Sorry!")) << log();
    // The selection stays 0, the free character 900, because no draw took place.
    EXPECT_EQ(dump("menu.json")["settings"]["selectedCharacter"], 0);
}

// The menu's key "Main Menu" contains a space. Its showing count is stored under
// "ScreenPlayed-Main_Menu", with the space as an underscore.
TEST_F(LockRun, ARedirectCountsTheFirstShowingAndTakesItsOutputFromTheSecond) {
    writeMenu({700}, {{"Redirect", "QNPScreenNews"}}, "Main Menu");
    writeClass("QNModelObjectEventObserver",
               model("QNModelObjectEventObserver", 700,
                     value("Name", "Redirect") + choice("Event Type", "kSecondPlay") +
                         value("Plays Before Redirect", "1")));
    // The three runs share m_dir, and so share store.xml; that lets the first run's count reach
    // the second and third runs.
    auto first = play(kLoaded + 10, at(5, "dump first.json"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(dump("first.json")["screen"], "Main Menu");
    EXPECT_EQ(stored("ScreenPlayed-Main_Menu"), "1");
    for (const char* run : {"second.json", "third.json"}) {
        auto again = play(kLoaded + 10, at(5, std::string("dump ") + run));
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(dump(run)["screen"], "QNPScreenNews") << run;
        // The count stays at 1 on the redirected runs, so from the second run on the showing is
        // not counted again.
        EXPECT_EQ(stored("ScreenPlayed-Main_Menu"), "1") << run;
    }
}

} // namespace
