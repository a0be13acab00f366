// The text forms of the settings store: score, lock-state and checkpoint tables and the numbered
// refill, inventory and character entries.

#include <gtest/gtest.h>

#include "services/QNSettingsText.h"

namespace {

using qn::QNScoreRecord;

// The empty key is written under the global name and read back as the empty key; the record with a
// coins snapshot is written with twelve numbers, the one without any snapshot with nine.
TEST(SettingsText, ScoresRoundTripWithSnapshotsAndTheGlobalKey) {
    std::map<std::string, QNScoreRecord> table;
    table[""].distance.best = 1234.5678;
    table[""].distance.total = 99999.123;
    table[""].coins.best = 7;
    table[""].coins.hasSnapshot = true;
    table[""].coins.snapshot = 3;
    table["World One"].points.total = 40;
    const std::string text = qn::writeScoreTable(table);
    EXPECT_EQ(text,
              "<qnp_score_global>:1234.5678 99999.123 0 0 0 0 7 0 1 3 0 0;World One:0 0 0 0 40 0 0 0 0");

    std::map<std::string, QNScoreRecord> read;
    qn::readScoreTable(text, false, read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FLOAT_EQ(read[""].distance.best, 1234.5678f);
    EXPECT_TRUE(read[""].coins.hasSnapshot);
    EXPECT_EQ(read[""].coins.snapshot, 3);
    EXPECT_FALSE(read[""].points.hasSnapshot);
    EXPECT_EQ(read["World One"].points.total, 40);
}

TEST(SettingsText, LoadingScoresKeepsTheCurrentValuesInMemory) {
    std::map<std::string, QNScoreRecord> table;
    table["w"].distance.current = 120;
    table["gone"].points.best = 5;
    // Reading replaces the whole table: keys absent from the text, like "gone", are dropped, while
    // in-memory current values survive.
    qn::readScoreTable("w:100 300 0 0 0 0 0 0 0", false, table);
    EXPECT_EQ(table.count("gone"), 0u);
    EXPECT_EQ(table["w"].distance.current, 120);
    // The stored best of 100 is below the kept current of 120, so best ends at 120 rather than the
    // stored value.
    EXPECT_EQ(table["w"].distance.best, 120);
    EXPECT_EQ(table["w"].distance.total, 300);
}

TEST(SettingsText, TheOlderLayoutHasSixNumbersAndFallsBackWhenAnEntryHasMore) {
    std::map<std::string, QNScoreRecord> table;
    // Six numbers are best and total for distance, points and coins in turn: 10.5 and 20, then 3
    // and 4, then 5 and 6.
    qn::readScoreTable("w:10.5 20 3 4 5 6;:1 2 3 4 5 6", true, table);
    EXPECT_EQ(table["w"].distance.best, 10.5);
    EXPECT_EQ(table["w"].points.total, 4);
    EXPECT_EQ(table["w"].coins.best, 5);
    EXPECT_FALSE(table["w"].coins.hasSnapshot);
    EXPECT_EQ(table.count(""), 0u) << "an empty key is skipped";

    // One entry in the current layout: the whole text is read that way.
    table.clear();
    qn::readScoreTable("a:1 2 3 4 5 6;b:1 2 1 9 0 0 3 4 0 5 6 0", true, table);
    EXPECT_EQ(table["b"].distance.snapshot, 9);
    EXPECT_EQ(table["b"].coins.total, 6);
    EXPECT_EQ(table["a"].distance.best, 1);
    EXPECT_EQ(table["a"].distance.total, 2);
}

TEST(SettingsText, NamesWithSeparatorsRoundTrip) {
    // Each name holds a separator or a backslash, so the equality shows that write and read undo
    // each other for every one.
    const std::map<std::string, bool> locks = {{"Level;1:A", true}, {"back\\slash", false}, {"a:b:c", false}};
    const std::string text = qn::writeLockTable(locks);
    EXPECT_EQ(qn::readLockTable(text), locks) << text;

    std::map<std::string, qn::QNCheckpointRecord> checkpoints;
    checkpoints["World: 2;b"].characterX = 12.5f;
    checkpoints["World: 2;b"].sectionId = 77;
    auto back = qn::readCheckpointTable(qn::writeCheckpointTable(checkpoints));
    ASSERT_EQ(back.count("World: 2;b"), 1u);
    EXPECT_EQ(back["World: 2;b"].characterX, 12.5f);
    EXPECT_EQ(back["World: 2;b"].sectionId, 77);
}

TEST(SettingsText, MissingValuesReadAsDefaultsAndMalformedPartsAreSkipped) {
    // "nocolon" has no name separator and ":5 5 5 5 5 5" has an empty name, so both are skipped;
    // "w" gives two numbers and the rest take defaults, sectionId defaulting to -1.
    auto checkpoints = qn::readCheckpointTable("w:1 2;nocolon;:5 5 5 5 5 5");
    ASSERT_EQ(checkpoints.size(), 1u);
    EXPECT_EQ(checkpoints["w"].characterY, 2);
    EXPECT_EQ(checkpoints["w"].cameraX, 0);
    EXPECT_EQ(checkpoints["w"].sectionId, -1);
    // An empty value reads as false, and both "junk" and the empty part after the last ';' are
    // skipped.
    auto locks = qn::readLockTable("a:;b:1;junk;");
    EXPECT_EQ(locks, (std::map<std::string, bool>{{"a", false}, {"b", true}}));
}

TEST(SettingsText, EntriesNeedEveryFieldAndUnsignedIds) {
    qn::QNRefillRecord refill;
    // The id exceeds the int range but reads as unsigned, and the start needs a 64-bit value;
    // writing gives back the same text.
    ASSERT_TRUE(qn::readRefillEntry("4000000000:3:120:5000000000", &refill));
    EXPECT_EQ(refill.powerupId, 4000000000u);
    EXPECT_EQ(refill.start, 5000000000LL);
    EXPECT_EQ(qn::writeRefillEntry(refill), "4000000000:3:120:5000000000");

    struct Case {
        const char* text;
        bool good;
    };
    // Rejected: too few fields, a negative id, a non-number, an extra field, empty text, and an id
    // of 5000000000, though that same number is accepted as a start.
    const Case refills[] = {{"1:3:120", false},     {"-1:3:120:5", false}, {"1:3:x:5", false},
                            {"1:3:120:5:6", false}, {"", false},           {"5000000000:3:120:5", false}};
    for (const Case& c : refills) EXPECT_EQ(qn::readRefillEntry(c.text, &refill), c.good) << c.text;

    unsigned key = 9;
    int value = 9;
    // Only "2:-1" is accepted: the key must be unsigned and present, the value may be negative,
    // and there must be exactly one ':'.
    const Case pairs[] = {{"0", false},  {"", false},      {"-2:1", false},
                          {"2:", false}, {"2:1:0", false}, {"2:-1", true}};
    for (const Case& c : pairs) EXPECT_EQ(qn::readPairEntry(c.text, &key, &value), c.good) << c.text;
    EXPECT_EQ(key, 2u);
    EXPECT_EQ(value, -1);
}

} // namespace
