/*
 * Implements each query of CCPlistView twice: over the flat item layout of a parsed document,
 * where a container's children follow it and each child's span skips to its next sibling, or over
 * a CCObject tree through casts to CCDictionary, CCArray and CCString. Iteration runs on size_t
 * positions: item offsets from the container for documents, element slots or array indexes for
 * trees. begin, end and operator++ pass these through firstPosition, endPosition and nextPosition,
 * and entryAt turns one into a key and value. Dictionaries flagged repeatedKeys are walked so each
 * key shows once, at its first position, with its last value.
 */
#include "framework/CCPlistView.h"

#include <cstring>
#include <limits>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCObjectCast.h"
#include "framework/CCString.h"

namespace cocos2d {
namespace {

// End marker for anything whose end is not an index: dictionary trees, text items and views of
// nothing; firstPosition and nextPosition return it where endPosition does, so begin != end stops
// there.
constexpr std::size_t kNoPosition = std::numeric_limits<std::size_t>::max();

// Array elements and the root have no key; they read as an empty view rather than one built over
// nullptr.
std::string_view keyOf(const CCPlistItem& item) {
    return item.key ? std::string_view(item.key, item.keyLength) : std::string_view();
}

// The cast is made on a mutable pointer; the object is only read, and the result goes back out
// const.
const CCDictionary* asDictionary(const CCObject* object) {
    return ccObjectCast<CCDictionary>(const_cast<CCObject*>(object));
}

const CCArray* asArray(const CCObject* object) {
    return ccObjectCast<CCArray>(const_cast<CCObject*>(object));
}

/// Builds the object tree of a document value.
CCObject* newObjectOf(const CCPlistItem* item) {
    // Recurses once per item, so the tree mirrors the layout below this item.
    switch (item->kind) {
    case CCPlistItem::kText:
        return new CCString(std::string(item->text, item->textLength));
    case CCPlistItem::kDictionary: {
        CCDictionary* dict = new CCDictionary();
        dict->reserve(item->count);
        // The first child stands right after the container, and adding a child's span steps over
        // its whole subtree. E.g. a dictionary at 0 holding an array of two texts and then a text:
        // spans 5, 3, 1, 1, 1, so the loop visits 1, then 1+3=4, and stops at 4+1=5.
        for (const CCPlistItem* child = item + 1; child < item + item->span; child += child->span) {
            CCObject* value = newObjectOf(child);
            dict->setObject(value, keyOf(*child));
            // Drops the reference newObjectOf handed back, so the container's hold is what keeps
            // the child.
            value->release();
        }
        return dict;
    }
    case CCPlistItem::kArray: {
        CCArray* list = new CCArray();
        list->reserve(item->count);
        for (const CCPlistItem* child = item + 1; child < item + item->span; child += child->span) {
            CCObject* value = newObjectOf(child);
            list->addObject(value);
            value->release();
        }
        return list;
    }
    }
    // Reached only for a kind outside the three.
    return nullptr;
}

} // namespace

bool CCPlistView::isDictionary() const {
    return m_item ? m_item->kind == CCPlistItem::kDictionary : asDictionary(m_object) != nullptr;
}

bool CCPlistView::isArray() const {
    return m_item ? m_item->kind == CCPlistItem::kArray : asArray(m_object) != nullptr;
}

bool CCPlistView::isText() const {
    if (m_item) return m_item->kind == CCPlistItem::kText;
    // A tree view counts as a text for any non-container object, CCString or not; text() then
    // reads "" for the others.
    return m_object && !asDictionary(m_object) && !asArray(m_object);
}

std::string_view CCPlistView::text() const {
    // Callers hand the text to C-string conversions, so even "nothing" points at a NUL.
    static constexpr std::string_view kNoText("");
    if (m_item) {
        if (m_item->kind != CCPlistItem::kText) return kNoText;
        return std::string_view(m_item->text, m_item->textLength);
    }
    if (auto* text = ccObjectCast<CCString>(const_cast<CCObject*>(m_object))) return text->getString();
    return kNoText;
}

CCPlistView CCPlistView::valueForKey(std::string_view key) const {
    if (m_item) {
        if (m_item->kind != CCPlistItem::kDictionary) return CCPlistView();
        // Dictionaries in data files are small: a scan beats any index. The last entry written wins.
        const CCPlistItem* found = nullptr;
        const char* const wanted = key.data();
        const std::size_t length = key.size();
        // Without repeated keys the first match is the only one, so the scan stops; with them it
        // runs to the end and found keeps the last match.
        for (const CCPlistItem* child = m_item + 1; child < m_item + m_item->span; child += child->span) {
            // Comparing lengths first keeps memcmp within both keys.
            if (child->keyLength == length && std::memcmp(child->key, wanted, length) == 0) {
                found = child;
                if (!m_item->repeatedKeys) break;
            }
        }
        return found ? CCPlistView(found) : CCPlistView();
    }
    const CCDictionary* dict = asDictionary(m_object);
    return dict ? CCPlistView(dict->objectForKey(key)) : CCPlistView();
}

std::size_t CCPlistView::count() const {
    if (m_item) {
        if (m_item->kind == CCPlistItem::kText) return 0;
        // With repeated keys the stored count includes duplicates; walking the positions counts
        // distinct keys instead, e.g. keys a, b, a give 2, not 3.
        if (!m_item->repeatedKeys) return m_item->count;
        std::size_t distinct = 0;
        for (std::size_t p = firstPosition(); p != endPosition(); p = nextPosition(p)) ++distinct;
        return distinct;
    }
    if (const CCDictionary* dict = asDictionary(m_object)) return dict->count();
    if (const CCArray* list = asArray(m_object)) return list->count();
    return 0;
}

std::size_t CCPlistView::firstPosition() const {
    if (m_item) {
        if (m_item->kind == CCPlistItem::kText || m_item->span <= 1) return endPosition();
        // Position 1 is the first child, and it can never be shadowed since no entry stands before
        // it.
        return 1;
    }
    if (const CCDictionary* dict = asDictionary(m_object)) {
        std::size_t slot = 0;
        // No element means an empty dictionary; begin then equals end, both kNoPosition.
        return dict->elementFromSlot(0, &slot) ? slot : kNoPosition;
    }
    if (const CCArray* list = asArray(m_object)) return list->count() ? 0 : endPosition();
    return kNoPosition;
}

std::size_t CCPlistView::endPosition() const {
    // One past the container's subtree, where nextPosition lands after the last child.
    if (m_item) return m_item->kind == CCPlistItem::kText ? kNoPosition : m_item->span;
    if (const CCArray* list = asArray(m_object)) return list->count();
    return kNoPosition;
}

bool CCPlistView::shadowedAt(std::size_t position) const {
    // A key written again earlier in the dictionary was visited there.
    const std::string_view key = keyOf(m_item[position]);
    // Stepping by span compares siblings only, never keys nested inside earlier values.
    for (const CCPlistItem* child = m_item + 1; child < m_item + position; child += child->span) {
        if (keyOf(*child) == key) return true;
    }
    return false;
}

std::size_t CCPlistView::nextPosition(std::size_t position) const {
    if (m_item) {
        // Skips the current entry's whole subtree.
        std::size_t next = position + m_item[position].span;
        // Skips entries whose key appeared before, e.g. keys a, b, a, c: from b the second a is
        // shadowed, so the step goes on to c.
        if (m_item->repeatedKeys) {
            while (next < m_item->span && shadowedAt(next)) next += m_item[next].span;
        }
        return next;
    }
    if (const CCDictionary* dict = asDictionary(m_object)) {
        std::size_t slot = 0;
        // Asks for the next element from the following slot on; none left gives kNoPosition, the
        // end.
        return dict->elementFromSlot(position + 1, &slot) ? slot : kNoPosition;
    }
    // Arrays step by index until count, which is their endPosition.
    return position + 1;
}

CCPlistEntry CCPlistView::entryAt(std::size_t position) const {
    if (m_item) {
        const CCPlistItem& child = m_item[position];
        if (m_item->kind == CCPlistItem::kDictionary) {
            const std::string_view key = keyOf(child);
            // With repeated keys valueForKey finds the last entry under this key, so the first
            // position shows the value written last.
            return {key, m_item->repeatedKeys ? valueForKey(key) : CCPlistView(&child)};
        }
        return {std::string_view(), CCPlistView(&child)};
    }
    if (const CCDictionary* dict = asDictionary(m_object)) {
        std::size_t slot = 0;
        CCDictElement* element = dict->elementFromSlot(position, &slot);
        if (!element) return {};
        return {element->getKey(), CCPlistView(element->getObject())};
    }
    // Relies on position being below count, as it is when it comes from begin and operator++.
    if (const CCArray* list = asArray(m_object)) return {std::string_view(), CCPlistView(list->data()[position])};
    return {};
}

CCPlistView::iterator CCPlistView::begin() const {
    iterator it;
    // The iterator keeps a pointer to this view, so it is valid only while the view it came from
    // lives.
    it.m_owner = this;
    it.m_position = firstPosition();
    return it;
}

CCPlistView::iterator CCPlistView::end() const {
    iterator it;
    it.m_owner = this;
    it.m_position = endPosition();
    return it;
}

CCPlistEntry CCPlistView::iterator::operator*() const {
    // Recomputes the entry on each dereference, including the valueForKey scan for repeated keys.
    return m_owner->entryAt(m_position);
}

CCPlistView::iterator& CCPlistView::iterator::operator++() {
    m_position = m_owner->nextPosition(m_position);
    return *this;
}

CCObject* CCPlistView::newObject() const {
    if (m_item) return newObjectOf(m_item);
    if (!m_object) return nullptr;
    CCObject* object = const_cast<CCObject*>(m_object);
    // A tree view shares its existing tree; retaining it gives the caller a reference to own, as a
    // document view does with its new objects.
    object->retain();
    return object;
}

} // namespace cocos2d
