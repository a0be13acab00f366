// The shop through the player binary, headless with a store file: a powerup bought with coins on a
// menu, the ad networks' log lines (and none once ads are removed), and a powerup button on a
// world's HUD whose inventory the world's reset tops up and whose tap spends one.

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
// The powerup's model id, which is also the key the snapshot's settings.inventory, the purchase
// and powerup buttons' "Powerup Selection" and the seeded store entry all use for it.
const char* const kPowerupId = "901";
// The button's model id; the screens are built with {902} as their element list, which is how the
// button lands on the shop menu or the HUD.
const char* const kButtonId = "902";

std::string value(const std::string& name, const std::string& v) {
    return attr(name, kv("value", v));
}

// Wraps the class name, the id and the attribute `body` in one dict, the shape navtest::dataFile
// expects for a model.
std::string model(const std::string& cls, const std::string& id, const std::string& body) {
    return "<dict>" + kv("className", cls) + kv("id", id) + body + "</dict>";
}

/// Store text holding `entries`.
std::string storeFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Entry values go in verbatim, so any value holding angle brackets must already be escaped by
    // the caller, as globalCoins does.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
    for (const auto& entry : entries)
        text += "    <entry key=\"" + entry.first + "\" value=\"" + entry.second + "\" />\n";
    return text + "</userDefaultRoot>\n";
}

/// The game-wide score record with `coins` coins in total.
std::pair<std::string, std::string> globalCoins(int coins) {
    // The coins are the eighth of nine space-separated numbers, so globalCoins(25) yields "...:0 0
    // 0 0 0 0 0 25 0"; the brackets are pre-escaped because storeFile does not escape.
    return {"QNP_Scores", "&lt;qnp_score_global&gt;:0 0 0 0 0 0 0 " + std::to_string(coins) + " 0"};
}

