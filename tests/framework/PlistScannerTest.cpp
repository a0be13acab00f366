// The one-pass reader of plain property lists against the general pugixml path: whatever the fast
// path accepts must lay out the very items the general path gives, and everything else must reach
// the general path on the original bytes (same result, same error).

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"
#include "framework/CCPlist.h"
#include "framework/CCPlistDocument.h"
#include "framework/CCPlistScanner.h"
#include "platform/DebugLog.h"

using namespace cocos2d;

namespace {

/// The items below a parsed document's root, in document order.
std::vector<CCPlistItem> itemsOf(const CCPlistDocument& document) {
    // Items sit in one contiguous run starting at the root, and the root's span counts the root
    // together with everything below it. A document with no root, as after a failed parse, yields
    // an empty list, so two failed parses compare as equal.
    const CCPlistItem* root = document.root().item();
    if (!root) return {};
    return std::vector<CCPlistItem>(root, root + root->span);
}

// Returns a description of the first difference it finds, checking the fields in a fixed order, or
// "" when every item matches.
std::string itemsDiffer(const std::vector<CCPlistItem>& fast, const std::vector<CCPlistItem>& general) {
    // Counts are compared first, so the loop below can index both vectors at the same positions.
    if (fast.size() != general.size())
        return "item counts " + std::to_string(fast.size()) + " and " + std::to_string(general.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
        const CCPlistItem& a = fast[i];
        const CCPlistItem& b = general[i];
        const std::string at = "item " + std::to_string(i) + ": ";
        if (a.kind != b.kind) return at + "kind";
        if (a.repeatedKeys != b.repeatedKeys) return at + "repeatedKeys";
        if (a.span != b.span) return at + "span";
        if (a.count != b.count) return at + "count";
        // string_view compares length and bytes. A decoded text that differs only after an
        // embedded NUL, or only in length, is still caught.
        if (std::string_view(a.text, a.textLength) != std::string_view(b.text, b.textLength))
            return at + "text \"" + std::string(a.text, a.textLength) + "\" and \"" +
                   std::string(b.text, b.textLength) + "\"";
        // This reads the byte just past the text. The fast path must leave a terminator there,
        // because views hand these texts out as C strings. Only the fast side is checked.
        if (a.text[a.textLength] != 0) return at + "text not NUL-terminated";
        // An empty key (non-null, length 0), as in the "empty keys" case, must stay distinct from
        // an item that has no key at all.
        if ((a.key == nullptr) != (b.key == nullptr)) return at + "key presence";
        if (a.key && std::string_view(a.key, a.keyLength) != std::string_view(b.key, b.keyLength))
            return at + "key \"" + std::string(a.key, a.keyLength) + "\"";
        // The terminator is checked only when a key exists; without one there is nothing to read.
        if (a.key && a.key[a.keyLength] != 0) return at + "key not NUL-terminated";
    }
    return "";
}

/// Whether the fast path reads `text` on its own.
bool fastPathAccepts(const std::string& text) {
    // The scanner gets a writable copy with one NUL beyond the length it is told. It decodes
    // references and writes terminators in place, so the caller's string stays untouched.
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    std::vector<CCPlistItem> items;
    // Only the scanner's own verdict is returned and the items are dropped. There is no fallback
    // here, unlike CCPlistDocument::parse.
    return scanPlist(bytes.data(), text.size(), items);
}

class PlistScanner : public ::testing::Test {
protected:
    // Every log line from this point collects in `log`, so the tests can compare what each path
    // reports.
    void SetUp() override { qn::setLogCapture(&log); }
    void TearDown() override {
        // The scanner switch is global state. It is turned back on here so that a test stopped
        // part-way by a failed ASSERT does not leave later tests on the general path.
        setPlistScannerEnabled(true);
        qn::setLogCapture(nullptr);
    }

