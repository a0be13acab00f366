#include "framework/CCPlistScanner.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "framework/CCPlist.h"

namespace cocos2d {
namespace {

/// Dictionaries up to this many keys look for repeated keys by comparing pairs; larger ones hash.
constexpr std::size_t kPairwiseKeyCheck = 24;

/// Largest code point a character reference may name.
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;

enum class Element : std::uint8_t {
    kUnknown, kPlist, kDict, kArray, kKey, kString, kInteger, kReal, kDate, kData, kTrue, kFalse
};

/// What each byte is to the scanner, looked up once per byte in its loops.
enum CharClass : std::uint8_t {
    kSpaceChar = 1,
    kNameChar = 2,
    // Ends a run of plain character data: '<', '&', and the bytes this path gives up on.
    kTextStop = 4,
};

struct CharClasses {
    std::uint8_t of[256] = {};
    constexpr CharClasses() {
        for (int c : {' ', '\t', '\n', '\r'}) of[c] |= kSpaceChar;
        // Characters an XML parser takes into a name (bytes of multi-byte UTF-8 included).
        for (int c = 0; c < 256; ++c) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                c == ':' || c == '-' || c == '.' || c >= 0x80)
                of[c] |= kNameChar;
        }
        for (int c : {'<', '&', '\0', '\r'}) of[c] |= kTextStop;
    }
};

constexpr CharClasses kClasses;

bool isSpace(char c) {
    return (kClasses.of[(unsigned char)c] & kSpaceChar) != 0;
}

bool isNameChar(char c) {
    return (kClasses.of[(unsigned char)c] & kNameChar) != 0;
}

bool isTextStop(char c) {
    return (kClasses.of[(unsigned char)c] & kTextStop) != 0;
}

bool isAttributeStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool named(const char* name, std::size_t length, const char* expected) {
    return std::memcmp(name, expected, length) == 0;
}

/// Whether the name at `at` is exactly `name` (of `length` bytes): the bytes match, and no name
/// character follows. Stops at the first difference, so it never reads past the text's NUL.
bool nameIs(const char* at, const char* name, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (at[i] != name[i]) return false;
    return !isNameChar(at[length]);
}

/// The element whose name starts at `*at`, with `*at` moved past the name; kUnknown (and `*at`
/// unmoved) for any other name. Decided by the first byte, without scanning the name first.
Element readElementName(char** at) {
    const char* p = *at;
    Element element = Element::kUnknown;
    std::size_t length = 0;
    auto is = [&](const char* name, std::size_t nameLength, Element which) {
        if (element != Element::kUnknown || !nameIs(p, name, nameLength)) return;
        element = which;
        length = nameLength;
    };
    switch (*p) {
    case 'k':
        is("key", 3, Element::kKey);
        break;
    case 's':
        is("string", 6, Element::kString);
        break;
    case 'd':
        is("dict", 4, Element::kDict);
        is("date", 4, Element::kDate);
        is("data", 4, Element::kData);
        break;
    case 'a':
        is("array", 5, Element::kArray);
        break;
    case 'i':
        is("integer", 7, Element::kInteger);
        break;
    case 'r':
        is("real", 4, Element::kReal);
        break;
    case 't':
        is("true", 4, Element::kTrue);
        break;
    case 'f':
        is("false", 5, Element::kFalse);
        break;
    case 'p':
        is("plist", 5, Element::kPlist);
        break;
    default:
        break;
    }
    *at += length;
    return element;
}

/// Writes `code` as UTF-8 at `out`; returns the end.
char* putUtf8(char* out, std::uint32_t code) {
    if (code < 0x80) {
        *out++ = (char)code;
    } else if (code < 0x800) {
        *out++ = (char)(0xC0 | (code >> 6));
        *out++ = (char)(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = (char)(0xE0 | (code >> 12));
        *out++ = (char)(0x80 | ((code >> 6) & 0x3F));
        *out++ = (char)(0x80 | (code & 0x3F));
    } else {
        *out++ = (char)(0xF0 | (code >> 18));
        *out++ = (char)(0x80 | ((code >> 12) & 0x3F));
        *out++ = (char)(0x80 | ((code >> 6) & 0x3F));
        *out++ = (char)(0x80 | (code & 0x3F));
    }
    return out;
}

bool equalsIgnoringCase(const char* text, std::size_t length, const char* lower) {
    for (std::size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != lower[i] || !lower[i]) return false;
    }
    return lower[length] == 0;
}

