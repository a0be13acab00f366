// Reading and writing the value attributes: defaults, absent keys, bad text, variables, curves.

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/QNDataText.h"
#include "model/QNModel.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeColor.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeKey.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeShape.h"
#include "model/QNPAttributeString.h"

using namespace cocos2d;
using namespace modeltest;

namespace {

/// Text stored under `key` in an attribute's written dictionary, or "<absent>".
std::string written(QNPAttribute* attribute, const char* key) {
    // attributesDictionary builds the written form. The dynamic_cast yields null both for a
    // missing key and for a non-string object, and both give "<absent>". That lets a check tell a
    // key that is left out from one written as an empty string.
    CCDictionary* dict = attribute->attributesDictionary();
    auto* text = dynamic_cast<CCString*>(dict->objectForKey(key));
    return text ? text->getString() : "<absent>";
}

// One row of the table-driven read test. An attribute of `type` is added to the owner model,
// `prepare` runs if it is not null, the `stored` body is loaded, then `check` runs.
struct ReadCase {
    const char* what;
    int type;
    std::function<void(QNPAttribute*)> prepare; // constructor-style set-up
    std::string stored;                         // the attribute's dictionary body
    // Runs after loading and inspects both the values read and what the attribute writes back
    // through written().
    std::function<void(QNPAttribute*)> check;
};

} // namespace

// Models made by plainModel are owned by this fixture and released in TearDown, apart from models
// the controller creates.
class AttributeTest : public ModelTest {
protected:
    void TearDown() override {
        // Each plain model is released before the base teardown runs.
        for (QNModel* m : m_plain) m->release();
        ModelTest::TearDown();
    }
    /// A model with no attribute but its "Name"; the test owns it.
    QNModel* plainModel() {
        // Made with new rather than through controller(), so this fixture must release it; it is
        // kept in m_plain for TearDown.
        m_plain.push_back(new QNModel("QNModelPlain"));
        return m_plain.back();
    }
    // The first call in a test creates the shared model; later calls return the same one, so every
    // attribute a test adds through owner() lands on one model.
    QNModel* owner() {
        if (!m_owner) m_owner = plainModel();
        return m_owner;
    }
    QNModel* m_owner = nullptr;
    std::vector<QNModel*> m_plain;
};