    /// Parses `text` both ways (kept documents, as the loader keeps one) and describes any
    /// difference in success, error or items; "" when they agree.
    std::string bothWays(const std::string& text) {
        std::string fastError, generalError;
        setPlistScannerEnabled(true);
        // With the scanner enabled, parse either reads the text the fast way or falls back to the
        // general path by itself. The result must therefore match the general path in both cases.
        const bool fastOk = fast.parse(text.data(), text.size(), &fastError);
        setPlistScannerEnabled(false);
        const bool generalOk = general.parse(text.data(), text.size(), &generalError);
        // The switch is restored at once, so later calls in the same test start from the fast path
        // again.
        setPlistScannerEnabled(true);
        // A difference in success is reported ahead of error texts and items.
        if (fastOk != generalOk) return std::string("success ") + (fastOk ? "only with" : "only without") + " the fast path";
        if (fastError != generalError) return "errors \"" + fastError + "\" and \"" + generalError + "\"";
        // Items are compared even when both parses failed; both lists are then empty and agree.
        return itemsDiffer(itemsOf(fast), itemsOf(general));
    }

    // Both documents are reused by every call in a test, so each parse must replace whatever an
    // earlier one left behind.
    CCPlistDocument fast;
    CCPlistDocument general;
    std::string log;
};

// Wraps a value in an XML declaration and a plist element, one per line.
std::string plist(const std::string& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + value + "\n</plist>\n";
}

struct Case {
    const char* name;
    std::string text;
    // The verdict expected from scanPlist alone; every case must also read identically both ways.
    bool fastPath;
};

// Walks the sample project's data folder depth-first, using a stack of folders in place of
// recursion, and returns every file path found.
std::vector<std::string> samplePlists() {
    std::vector<std::string> files;
    std::vector<std::string> folders = {qntest::sampleProject() + "/data"};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        DIR* dir = opendir(folder.c_str());
        // An unreadable folder is skipped without notice. If the top folder is missing the result
        // is empty, which the caller's count assertion reports.
        if (!dir) continue;
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "/" + name;
            // stat follows symbolic links, so a link to a folder is walked like a folder.
            struct stat info {};
            if (stat(path.c_str(), &info) != 0) continue;
            if (S_ISDIR(info.st_mode))
                folders.push_back(path);
            else
                files.push_back(path);
        }
        closedir(dir);
    }
    // readdir order depends on the file system, so the paths are sorted to give a stable order of
    // failures.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST_F(PlistScanner, HandWrittenDocumentsTakeTheExpectedPathWithTheSameItems) {
    // Exactly kMaxDepth nested arrays. If kMaxDepth were 3, this gives
    // <array><array><array></array></array></array>. "deepest nesting" must stay on the fast path,
    // while "too deep" adds one more level and must be left to the general path.
    const std::string deep = [] {
        std::string text;
        for (int i = 0; i < CCPlist::kMaxDepth; ++i) text += "<array>";
        for (int i = 0; i < CCPlist::kMaxDepth; ++i) text += "</array>";
        return text;
    }();
    const Case cases[] = {
        // Read by the fast path.
        {"every scalar", plist("<dict><key>s</key><string>a b</string><key>i</key><integer>7</integer>"
                               "<key>r</key><real>-2.5e1</real><key>d</key><date>2024-05-01T12:00:00Z</date>"
                               "<key>b</key><data>AAEC</data><key>t</key><true/><key>f</key><false/></dict>"),
         true},
        {"named entities", plist("<string>a &amp; b &lt;c&gt; &quot;q&quot; &apos;s&apos;&amp;amp;</string>"), true},
        {"numeric references", plist("<string>&#65;&#x42;&#x4a;&#x4A;&#233;&#xe9;&#x263A;&#8364;&#x1F600;"
                                     "&#1114111;&#x7F;&#x80;&#x7FF;&#x800;&#xFFFF;&#x10000;&#0065;</string>"),
         true},
        {"references in keys", plist("<dict><key>a&amp;b&#x20;</key><string>1</string></dict>"), true},
        {"white space only string", plist("<string> </string>"), true},
        {"line feed only string", plist("<string>\n\t</string>"), true},
        {"empty scalars", plist("<array><string/><string /><string></string><integer/><real></real>"
                                "<data/><date/><true></true><false>x</false></array>"),
         true},
        {"empty keys", plist("<dict><key/><string>a</string><key></key><string>b</string></dict>"), true},
        {"blank key", plist("<dict><key> </key><string>a</string></dict>"), true},
        {"spaces kept in strings", plist("<string>  two  </string>"), true},
        {"trimmed numbers", plist("<array><integer> 17 </integer><real>\n\t1.5\n</real><date> d</date>"
                                  "<integer>   </integer><real> a b </real></array>"),
         true},
        {"trimming after a reference", plist("<integer>&#32;5&#32;</integer>"), true},
        {"packed data", plist("<array><data>\n\tAAEC\n\tAwQ=\n</data><data> A B\tC </data><data>  </data></array>"),
         true},
        {"nested containers", plist("<dict><key>a</key><array><dict/><array/><dict><key>x</key><array><array>"
                                    "<string>deep</string></array></array></dict></array><key>b</key><dict>"
                                    "<key>c</key><array></array></dict></dict>"),
         true},
        {"repeated keys", plist("<dict><key>a</key><string>1</string><key>b</key><dict><key>x</key><string>2"
                                "</string><key>x</key><string>3</string></dict><key>a</key><string>4</string>"
                                "</dict>"),
         true},
        {"many keys, one repeated", [] {
             std::string text = "<dict>";
             // i % 39 gives keys k0 to k38 for i = 0 to 38, then k0 again at i = 39. The result is
             // 40 entries with one key repeated, and the repeat is the last entry.
             for (int i = 0; i < 40; ++i) text += "<key>k" + std::to_string(i % 39) + "</key><integer>1</integer>";
             return plist(text + "</dict>");
         }(),
         true},
        {"white space between elements", "\n \t<plist>\n <array>\r\n <string>a</string>\t\n</array>\n</plist>\n\n",
         true},
        {"space in tags", plist("<array ><string >a</string ><true /><dict\n></dict\t></array\n>"), true},
        {"bare dict root", "<dict><key>a</key><string>b</string></dict>", true},
        {"bare array root", "<array><string>b</string></array>", true},
        {"plist attributes", "<plist version='1.0' xmlns:x = \"u\"><array/></plist>", true},
        {"plist holding a scalar", "<plist><string>alone</string></plist>", true},
        {"declaration variants", "<?xml version='1.0' encoding='utf-8' standalone='yes'?><plist><true/></plist>", true},
        {"declaration without encoding", "<?xml version=\"1.0\"?>\n<array/>", true},
        {"space before the declaration", "\n <?xml version=\"1.0\"?><array/>", true},
        {"doctype", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
                    "1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist><array/></plist>",
         true},
        {"doctype without a declaration", "<!DOCTYPE plist SYSTEM 'x.dtd'><dict/>", true},
        {"utf-8 text", plist("<string>\xC3\xA9t\xC3\xA9 \xE2\x98\xBA</string>"), true},
        {"markup characters in text", plist("<string>a > b ]]> c</string>"), true},
        {"deepest nesting", plist(deep), true},

        // Left to the general path, which reads some and refuses others.
        {"too deep", plist("<array>" + deep + "</array>"), false},
        {"comment", plist("<array><!-- c --><string>a</string></array>"), false},
        {"comment before the root", "<!-- c --><array/>", false},
        {"cdata", plist("<string><![CDATA[<raw> & ]]></string>"), false},
        {"processing instruction", plist("<array><?pi x?></array>"), false},
        {"later declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><array/>", false},
        {"stylesheet instruction", "<?xml-stylesheet href='a'?><array/>", false},
        {"latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>\xE9</string></plist>",
         false},
        {"utf-16 declared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><array/>", false},
        {"encoding twice", "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"latin1\"?><array/>", false},
        {"doctype with a subset", "<!DOCTYPE plist [ <!ENTITY e \"x\"> ]><plist><string>&e;</string></plist>", false},
        {"byte-order mark", "\xEF\xBB\xBF<plist><array/></plist>", false},
        {"text before the root", "x<plist><array/></plist>", false},
        {"carriage return in text", plist("<string>a\r\nb</string>"), false},
        {"carriage return alone", plist("<string>a\rb</string>"), false},
        {"NUL in text", plist(std::string("<string>a\0b</string>", 20)), false},
        {"attribute on dict", plist("<dict a=\"1\"/>"), false},
        {"attribute on string", plist("<string a=\"1\">x</string>"), false},
        {"unknown element", plist("<array><strong>x</strong></array>"), false},
        // An unreadable tag that runs up to the container's closing tag is not the container's end.
        {"broken tag before a closing tag", plist("<dict><keyX</dict>"), false},
        {"broken tag in an array", plist("<array><strin</array>"), false},
        {"unknown entity", plist("<string>&nbsp;</string>"), false},
        {"bare ampersand", plist("<string>a & b</string>"), false},
        {"unterminated reference", plist("<string>&#65</string>"), false},
        {"empty reference", plist("<string>&#;&#x;</string>"), false},
        {"upper-case hex marker", plist("<string>&#X41;</string>"), false},
        {"reference to NUL", plist("<string>&#0;</string>"), false},
        {"surrogate reference", plist("<string>&#xD800;</string>"), false},
        {"reference past Unicode", plist("<string>&#x110000;&#99999999999;</string>"), false},
        {"text in a dict", plist("<dict>x<key>a</key><string>b</string></dict>"), false},
        {"blank reference in an array", plist("<array>&#32;<string>b</string></array>"), false},
        {"text after the root", "<plist><array/></plist>x", false},
        {"second root", "<array/><array/>", false},
        {"two values in plist", "<plist><array/><array/></plist>", false},
        {"empty plist", "<plist></plist>", false},
        {"self-closed plist", "<plist/>", false},
        {"string root", "<string>a</string>", false},
        {"key without value", plist("<dict><key>a</key></dict>"), false},
        {"key before key", plist("<dict><key>a</key><key>b</key><string>c</string></dict>"), false},
        {"value without key", plist("<dict><string>c</string></dict>"), false},
        {"element in a string", plist("<string>a<true/></string>"), false},
        {"mismatched close", plist("<array><string>a</strin></array>"), false},
        {"unclosed", "<plist><array><string>a</string>", false},
        {"key in an array", plist("<array><key>a</key></array>"), false},
        {"nested plist", plist("<array><plist/></array>"), false},
        {"empty input", "", false},
        {"white space only", " \n", false},
    };
    // Each case is checked twice: the scanner's verdict on its own, and full agreement between the
    // kept documents. SCOPED_TRACE names the failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fastPathAccepts(c.text), c.fastPath);
        EXPECT_EQ(bothWays(c.text), "");
    }
}

