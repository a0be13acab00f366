#include "framework/CCPlist.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <pugixml.hpp>

#include "framework/CCFileUtils.h"
#include "framework/CCNumber.h"
#include "framework/CCString.h"

namespace cocos2d {
namespace {

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(const char* text) {
    for (; *text; ++text) {
        if (!isXmlSpace(*text)) return false;
    }
    return true;
}

/// Builds CCObjects from the parsed XML. Every object it returns carries one reference for the
/// caller; on failure it returns nullptr, has released what it built, and sets `error`.
class TreeBuilder {
public:
    std::string error;

    CCObject* value(const pugi::xml_node& node, int depth) {
        const char* name = node.name();
        switch (name[0]) {
        case 'd':
            if (std::strcmp(name, "dict") == 0) return dict(node, depth + 1);
            if (std::strcmp(name, "date") == 0) return trimmedScalar(node);
            if (std::strcmp(name, "data") == 0) return packedScalar(node);
            break;
        case 'a':
            if (std::strcmp(name, "array") == 0) return array(node, depth + 1);
            break;
        case 's':
            if (std::strcmp(name, "string") == 0) {
                pugi::xml_node only = singleText(node);
                if (only || !node.first_child()) return new CCString(only ? only.value() : "");
                std::string text;
                if (!textOf(node, &text)) return nullptr;
                return new CCString(std::move(text));
            }
            break;
        case 'i':
            if (std::strcmp(name, "integer") == 0) return trimmedScalar(node);
            break;
        case 'r':
            if (std::strcmp(name, "real") == 0) return trimmedScalar(node);
            break;
        case 't':
            if (std::strcmp(name, "true") == 0 && emptyScalar(node)) return new CCString("true");
            break;
        case 'f':
            if (std::strcmp(name, "false") == 0 && emptyScalar(node)) return new CCString("false");
            break;
        default:
            break;
        }
        if (error.empty()) fail(node, std::string("unexpected element <") + name + ">");
        return nullptr;
    }

private:
    void fail(const pugi::xml_node& node, const std::string& what) {
        if (!error.empty()) return;
        error = what + " at offset " + std::to_string((long long)node.offset_debug());
    }

    bool tooDeep(const pugi::xml_node& node, int depth) {
        if (depth <= CCPlist::kMaxDepth) return false;
        fail(node, "nesting deeper than " + std::to_string(CCPlist::kMaxDepth));
        return true;
    }

    /// Skips text between elements of a container; only white space may stand there.
    bool isStrayText(const pugi::xml_node& child) {
        if (child.type() == pugi::node_element) return false;
        if (child.type() == pugi::node_pcdata && isBlank(child.value())) return false;
        if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return false;
        fail(child, "text outside of an element");
        return true;
    }

    /// The one run of text that is the whole content of `node`, if it is so.
    static pugi::xml_node singleText(const pugi::xml_node& node) {
        pugi::xml_node child = node.first_child();
        if (child && !child.next_sibling() &&
            (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata))
            return child;
        return pugi::xml_node();
    }

    /// The concatenated character data of a scalar element; elements inside it are an error.
    bool textOf(const pugi::xml_node& node, std::string* text) {
        pugi::xml_node child = node.first_child();
        // Nearly every scalar holds one run of text: take it in one piece.
        if (child && !child.next_sibling() &&
            (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)) {
            text->assign(child.value());
            return true;
        }
        for (; child; child = child.next_sibling()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                text->append(child.value());
            } else if (child.type() == pugi::node_element) {
                fail(child, std::string("element <") + child.name() + "> inside <" + node.name() + ">");
                return false;
            }
        }
        return true;
    }

    /// <true/> and <false/> hold nothing but may be written with a closing tag around text.
    bool emptyScalar(const pugi::xml_node& node) {
        std::string ignored;
        return textOf(node, &ignored);
    }