// m_dir holds the run's store, log, input script and dumps; m_game holds the project, which each
// test writes before it plays.
class ShopRun : public ::testing::Test {
protected:
    /// The powerup asset 901 ("Boost", a coin powerup).
    void writePowerup() {
        m_game.write("data/QNModelAssetPowerup.0.attributes.xml",
                     navtest::dataFile(model("QNModelAssetPowerup", kPowerupId,
                                             value("Name", "Boost") +
                                                 attr("Powerup Type", kv("selectedStringValue", "kPowerupCoin")))));
    }
    /// Start → menu "QNPScreenShop" with a purchase button (902) at (300, 300) buying the powerup
    /// for `price` coins; the menu's "Ad Banner" is `banner`.
    void writeShopProject(const std::string& price, const std::string& banner = "kNoAds") {
        // The loading screen starts the game and its "Load" exit opens a plain UI node showing the
        // shop screen, which lists the purchase button 902.
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned shopId = project.screen("QNPScreenShop", {902});
        project.link(start, "Load", project.node("QNNodeUI", shopId));
        project.write(m_game);
        writePowerup();
        // Quantity 1 means one tap adds one powerup; `price` is passed as text, so fractional
        // prices such as "10.7" reach the game unchanged.
        m_game.write("data/QNModelObjectButtonPurchase.0.attributes.xml",
                     navtest::dataFile(model("QNModelObjectButtonPurchase", kButtonId,
                                             value("Name", "Buy Boost") +
                                                 attr("Powerup Selection", kv("selectedStringValue", kPowerupId)) +
                                                 value("Price", price) + value("Quantity", "1") +
                                                 value("Position", "{300,300}"))));
        // The banner settings of the shop screen, added to its model.
        const std::string path = m_game.file("data/QNModelScreen.0.attributes.xml");
        // NavProject has already written the screen models; their file is read back so the ad
        // attributes can be spliced into it.
        std::string text = qntest::readFile(path);
        const std::string anchor = kv("key", "QNPScreenShop");
        // Inserting just before the shop screen's key entry puts the four attributes inside that
        // screen's dict; this relies on the key having been written by project.write above.
        text.insert(text.find(anchor), attr("Ad Banner", kv("selectedStringValue", banner)) +
                                           attr("Ad Interstitial", kv("selectedStringValue", banner)) +
                                           value("Ad Banner Freq.", "1") + value("Ad Interstitials Freq.", "1"));
        m_game.write("data/QNModelScreen.0.attributes.xml", text);
    }
    /// Start → world "QNPWorldOne" whose HUD holds a powerup button (902) at (300, 300) spending
    /// the powerup; it refills up to 2 at every world reset when `refillAtStart`.
    void writeWorldProject(bool refillAtStart) {
        // Start loads a scene node for the world, and the world's "UI" exit shows a HUD whose only
        // element is button 902.
        navtest::NavProject project;
        const unsigned start = project.node("QNNodeUIStart", project.screen("QNPScreenLoading"));
        const unsigned worldId = project.world("QNPWorldOne");
        const unsigned world = project.node("QNNodeScene", worldId);
        const unsigned hud = project.node("QNNodeUI", project.screen("QNPScreenHud", {902}));
        project.link(start, "Load", world);
        project.link(world, "UI", hud);
        project.write(m_game);
        writePowerup();
        // One 800-wide section with end distance 800, parented to the world, so the world has a
        // section to build and run.
        m_game.write("data/QNModelLevelSection.0.attributes.xml",
                     navtest::dataFile(model("QNModelLevelSection", "903",
                                             kv("parentScreenId", std::to_string(worldId)) +
                                                 value("Width", "800") + value("End Distance", "800"))));
        // Max Refill 2 is the level a reset tops the inventory up to; "Refill At Start" switches
        // that top-up on or off.
        m_game.write("data/QNModelObjectButtonPowerup.0.attributes.xml",
                     navtest::dataFile(model("QNModelObjectButtonPowerup", kButtonId,
                                             value("Name", "Use Boost") +
                                                 attr("Powerup Selection", kv("selectedStringValue", kPowerupId)) +
                                                 value("Max Refill", "2") +
                                                 value("Refill At Start", refillAtStart ? "1" : "0") +
                                                 value("Position", "{300,300}"))));
    }
    // Overwrites store.xml in m_dir, the file play passes as --store, so each run starts from
    // exactly these entries.
    void seedStore(const std::vector<std::pair<std::string, std::string>>& entries) {
        m_dir.write("store.xml", storeFile(entries));
    }
    qntest::RunResult play(int frames, const std::string& input) {
        const std::string script = m_dir.write("input.txt", input);
        // No --seed here, unlike the sample runs; the working directory is m_dir, and the input
        // script is rewritten on every call.
        return qntest::runPlayer("--headless --frames " + std::to_string(frames) + " --store " +
                                     qntest::shellQuote(m_dir.file("store.xml")) + " --log " +
                                     qntest::shellQuote(m_dir.file("log.txt")) + " --input " +
                                     qntest::shellQuote(script) + " " + qntest::shellQuote(m_game.path()),
                                 m_dir.path());
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }
    int count(const std::string& text) const {
        const std::string all = log();
        int n = 0;
        // Resuming the search one character past each hit counts overlapping matches too; the log
        // is read anew on each call.
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
    // Frames count from kLoaded, so at(5, "tap 300 300") yields "305 tap 300 300\n"; within this
    // fixture it is used in place of qntest::at.
    static std::string at(int offset, const std::string& event) {
        return std::to_string(kLoaded + offset) + " " + event + "\n";
    }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
};

// Price 10.7: with 11 coins the purchase succeeds and 10 coins leave, 1 remaining; with 10 coins
// it is refused and nothing changes.
TEST_F(ShopRun, APowerupCostingAFractionOfACoinIsPaidInWholeCoinsAndNeedsTheFraction) {
    struct Case {
        int coins;
        int coinsAfter;
        int bought;
    };
    // Each case rewrites the project and reseeds the store, so the second case never sees the
    // first one's purchase.
    for (const Case& c : {Case{11, 1, 1}, Case{10, 10, 0}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins");
        writeShopProject("10.7");
        seedStore({globalCoins(c.coins)});
        // 330 frames in all: the dump at 300, the tap at 305 and the second dump at 320.
        auto result = play(kLoaded + 30, at(0, "dump before.json") + at(5, "tap 300 300") + at(20, "dump after.json"));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_EQ(dump("before.json")["screen"], "QNPScreenShop") << dump("before.json");
        ASSERT_EQ(dump("before.json")["scores"]["global"]["coins"]["total"], c.coins);
        const json after = dump("after.json");
        EXPECT_EQ(after["scores"]["global"]["coins"]["total"], c.coinsAfter) << after["scores"];
        // A missing inventory entry reads as 0, the same as none bought.
        EXPECT_EQ(after["settings"]["inventory"].value(kPowerupId, 0), c.bought) << after["settings"];
        // Coin prices settle inside the game, so the purchase button's store-completion line must
        // never appear.
        EXPECT_EQ(count("[QNPObjectButtonPurchase] purchase did comlete"), 0) << "coins buy without the store";
    }
}

TEST_F(ShopRun, AdNetworksLogWhatTheyWouldShowAndNothingOnceAdsAreRemoved) {
    // The banner and interstitial are both set to kAdMob with frequency 1, so the first showing of
    // the shop logs each once.
    writeShopProject("5", "kAdMob");
    auto shown = play(kLoaded + 5, "");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(count("[QNAdController] init Ad Networks"), 1) << log();
    EXPECT_EQ(count("[QNPScreenShop] banner: kAdMob interstitial: kAdMob"), 1) << log();
    EXPECT_EQ(count("[QNAdAdMob] show banner"), 1);
    EXPECT_EQ(count("[QNAdAdMob] show interstitial"), 1);

    // Same project, now with ads removed in the store: the controller still initialises, but no
    // AdMob line and no banner line may appear.
    seedStore({{"QNP_removeAds", "true"}});
    auto removed = play(kLoaded + 5, "");
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(count("[QNAdController] init Ad Networks"), 1);
    EXPECT_EQ(count("[QNAdAdMob]"), 0) << log();
    EXPECT_EQ(count("banner: kAdMob"), 0);
}

TEST_F(ShopRun, TheWorldsResetRefillsThePowerupButtonsInventoryAndATapSpendsOne) {
    for (bool refill : {true, false}) {
        SCOPED_TRACE(refill ? "refill at start" : "no refill");
        writeWorldProject(refill);
        // The inventory starts with one entry holding zero of the powerup.
        seedStore({{"QNP_Inventory_count", "1"}, {"QNP_Inventory_0", std::string(kPowerupId) + ":0"}});
        auto result = play(kLoaded + 40, at(0, "dump start.json") + at(5, "tap 300 300") + at(30, "dump used.json"));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const json start = dump("start.json");
        ASSERT_EQ(start["scene"], "world") << start;
        // The default of -1 tells a missing entry apart from a stock of zero; with refill the
        // reset raises 0 to Max Refill 2.
        EXPECT_EQ(start["settings"]["inventory"].value(kPowerupId, -1), refill ? 2 : 0) << start["settings"];
        const json used = dump("used.json");
        // A tap spends one, 2 to 1; without refill the stock stays at 0.
        EXPECT_EQ(used["settings"]["inventory"].value(kPowerupId, -1), refill ? 1 : 0) << used["settings"];
    }
}

TEST_F(ShopRun, TheSamplesShopSellsAShieldThatTheHudSpends) {
    // 25 coins: the menu's shield opens the shop, one shield costs 10; the world's HUD spends it (I).
    seedStore({globalCoins(25)});
    // runPlayer is called directly because this run uses the bundled sample rather than m_game.
    auto result = qntest::runPlayer(
        "--headless --frames 520 --store " + qntest::shellQuote(m_dir.file("store.xml")) + " --log " +
            qntest::shellQuote(m_dir.file("log.txt")) + " --input " +
            qntest::shellQuote(m_dir.write("input.txt", "250 tap 768 100\n270 dump shop.json\n275 tap 568 360\n"
                                                        "290 dump bought.json\n300 tap 568 200\n320 tap 568 400\n"
                                                        "420 dump world.json\n430 key down KC_I\n431 key up KC_I\n"
                                                        "440 dump used.json\n")) +
            " " + qntest::shellQuote(qntest::sampleProject()),
        m_dir.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(dump("shop.json")["screen"], "QNPScreenShop") << dump("shop.json");
    const json shop = dump("shop.json")["settings"]["inventory"];
    ASSERT_EQ(shop.size(), 1u) << shop;
    // The shield's id is taken from the only inventory key, so the sample's id is not written into
    // the test.
    const std::string shield = shop.begin().key();
    EXPECT_EQ(shop[shield], 1) << "the HUD button's refill maximum is the first stock";
    const json bought = dump("bought.json");
    EXPECT_EQ(bought["settings"]["inventory"][shield], 2) << bought["settings"];
    // 25 seeded coins minus one shield at 10 leaves 15.
    EXPECT_EQ(bought["scores"]["global"]["coins"]["total"], 15);
    const json world = dump("world.json");
    ASSERT_EQ(world["scene"], "world") << world["screens"];
    bool counted = false;
    // Only the last label named "Use Shield count" decides the result; if there is none, it stays
    // false.
    for (const json& label : world["labels"])
        if (label["name"] == "Use Shield count") counted = label["text"] == "2";
    EXPECT_TRUE(counted) << world["labels"];
    EXPECT_EQ(dump("used.json")["settings"]["inventory"][shield], 1) << dump("used.json")["settings"];
}

} // namespace
