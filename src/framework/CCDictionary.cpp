/*
 * Keeps objects under string or integer keys, with each element listed in m_order in insertion
 * order. Removals leave null holes in the list that are compacted away later. Integer keys are
 * looked up through m_intMap. String keys are found by scanning m_order until their count passes
 * kIndexedFrom; from then on, m_strIndex, a hash map of views into the elements' own key strings,
 * is used instead. Elements come one by one from the heap or in turn from a block made by
 * reserve(). Each step that releases an object runs last, so a destructor that reaches back into
 * the dictionary finds it in a consistent state.
 */
#include "framework/CCDictionary.h"

#include <cstdlib>

#include "framework/CCNumber.h"
#include "framework/CCPlist.h"

namespace cocos2d {
namespace {

/// The empty text handed out for absent keys; lives for the whole process.
const CCString* emptyString() {
    // This string is never released and is shared by every absent or non-text lookup.
    static const CCString* empty = new CCString();
    return empty;
}

// An array, dictionary or any other type that is not a string or number falls through to the
// shared empty string.
const CCString* textOf(const CCObject* object) {
    if (!object) return emptyString();
    if (auto s = dynamic_cast<const CCString*>(object)) return s;
    if (auto i = dynamic_cast<const CCInteger*>(object))
        return CCString::createWithFormat("%d", i->getValue());
    if (auto f = dynamic_cast<const CCFloat*>(object)) return CCString::create(ccFloatToText(f->getValue()));
    if (auto d = dynamic_cast<const CCDouble*>(object))
        return CCString::create(ccDoubleToText(d->getValue()));
    if (auto b = dynamic_cast<const CCBool*>(object))
        return CCString::create(b->getValue() ? "true" : "false");
    return emptyString();
}

} // namespace

CCDictionary* CCDictionary::create() {
    CCDictionary* dict = new CCDictionary();
    dict->autorelease();
    return dict;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* other) {
    CCDictionary* dict = create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(other, element) {
        // The copy takes the source's key type, since every element of the source shares that one
        // type.
        if (other->m_eType == kCCDictInt) {
            dict->setObject(element->getObject(), element->getIntKey());
        } else {
            dict->setObject(element->getObject(), element->getKey());
        }
    }
    return dict;
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* path) {
    CCDictionary* dict = createWithContentsOfFileThreadSafe(path);
    if (dict) dict->autorelease();
    return dict;
}

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* path) {
    std::string file = path ? path : "";
    CCObject* root = CCPlist::readFile(file);
    // readFile returns an owned reference, so a root of the wrong kind is released here.
    // dynamic_cast has already left dict null, so nullptr is returned.
    if (!root) return nullptr;
    CCDictionary* dict = dynamic_cast<CCDictionary*>(root);
    if (!dict) {
        CCLog("[CCDictionary] cannot read %s: its root is not a dictionary", file.c_str());
        root->release();
    }
    return dict;
}

CCDictionary::~CCDictionary() {
    removeAllObjects();
}

bool CCDictionary::acceptKeyType(CCDictType type) {
    // The first accepted key fixes the key type for good. removeAllObjects does not reset it, so
    // an emptied dictionary still accepts only that type.
    if (m_eType == kCCDictUnknown) m_eType = type;
    if (m_eType == type) return true;
    CCLog("[CCDictionary] ignored a %s key in a dictionary keyed by %s",
          type == kCCDictStr ? "string" : "integer", m_eType == kCCDictStr ? "strings" : "integers");
    return false;
}

void CCDictionary::reserve(std::size_t keys) {
    // The block is replaced only while no element is in use. Removed elements still count as holes
    // in m_order, so a dictionary emptied by removals keeps its old block.
    if (!m_order.empty() || keys <= m_blockSize) return;
    m_block.reset(new CCDictElement[keys]);
    m_blockSize = keys;
    m_blockUsed = 0;
    m_order.reserve(keys);
}

CCDictElement* CCDictionary::newElement() {
    // Block slots are handed out in order and never returned one by one; once the block is used
    // up, elements come from the heap.
    if (m_blockUsed < m_blockSize) return &m_block[m_blockUsed++];
    return new CCDictElement();
}

void CCDictionary::deleteElement(CCDictElement* element) {
    if (m_block && element >= m_block.get() && element < m_block.get() + m_blockSize) {
        // A slot of the block is not reused until the dictionary is emptied; drop its key now.
        std::string().swap(element->m_strKey);
        element->m_pObject = nullptr;
        return;
    }
    delete element;
}

