/*
 * Checks CCDictionary as a game uses it: iteration keeps insertion order through replacement,
 * removal and reinsertion; valueForKey gives a non-null string for any key; removing while
 * iterating is allowed; integer keys work; shallow copies are independent; lookups still work past
 * the switch to a hash index; reserved storage behaves like other storage. String keys are read
 * back through CCDICT_FOREACH in keysInOrder. Tracked values count their own destruction, so each
 * test can see exactly when the dictionary lets a value go. Each test's autoreleased objects are
 * drained by the fixture's TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCDictionary.h"
#include "framework/CCNumber.h"

using namespace cocos2d;

namespace {

// Reports keys in CCDICT_FOREACH order, which is the dictionary's insertion order; it reads
// getStrKey, so use it only on string-keyed dictionaries.
std::vector<std::string> keysInOrder(CCDictionary* dict) {
    std::vector<std::string> keys;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) keys.push_back(element->getStrKey());
    return keys;
}

// Adds one to the shared counter when destroyed, so a test can count the values the dictionary has
// released.
struct Tracked : CCObject {
    int* deaths;
    explicit Tracked(int* d) : deaths(d) {}
    ~Tracked() override { ++*deaths; }
};

class Dictionary : public ::testing::Test {
protected:
    // Finalizing the pool manager releases every object a test made with create(), so nothing
    // carries over into the next test.
    void TearDown() override { CCPoolManager::sharedPoolManager()->finalize(); }
};

} // namespace

TEST_F(Dictionary, KeepsInsertionOrderThroughReplaceRemoveAndReinsert) {
    CCDictionary* dict = CCDictionary::create();
    for (const char* key : {"c", "a", "b", "d"}) dict->setObject(CCString::create(key), key);
    dict->setObject(CCString::create("A"), "a"); // replacing keeps the place
    dict->removeObjectForKey("b");
    dict->removeObjectForKey("missing");
    dict->setObject(CCString::create("b2"), "b"); // a removed key comes back at the end
    // Trace: c,a,b,d; replacing "a" keeps its place; removing "b" gives c,a,d; the missing key
    // changes nothing; "b" returns at the end, giving c,a,d,b.
    EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"c", "a", "d", "b"}));
    EXPECT_EQ(dict->count(), 4u);
    EXPECT_STREQ(dict->valueForKey("a")->getCString(), "A");

    CCArray* keys = dict->allKeys();
    ASSERT_EQ(keys->count(), 4u);
    EXPECT_STREQ(static_cast<CCString*>(keys->objectAtIndex(3))->getCString(), "b");

    // Many removals compact the order without disturbing it.
    for (int i = 0; i < 200; ++i) dict->setObject(CCInteger::create(i), "k" + std::to_string(i));
    // Of k0..k199, only keys with i % 4 == 3 stay: k3, k7, …, k199, which is 50 keys. After the
    // four earlier keys, order[4] is k3, order[4 + 49] = order[53] is k199, and z comes last.
    for (int i = 0; i < 200; ++i) {
        if (i % 4 != 3) dict->removeObjectForKey("k" + std::to_string(i));
    }
    dict->setObject(CCString::create("last"), "z");
    std::vector<std::string> order = keysInOrder(dict);
    ASSERT_EQ(order.size(), 4u + 50u + 1u);
    EXPECT_EQ(order[4], "k3");
    EXPECT_EQ(order[53], "k199");
    EXPECT_EQ(order.back(), "z");
}

TEST_F(Dictionary, ValueForKeyNeverReturnsNull) {
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCDictionary::create(), "nested");
    dict->setObject(CCInteger::create(-12), "number");
    dict->setObject(CCBool::create(true), "flag");
    // The absent key, a key holding a dictionary (which has no string value) and the empty key
    // must each give a non-null empty string whose intValue is 0.
    for (const char* key : {"absent", "nested", ""}) {
        const CCString* value = dict->valueForKey(key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_STREQ(value->getCString(), "") << key;
        EXPECT_EQ(value->intValue(), 0);
    }
    EXPECT_EQ(dict->valueForKey("number")->intValue(), -12);
    EXPECT_TRUE(dict->valueForKey("flag")->boolValue());
    EXPECT_EQ(dict->objectForKey("absent"), nullptr);
    dict->setObject(nullptr, "null"); // ignored
    EXPECT_EQ(dict->count(), 3u);
}

TEST_F(Dictionary, RemovingTheCurrentElementWhileIteratingIsSafe) {
    int deaths = 0;
    CCDictionary* dict = CCDictionary::create();
    // new gives each Tracked one reference; releasing it after setObject leaves the dictionary as
    // the only owner, so removing the key destroys the value.
    for (int i = 0; i < 6; ++i) {
        Tracked* t = new Tracked(&deaths);
        dict->setObject(t, "k" + std::to_string(i));
        t->release();
    }
    std::vector<std::string> seen;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) {
        seen.push_back(element->getStrKey());
        // This removes the 1st, 3rd and 5th elements seen (k0, k2, k4) while they are current. All
        // six must still be visited, three destroyed, and k1, k3 and k5 left.
        if (seen.size() % 2 == 1) dict->removeObjectForKey(element->getKey());
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"k1", "k3", "k5"}));
    dict->removeAllObjects();
    EXPECT_EQ(deaths, 6);
}

TEST_F(Dictionary, IntegerKeysAndShallowCopy) {
    CCDictionary* byId = CCDictionary::create();
    // The first key given sets the dictionary to integer keys; negative values are valid keys too.
    byId->setObject(CCString::create("seven"), (intptr_t)7);
    byId->setObject(CCString::create("minus"), (intptr_t)-1);
    byId->setObject(CCString::create("mixed"), "text"); // a string key in an integer dictionary: ignored
    EXPECT_EQ(byId->count(), 2u);
    EXPECT_STREQ(byId->valueForKey((intptr_t)7)->getCString(), "seven");
    EXPECT_EQ(byId->objectForKey((intptr_t)8), nullptr);

    // The copy holds its own entries: removing 7 from the original leaves it in the copy. A null
    // source gives an empty dictionary.
    CCDictionary* copy = CCDictionary::createWithDictionary(byId);
    byId->removeObjectForKey((intptr_t)7);
    EXPECT_STREQ(copy->valueForKey((intptr_t)7)->getCString(), "seven");
    EXPECT_EQ(copy->count(), 2u);
    EXPECT_EQ(CCDictionary::createWithDictionary(nullptr)->count(), 0u);
}

// Small dictionaries find keys by scanning their order list and large ones through a hash index:
// every key must stay findable, replaceable and removable as a dictionary grows past the change
// and shrinks back, with lookups by a key's prefix or an empty key finding nothing.
TEST_F(Dictionary, LookupsHoldAcrossTheSwitchToAHashIndex) {
    CCDictionary* dict = CCDictionary::create();
    // Three times the threshold takes the dictionary well past the switch. After each insertion
    // every key so far is looked up again, so each size on both sides is checked.
    const int total = (int)CCDictionary::kIndexedFrom * 3;
    for (int size = 1; size <= total; ++size) {
        dict->setObject(CCInteger::create(size), "key" + std::to_string(size));
        for (int k = 1; k <= size; ++k) {
            auto* value = dynamic_cast<CCInteger*>(dict->objectForKey("key" + std::to_string(k)));
            ASSERT_NE(value, nullptr) << "size " << size << ", key " << k;
            EXPECT_EQ(value->getValue(), k);
        }
        EXPECT_EQ(dict->objectForKey("key"), nullptr);
        EXPECT_EQ(dict->objectForKey(""), nullptr);
    }
    dict->setObject(CCInteger::create(-1), "key2");
    EXPECT_EQ(dynamic_cast<CCInteger*>(dict->objectForKey("key2"))->getValue(), -1);
    EXPECT_EQ(dict->count(), (unsigned int)total);
    // Removes the odd keys, leaving exactly the even half, which must be the only keys still
    // found.
    for (int k = 1; k <= total; k += 2) dict->removeObjectForKey("key" + std::to_string(k));
    EXPECT_EQ(dict->count(), (unsigned int)total / 2);
    for (int k = 1; k <= total; ++k)
        EXPECT_EQ(dict->objectForKey("key" + std::to_string(k)) != nullptr, k % 2 == 0) << k;
    // After clearing, only new keys are found; "key2" from before the clear must be gone.
    dict->removeAllObjects();
    dict->setObject(CCInteger::create(7), "again");
    EXPECT_NE(dict->objectForKey("again"), nullptr);
    EXPECT_EQ(dict->objectForKey("key2"), nullptr);
}

namespace {
/// Puts a value back into its dictionary while being destroyed, as an owner's teardown may do.
struct Reinserting : CCObject {
    CCDictionary* dict;
    explicit Reinserting(CCDictionary* d) : dict(d) {}
    // Calls setObject on the dictionary from inside its own removal, to test that a clear takes
    // new keys in the middle of teardown.
    ~Reinserting() override { dict->setObject(CCString::create("back"), "reinserted"); }
};
} // namespace

TEST_F(Dictionary, ReservedKeysBehaveLikeOthersThroughRemovalAndTeardown) {
    int deaths = 0;
    // Made with new rather than create, so the test owns it and releases it at the end instead of
    // the pool.
    CCDictionary* dict = new CCDictionary();
    // Room for three, so "d" and "e" must be stored outside the reserved slots.
    dict->reserve(3);
    for (const char* key : {"a", "b", "c", "d", "e"}) { // two past the reserved room
        auto* value = new Tracked(&deaths);
        dict->setObject(value, key);
        value->release();
    }
    CCDictElement* kept = nullptr;
    CCDictElement* element = nullptr;
    // Keeps the element of "c" so the test can check that removing other keys does not move or
    // free it.
    CCDICT_FOREACH(dict, element) if (element->getKey() == "c") kept = element;
    dict->removeObjectForKey("b"); // a reserved slot
    dict->removeObjectForKey("e"); // one allocated alone
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(kept->getKey(), "c"); // other elements stay where they were
    dict->setObject(CCString::create("B"), "b");
    EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_NE(dict->objectForKey("a"), nullptr);
    EXPECT_EQ(dict->objectForKey("e"), nullptr);

    // Emptied, the dictionary takes keys again, including one added by a value being destroyed.
    auto* reinserting = new Reinserting(dict);
    dict->setObject(reinserting, "r");
    reinserting->release();
    // Destroys a, c and d (deaths go from 2 to 5) and the Reinserting value, whose destructor adds
    // "reinserted". That key must be the only one left.
    dict->removeAllObjects();
    EXPECT_EQ(deaths, 5);
    EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"reinserted"}));
    dict->removeAllObjects();
    // Reserving again after a clear, then adding three keys into room for two, must still keep
    // their order and values.
    dict->reserve(2);
    for (const char* key : {"x", "y", "z"}) dict->setObject(CCString::create(key), key);
    EXPECT_EQ(keysInOrder(dict), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_STREQ(dict->valueForKey("y")->getCString(), "y");
    dict->release();
}
