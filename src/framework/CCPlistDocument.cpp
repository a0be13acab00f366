/*
 * Parses XML property lists into a flat vector of CCPlistItem values, first through the one-pass
 * scanner and, when that gives up, through pugixml and a grammar check. parse and readFile load
 * the bytes into m_bytes, then scanLoaded appends a NUL and runs scanPlist. The scanner decodes
 * text in place, so a failed scan is followed by a fresh load before parseLoaded parses the same
 * buffer in place with pugixml. parseLoaded picks the root value (the one element in <plist>, or a
 * bare <dict> or <array>), and Flattener walks the node tree, checking each element and appending
 * items. Item texts point into m_bytes, into the reused strings of m_madeTexts, or at literals, so
 * they stay valid only until the next load or clear.
 */
#include "framework/CCPlistDocument.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <pugixml.hpp>

#include "framework/CCFileUtils.h"
#include "framework/CCPlist.h"
#include "framework/CCPlistScanner.h"

namespace cocos2d {
namespace {

// Keep white space that is a string's whole content ("<string> </string>").
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

/// The file buffer kept between reads is dropped past this size.
constexpr std::size_t kKeptBufferBytes = 4u << 20;

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// An empty text counts as blank.
bool isBlank(const char* text) {
    for (; *text; ++text) {
        if (!isXmlSpace(*text)) return false;
    }
    return true;
}

// CDATA sections count as text, so <string><![CDATA[a<b]]></string> reads as a<b.
bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

/// The one run of text that is the whole content of `node`, if it is so.
pugi::xml_node singleText(const pugi::xml_node& node) {
    // An element holding exactly one text run, the usual case, lets textOf point at pugixml's own
    // NUL-terminated text instead of copying. An empty element gives an empty node.
    pugi::xml_node child = node.first_child();
    if (child && !child.next_sibling() && isText(child)) return child;
    return pugi::xml_node();
}

/// The single element child of `parent`, or an empty node with `*count` telling how many there were.
pugi::xml_node onlyElement(const pugi::xml_node& parent, int* count) {
    pugi::xml_node found;
    *count = 0;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (++*count == 1) found = child;
    }
    return *count == 1 ? found : pugi::xml_node();
}

/// Checks a parsed document against the property-list grammar and lays its values out flat.
/// Stops at the first fault, with `error` telling what and where.
class Flattener {
public:
    // The containers belong to the CCPlistDocument; `madeUsed` counts how many strings of `made`
    // are handed out so far.
    Flattener(std::vector<CCPlistItem>& items, std::deque<std::string>& made, std::size_t& madeUsed)
        : m_items(items), m_made(made), m_madeUsed(madeUsed) {}

    std::string error;

    // appendPlistValue adds the item for this value, carrying `key` when the value sits in a
    // dictionary, and lets fill complete the item at the index it passes.
    bool value(const pugi::xml_node& node, int depth, const char* key, std::size_t keyLength) {
        return appendPlistValue(m_items, key, keyLength, [&](std::size_t index) { return fill(node, depth, index); });
    }

private:
    // Names are sorted by their first byte, then compared whole. Containers go one level deeper, a
    // root container being level 1. A <key> or any other name reaching here fails, as in
    // "unexpected element <key> at offset N".
    bool fill(const pugi::xml_node& node, int depth, std::size_t index) {
        const char* name = node.name();
        switch (name[0]) {
        case 'd':
            if (std::strcmp(name, "dict") == 0) return dict(node, depth + 1, index);
            if (std::strcmp(name, "date") == 0) return trimmed(node, index);
            if (std::strcmp(name, "data") == 0) return packed(node, index);
            break;
        case 'a':
            if (std::strcmp(name, "array") == 0) return array(node, depth + 1, index);
            break;
        case 's':
            if (std::strcmp(name, "string") == 0) return plain(node, index);
            break;
        case 'i':
            if (std::strcmp(name, "integer") == 0) return trimmed(node, index);
            break;
        case 'r':
            if (std::strcmp(name, "real") == 0) return trimmed(node, index);
            break;
        case 't':
            if (std::strcmp(name, "true") == 0) return constant(node, index, "true");
            break;
        case 'f':
            if (std::strcmp(name, "false") == 0) return constant(node, index, "false");
            break;
        default:
            break;
        }
        fail(node, std::string("unexpected element <") + name + ">");
        return false;
    }