// Each case adds its own attribute, named by its description, to the one owner model. Because the
// names differ, cases do not disturb each other.
TEST_F(AttributeTest, ReadsEachKindWithDefaultsAbsentKeysAndBadText) {
    // The casts are unchecked. Each lambda is used only in cases whose type code is the matching
    // kind.
    auto asFloat = [](QNPAttribute* a) { return static_cast<QNPAttributeFloat*>(a); };
    auto asPoint = [](QNPAttribute* a) { return static_cast<QNPAttributePoint*>(a); };
    const ReadCase cases[] = {
        {"float without value keeps its default", QNPAttribute::kTypeFloat,
         [&](QNPAttribute* a) { asFloat(a)->setDefault(3.0f); }, "",
         [&](QNPAttribute* a) {
             // The body is empty, so no value key is read and the preset default of 3 stays.
             EXPECT_FLOAT_EQ(asFloat(a)->value(), 3.0f);
             // A float still at its default writes no "value" key.
             EXPECT_EQ(written(a, "value"), "<absent>");
         }},
        {"float from file is stored without clamping", QNPAttribute::kTypeFloat,
         [&](QNPAttribute* a) {
             // The range is 0 to 1, yet 7.5 from the file is kept as is: loading does not clamp,
             // unlike set() in the test further down.
             asFloat(a)->setMinimum(0.0f);
             asFloat(a)->setMaximum(1.0f);
         },
         kv("value", "7.5") + kv("variableValue", "0.25"),
         [&](QNPAttribute* a) {
             EXPECT_FLOAT_EQ(asFloat(a)->value(), 7.5f);
             EXPECT_FLOAT_EQ(asFloat(a)->variable(), 0.25f);
             // Floats are written with six decimals, so 7.5 becomes "7.500000".
             EXPECT_EQ(written(a, "value"), "7.500000");
             EXPECT_EQ(written(a, "variableValue"), "0.250000");
         }},
        {"float with bad text reads 0; isEmpty absent reads false", QNPAttribute::kTypeFloat,
         [&](QNPAttribute* a) {
             // setEmpty(true) runs before loading. Because the body has no isEmpty key, the flag
             // reads false: an absent key resets the flag rather than keeping it.
             asFloat(a)->setDefault(2.0f);
             asFloat(a)->setEmpty(true);
         },
         kv("value", "abc") + kv("useDefault", "0") + kv("useDefaultVarible", "false"),
         [&](QNPAttribute* a) {
             // "abc" parses to 0, not to the preset default of 2.
             EXPECT_FLOAT_EQ(asFloat(a)->value(), 0.0f);
             EXPECT_FALSE(asFloat(a)->isEmpty());
             EXPECT_FALSE(asFloat(a)->useDefault());
             EXPECT_FALSE(asFloat(a)->useDefaultVariable());
             // useDefault is written back as "0".
             EXPECT_EQ(written(a, "useDefault"), "0");
             // isEmpty is false after reading and is left out of the written form.
             EXPECT_EQ(written(a, "isEmpty"), "<absent>");
         }},
        {"point is read and always written", QNPAttribute::kTypePoint, nullptr,
         kv("value", "{1.5, -2}") + kv("isXEmpty", "1"),
         [&](QNPAttribute* a) {
             // The text "{1.5, -2}", with a space after the comma, still parses to (1.5, -2).
             EXPECT_EQ(asPoint(a)->value(), CCPoint(1.5f, -2.0f));
             EXPECT_TRUE(asPoint(a)->isXEmpty());
             EXPECT_FALSE(asPoint(a)->isYEmpty());
             // Points are written with three decimals and no space. With no variable set, no
             // variableValue key is written.
             EXPECT_EQ(written(a, "value"), "{1.500,-2.000}");
             EXPECT_EQ(written(a, "variableValue"), "<absent>");
         }},
        {"point with bad text reads (0, 0); absent value keeps the default", QNPAttribute::kTypePoint,
         [&](QNPAttribute* a) { asPoint(a)->setDefault(CCPoint(4, 5)); }, kv("variableValue", "{oops}"),
         [&](QNPAttribute* a) {
             // With no value key the preset default (4, 5) stays. Contrast the string and key
             // cases below, where an absent value reads empty or 0.
             EXPECT_EQ(asPoint(a)->value(), CCPoint(4, 5));
             // "{oops}" parses to (0, 0).
             EXPECT_EQ(asPoint(a)->variable(), CCPoint(0, 0));
             EXPECT_EQ(written(a, "value"), "{4.000,5.000}");
         }},
        {"boolean: any text but 0 and false is true", QNPAttribute::kTypeBoolean, nullptr,
         kv("value", "yes please"),
         [&](QNPAttribute* a) {
             // Any text other than "0" and "false" reads true, and true is written as "1".
             EXPECT_TRUE(static_cast<QNPAttributeBoolean*>(a)->value());
             EXPECT_EQ(written(a, "value"), "1");
         }},
        {"boolean false text", QNPAttribute::kTypeBoolean,
         [&](QNPAttribute* a) { static_cast<QNPAttributeBoolean*>(a)->setDefault(true); },
         kv("value", "false"),
         [&](QNPAttribute* a) { EXPECT_FALSE(static_cast<QNPAttributeBoolean*>(a)->value()); }},
        {"string without value reads empty", QNPAttribute::kTypeString,
         [&](QNPAttribute* a) { static_cast<QNPAttributeString*>(a)->setDefault("preset"); }, "",
         [&](QNPAttribute* a) {
             // An absent value reads "" despite the preset "preset". It is still written as an
             // empty string, which written() tells apart from "<absent>".
             EXPECT_EQ(static_cast<QNPAttributeString*>(a)->value(), "");
             EXPECT_EQ(written(a, "value"), "");
         }},
        {"enum without selection reads empty", QNPAttribute::kTypeEnum,
         [&](QNPAttribute* a) { static_cast<QNPAttributeEnum*>(a)->setDefault("kFirst"); }, "",
         [&](QNPAttribute* a) { EXPECT_EQ(static_cast<QNPAttributeEnum*>(a)->selectedValue(), ""); }},
        {"enum selection", QNPAttribute::kTypeEnum, nullptr, kv("selectedStringValue", "kEnemyObjectType"),
         [&](QNPAttribute* a) {
             // The selection comes from the selectedStringValue key and is written back under the
             // same key.
             EXPECT_TRUE(static_cast<QNPAttributeEnum*>(a)->isSelected("kEnemyObjectType"));
             EXPECT_EQ(written(a, "selectedStringValue"), "kEnemyObjectType");
         }},
        {"key without value reads 0, not its default", QNPAttribute::kTypeKey,
         [&](QNPAttribute* a) { static_cast<QNPAttributeKey*>(a)->setDefault(74); }, "",
         [&](QNPAttribute* a) {
             // An absent value reads 0 rather than the preset 74, and 0 is written.
             EXPECT_EQ(static_cast<QNPAttributeKey*>(a)->keyCode(), 0);
             EXPECT_EQ(written(a, "value"), "0");
         }},
        {"colour without alpha reads alpha 0", QNPAttribute::kTypeColor, nullptr,
         kv("r", "1") + kv("g", "0.5") + kv("b", "junk"),
         [&](QNPAttribute* a) {
             // A missing "a" reads 0 and "junk" for b reads 0. Alpha is still written, as
             // "0.000000".
             const QNColor& c = static_cast<QNPAttributeColor*>(a)->color();
             EXPECT_FLOAT_EQ(c.r, 1.0f);
             EXPECT_FLOAT_EQ(c.g, 0.5f);
             EXPECT_FLOAT_EQ(c.b, 0.0f);
             EXPECT_FLOAT_EQ(c.a, 0.0f);
             EXPECT_EQ(written(a, "a"), "0.000000");
         }},
        {"gradient stops are ordered, equal positions replaced, junk skipped", QNPAttribute::kTypeGradient,
         nullptr,
         "<key>gradients</key><array><dict>" + kv("pos", "0.75") + kv("r", "1") +
             "</dict><string>x</string><dict>" + kv("pos", "0.25") + kv("g", "1") + "</dict><dict>" +
             kv("pos", "0.75") + kv("b", "1") + "</dict></array>",
         [&](QNPAttribute* a) {
             // Stops are kept sorted by position. The two 0.75 entries collapse into one, and the
             // later one (blue) wins, so red is 0. The string "x" element is skipped. Input
             // positions 0.75, x, 0.25, 0.75 give {0.25: g=1, 0.75: b=1}.
             const auto& stops = static_cast<QNPAttributeGradient*>(a)->stops();
             // ASSERT stops here before begin() or rbegin() would be dereferenced on an empty map.
             ASSERT_EQ(stops.size(), 2u);
             EXPECT_FLOAT_EQ(stops.begin()->first, 0.25f);
             EXPECT_FLOAT_EQ(stops.begin()->second.g, 1.0f);
             EXPECT_FLOAT_EQ(stops.rbegin()->second.b, 1.0f);
             EXPECT_FLOAT_EQ(stops.rbegin()->second.r, 0.0f);
             auto* array = dynamic_cast<CCArray*>(a->attributesDictionary()->objectForKey("gradients"));
             ASSERT_NE(array, nullptr);
             // The written array follows the sorted order, so its first entry has pos 0.25,
             // written as "0.250000".
             EXPECT_EQ(qn::textFor(static_cast<CCDictionary*>(array->objectAtIndex(0)), "pos"), "0.250000");
         }},
        {"hidden attribute reads visible 0 and writes it back", QNPAttribute::kTypePath, nullptr,
         kv("visible", "0"),
         [&](QNPAttribute* a) {
             // "0" for visible hides the attribute, and the hidden state is written back as "0".
             EXPECT_FALSE(a->isVisible());
             EXPECT_EQ(written(a, "visible"), "0");
         }},
        {"a visible path stores nothing", QNPAttribute::kTypePath, [&](QNPAttribute* a) { a->hide(); }, "",
         [&](QNPAttribute* a) {
             // hide() ran before loading, but the empty body has no visible key, so the path reads
             // visible again. A visible path with nothing else writes an empty dictionary.
             EXPECT_TRUE(a->isVisible());
             EXPECT_EQ(a->attributesDictionary()->count(), 0u);
         }},
        {"a non-persistent attribute writes nothing even when hidden", QNPAttribute::kTypeKey,
         [&](QNPAttribute* a) { a->setPersistent(false); }, kv("visible", "false"),
         [&](QNPAttribute* a) {
             // With setPersistent(false), the written dictionary is empty even though the
             // attribute is hidden, and connectionsDictionary returns null.
             EXPECT_EQ(a->attributesDictionary()->count(), 0u);
             EXPECT_EQ(a->connectionsDictionary(), nullptr);
         }},
    };
    // SCOPED_TRACE labels any failure with the case description, which also serves as the
    // attribute name.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        QNPAttribute* attribute = owner()->addAttribute(c.what, c.type);
        ASSERT_NE(attribute, nullptr);
        // prepare runs before loading, so each check shows which preset values loading keeps and
        // which it overwrites.
        if (c.prepare) c.prepare(attribute);
        // dict() turns the plist body text into the dictionary that loadAttributes reads.
        attribute->loadAttributes(dict(c.stored));
        c.check(attribute);
    }
}