void CCDictionary::insertElement(CCDictElement* element) {
    // Compaction happens only when holes are both many and more than half the list: with 40
    // entries and 21 holes, 21 > 16 and 21 > 20, so the list is compacted. It runs before the new
    // slot is taken, so the index stored below is correct.
    if (m_holes > 16 && m_holes > m_order.size() / 2) compactOrder();
    element->m_slot = m_order.size();
    m_order.push_back(element);
}

void CCDictionary::eraseElement(CCDictElement* element) {
    // The slot is nulled rather than erased, so the later slots, and the position of a
    // CCDICT_FOREACH loop in progress, stay unchanged.
    m_order[element->m_slot] = nullptr;
    ++m_holes;
    CCObject* object = element->m_pObject;
    deleteElement(element);
    // Released last: the object's destructor may look at this dictionary again.
    object->release();
}

void CCDictionary::compactOrder() {
    std::size_t out = 0;
    for (CCDictElement* element : m_order) {
        if (!element) continue;
        // Each moved element's stored slot is updated so that eraseElement can still find it.
        element->m_slot = out;
        m_order[out++] = element;
    }
    m_order.resize(out);
    m_holes = 0;
}

CCDictElement* CCDictionary::findStr(std::string_view key) const {
    // An integer-keyed dictionary, or one with no keys yet, never matches a string key.
    if (m_eType != kCCDictStr) return nullptr;
    if (m_indexed) {
        auto found = m_strIndex.find(key);
        return found == m_strIndex.end() ? nullptr : found->second;
    }
    for (CCDictElement* element : m_order) {
        // The cheap length comparison rules out most keys before any characters are compared.
        if (element && element->m_strKey.size() == key.size() && std::string_view(element->m_strKey) == key)
            return element;
    }
    return nullptr;
}

void CCDictionary::buildIndex() {
    // The index holds views into the keys; this is sound because an element does not move and its
    // key is assigned only once, when it is inserted.
    m_strIndex.reserve(m_strCount * 2);
    for (CCDictElement* element : m_order) {
        if (element) m_strIndex.emplace(std::string_view(element->m_strKey), element);
    }
    m_indexed = true;
}

void CCDictionary::setObject(CCObject* object, std::string_view key) {
    if (!object || !acceptKeyType(kCCDictStr)) return;
    // Retaining before the old object is released keeps an object stored again under its own key
    // from reaching zero references along the way.
    object->retain();
    if (CCDictElement* found = findStr(key)) {
        CCObject* old = found->m_pObject;
        found->m_pObject = object;
        old->release();
        return;
    }
    CCDictElement* element = newElement();
    element->m_strKey.assign(key.data(), key.size());
    element->m_pObject = object;
    insertElement(element);
    ++m_strCount;
    // The index is built when the 13th string key arrives (13 > kIndexedFrom); after that, each
    // new key is added to it directly.
    if (m_indexed)
        m_strIndex.emplace(std::string_view(element->m_strKey), element);
    else if (m_strCount > kIndexedFrom)
        buildIndex();
}

void CCDictionary::setObject(CCObject* object, intptr_t key) {
    if (!object || !acceptKeyType(kCCDictInt)) return;
    object->retain();
    auto found = m_intMap.find(key);
    if (found != m_intMap.end()) {
        CCObject* old = found->second->m_pObject;
        found->second->m_pObject = object;
        old->release();
        return;
    }
    CCDictElement* element = newElement();
    element->m_iKey = key;
    element->m_pObject = object;
    m_intMap.emplace(key, element);
    insertElement(element);
}