    // Only the first fault is kept; later calls leave it as it is.
    void fail(const pugi::xml_node& node, const std::string& what) {
        if (!error.empty()) return;
        error = what + " at offset " + std::to_string((long long)node.offset_debug());
    }

    bool tooDeep(const pugi::xml_node& node, int depth) {
        if (depth <= CCPlist::kMaxDepth) return false;
        fail(node, "nesting deeper than " + std::to_string(CCPlist::kMaxDepth));
        return true;
    }

    /// Text between elements of a container may only be white space.
    bool isStrayText(const pugi::xml_node& child) {
        if (child.type() == pugi::node_element) return false;
        if (child.type() == pugi::node_pcdata && isBlank(child.value())) return false;
        if (!isText(child)) return false;
        fail(child, "text outside of an element");
        return true;
    }

    // Hands out the next made string, reusing one left from an earlier parse (cleared but keeping
    // its capacity) before adding a new one. The deque keeps strings already handed out in place
    // when it grows, so texts pointing at them stay valid.
    std::string& madeText() {
        if (m_madeUsed == m_made.size()) m_made.emplace_back();
        std::string& text = m_made[m_madeUsed++];
        text.clear();
        return text;
    }

    // Lengths are stored in 32 bits.
    void setText(std::size_t index, const char* text, std::size_t length) {
        m_items[index].text = text;
        m_items[index].textLength = (std::uint32_t)length;
    }

    void setMadeText(std::size_t index, const std::string& text) {
        setText(index, text.c_str(), text.size());
    }

    /// The concatenated character data of a scalar element, joined into a made text when it comes
    /// in pieces; elements inside it are an error.
    bool textOf(const pugi::xml_node& node, const char** text, std::size_t* length) {
        if (pugi::xml_node only = singleText(node)) {
            *text = only.value();
            *length = std::strlen(*text);
            return true;
        }
        // Text broken up by a comment or a CDATA section arrives as several children and is joined
        // into a made text: "a<!--x-->b" gives "ab". Comments are skipped and an element child
        // fails; no children at all give "" with length 0.
        std::string* joined = nullptr;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (isText(child)) {
                if (!joined) joined = &madeText();
                joined->append(child.value());
            } else if (child.type() == pugi::node_element) {
                fail(child, std::string("element <") + child.name() + "> inside <" + node.name() + ">");
                return false;
            }
        }
        *text = joined ? joined->c_str() : "";
        *length = joined ? joined->size() : 0;
        return true;
    }

    bool plain(const pugi::xml_node& node, std::size_t index) {
        const char* text = "";
        std::size_t length = 0;
        if (!textOf(node, &text, &length)) return false;
        setText(index, text, length);
        return true;
    }

    bool constant(const pugi::xml_node& node, std::size_t index, const char* text) {
        // <true/> and <false/> hold nothing but may be written with a closing tag around text.
        const char* ignored = "";
        std::size_t length = 0;
        // textOf still runs so that an element inside is rejected; the text it finds is dropped.
        if (!textOf(node, &ignored, &length)) return false;
        setText(index, text, std::strlen(text));
        return true;
    }

    bool trimmed(const pugi::xml_node& node, std::size_t index) {
        const char* text = "";
        std::size_t length = 0;
        if (!textOf(node, &text, &length)) return false;
        // Integers, reals and dates lose the XML white space around them. For " 42 " the end moves
        // to 3, before the length 4, so "42" is copied into a made text that ends there. "  42"
        // ends where the text ends and is used in place from offset 2.
        std::size_t begin = 0, end = length;
        while (begin < end && isXmlSpace(text[begin])) ++begin;
        while (end > begin && isXmlSpace(text[end - 1])) --end;
        if (end == length) {
            // The end stays where the text ends, so the trimmed text is still NUL-terminated.
            setText(index, text + begin, end - begin);
        } else {
            std::string& copy = madeText();
            copy.assign(text + begin, end - begin);
            setMadeText(index, copy);
        }
        return true;
    }