TEST_F(AttributeTest, TypeCodesWithoutClassMakeNoAttribute) {
    // Codes 3, 4 and 19 return null and add nothing to the model.
    EXPECT_EQ(owner()->addAttribute("three", 3), nullptr);
    EXPECT_EQ(owner()->addAttribute("four", 4), nullptr);
    EXPECT_EQ(owner()->addAttribute("nineteen", 19), nullptr);
    // The count stays 1: the plain model's "Name" attribute, with none of the three failed codes
    // added.
    EXPECT_EQ(owner()->attributeCount(), 1);
    // Every other code from 0 to 18 makes an attribute that reports that code and the model it was
    // added to.
    for (int type : {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        QNPAttribute* attribute = owner()->addAttribute("t" + std::to_string(type), type);
        ASSERT_NE(attribute, nullptr) << type;
        EXPECT_EQ(attribute->type(), type);
        EXPECT_EQ(attribute->owner(), owner());
    }
}

TEST_F(AttributeTest, FloatSettersClampAndTheRandomSpreadStaysWithinTheVariable) {
    auto* number = static_cast<QNPAttributeFloat*>(owner()->addAttribute("Speed", QNPAttribute::kTypeFloat));
    number->setMinimum(0.0f);
    number->setMaximum(1.0f);
    // -2 is clamped up to the minimum 0, and 5 below down to the maximum 1.
    number->set(-2.0f);
    EXPECT_FLOAT_EQ(number->value(), 0.0f);
    number->set(5.0f);
    EXPECT_FLOAT_EQ(number->value(), 1.0f);
    // The default is clamped as well: 9 becomes 1.
    number->setDefault(9.0f);
    EXPECT_FLOAT_EQ(number->defaultValue(), 1.0f);

    // With the maximum raised to 100, 10 is no longer clamped. With a variable of 2 set through
    // setDefaultVariable, draws around 10 must fall within 8 to 12.
    number->setMaximum(100.0f);
    number->set(10.0f);
    number->setDefaultVariable(2.0f);
    // A fixed seed makes the 20000 draws the same on every run.
    std::srand(7);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = number->randomValue();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 8.0f);
    EXPECT_LE(high, 12.0f);
    // Bounds near both edges show the draw spans the whole ±2 spread rather than a narrower one.
    EXPECT_LT(low, 8.2f) << "the draw covers the whole spread";
    EXPECT_GT(high, 11.8f);

    auto* point = static_cast<QNPAttributePoint*>(owner()->addAttribute("Offset", QNPAttribute::kTypePoint));
    // x has a variable of 0, so every draw keeps x at exactly 1; y may move at most 3 from 1.
    point->set(CCPoint(1, 1));
    point->setVariable(CCPoint(0, 3));
    for (int i = 0; i < 1000; ++i) {
        const CCPoint p = point->randomValue();
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_LE(std::abs(p.y - 1.0f), 3.0f);
    }
}

