#pragma once
// A read-only view of one property-list value: a node of a parsed document (CCPlistDocument), or a
// CCObject tree (CCDictionary, CCArray, CCString). Readers of data files look values up through it
// without building a tree of objects; code holding a tree (tests, defaults made in code) hands the
// same readers a view of that tree.
//
// The view is two pointers and copies freely; it is valid while its document is alive and not
// parsed again (or while its tree lives). Texts follow the reading rules of CCPlist: every scalar is
// a text, <true/> and <false/> read "true" and "false". A view of a tree sees CCString scalars only
// (other objects read as ""), as code reading a CCDictionary with CCString values always did.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cocos2d {

class CCObject;
class CCPlistDocument;

/// One value of a parsed document, laid out in document order: a container is followed by its
/// whole subtree.
struct CCPlistItem {
    enum Kind : std::uint8_t { kText, kDictionary, kArray };
    Kind kind = kText;
    /// A dictionary in which a key is written more than once.
    bool repeatedKeys = false;
    /// Items in this value's subtree, itself included: the next sibling stands that far on.
    std::uint32_t span = 1;
    /// Number of direct children (containers).
    std::uint32_t count = 0;
    /// The text of a scalar (NUL-terminated), or of the key under which this value is stored in a
    /// dictionary (also NUL-terminated).
    const char* text = "";
    std::uint32_t textLength = 0;
    const char* key = nullptr;
    std::uint32_t keyLength = 0;
};

struct CCPlistEntry;

class CCPlistView {
public:
    class iterator {
    public:
        CCPlistEntry operator*() const;
        iterator& operator++();
        bool operator!=(const iterator& other) const { return m_position != other.m_position; }

    private:
        friend class CCPlistView;
        const CCPlistView* m_owner = nullptr;
        std::size_t m_position = 0;
    };

    /// Holds nothing.
    CCPlistView() = default;
    /// A view of an object tree (nullptr holds nothing). The tree is not retained. Implicit, so
    /// code holding a tree passes it where a view is read.
    CCPlistView(const CCObject* object) : m_object(object) {}
    CCPlistView(std::nullptr_t) {}

    explicit operator bool() const { return m_item || m_object; }
    bool isDictionary() const;
    bool isArray() const;
    /// A scalar (a text).
    bool isText() const;

    /// The text of a scalar; "" for containers and for nothing. Always NUL-terminated.
    std::string_view text() const;
    /// The value under `key` of a dictionary (the last one written, when a file repeats a key);
    /// nothing when absent or when this is not a dictionary.
    CCPlistView valueForKey(std::string_view key) const;
    /// The text under `key`; "" when absent or not a scalar. Always NUL-terminated.
    std::string_view textForKey(std::string_view key) const { return valueForKey(key).text(); }
    /// Entries of a dictionary or items of an array; 0 for anything else.
    std::size_t count() const;

    /// Entries in order (a key written twice is visited once, where it first stood, with the
    /// value written last). Scalars and nothing have no entries.
    iterator begin() const;
    iterator end() const;

    /// The value as a new object tree (CCDictionary, CCArray, CCString); the caller owns the
    /// reference. A view of a tree gives that tree retained once more. nullptr for nothing.
    CCObject* newObject() const;

    /// The document item behind this view, or nullptr for a view of a tree or of nothing.
    const CCPlistItem* item() const { return m_item; }

private:
    friend class CCPlistDocument;
    explicit CCPlistView(const CCPlistItem* item) : m_item(item) {}

    /// Index of the entry after the one at `position` (positions are item indexes below the
    /// container, or element slots and indexes of a tree).
    std::size_t nextPosition(std::size_t position) const;
    std::size_t firstPosition() const;
    std::size_t endPosition() const;
    CCPlistEntry entryAt(std::size_t position) const;
    bool shadowedAt(std::size_t position) const;

    const CCPlistItem* m_item = nullptr;
    const CCObject* m_object = nullptr;
};

/// One entry of a container: its key ("" for array items) and its value.
struct CCPlistEntry {
    std::string_view key;
    CCPlistView value;
};

} // namespace cocos2d