    // Data keeps no white space at all: "AAAA\nBBBB" is copied into a made text as "AAAABBBB",
    // while text without white space is used in place.
    bool packed(const pugi::xml_node& node, std::size_t index) {
        const char* text = "";
        std::size_t length = 0;
        if (!textOf(node, &text, &length)) return false;
        if (std::none_of(text, text + length, isXmlSpace)) {
            setText(index, text, length);
            return true;
        }
        std::string& copy = madeText();
        copy.reserve(length);
        std::copy_if(text, text + length, std::back_inserter(copy), [](char c) { return !isXmlSpace(c); });
        setMadeText(index, copy);
        return true;
    }

    // Children must come as a <key> followed by one value element, with only blank text, comments
    // or processing instructions between them; `count` is the number of pairs.
    bool dict(const pugi::xml_node& node, int depth, std::size_t index) {
        if (tooDeep(node, depth)) return false;
        m_items[index].kind = CCPlistItem::kDictionary;
        std::uint32_t count = 0;
        pugi::xml_node child = node.first_child();
        while (child) {
            if (isStrayText(child)) return false;
            if (child.type() != pugi::node_element) {
                child = child.next_sibling();
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                fail(child, std::string("<") + child.name() + "> where a <key> belongs");
                return false;
            }
            const char* key = "";
            std::size_t keyLength = 0;
            if (!textOf(child, &key, &keyLength)) return false;
            pugi::xml_node valueNode = child.next_sibling();
            // Looks past non-elements to the key's value. isStrayText stops the loop on bad text
            // and records the error, which the next check turns into a failure.
            while (valueNode && valueNode.type() != pugi::node_element && !isStrayText(valueNode)) {
                valueNode = valueNode.next_sibling();
            }
            if (!error.empty()) return false;
            // A key at the end, or one followed by another key, has no value; at most 64 bytes of
            // it go into the message.
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
                fail(child, "key \"" + std::string(std::string_view(key, keyLength).substr(0, 64)) +
                                "\" without a value");
                return false;
            }
            if (!value(valueNode, depth, key, keyLength)) return false;
            ++count;
            child = valueNode.next_sibling();
        }
        m_items[index].count = count;
        // plistHasRepeatedKeys compares the keys of this dictionary's items pairwise for up to 24
        // keys and through a hash set above that.
        m_items[index].repeatedKeys = plistHasRepeatedKeys(m_items, index, count);
        return true;
    }

    bool array(const pugi::xml_node& node, int depth, std::size_t index) {
        if (tooDeep(node, depth)) return false;
        m_items[index].kind = CCPlistItem::kArray;
        std::uint32_t count = 0;
        // Every element child is a value; blank text and comments between them are passed over.
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (isStrayText(child)) return false;
            if (child.type() != pugi::node_element) continue;
            if (!value(child, depth, nullptr, 0)) return false;
            ++count;
        }
        m_items[index].count = count;
        return true;
    }

    std::vector<CCPlistItem>& m_items;
    std::deque<std::string>& m_made;
    std::size_t& m_madeUsed;
};

} // namespace

// The pugixml document lives as long as this object and is reused by every fallback parse.
CCPlistDocument::CCPlistDocument() : m_document(new pugi::xml_document()) {}

CCPlistDocument::~CCPlistDocument() = default;

// Only the used count of made texts is reset; the strings, m_bytes and the item vector keep their
// memory for the next parse.
void CCPlistDocument::clear() {
    m_items.clear();
    m_madeUsed = 0;
}

// A view of the first item, the root value; empty while nothing is parsed.
CCPlistView CCPlistDocument::root() const {
    return m_items.empty() ? CCPlistView() : CCPlistView(m_items.data());
}

// Loads at most twice: a failed scan may have rewritten the bytes in place and appended a NUL, so
// the fallback gets a fresh copy. Null data gives an empty buffer, which neither path accepts.
bool CCPlistDocument::parse(const char* data, std::size_t size, std::string* error) {
    auto load = [&] {
        if (data)
            m_bytes.assign(data, data + size);
        else
            m_bytes.clear();
    };
    load();
    if (scanLoaded()) {
        // After a fast-path success `*error` is cleared here, as parseLoaded would clear it.
        if (error) error->clear();
        return true;
    }
    load();
    return parseLoaded(error);
}