TEST_F(AttributeTest, AnimatedAttributesKeepOneCurvePerTrackAndRoundTrip) {
    auto* opacity =
        static_cast<QNPAttributeFloat*>(owner()->addAttribute("Opacity", QNPAttribute::kTypeFloat));
    // Two keys on track 1 reach 0 and 10 at times 0 and 1, so halfway (0.5) gives 5.
    opacity->addKey(1, 0.0f, 0.0f);
    opacity->addKey(1, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(opacity->valueAt(0.5f, 1), 5.0f);
    // Track 0 has no keys, so valueAt there falls back to 0.
    EXPECT_FLOAT_EQ(opacity->valueAt(0.5f, 0), 0.0f) << "a track without a curve gives 0";
    EXPECT_EQ(opacity->keyframes(1).size(), 2u);
    EXPECT_TRUE(opacity->curves(2).empty());

    auto* position =
        static_cast<QNPAttributePoint*>(owner()->addAttribute("Position", QNPAttribute::kTypePoint));
    // Keys (2, 4) and (4, 8) give (3, 6) midway, which the round trip below checks at time 1.
    position->addKey(0, 2.0f, 4.0f, 0.0f);
    position->addKey(0, 4.0f, 8.0f, 2.0f);
    // A point track holds two curves after these keys.
    ASSERT_EQ(position->curves(0).size(), 2u);

    // Written and read back into fresh attributes of another model.
    QNModel* other = plainModel();
    auto* opacity2 =
        static_cast<QNPAttributeFloat*>(other->addAttribute("Opacity", QNPAttribute::kTypeFloat));
    auto* position2 =
        static_cast<QNPAttributePoint*>(other->addAttribute("Position", QNPAttribute::kTypePoint));
    // Loading replaces the whole curve map: this track 5 key is gone afterwards, so nothing is
    // merged.
    opacity2->addKey(5, 0.0f, 99.0f); // replaced by what is read
    // Each attribute reads straight from the other model's written dictionary, which makes a
    // write/read round trip.
    opacity2->loadAttributes(opacity->attributesDictionary());
    position2->loadAttributes(position->attributesDictionary());
    EXPECT_FLOAT_EQ(opacity2->valueAt(0.5f, 1), 5.0f);
    EXPECT_TRUE(opacity2->curves(5).empty());
    // Position comes back intact: (3, 6) at time 1, halfway between the two keys.
    EXPECT_EQ(position2->valueAt(1.0f, 0), CCPoint(3.0f, 6.0f));

    // Copies are deep; an empty curve map on the other side leaves this one as it is.
    opacity2->copyFrom(opacity);
    // The copy is deep: this new key of 100 at 0.5 changes the source, while opacity2 still reads
    // 5.
    opacity->addKey(1, 0.5f, 100.0f);
    EXPECT_FLOAT_EQ(opacity2->valueAt(0.5f, 1), 5.0f);
    auto* plain = static_cast<QNPAttributeFloat*>(other->addAttribute("Plain", QNPAttribute::kTypeFloat));
    // "Plain" has no curves, so copying from it keeps opacity2's existing curves.
    opacity2->copyFrom(plain);
    EXPECT_FLOAT_EQ(opacity2->valueAt(0.5f, 1), 5.0f);

    // Tracks stored with a missing state read as track 0.
    auto* scale = static_cast<QNPAttributeBoolean*>(other->addAttribute("Shown", QNPAttribute::kTypeBoolean));
    // The animation entry has no state, so it loads into track 0. Both points have value 1, so
    // reading past the last key at time 3 still gives 1.
    scale->loadAttributes(
        dict("<key>animations</key><array><dict><key>animation</key><dict><key>points</key><array>"
             "<string>{0,1}</string><string>{1,1}</string></array></dict></dict></array>"));
    EXPECT_FLOAT_EQ(scale->valueAt(3.0f, 0), 1.0f);
}

TEST_F(AttributeTest, CopyFromSkipsMissingOrMismatchedCounterparts) {
    // Both models are plain and test-owned, so each holds only the attributes added below besides
    // "Name".
    QNModel* a = plainModel();
    QNModel* b = plainModel();
    a->setDisplayName("source");
    auto* number = static_cast<QNPAttributeFloat*>(a->addAttribute("N", QNPAttribute::kTypeFloat));
    number->set(4.0f);
    a->addAttribute("K", QNPAttribute::kTypeKey);
    auto* numberB = static_cast<QNPAttributeFloat*>(b->addAttribute("N", QNPAttribute::kTypeFloat));
    auto* stringB = static_cast<QNPAttributeString*>(b->addAttribute("S", QNPAttribute::kTypeString));
    b->addAttribute("extra", QNPAttribute::kTypeColor);
    stringB->set("kept");

    // Attributes are matched by name: N is copied, S has no counterpart and keeps "kept", and the
    // source's K is not added to b.
    b->copyFrom(a);
    EXPECT_EQ(b->displayName(), "source");
    EXPECT_FLOAT_EQ(numberB->value(), 4.0f);
    EXPECT_EQ(stringB->value(), "kept");
    // b's order is unchanged: Name, N, then S at index 2. K was not inserted.
    EXPECT_EQ(b->attributeAt(2)->type(), QNPAttribute::kTypeString);
}

TEST_F(AttributeTest, ShapeAttributeBuildsItsOwnUnregisteredShape) {
    auto* shape = static_cast<QNPAttributeShape*>(owner()->addAttribute("Shape", QNPAttribute::kTypeShape));
    // shapeType 2 makes a QNModelCircle. The shape takes its Name attribute and id from the same
    // dictionary.
    shape->loadAttributes(dict(kv("shapeType", "2") + kv("id", "77") + attr("Name", kv("value", "round"))));
    ASSERT_NE(shape->shape(), nullptr);
    EXPECT_EQ(shape->shape()->className(), "QNModelCircle");
    EXPECT_EQ(shape->shape()->displayName(), "round") << "the shape reads the same dictionary";
    EXPECT_EQ(shape->shape()->id(), 77u);
    // id 77 is not registered with the controller.
    EXPECT_EQ(controller()->modelById(77), nullptr);
    CCDictionary* stored = shape->attributesDictionary();
    // The written form records both the shape type and the class name it produced.
    EXPECT_EQ(qn::textFor(stored, "shapeType"), "2");
    EXPECT_EQ(qn::textFor(stored, "className"), "QNModelCircle");

    // Copies take a duplicate that is never registered; copying from no shape leaves none.
    auto* copy = static_cast<QNPAttributeShape*>(owner()->addAttribute("Copy", QNPAttribute::kTypeShape));
    // The model count is taken before copying, to show the duplicate adds no model to the
    // controller.
    const std::size_t before = controller()->modelCount();
    copy->copyFrom(shape);
    ASSERT_NE(copy->shape(), nullptr);
    EXPECT_NE(copy->shape(), shape->shape());
    EXPECT_EQ(copy->shapeType(), 2);
    EXPECT_EQ(controller()->modelCount(), before);
    EXPECT_EQ(controller()->modelById(copy->shape()->id()), nullptr);
    auto* empty = static_cast<QNPAttributeShape*>(owner()->addAttribute("Empty", QNPAttribute::kTypeShape));
    // Copying from a shape attribute with no shape clears the shape and resets the type to 0.
    copy->copyFrom(empty);
    EXPECT_EQ(copy->shape(), nullptr);
    EXPECT_EQ(copy->shapeType(), 0);

    // shapeType 5 produces no shape, and the shape loaded earlier is no longer returned.
    shape->loadAttributes(dict(kv("shapeType", "5")));
    EXPECT_EQ(shape->shape(), nullptr);
}

TEST_F(AttributeTest, ReferenceAttributesAcceptOnlyTheClassTheyExpect) {
    QNModel* sound = controller()->createModel("QNModelSound");
    QNModel* font = controller()->createModel("QNModelFont");
    QNModel* animation = controller()->createModel("QNModelAnimation");
    auto* soundRef =
        static_cast<QNPAttributeSound*>(owner()->addAttribute("Sound", QNPAttribute::kTypeSound));
    auto* animRef =
        static_cast<QNPAttributeAnimation*>(owner()->addAttribute("Anim", QNPAttribute::kTypeAnimation));
    auto* assetRef =
        static_cast<QNPAttributeAsset*>(owner()->addAttribute("Asset", QNPAttribute::kTypeAsset));

    // A font's id given to a sound reference leaves no target and logs a type mismatch.
    soundRef->loadConnections(dict(kv("value", std::to_string(font->id()))));
    EXPECT_EQ(soundRef->target(), nullptr);
    EXPECT_TRUE(logHas("[QNPAttributeSound] - object type id mismatch"));
    soundRef->loadConnections(dict(kv("value", std::to_string(sound->id()))));
    EXPECT_EQ(soundRef->target(), sound);
    // The connection is written back as the target's id.
    EXPECT_EQ(qn::textFor(soundRef->connectionsDictionary(), "value"), std::to_string(sound->id()));

    // The animation reference rejects the sound and accepts only the animation model.
    animRef->loadConnections(dict(kv("value", std::to_string(sound->id()))));
    EXPECT_EQ(animRef->target(), nullptr);
    animRef->loadConnections(dict(kv("value", std::to_string(animation->id()))));
    EXPECT_EQ(animRef->target(), animation);

    // The asset reference accepts a font. An id that no model in this test holds leaves no target.
    assetRef->loadConnections(dict(kv("value", std::to_string(font->id()))));
    EXPECT_EQ(assetRef->target(), font);
    assetRef->loadConnections(dict(kv("value", "424242")));
    EXPECT_EQ(assetRef->target(), nullptr);
}

TEST(DataTextTest, RandomUnitStaysInRangeWhateverRandMax) {
    std::srand(3);
    double low = 2, high = -2;
    for (int i = 0; i < 100000; ++i) {
        // Over 100000 draws, every value must lie within -1 to 1 and come within 0.01 of both
        // ends.
        const double u = qn::randomUnit();
        low = std::min(low, u);
        high = std::max(high, u);
    }
    EXPECT_GE(low, -1.0);
    EXPECT_LE(high, 1.0);
    EXPECT_LT(low, -0.99);
    EXPECT_GT(high, 0.99);
}
