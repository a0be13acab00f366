// Paths, teleports and gatekeepers played through the player binary, headless: a character placed
// at (300, 320) falls (gravity 50 m/s² down) into the objects each test places below or around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "SmallWorld.h"
#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

using namespace navtest;
using nlohmann::json;

/// The world's first frame: the scripts count from it.
constexpr int kStart = qntest::kStartContentFrame;

/// Placed models of the test's own, numbered from 950.
class SpecialRun : public ::testing::Test {
protected:
    /// A teleport at `position` in group 1.
    unsigned teleport(const std::string& position, const std::string& extra = "") {
        return add("QNModelObjectAssetTeleport", value("Position", position) + value("Group ID", "1") + extra);
    }
    unsigned add(const std::string& cls, const std::string& body) {
        const unsigned id = m_nextId++;
        m_models[cls] += "<dict>" + kv("className", cls) + kv("id", std::to_string(id)) + body + "</dict>";
        return id;
    }
    /// A second character on the character asset, placed at `position`.
    unsigned secondCharacter(const std::string& position) {
        const unsigned id = m_nextId++;
        m_game.write("data/QNModelObjectAssetCharacter.1.attributes.xml",
                     model("QNModelObjectAssetCharacter", std::to_string(id), value("Position", position)));
        m_game.write("data/QNModelObjectAssetCharacter.1.connections.xml",
                     links(std::to_string(id), value("Asset", std::to_string(SmallWorld::kCharacterAssetId))));
        return id;
    }
    /// Writes the project (a world scrolling at `speed` points a frame, -1 for none) with the
    /// character and `placed` in the start section, and plays it.
    qntest::RunResult play(const std::vector<unsigned>& placed, int frames, const std::string& input, int speed = -1) {
        SmallWorld::Options options;
        options.speed = speed;
        // A camera frame wider than the view: the view never follows the character.
        if (speed > 0) options.world.frameRect = "{{-100,-100},{200,200}}";
        SmallWorld world(options);
        world.character();
        world.section(1200, placed);
        world.write(m_game);
        for (const auto& entry : m_models)
            m_game.write("data/" + entry.first + ".0.attributes.xml", dataFile(entry.second));
        return qntest::playScripted(m_dir, m_game.path(), frames, input);
    }
    json dump(const std::string& name) const { return qntest::readSnapshot(m_dir.file(name)); }
    std::string log() const { return qntest::readFile(m_dir.file("log.txt")); }
    static int count(const std::string& text, const std::string& what) { return qntest::occurrences(text, what); }

    qntest::TempDir m_dir;
    qntest::TempDir m_game;
    unsigned m_nextId = 950;
    std::map<std::string, std::string> m_models;
};