    CCObject* trimmedScalar(const pugi::xml_node& node) {
        if (pugi::xml_node only = singleText(node)) {
            std::string_view text = only.value();
            while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
            while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
            return new CCString(std::string(text));
        }
        std::string text;
        if (!textOf(node, &text)) return nullptr;
        std::size_t begin = 0, end = text.size();
        while (begin < end && isXmlSpace(text[begin])) ++begin;
        while (end > begin && isXmlSpace(text[end - 1])) --end;
        if (begin == 0 && end == text.size()) return new CCString(std::move(text));
        return new CCString(text.substr(begin, end - begin));
    }

    CCObject* packedScalar(const pugi::xml_node& node) {
        std::string text;
        if (!textOf(node, &text)) return nullptr;
        text.erase(std::remove_if(text.begin(), text.end(), isXmlSpace), text.end());
        return new CCString(std::move(text));
    }

    CCObject* dict(const pugi::xml_node& node, int depth) {
        if (tooDeep(node, depth)) return nullptr;
        CCDictionary* result = new CCDictionary();
        std::size_t keys = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            keys += child.type() == pugi::node_element ? 1 : 0;
        result->reserve(keys / 2);
        pugi::xml_node child = node.first_child();
        while (child) {
            if (isStrayText(child)) break;
            if (child.type() != pugi::node_element) {
                child = child.next_sibling();
                continue;
            }
            if (std::strcmp(child.name(), "key") != 0) {
                fail(child, std::string("<") + child.name() + "> where a <key> belongs");
                break;
            }
            // The key is looked at in place unless it comes in several pieces.
            std::string joined;
            std::string_view key;
            pugi::xml_node keyText = child.first_child();
            if (!keyText) {
                key = std::string_view();
            } else if (keyText.type() == pugi::node_pcdata && !keyText.next_sibling()) {
                key = keyText.value();
            } else {
                if (!textOf(child, &joined)) break;
                key = joined;
            }
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element && !isStrayText(valueNode)) {
                valueNode = valueNode.next_sibling();
            }
            if (!error.empty()) break;
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
                fail(child, "key \"" + std::string(key.substr(0, 64)) + "\" without a value");
                break;
            }
            CCObject* item = value(valueNode, depth);
            if (!item) break;
            result->setObject(item, key);
            item->release();
            child = valueNode.next_sibling();
        }
        if (!error.empty()) {
            result->release();
            return nullptr;
        }
        return result;
    }

    CCObject* array(const pugi::xml_node& node, int depth) {
        if (tooDeep(node, depth)) return nullptr;
        CCArray* result = new CCArray();
        unsigned int items = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            items += child.type() == pugi::node_element ? 1 : 0;
        result->reserve(items);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (isStrayText(child)) break;
            if (child.type() != pugi::node_element) continue;
            CCObject* item = value(child, depth);
            if (!item) break;
            result->addObject(item);
            item->release();
        }
        if (!error.empty()) {
            result->release();
            return nullptr;
        }
        return result;
    }
};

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

void appendEscaped(std::string* out, const std::string& text) {
    for (unsigned char c : text) {
        switch (c) {
        case '&':
            out->append("&amp;");
            break;
        case '<':
            out->append("&lt;");
            break;
        case '>':
            out->append("&gt;");
            break;
        case '\t':
        case '\n':
            out->push_back((char)c);
            break;
        default:
            // A raw carriage return would come back as a line feed, and control characters are not
            // allowed raw in XML: write them as character references.
            if (c < 0x20) {
                out->append("&#").append(std::to_string((int)c)).push_back(';');
            } else {
                out->push_back((char)c);
            }
        }
    }
}

class TreeWriter {
public:
    std::string out;
    std::string error;

