// A view reads a parsed document and an object tree of the same property list alike: the same
// kinds, texts, counts, look-ups and entries in the same order, repeated keys included.

#include <gtest/gtest.h>

#include <string>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCDictionary.h"
#include "framework/CCPlist.h"
#include "framework/CCPlistDocument.h"
#include "framework/CCPlistView.h"
#include "framework/CCString.h"

using namespace cocos2d;

namespace {

/// Walks both views side by side; every difference is a test failure naming its path.
void expectSame(const CCPlistView& document, const CCPlistView& tree, const std::string& path) {
    // Kinds are checked with ASSERT, which returns from this call only. A mismatch stops this
    // level of the walk, while sibling paths above are still compared.
    SCOPED_TRACE(path);
    ASSERT_EQ(document.isDictionary(), tree.isDictionary());
    ASSERT_EQ(document.isArray(), tree.isArray());
    ASSERT_EQ(document.isText(), tree.isText());
    EXPECT_EQ(document.text(), tree.text());
    // Reads one past the text. The document view must hand out NUL-terminated text, as the tree's
    // strings are.
    EXPECT_EQ(document.text().data()[document.text().size()], '\0');
    ASSERT_EQ(document.count(), tree.count());
    auto d = document.begin();
    auto t = tree.begin();
    std::size_t index = 0;
    // Walks both sides in lock step and stops at the shorter one. The checks after the loop catch
    // any extra entries.
    for (; d != document.end() && t != tree.end(); ++d, ++t, ++index) {
        const CCPlistEntry a = *d;
        const CCPlistEntry b = *t;
        EXPECT_EQ(a.key, b.key);
        // Entries with an empty key, array items or an empty dictionary key, are named by their
        // index in the path.
        expectSame(a.value, b.value, path + "/" + (a.key.empty() ? std::to_string(index) : std::string(a.key)));
        // With a repeated key, the look-up returns the single value a dictionary keeps, while
        // iteration shows the key once at its first place. The look-up is compared separately,
        // under a "[]" path.
        if (document.isDictionary()) expectSame(document.valueForKey(a.key), tree.valueForKey(b.key), path + "[]");
    }
    EXPECT_FALSE(d != document.end()) << "the document has more entries";
    EXPECT_FALSE(t != tree.end()) << "the tree has more entries";
    // The entry count must equal the number of entries iteration produced.
    EXPECT_EQ(index, document.count());
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

TEST(PlistView, ADocumentAndItsTreeReadAlike) {
    const std::string cases[] = {
        plist("<dict><key>a</key><string>1</string><key>b</key><array><integer> 2 </integer><true/>"
              "<dict/></array><key>c</key><dict><key>x</key><real>1.5</real></dict></dict>"),
        // A key written again keeps its first place and takes its last value, as a dictionary does.
        plist("<dict><key>k</key><string>first</string><key>m</key><string>m</string>"
              "<key>k</key><array><string>last</string></array><key>n</key><false/></dict>"),
        plist("<array><string/><string> </string><data> AB\n CD </data><dict><key/><string>e</string></dict></array>"),
        // A comment sends the document through the general parser; the view must not tell.
        plist("<dict><!-- note --><key>a&amp;b</key><string>x<![CDATA[<y>]]></string></dict>"),
    };
    // Each text is parsed both into a kept document and into an object tree. The two views over
    // them are then walked together.
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        CCPlistDocument document;
        std::string error;
        ASSERT_TRUE(document.parse(text.data(), text.size(), &error)) << error;
        CCObject* tree = CCPlist::parse(text.data(), text.size(), &error);
        ASSERT_NE(tree, nullptr) << error;
        expectSame(document.root(), CCPlistView(tree), "");
        // The tree from CCPlist::parse belongs to the caller; no autorelease pool is pushed in
        // this test.
        tree->release();
    }
}

TEST(PlistView, LookUpsOnWhatIsNotThereGiveNothing) {
    // CCDictionary::create and CCString::create autorelease their results, so a pool is pushed for
    // them and popped at the end.
    CCPoolManager::sharedPoolManager()->push();
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("v"), "k");
    // The views are an empty one, a dictionary, and the text stored under "k". An absent key must
    // give nothing in all three.
    const CCPlistView views[] = {CCPlistView(), CCPlistView(dict), CCPlistView(dict).valueForKey("k")};
    for (const CCPlistView& view : views) {
        EXPECT_FALSE(view.valueForKey("absent"));
        EXPECT_EQ(view.textForKey("absent"), "");
        // For the dictionary, "k" gives the text "v", which has no keys. For the other two, the
        // first look-up is already empty.
        EXPECT_FALSE(view.valueForKey("k").valueForKey("k")) << "a text has no keys";
    }
    EXPECT_EQ(CCPlistView(dict).textForKey("k"), "v");
    EXPECT_EQ(CCPlistView(nullptr).count(), 0u);
    CCPoolManager::sharedPoolManager()->pop();
}

TEST(PlistView, ANewObjectIsAnEqualTree) {
    const std::string text = plist("<dict><key>k</key><string>1</string><key>l</key><array><integer>2</integer>"
                                   "</array><key>k</key><string>3</string></dict>");
    CCPlistDocument document;
    ASSERT_TRUE(document.parse(text.data(), text.size()));
    // newObject builds a fresh object tree from the document, and the caller releases it. It must
    // deep-equal a direct parse, including the repeated key "k".
    CCObject* made = document.root().newObject();
    CCObject* parsed = CCPlist::parse(text.data(), text.size());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(parsed, nullptr);
    EXPECT_TRUE(CCPlist::deepEqual(made, parsed));
    made->release();
    parsed->release();
}

} // namespace