TEST_F(PlistScanner, EverySampleFileReadsAlikeAndDataFilesTakeTheFastPath) {
    const std::vector<std::string> files = samplePlists();
    // Guards against a walk that found almost nothing, which would let the loop below pass
    // vacuously.
    ASSERT_GT(files.size(), 20u);
    int dataFiles = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        const std::string text = qntest::readFile(path);
        EXPECT_EQ(bothWays(text), "");
        auto endsWith = [&](const char* end) {
            const std::size_t n = std::string_view(end).size();
            // The path must be longer than the suffix, so a bare suffix never counts.
            return path.size() > n && path.compare(path.size() - n, n, end) == 0;
        };
        // Only .xml and .plist files are held to the fast path; every other file just has to read
        // alike both ways.
        const bool isDataFile = endsWith(".xml") || endsWith(".plist");
        if (isDataFile) {
            ++dataFiles;
            EXPECT_TRUE(fastPathAccepts(text));
        }

        // Reading the file both ways logs alike (nothing for the sample's files).
        log.clear();
        // The fast log is copied before the switch flips, so each path's output is captured
        // separately.
        const bool fastOk = fast.readFile(path);
        const std::string fastLog = log;
        setPlistScannerEnabled(false);
        log.clear();
        const bool generalOk = general.readFile(path);
        // The switch is turned back on before the checks, so the next file starts on the fast
        // path.
        setPlistScannerEnabled(true);
        EXPECT_EQ(fastOk, generalOk);
        EXPECT_EQ(fastLog, log);
        // Items are compared only for files that read; a failed read is covered by the success and
        // log checks above.
        if (fastOk) {
            EXPECT_EQ(itemsDiffer(itemsOf(fast), itemsOf(general)), "");
        }
    }
    // Requires more than 20 data files, so the fast path is exercised on the samples and not
    // merely allowed.
    EXPECT_GT(dataFiles, 20);
}