/// One opening tag: which element, and whether it closed itself (`<x/>`).
struct Tag {
    Element element = Element::kUnknown;
    bool empty = false;
};

class Scanner {
public:
    Scanner(char* bytes, std::size_t size, std::vector<CCPlistItem>& items)
        : m_at(bytes), m_end(bytes + size), m_items(items) {}

    bool document() {
        skipSpace();
        if (m_at[0] == '<' && m_at[1] == '?') {
            if (!declaration()) return false;
            skipSpace();
        }
        if (m_at[0] == '<' && m_at[1] == '!') {
            if (!doctype()) return false;
            skipSpace();
        }
        if (*m_at != '<') return false;
        ++m_at;
        Tag root;
        if (!openTag(&root, true)) return false;
        if (root.element == Element::kPlist) {
            if (root.empty) return false;
            skipSpace();
            if (m_at[0] != '<' || m_at[1] == '/') return false;
            ++m_at;
            Tag only;
            if (!openTag(&only, false) || !value(only, 0, nullptr, 0)) return false;
            skipSpace();
            if (!closeTag(Element::kPlist)) return false;
        } else if (root.element == Element::kDict || root.element == Element::kArray) {
            if (!value(root, 0, nullptr, 0)) return false;
        } else {
            return false;
        }
        skipSpace();
        return m_at == m_end;
    }

private:
    void skipSpace() {
        while (isSpace(*m_at)) ++m_at;
    }

    /// `<?xml` with version, encoding (UTF-8 only) and standalone, each at most once, then `?>`.
    bool declaration() {
        if (std::strncmp(m_at, "<?xml", 5) != 0 || !isSpace(m_at[5])) return false;
        m_at += 5;
        bool seen[3] = {false, false, false};
        for (;;) {
            const bool spaced = isSpace(*m_at);
            skipSpace();
            if (m_at[0] == '?' && m_at[1] == '>') {
                m_at += 2;
                return true;
            }
            if (!spaced) return false;
            const char* name = m_at;
            while (*m_at >= 'a' && *m_at <= 'z') ++m_at;
            const std::size_t nameLength = (std::size_t)(m_at - name);
            int which = -1;
            if (nameLength == 7 && named(name, 7, "version")) which = 0;
            if (nameLength == 8 && named(name, 8, "encoding")) which = 1;
            if (nameLength == 10 && named(name, 10, "standalone")) which = 2;
            if (which < 0 || seen[which]) return false;
            seen[which] = true;
            const char* text = nullptr;
            std::size_t length = 0;
            if (!quoted(&text, &length)) return false;
            if (which == 0) {
                if (length == 0 || std::strspn(text, "0123456789.") < length) return false;
            } else if (which == 1) {
                if (!equalsIgnoringCase(text, length, "utf-8")) return false;
            } else if (!(length == 3 && named(text, 3, "yes")) && !(length == 2 && named(text, 2, "no"))) {
                return false;
            }
        }
    }

    /// `= "value"` or `= 'value'` after an attribute's name; values holding markup are left to the
    /// general path.
    bool quoted(const char** text, std::size_t* length) {
        skipSpace();
        if (*m_at != '=') return false;
        ++m_at;
        skipSpace();
        const char quote = *m_at;
        if (quote != '"' && quote != '\'') return false;
        const char* start = ++m_at;
        for (; *m_at != quote; ++m_at) {
            const char c = *m_at;
            if (c == 0 || c == '<' || c == '>' || c == '&' || c == '?') return false;
        }
        *text = start;
        *length = (std::size_t)(m_at - start);
        ++m_at;
        return true;
    }

    /// `<!DOCTYPE ...>` without an internal subset.
    bool doctype() {
        if (std::strncmp(m_at, "<!DOCTYPE", 9) != 0 || !isSpace(m_at[9])) return false;
        for (m_at += 9; *m_at != '>'; ++m_at) {
            const char c = *m_at;
            if (c == '"' || c == '\'') {
                for (++m_at; *m_at != c; ++m_at) {
                    if (*m_at == 0 || *m_at == '<' || *m_at == '>') return false;
                }
            } else if (c == 0 || c == '[' || c == '<') {
                return false;
            }
        }
        ++m_at;
        return true;
    }