    bool value(const CCObject* object, int depth) {
        if (auto s = dynamic_cast<const CCString*>(object)) return scalar("string", s->getString(), depth);
        if (auto i = dynamic_cast<const CCInteger*>(object)) {
            return scalar("integer", std::to_string(i->getValue()), depth);
        }
        if (auto f = dynamic_cast<const CCFloat*>(object))
            return scalar("real", ccFloatToText(f->getValue()), depth);
        if (auto d = dynamic_cast<const CCDouble*>(object)) {
            return scalar("real", ccDoubleToText(d->getValue()), depth);
        }
        if (auto b = dynamic_cast<const CCBool*>(object)) {
            indent(depth);
            out.append(b->getValue() ? "<true/>\n" : "<false/>\n");
            return true;
        }
        if (auto dict = dynamic_cast<const CCDictionary*>(object)) return dictionary(dict, depth + 1);
        if (auto list = dynamic_cast<const CCArray*>(object)) return array(list, depth + 1);
        error = object ? "an object that is not a property-list value" : "a null object";
        return false;
    }

private:
    void indent(int depth) {
        if (depth > 0) out.append((std::size_t)depth, '\t');
    }

    bool scalar(const char* tag, const std::string& text, int depth) {
        indent(depth);
        out.append("<").append(tag).append(">");
        appendEscaped(&out, text);
        out.append("</").append(tag).append(">\n");
        return true;
    }

    bool tooDeep(int depth) {
        if (depth <= CCPlist::kMaxDepth) return false;
        error = "nesting deeper than " + std::to_string(CCPlist::kMaxDepth) + " (or a cycle)";
        return true;
    }

    bool dictionary(const CCDictionary* dict, int depth) {
        if (tooDeep(depth)) return false;
        indent(depth - 1);
        out.append("<dict>\n");
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(dict, element) {
            indent(depth);
            out.append("<key>");
            if (dict->getType() == CCDictionary::kCCDictInt) {
                out.append(std::to_string((long long)element->getIntKey()));
            } else {
                appendEscaped(&out, element->getKey());
            }
            out.append("</key>\n");
            if (!value(element->getObject(), depth)) return false;
        }
        indent(depth - 1);
        out.append("</dict>\n");
        return true;
    }

    bool array(const CCArray* list, int depth) {
        if (tooDeep(depth)) return false;
        indent(depth - 1);
        out.append("<array>\n");
        for (const CCObject* item : list->data()) {
            if (!value(item, depth)) return false;
        }
        indent(depth - 1);
        out.append("</array>\n");
        return true;
    }
};

bool deepEqualAt(const CCObject* a, const CCObject* b, int depth) {
    if (depth > CCPlist::kMaxDepth || !a || !b) return false;
    auto da = dynamic_cast<const CCDictionary*>(a);
    auto db = dynamic_cast<const CCDictionary*>(b);
    if (da || db) {
        if (!da || !db || da->count() != db->count()) return false;
        std::size_t sa = 0, sb = 0;
        for (;; ++sa, ++sb) {
            CCDictElement* ea = da->elementFromSlot(sa, &sa);
            CCDictElement* eb = db->elementFromSlot(sb, &sb);
            if (!ea || !eb) return !ea && !eb;
            if (ea->getKey() != eb->getKey() || ea->getIntKey() != eb->getIntKey()) return false;
            if (!deepEqualAt(ea->getObject(), eb->getObject(), depth + 1)) return false;
        }
    }
    auto aa = dynamic_cast<const CCArray*>(a);
    auto ab = dynamic_cast<const CCArray*>(b);
    if (aa || ab) {
        if (!aa || !ab || aa->count() != ab->count()) return false;
        for (unsigned int i = 0; i < aa->count(); ++i) {
            if (!deepEqualAt(aa->data()[i], ab->data()[i], depth + 1)) return false;
        }
        return true;
    }
    return a->isEqual(b);
}

} // namespace

