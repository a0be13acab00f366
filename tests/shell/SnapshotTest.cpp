/*
 * Exercises the JSON writer and the process-wide snapshot registry built on it. The writer tests
 * check exact output text: how strings are escaped, how numbers are printed and how nested arrays
 * and objects are written, and that a standard parser reads the output back unchanged. The
 * snapshot tests register named providers, each of which writes one field, then check `toJson`,
 * `writeFile` and the `readSnapshot` test helper. The registry is shared by all tests in the
 * binary, so each test removes every provider it added; otherwise later snapshots would carry
 * stale fields.
 */
#include "shell/Snapshot.h"

#include <cmath>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <iterator>
#include <limits>

#include "SnapshotReader.h"
#include "TestSupport.h"

namespace {

TEST(JsonWriterTest, EscapesStrings) {
    struct Case {
        std::string in;
        const char* out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
        {std::string("nul\0in", 6), "\"nul\\u0000in\""},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae\""},
        // Bytes that are not UTF-8 (stray, cut short, overlong, surrogate) become U+FFFD.
        {"a\xff\xc3", "\"a\\ufffd\\ufffd\""},
        {"\xc0\xaf\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    // `quote` is static and adds the surrounding quotes itself. A mismatch reports the case's
    // output next to the expected text.
    for (const Case& c : cases) EXPECT_EQ(qn::JsonWriter::quote(c.in), c.out);
}

// The expected text pins down the formatting. Keys and values are separated by ": " and items by
// ", ". Whole floats drop the decimal point (1136.0f prints 1136). Floats print at float
// precision, so 0.1f prints 0.1. Exponents have a sign and at least two digits (1e-07, 1e+300).
TEST(JsonWriterTest, NumbersLiteralsAndNesting) {
    qn::JsonWriter json;
    json.beginObject();
    json.key("i").value(-3);
    // 4000000000 does not fit a 32-bit int, so the `int64_t` overload must print it without
    // wrapping.
    json.key("big").value(std::int64_t(4000000000));
    json.key("d").value(0.1);
    json.key("f").value(0.1f);
    json.key("whole").value(1136.0f);
    json.key("wide").value(1280.0);
    json.key("half").value(1234.5f);
    json.key("tiny").value(1e-7);
    json.key("huge").value(1e300);
    // Negative zero is written as plain 0, with no sign.
    json.key("negzero").value(-0.0);
    // NaN and infinity have no JSON form; both are written as null.
    json.key("nan").value(std::nan(""));
    json.key("inf").value(std::numeric_limits<double>::infinity());
    json.key("b").value(true);
    json.key("n").null();
    // The cast selects the `const char*` overload; a null pointer is written as null instead of
    // being dereferenced.
    json.key("s").value(static_cast<const char*>(nullptr));
    // Every begin, end and value call returns the writer, which lets the calls chain. An empty
    // object and an empty array come out as {} and [].
    json.key("list")
        .beginArray()
        .value(1)
        .beginObject()
        .endObject()
        .beginArray()
        .endArray()
        .value("x")
        .endArray();
    json.endObject();
    EXPECT_EQ(json.str(),
              "{\"i\": -3, \"big\": 4000000000, \"d\": 0.1, \"f\": 0.1, \"whole\": 1136, \"wide\": 1280, "
              "\"half\": 1234.5, \"tiny\": 1e-07, \"huge\": 1e+300, "
              "\"negzero\": 0, \"nan\": null, \"inf\": null, \"b\": true, \"n\": null, \"s\": null, "
              "\"list\": [1, {}, [], \"x\"]}");
}

// A standard parser must read back every string exactly. That includes an embedded NUL, a control
// byte, multi-byte UTF-8 and "</script>". NaN comes back as null.
TEST(JsonWriterTest, AParserReadsBackWhatItWrote) {
    // The explicit length of 7 keeps the NUL and the trailing \x01 inside the string.
    const std::string texts[] = {"say \"hi\"", "back\\slash", "a\nb\tc\rd", std::string("nul\0in\x01", 7),
                                 "caf\xc3\xa9 \xf0\x9f\x8e\xae", "</script>"};
    qn::JsonWriter json;
    json.beginObject().key("texts").beginArray();
    for (const std::string& text : texts) json.value(text);
    json.endArray();
    json.key("numbers").beginArray().value(-3).value(0.1).value(1e300).value(std::nan("")).endArray();
    json.endObject();
    const nlohmann::json parsed = nlohmann::json::parse(json.str());
    ASSERT_EQ(parsed.at("texts").size(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(parsed.at("texts").at(i), texts[i]) << i;
    EXPECT_EQ(parsed.at("numbers"), nlohmann::json::parse("[-3, 0.1, 1e300, null]"));
}

// Fields come out in first-registration order. Re-adding "zeta" replaces its output but keeps its
// first position. A provider that writes nothing yields null. `toJson` ends the text with a
// newline.
TEST(SnapshotTest, FieldsInRegistrationOrderAndReplacedInPlace) {
    qn::Snapshot::addProvider("zeta", [](qn::JsonWriter& j) { j.value(1); });
    qn::Snapshot::addProvider("alpha",
                              [](qn::JsonWriter& j) { j.beginArray().value(2).value(3).endArray(); });
    qn::Snapshot::addProvider("empty", [](qn::JsonWriter&) {});
    qn::Snapshot::addProvider("zeta", [](qn::JsonWriter& j) { j.value("again"); });
    EXPECT_EQ(qn::Snapshot::toJson(), "{\"zeta\": \"again\", \"alpha\": [2, 3], \"empty\": null}\n");
    qn::Snapshot::removeProvider("alpha");
    EXPECT_FALSE(qn::Snapshot::hasProvider("alpha"));
    EXPECT_EQ(qn::Snapshot::toJson(), "{\"zeta\": \"again\", \"empty\": null}\n");
    // Both remaining providers are removed so that later tests see only their own fields.
    qn::Snapshot::removeProvider("zeta");
    qn::Snapshot::removeProvider("empty");
}

TEST(SnapshotTest, WritesTheWholeFileAndReportsFailure) {
    qntest::TempDir dir;
    qn::Snapshot::addProvider("frame", [](qn::JsonWriter& j) { j.value(7); });
    std::string path = dir.file("snap.json");
    // `writeFile` returns true on success. The file holds exactly the `toJson` text.
    ASSERT_TRUE(qn::Snapshot::writeFile(path));
    EXPECT_EQ(qntest::readFile(path), "{\"frame\": 7}\n");
    // Written again, the file is replaced, and no temporary file is left beside it.
    ASSERT_TRUE(qn::Snapshot::writeFile(path));
    int files = 0;
    // Every directory entry is counted, so a temporary file left behind would make the count 2.
    // The `(void)entry` only silences the unused-variable warning.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) (void)entry, ++files;
    EXPECT_EQ(files, 1);

    // Missing folders are made; a path through a plain file cannot be written.
    ASSERT_TRUE(qn::Snapshot::writeFile(dir.file("new/folder/snap.json")));
    EXPECT_EQ(qntest::readFile(dir.file("new/folder/snap.json")), "{\"frame\": 7}\n");
    // "snap.json" is a regular file, so no folder can be made under it. `writeFile` must report
    // this by returning false.
    EXPECT_FALSE(qn::Snapshot::writeFile(dir.file("snap.json/inside.json")));
    qn::Snapshot::removeProvider("frame");
}

TEST(SnapshotReaderTest, ReadsAWrittenSnapshotAndFailsTheTestOnABadFile) {
    qntest::TempDir dir;
    qn::Snapshot::addProvider("frame", [](qn::JsonWriter& j) { j.value(7); });
    qn::Snapshot::addProvider("screens", [](qn::JsonWriter& j) { j.beginArray().value("A").endArray(); });
    ASSERT_TRUE(qn::Snapshot::writeFile(dir.file("snap.json")));
    // The providers are removed right after writing. `readSnapshot` works from the file alone, not
    // from the registry.
    qn::Snapshot::removeProvider("frame");
    qn::Snapshot::removeProvider("screens");
    EXPECT_EQ(qntest::readSnapshot(dir.file("snap.json")),
              nlohmann::json({{"frame", 7}, {"screens", nlohmann::json::array({"A"})}}));

    const std::string missing = dir.file("absent.json");
    // cut.json stops in the middle of an array. list.json is valid JSON, but its top level is an
    // array.
    const std::string cut = dir.write("cut.json", "{\"frame\": 7, \"screens\": [\"A\"");
    const std::string list = dir.write("list.json", "[1, 2]\n");
    nlohmann::json read;
    // Each bad file must record a nonfatal failure whose message contains the given text. `read`
    // is assigned inside the check, so the line after it proves the helper still returns an empty
    // object.
    EXPECT_NONFATAL_FAILURE(read = qntest::readSnapshot(missing), "no snapshot at");
    EXPECT_EQ(read, nlohmann::json::object());
    EXPECT_NONFATAL_FAILURE(read = qntest::readSnapshot(cut), "is not valid JSON");
    EXPECT_EQ(read, nlohmann::json::object());
    EXPECT_NONFATAL_FAILURE(read = qntest::readSnapshot(list), "is not a JSON object");
    EXPECT_EQ(read, nlohmann::json::object());
}

} // namespace