    /// The rest of an opening tag after its `<`. Attributes only where `attributes` (on <plist>).
    bool openTag(Tag* tag, bool attributes) {
        tag->element = readElementName(&m_at);
        if (tag->element == Element::kUnknown) return false;
        if (attributes && tag->element != Element::kPlist) attributes = false;
        while (isSpace(*m_at)) {
            skipSpace();
            if (!attributes || !isAttributeStart(*m_at)) break;
            while (isNameChar(*m_at)) ++m_at;
            const char* text = nullptr;
            std::size_t length = 0;
            if (!quoted(&text, &length)) return false;
        }
        if (*m_at == '>') {
            ++m_at;
            tag->empty = false;
            return true;
        }
        if (m_at[0] == '/' && m_at[1] == '>') {
            m_at += 2;
            tag->empty = true;
            return true;
        }
        return false;
    }

    /// `</name>` (space allowed before the `>`) closing `element`.
    bool closeTag(Element element) {
        if (m_at[0] != '<' || m_at[1] != '/') return false;
        m_at += 2;
        if (readElementName(&m_at) != element) return false;
        skipSpace();
        if (*m_at != '>') return false;
        ++m_at;
        return true;
    }

    /// A character reference or one of the five named entities at `m_at` (its `&`), written at
    /// `*out` as UTF-8.
    bool reference(char** out) {
        char* p = m_at + 1;
        char c = 0;
        if (*p != '#') {
            struct Named {
                const char* text;
                std::size_t length;
                char value;
            };
            static const Named kNamed[] = {{"lt;", 3, '<'},  {"gt;", 3, '>'},    {"amp;", 4, '&'},
                                           {"apos;", 5, '\''}, {"quot;", 5, '"'}};
            for (const Named& entity : kNamed) {
                if (std::strncmp(p, entity.text, entity.length) == 0) {
                    *(*out)++ = entity.value;
                    m_at = p + entity.length;
                    return true;
                }
            }
            return false;
        }
        ++p;
        std::uint32_t code = 0;
        const char* digits = nullptr;
        if (*p == 'x') {
            for (digits = ++p; (c = *p) != ';'; ++p) {
                std::uint32_t digit = 0;
                if (c >= '0' && c <= '9')
                    digit = (std::uint32_t)(c - '0');
                else if (c >= 'a' && c <= 'f')
                    digit = (std::uint32_t)(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    digit = (std::uint32_t)(c - 'A' + 10);
                else
                    return false;
                code = code * 16 + digit;
                if (code > kLastCodePoint) return false;
            }
        } else {
            for (digits = p; (c = *p) != ';'; ++p) {
                if (c < '0' || c > '9') return false;
                code = code * 10 + (std::uint32_t)(c - '0');
                if (code > kLastCodePoint) return false;
            }
        }
        // No digits, NUL and the UTF-16 surrogates are left to the general path.
        if (p == digits || code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
        *out = putUtf8(*out, code);
        m_at = p + 1;
        return true;
    }

    /// The character data from `m_at` up to the next `<`, decoded in place from `*text` on; `m_at`
    /// stops at the `<`. Carriage returns (which XML turns into line feeds) and NULs give up.
    bool characters(char** text, std::size_t* length) {
        char* start = m_at;
        while (!isTextStop(*m_at)) ++m_at;
        if (*m_at == '<') {
            *text = start;
            *length = (std::size_t)(m_at - start);
            return true;
        }
        if (*m_at != '&') return false;
        char* out = m_at;
        for (;;) {
            const char c = *m_at;
            if (c == '<') break;
            if (c == '&') {
                if (!reference(&out)) return false;
                continue;
            }
            if (c == 0 || c == '\r') return false;
            *out++ = c;
            ++m_at;
        }
        *text = start;
        *length = (std::size_t)(out - start);
        return true;
    }

    /// The text of a scalar element whose opening tag has been read, and its closing tag. The text
    /// is not terminated yet (its end may still be moved by trimming or packing).
    bool scalarText(const Tag& tag, char** text, std::size_t* length) {
        if (tag.empty) {
            *text = nullptr;
            *length = 0;
            return true;
        }
        return characters(text, length) && closeTag(tag.element);
    }

    void setText(std::size_t index, char* text, std::size_t length) {
        CCPlistItem& item = m_items[index];
        if (!text) {
            item.text = "";
            item.textLength = 0;
            return;
        }
        text[length] = 0;
        item.text = text;
        item.textLength = (std::uint32_t)length;
    }

    bool value(const Tag& tag, int depth, const char* key, std::size_t keyLength) {
        return appendPlistValue(m_items, key, keyLength, [&](std::size_t index) { return fill(tag, depth, index); });
    }

    bool fill(const Tag& tag, int depth, std::size_t index) {
        char* text = nullptr;
        std::size_t length = 0;
        switch (tag.element) {
        case Element::kDict:
        case Element::kArray:
            return container(tag, depth + 1, index);
        case Element::kString:
            if (!scalarText(tag, &text, &length)) return false;
            setText(index, text, length);
            return true;
        case Element::kInteger:
        case Element::kReal:
        case Element::kDate:
            if (!scalarText(tag, &text, &length)) return false;
            if (text) {
                while (length > 0 && isSpace(*text)) ++text, --length;
                while (length > 0 && isSpace(text[length - 1])) --length;
            }
            setText(index, text, length);
            return true;
        case Element::kData:
            if (!scalarText(tag, &text, &length)) return false;
            if (text) {
                std::size_t kept = 0;
                for (std::size_t i = 0; i < length; ++i) {
                    if (!isSpace(text[i])) text[kept++] = text[i];
                }
                length = kept;
            }
            setText(index, text, length);
            return true;
        case Element::kTrue:
        case Element::kFalse:
            if (!scalarText(tag, &text, &length)) return false;
            m_items[index].text = tag.element == Element::kTrue ? "true" : "false";
            m_items[index].textLength = tag.element == Element::kTrue ? 4 : 5;
            return true;
        default:
            return false;
        }
    }

    enum class Next { kChild, kEnd, kBad };

    /// The next opening tag inside a container (kChild), the start of what closes it (kEnd), or a
    /// tag this path does not read (kBad). Telling the last two apart matters: a bad tag leaves the
    /// position anywhere, even right before a closing tag.
    Next childTag(Tag* tag) {
        skipSpace();
        if (m_at[0] != '<') return Next::kBad;
        if (m_at[1] == '/') return Next::kEnd;
        ++m_at;
        return openTag(tag, false) ? Next::kChild : Next::kBad;
    }

    bool container(const Tag& tag, int depth, std::size_t index) {
        if (depth > CCPlist::kMaxDepth) return false;
        const bool dictionary = tag.element == Element::kDict;
        m_items[index].kind = dictionary ? CCPlistItem::kDictionary : CCPlistItem::kArray;
        if (tag.empty) return true;
        std::uint32_t count = 0;
        Tag child;
        for (;;) {
            const Next next = childTag(&child);
            if (next == Next::kBad) return false;
            if (next == Next::kEnd) break;
            if (dictionary) {
                if (child.element != Element::kKey) return false;
                char* key = nullptr;
                std::size_t keyLength = 0;
                if (!scalarText(child, &key, &keyLength)) return false;
                if (key) {
                    key[keyLength] = 0;
                } else {
                    key = const_cast<char*>("");
                }
                if (childTag(&child) != Next::kChild || child.element == Element::kKey) return false;
                if (!value(child, depth, key, keyLength)) return false;
            } else if (!value(child, depth, nullptr, 0)) {
                return false;
            }
            ++count;
        }
        if (!closeTag(tag.element)) return false;
        m_items[index].count = count;
        if (dictionary) m_items[index].repeatedKeys = plistHasRepeatedKeys(m_items, index, count);
        return true;
    }

    char* m_at;
    const char* m_end;
    std::vector<CCPlistItem>& m_items;
};

bool g_scannerEnabled = true;

} // namespace

bool scanPlist(char* bytes, std::size_t size, std::vector<CCPlistItem>& items) {
    items.clear();
    if (!g_scannerEnabled || !bytes) return false;
    Scanner scanner(bytes, size, items);
    return scanner.document();
}

bool plistHasRepeatedKeys(const std::vector<CCPlistItem>& items, std::size_t index, std::size_t count) {
    if (count < 2) return false;
    const CCPlistItem* first = &items[index + 1];
    const CCPlistItem* end = items.data() + items.size();
    auto keyOf = [](const CCPlistItem* item) { return std::string_view(item->key, item->keyLength); };
    if (count <= kPairwiseKeyCheck) {
        for (const CCPlistItem* a = first; a < end; a += a->span) {
            for (const CCPlistItem* b = a + a->span; b < end; b += b->span) {
                if (a->keyLength == b->keyLength && keyOf(a) == keyOf(b)) return true;
            }
        }
        return false;
    }
    std::unordered_set<std::string_view> seen;
    seen.reserve(count);
    for (const CCPlistItem* a = first; a < end; a += a->span) {
        if (!seen.insert(keyOf(a)).second) return true;
    }
    return false;
}

void setPlistScannerEnabled(bool enabled) {
    g_scannerEnabled = enabled;
}

} // namespace cocos2d