namespace {

/// The tree of a document already parsed (or the reason it has none).
CCObject* buildTree(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed, std::string& reason) {
    if (!parsed) {
        reason = std::string("not well-formed XML (") + parsed.description() + ") at offset " +
                 std::to_string((long long)parsed.offset);
        return nullptr;
    }
    int count = 0;
    pugi::xml_node root = onlyElement(doc, &count);
    if (!root) {
        reason = count == 0 ? "no root element" : "more than one root element";
        return nullptr;
    }
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node plist = root;
        root = onlyElement(plist, &count);
        if (!root) {
            reason = count == 0 ? "an empty <plist>" : "more than one value in <plist>";
            return nullptr;
        }
    } else if (std::strcmp(root.name(), "dict") != 0 && std::strcmp(root.name(), "array") != 0) {
        reason = std::string("root element <") + root.name() + "> is not <plist>";
        return nullptr;
    }
    TreeBuilder builder;
    CCObject* result = builder.value(root, 0);
    if (!result) reason = builder.error.empty() ? "unreadable value" : builder.error;
    return result;
}

/// The file buffer kept between reads is dropped past this size.
constexpr std::size_t kKeptBufferBytes = 4u << 20;

// Keep white space that is a string's whole content ("<string> </string>").
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

} // namespace

CCObject* CCPlist::parse(const char* data, std::size_t size, std::string* error) {
    std::string ignored;
    std::string& reason = error ? *error : ignored;
    reason.clear();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data ? data : "", data ? size : 0, kParseOptions);
    return buildTree(doc, parsed, reason);
}

CCObject* CCPlist::readFile(const std::string& path) {
    // One buffer serves file after file: a fresh large block per file makes the allocator sweep
    // up every small block freed since the last one.
    thread_local std::vector<unsigned char> bytes;
    const bool ok = CCFileUtils::sharedFileUtils()->readDataFromFile(path, &bytes);
    if (bytes.capacity() > kKeptBufferBytes) {
        std::vector<unsigned char> fresh;
        if (ok) fresh.assign(bytes.begin(), bytes.end());
        bytes.swap(fresh);
    }
    if (!ok) {
        CCLog("[CCPlist] cannot read property list %s: the file cannot be opened", path.c_str());
        return nullptr;
    }
    // The bytes are ours: the document is parsed in them rather than in a copy.
    std::string error;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = bytes.empty() ? doc.load_buffer("", 0, kParseOptions)
                                                  : doc.load_buffer_inplace(bytes.data(), bytes.size(), kParseOptions);
    CCObject* root = buildTree(doc, parsed, error);
    if (!root) CCLog("[CCPlist] cannot read property list %s: %s", path.c_str(), error.c_str());
    return root;
}

CCDictionary* CCPlist::dictionaryFromFile(const std::string& path) {
    return CCDictionary::createWithContentsOfFile(path.c_str());
}

CCArray* CCPlist::arrayFromFile(const std::string& path) {
    CCObject* root = readFile(path);
    if (!root) return nullptr;
    CCArray* list = dynamic_cast<CCArray*>(root);
    if (!list) {
        CCLog("[CCPlist] cannot read property list %s: its root is not an array", path.c_str());
        root->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool CCPlist::write(const CCObject* root, std::string* out, std::string* error) {
    TreeWriter writer;
    writer.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n";
    bool ok = writer.value(root, 0);
    writer.out.append("</plist>\n");
    if (error) *error = writer.error;
    if (ok && out) out->swap(writer.out);
    return ok;
}

bool CCPlist::writeFile(const CCObject* root, const std::string& path) {
    std::string text, error;
    if (!write(root, &text, &error)) {
        CCLog("[CCPlist] cannot write property list %s: %s", path.c_str(), error.c_str());
        return false;
    }
    if (!CCFileUtils::sharedFileUtils()->writeFileAtomically(path, text, &error)) {
        CCLog("[CCPlist] cannot write property list %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool CCPlist::deepEqual(const CCObject* a, const CCObject* b) {
    return deepEqualAt(a, b, 0);
}

} // namespace cocos2d