TEST_F(PlistScanner, AFileTheFastPathGivesUpOnIsReadFromItsOriginalBytes) {
    // The fast path has decoded and terminated texts in the buffer before it meets the comment.
    qntest::TempDir dir;
    // Every value comes before the comment, so the general path reads this file even though the
    // scanner has already rewritten "a&amp;b" and "x &lt; y" in its buffer.
    const std::string good = plist("<dict><key>a&amp;b</key><string>x &lt; y</string><key>n</key>"
                                   "<integer> 3 </integer><!-- late --></dict>");
    // Here the comment sits between two entries and key "n" has no value, so the general path must
    // refuse the file with its own error.
    const std::string bad = plist("<dict><key>a&amp;b</key><string>x &lt; y</string><!-- late --><key>n</key>"
                                  "</dict>");
    const std::string goodPath = dir.write("good.xml", good);
    const std::string badPath = dir.write("bad.xml", bad);
    // The comment alone keeps this file off the fast path.
    ASSERT_FALSE(fastPathAccepts(good));
    ASSERT_TRUE(fast.readFile(goodPath));
    // Entities are decoded exactly once. If the fallback had been handed the scanner's rewritten
    // buffer, the decoded "x < y" would have been read as markup.
    EXPECT_EQ(fast.root().textForKey("a&b"), "x < y");
    // The integer's surrounding spaces are trimmed, so " 3 " reads as "3".
    EXPECT_EQ(fast.root().textForKey("n"), "3");
    // A successful read after a fallback logs nothing.
    EXPECT_EQ(log, "");

    EXPECT_FALSE(fast.readFile(badPath));
    // A failed read leaves no root, not the root from the earlier good file.
    EXPECT_FALSE(fast.root());
    setPlistScannerEnabled(false);
    // The fast attempt fell back, so its log must be the general path's message, word for word.
    const std::string fastLog = log;
    log.clear();
    EXPECT_FALSE(general.readFile(badPath));
    EXPECT_EQ(fastLog, log);
    // The error names the key that lacks a value.
    EXPECT_NE(log.find("key \"n\" without a value"), std::string::npos) << log;
    // The same kept document goes on to read a plain file the fast way.
    setPlistScannerEnabled(true);
    const std::string plain = plist("<array><string>again</string></array>");
    // The same document object, after a failure, parses a plain text again.
    ASSERT_TRUE(fast.parse(plain.data(), plain.size()));
    ASSERT_TRUE(fastPathAccepts(plain));
    EXPECT_EQ(fast.root().count(), 1u);
}