bool CCPlistDocument::readFile(const std::string& path) {
    // Clearing first means a file that cannot be read leaves no values of the previous one.
    clear();
    bool ok = loadFile(path);
    if (ok && scanLoaded()) return true;
    // The fast path may have written into the bytes before it gave up.
    if (ok) ok = loadFile(path);
    if (!ok) {
        CCLog("[CCPlist] cannot read property list %s: the file cannot be opened", path.c_str());
        return false;
    }
    std::string error;
    if (parseLoaded(&error)) return true;
    CCLog("[CCPlist] cannot read property list %s: %s", path.c_str(), error.c_str());
    return false;
}

// The read goes into m_bytes. When the buffer's capacity is over 4 MiB and the read failed or
// brought under 4 MiB, the bytes move to an exact-size buffer. After a 10 MiB file, a 100 KiB one
// gets a buffer of 100 KiB plus one byte, while a 6 MiB one keeps the large buffer.
bool CCPlistDocument::loadFile(const std::string& path) {
    const bool ok = CCFileUtils::sharedFileUtils()->readDataFromFile(path, &m_bytes);
    if (m_bytes.capacity() > kKeptBufferBytes && (!ok || m_bytes.size() < kKeptBufferBytes)) {
        // One very large file should not keep its buffer for every small file after it. The byte
        // spare is for the fast path's end mark.
        std::vector<unsigned char> fitted;
        fitted.reserve(m_bytes.size() + 1);
        fitted.assign(m_bytes.begin(), m_bytes.end());
        m_bytes.swap(fitted);
    }
    return ok;
}

// `size` is taken before the NUL is added, so the scanner works on the file's length and its end
// points at the NUL. On success the NUL stays in m_bytes and ends the last text there; on failure
// the items are cleared and the bytes must be loaded again.
bool CCPlistDocument::scanLoaded() {
    clear();
    const std::size_t size = m_bytes.size();
    // The scanner reads up to a NUL rather than checking the end at every byte.
    m_bytes.push_back(0);
    if (scanPlist(reinterpret_cast<char*>(m_bytes.data()), size, m_items)) return true;
    clear();
    return false;
}

bool CCPlistDocument::parseLoaded(std::string* error) {
    std::string ignored;
    // `reason` aliases the caller's string or a local one, so the code below sets it without null
    // checks.
    std::string& reason = error ? *error : ignored;
    reason.clear();
    // Items of an earlier parse go before pugixml reuses m_bytes. An empty buffer is parsed from a
    // literal, as data() of an empty vector may be null.
    clear();
    // The bytes are ours: the document is parsed in them rather than in a copy.
    pugi::xml_parse_result parsed = m_bytes.empty()
                                        ? m_document->load_buffer("", 0, kParseOptions)
                                        : m_document->load_buffer_inplace(m_bytes.data(), m_bytes.size(), kParseOptions);
    if (!parsed) {
        reason = std::string("not well-formed XML (") + parsed.description() + ") at offset " +
                 std::to_string((long long)parsed.offset);
        return false;
    }
    int count = 0;
    // The document must hold exactly one element; comments and processing instructions around it
    // are allowed.
    pugi::xml_node root = onlyElement(*m_document, &count);
    if (!root) {
        reason = count == 0 ? "no root element" : "more than one root element";
        return false;
    }
    // <plist> must hold exactly one element, which may be any value. A bare <dict> or <array> is
    // also taken as the root, and any other root name fails.
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node plist = root;
        root = onlyElement(plist, &count);
        if (!root) {
            reason = count == 0 ? "an empty <plist>" : "more than one value in <plist>";
            return false;
        }
    } else if (std::strcmp(root.name(), "dict") != 0 && std::strcmp(root.name(), "array") != 0) {
        reason = std::string("root element <") + root.name() + "> is not <plist>";
        return false;
    }
    // Flattener appends into m_items and draws made texts from m_madeTexts, advancing m_madeUsed;
    // the root value has no key and starts at depth 0.
    Flattener flattener(m_items, m_madeTexts, m_madeUsed);
    if (flattener.value(root, 0, nullptr, 0)) return true;
    // The fallback message covers a failure that recorded no reason. clear drops the items already
    // appended, so no partial tree survives.
    reason = flattener.error.empty() ? "unreadable value" : flattener.error;
    clear();
    return false;
}

} // namespace cocos2d