CCObject* CCDictionary::objectForKey(std::string_view key) const {
    CCDictElement* found = findStr(key);
    return found ? found->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(intptr_t key) const {
    auto found = m_intMap.find(key);
    return found == m_intMap.end() ? nullptr : found->second->m_pObject;
}

const CCString* CCDictionary::valueForKey(std::string_view key) const {
    return textOf(objectForKey(key));
}

const CCString* CCDictionary::valueForKey(intptr_t key) const {
    return textOf(objectForKey(key));
}

void CCDictionary::removeObjectForKey(std::string_view key) {
    CCDictElement* element = findStr(key);
    if (!element) return;
    // The index entry must go before eraseElement, because deleting the element frees the key
    // string the entry's view points to.
    if (m_indexed) m_strIndex.erase(std::string_view(element->m_strKey));
    --m_strCount;
    eraseElement(element);
}

void CCDictionary::removeObjectForKey(intptr_t key) {
    auto found = m_intMap.find(key);
    if (found == m_intMap.end()) return;
    CCDictElement* element = found->second;
    m_intMap.erase(found);
    eraseElement(element);
}

void CCDictionary::removeObjectsForKeys(CCArray* keys) {
    CCObject* key = nullptr;
    CCARRAY_FOREACH(keys, key) {
        // A key of the other type is a no-op: findStr returns null in an integer-keyed dictionary,
        // and m_intMap is empty in a string-keyed one.
        if (auto s = dynamic_cast<CCString*>(key)) removeObjectForKey(s->getString());
        if (auto i = dynamic_cast<CCInteger*>(key)) removeObjectForKey((intptr_t)i->getValue());
    }
}

void CCDictionary::removeAllObjects() {
    // Detach everything first so that releasing an object never sees a half-emptied dictionary.
    std::vector<CCDictElement*> order;
    order.swap(m_order);
    m_strIndex.clear();
    m_indexed = false;
    m_strCount = 0;
    m_intMap.clear();
    m_holes = 0;
    // The block stays with the dictionary (its slots are reused) while objects are released.
    std::unique_ptr<CCDictElement[]> block;
    // While objects are being released the dictionary holds no block, so any element added during
    // a release comes from the heap instead of a slot that is still being released.
    block.swap(m_block);
    const std::size_t blockSize = m_blockSize;
    m_blockSize = 0;
    m_blockUsed = 0;
    for (CCDictElement* element : order) {
        if (!element) continue;
        CCObject* object = element->m_pObject;
        // Block slots are freed with the block, not one at a time.
        if (!(block && element >= block.get() && element < block.get() + blockSize)) delete element;
        object->release();
    }
    // Releasing may have filled the dictionary again; the block is kept only for an empty one.
    if (m_order.empty() && !m_block) {
        // The slots are reset and m_blockUsed is already 0, so the next keys take the block from
        // its first slot again.
        for (std::size_t i = 0; i < blockSize; ++i) {
            block[i].m_strKey.clear();
            block[i].m_iKey = 0;
            block[i].m_pObject = nullptr;
        }
        m_block.swap(block);
        m_blockSize = blockSize;
    }
}

CCArray* CCDictionary::allKeys() const {
    // Passing count() as the capacity sizes the array once, with no growth while keys are added.
    CCArray* keys = CCArray::createWithCapacity(count());
    for (CCDictElement* element : m_order) {
        if (!element) continue;
        if (m_eType == kCCDictInt) {
            keys->addObject(CCInteger::create((int)element->m_iKey));
        } else {
            keys->addObject(CCString::create(element->m_strKey));
        }
    }
    return keys;
}

CCArray* CCDictionary::allKeysForObject(const CCObject* object) const {
    CCArray* keys = CCArray::create();
    if (!object) return keys;
    for (CCDictElement* element : m_order) {
        // isEqual is called on the stored object with `object` as its argument, so the stored
        // object's notion of equality decides.
        if (!element || !element->m_pObject->isEqual(object)) continue;
        if (m_eType == kCCDictInt) {
            keys->addObject(CCInteger::create((int)element->m_iKey));
        } else {
            keys->addObject(CCString::create(element->m_strKey));
        }
    }
    return keys;
}

CCObject* CCDictionary::randomObject() const {
    unsigned int n = count();
    if (n == 0) return nullptr;
    // pick is a position among the live elements; holes are skipped without counting. With 3 live
    // elements and pick 1, the second live element is returned.
    unsigned int pick = (unsigned int)std::rand() % n;
    for (CCDictElement* element : m_order) {
        if (!element) continue;
        if (pick-- == 0) return element->m_pObject;
    }
    return nullptr;
}

bool CCDictionary::writeToFile(const char* path) const {
    // A null path is passed on as an empty string.
    return CCPlist::writeFile(this, path ? path : "");
}

CCDictElement* CCDictionary::elementFromSlot(std::size_t from, std::size_t* slot) const {
    // Holes are skipped. The caller's loop adds one to the returned slot, so the next call starts
    // just past the element returned here.
    for (std::size_t i = from; i < m_order.size(); ++i) {
        if (m_order[i]) {
            *slot = i;
            return m_order[i];
        }
    }
    *slot = m_order.size();
    return nullptr;
}

} // namespace cocos2d
