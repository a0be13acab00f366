// The shared texts models hold instead of copies (attribute names, class names, choices), and the
// names attributes get when models of one class are built differently.

#include <cstring>
#include <set>
#include <string>

#include "ModelTestSupport.h"
#include "framework/CCPlistDocument.h"
#include "model/QNModel.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNSharedText.h"

using namespace cocos2d;
using namespace modeltest;

namespace {

/// A model whose second attribute is named when it is built, as models with data-made attributes
/// are.
class NamedOnBuild : public QNModel {
public:
    explicit NamedOnBuild(std::string_view second) : QNModel("TestNamedOnBuild") {
        addAttribute("Fixed", QNPAttribute::kTypeFloat);
        addAttribute(second, QNPAttribute::kTypeFloat);
    }
};

} // namespace

TEST(SharedTextTest, EqualTextsShareOneCopyAndAReusedBufferIsNeverMistaken) {
    std::string first = "Spawn Rate Variable";
    std::string second(first);
    const qn::SharedText& a = qn::sharedText(first);
    EXPECT_EQ(&qn::sharedText(second), &a);
    EXPECT_EQ(a.text, "Spawn Rate Variable");
    EXPECT_EQ(a.key, qn::textKey("Spawn Rate Variable"));

    // The same buffer, with other bytes of the same length, is another text.
    char buffer[32];
    std::strcpy(buffer, "Spawn Rate Variable");
    const qn::SharedText* before = &qn::sharedText(std::string_view(buffer));
    std::strcpy(buffer, "Spawn Rate Variablf");
    const qn::SharedText* after = &qn::sharedText(std::string_view(buffer));
    EXPECT_EQ(before, &a);
    EXPECT_NE(after, &a);
    EXPECT_EQ(after->text, "Spawn Rate Variablf");
}

TEST(SharedTextTest, LookingUpMakesNothing) {
    EXPECT_EQ(qn::findSharedText("no text was ever shared under this name"), nullptr);
    EXPECT_EQ(qn::findSharedText("no text was ever shared under this name"), nullptr);
    const qn::SharedText& made = qn::sharedText("a text now shared");
    EXPECT_EQ(qn::findSharedText("a text now shared"), &made);
}

TEST(SharedTextTest, KeysOfNamesWithACommonStartSpreadOverTheLowBits) {
    // Files are matched to attributes through the low bits of these keys: names that differ only
    // near their end must not crowd into a few values.
    for (const std::string stem : {"Image ", "Spawner Component Number ", "Locked Image Selected "}) {
        std::set<std::uint32_t> lowBits;
        for (int i = 0; i < 40; ++i) lowBits.insert(qn::textKey(stem + std::to_string(i)) & 63u);
        EXPECT_GE(lowBits.size(), 20u) << stem;
    }
}

TEST(SharedTextTest, AttributesOfOneClassNamedDifferentlyKeepTheirOwnNames) {
    char name[16];
    std::strcpy(name, "Alpha");
    NamedOnBuild* alpha = new NamedOnBuild(name);
    std::strcpy(name, "Beta!"); // same place, same length, other bytes
    NamedOnBuild* beta = new NamedOnBuild(name);
    NamedOnBuild* longer = new NamedOnBuild("Gamma Delta");

    EXPECT_EQ(alpha->attributeAt(2)->name(), "Alpha");
    EXPECT_EQ(beta->attributeAt(2)->name(), "Beta!");
    EXPECT_EQ(longer->attributeAt(2)->name(), "Gamma Delta");
    EXPECT_EQ(beta->attributeNamed("Alpha"), nullptr);

    // Each reads its own entry from a file.
    const std::string file = dataFile(
        model("TestNamedOnBuild", 7, attr("Alpha", kv("value", "1")) + attr("Beta!", kv("value", "2"))));
    CCPlistDocument document;
    ASSERT_TRUE(document.parse(file.data(), file.size()));
    CCPlistView stored;
    for (const CCPlistEntry& entry : document.root().valueForKey("ROOT")) stored = entry.value;
    alpha->initWithDictionary(stored);
    beta->initWithDictionary(stored);
    EXPECT_EQ(static_cast<QNPAttributeFloat*>(alpha->attributeAt(2))->value(), 1.0f);
    EXPECT_EQ(static_cast<QNPAttributeFloat*>(beta->attributeAt(2))->value(), 2.0f);

    for (QNModel* model : {(QNModel*)alpha, (QNModel*)beta, (QNModel*)longer}) model->release();
}

TEST(SharedTextTest, FixedChoiceListsAreSharedAndListsFromTheProjectAreNot) {
    QNPAttributeEnum first, second, third, own;
    first.setChoices({{"kNoAction", "Default"}, {"kPauseButton", "Pause"}});
    second.setChoices({{"kNoAction", "Default"}, {"kPauseButton", "Pause"}});
    third.setChoices({{"kNoAction", "Default"}, {"kPauseButton", "Paused"}});
    own.setOwnChoices({{"kNoAction", "Default"}, {"kPauseButton", "Pause"}});

    EXPECT_EQ(&first.choices(), &second.choices());
    EXPECT_NE(&first.choices(), &third.choices());
    EXPECT_NE(&first.choices(), &own.choices());
    ASSERT_EQ(third.choices().size(), 2u);
    EXPECT_EQ(third.choices()[1].second, "Paused");
    EXPECT_EQ(own.choices(), first.choices());
    EXPECT_TRUE(QNPAttributeEnum().choices().empty());

    // The selection outlives the text it was chosen from.
    {
        std::string chosen = "kPauseButton and a long tail";
        first.set(chosen);
    }
    EXPECT_EQ(first.selectedValue(), "kPauseButton and a long tail");
    EXPECT_TRUE(first.isSelected("kPauseButton and a long tail"));
}