TEST_F(SpecialRun, AGatekeeperOfOneLetsTheFirstCharacterThroughAndRemovesTheSecond) {
    const unsigned gate = add("QNModelObjectAssetGatekeeper", value("Position", "{300,200}") +
                                                                  value("Passed Amount", "1"));
    const unsigned second = secondCharacter("{300,420}");
    auto result = play({gate, second}, kStart + 135, qntest::at(kStart + 134, "dump after.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json after = dump("after.json");
    ASSERT_EQ(after["scene"], "world");
    EXPECT_EQ(count(log(), "character created"), 2) << log();
    EXPECT_EQ(after["objects"]["character"], 1) << after["objects"];
    // Each character touches it once: two contacts, counted as two characters.
    EXPECT_EQ(count(log(), "gatekeeper begin contact"), 2) << log();
}

TEST_F(SpecialRun, ATeleportPairMovesTheCharacterOnceAndASingleUseSourceGoes) {
    const unsigned in = teleport("{300,200}");
    const unsigned out = teleport("{600,400}");
    auto result = play({in, out}, kStart + 37, qntest::at(kStart + 36, "dump after.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json after = dump("after.json");
    ASSERT_EQ(after["characters"].size(), 1u) << after["characters"];
    EXPECT_NEAR(after["characters"][0]["x"].get<double>(), 600.0, 2.0);
    EXPECT_EQ(after["characters"][0]["playing"], true);
    EXPECT_EQ(after["objects"]["character"], 1) << after["objects"];
    EXPECT_EQ(after["objects"]["teleport"], 1) << after["objects"];
    // The placed character and one copy: no copy every frame, none sent back.
    EXPECT_EQ(count(log(), "character created"), 2) << log();
}

TEST_F(SpecialRun, AnExitOnlyTeleportNeverSends) {
    const unsigned in = teleport("{300,200}", value("Exit Only", "1"));
    const unsigned out = teleport("{600,400}");
    auto result = play({in, out}, kStart + 37, qntest::at(kStart + 36, "dump after.json"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json after = dump("after.json");
    ASSERT_EQ(after["characters"].size(), 1u) << after["characters"];
    EXPECT_NEAR(after["characters"][0]["x"].get<double>(), 300.0, 20.0);
    EXPECT_EQ(after["objects"]["teleport"], 2) << after["objects"];
    EXPECT_EQ(count(log(), "character created"), 1) << log();
}

/// A path at the character's start, carrying characters towards (500, 320) at 10 m/s.
std::string pathBody(const std::string& mode, const std::string& points) {
    return value("Position", "{300,320}") + value("Speed", "10") + value("Attraction Force", "100") +
           value("Image Direction", "1") + choice("Play Mode", mode) + choice("Affected Asset", "kCharacter") +
           choice("Image Transition", "kFlip") + "<key>points</key><array>" + points + "</array>";
}

TEST_F(SpecialRun, APingPongPathCarriesTheCharacterOutAndBack) {
    const unsigned path = add("QNModelObjectAssetPath",
                              pathBody("kPlayModePingPong", "<string>{0,0}</string><string>{200,0}</string>"));
    std::string input;
    constexpr int kFirst = kStart + 7, kLast = kStart + 337;
    for (int frame = kFirst; frame <= kLast; frame += 10)
        input += std::to_string(frame) + " dump d" + std::to_string(frame) + ".json\n";
    auto result = play({path}, kLast + 1, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<double> xs, ys;
    int captured = 0;
    for (int frame = kFirst; frame <= kLast; frame += 10) {
        json d = dump("d" + std::to_string(frame) + ".json");
        ASSERT_EQ(d["characters"].size(), 1u) << frame;
        xs.push_back(d["characters"][0]["x"].get<double>());
        ys.push_back(d["characters"][0]["y"].get<double>());
        captured = std::max(captured, d["objects"]["captured"].get<int>());
    }
    EXPECT_EQ(captured, 1);
    const auto far = std::max_element(xs.begin(), xs.end());
    EXPECT_GT(*far, 480.0);
    // Back near the start after the far end, floating (no gravity while carried).
    EXPECT_LT(*std::min_element(far, xs.end()), 320.0);
    for (double y : ys) EXPECT_NEAR(y, 320.0, 25.0);
}

TEST_F(SpecialRun, APathDeletedWhileCarryingTheCharacterGivesItBackItsGravity) {
    // The view scrolls at 20 points a frame and leaves the path behind while it still holds the
    // character going to and fro between (300, 320) and (260, 320).
    const unsigned path = add("QNModelObjectAssetPath",
                              pathBody("kPlayModePingPong", "<string>{0,0}</string><string>{-40,0}</string>"));
    auto result = play({path}, kStart + 256,
                       qntest::at(kStart + 11, "dump held.json") + qntest::at(kStart + 255, "dump after.json"), 20);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    json held = dump("held.json"), after = dump("after.json");
    EXPECT_EQ(held["objects"]["captured"], 1) << held["objects"];
    EXPECT_EQ(held["objects"]["logic"], 1) << held["objects"];
    EXPECT_EQ(after["objects"]["logic"], 0) << after["objects"];
    EXPECT_EQ(after["objects"]["captured"], 0) << after["objects"];
    ASSERT_EQ(after["characters"].size(), 1u) << after["characters"];
    EXPECT_LT(after["characters"][0]["y"].get<double>(), 200.0);
}

} // namespace