// Every strict prefix of each seed, and every single-byte change drawn from the listed characters,
// must read the same way down both paths.
TEST_F(PlistScanner, TruncationsAndSingleByteChangesAgreeWithTheGeneralPath) {
    const std::string documents[] = {
        plist("<dict><key>className</key><string>QNModelSprite</string><key>id</key><integer> 17 </integer>"
              "<key>blob</key><data> AA\n EC </data><key>t</key><string>a &amp; b &#233;&#x263A;</string>"
              "<key>on</key><true/><key>list</key><array><string/><real>1.5</real><dict/></array>"
              "<key>id</key><string> </string></dict>"),
        "<!DOCTYPE plist SYSTEM 'p.dtd'>\n<array><dict><key>k</key><date> d </date></dict></array>",
    };
    // Markup-significant bytes plus one plain letter. '\r' and '\0' are among the bytes the case
    // list shows the fast path refusing.
    const char replacements[] = {'<', '>', '/', '&', ';', '#', 'x', ' ', '\r', '\0', '"', '\'', '?', '!', '[', 'k'};
    int fastAccepted = 0;
    for (const std::string& good : documents) {
        // The seeds must themselves take the fast path, so the mutations start from input the
        // scanner handles.
        ASSERT_TRUE(fastPathAccepts(good));
        // Prefix lengths run from 0 to size minus 1, which includes the empty input.
        for (std::size_t length = 0; length < good.size(); ++length) {
            const std::string cut = good.substr(0, length);
            ASSERT_EQ(bothWays(cut), "") << "cut at " << length;
        }
        for (std::size_t at = 0; at < good.size(); ++at) {
            for (char c : replacements) {
                std::string changed = good;
                // A substitution that leaves the byte unchanged would only repeat the unmodified
                // document.
                if (changed[at] == c) continue;
                changed[at] = c;
                // A bool adds as 0 or 1, so this counts how many mutated documents the scanner
                // still accepts.
                fastAccepted += fastPathAccepts(changed);
                // ASSERT stops at the first disagreement and prints the mutated text for
                // reproduction.
                ASSERT_EQ(bothWays(changed), "") << "byte " << at << " set to " << (int)c << ": " << changed;
            }
        }
    }
    // The changes are not all refused: many leave a document the fast path still reads.
    EXPECT_GT(fastAccepted, 100);
}
