/*
 * Turns CCObject trees into XML property-list text and back, and compares two trees by value.
 * Reading goes through CCPlistDocument, whose flat values become a new object tree through
 * newObject on the root view. Writing goes through TreeWriter, which recurses over strings,
 * integers, floats, doubles, booleans, dictionaries and arrays. It stops past CCPlist::kMaxDepth,
 * so a cycle ends in an error instead of endless recursion. deepEqual walks two trees in step
 * under the same depth limit, and the file helpers log one line per failure and return nullptr or
 * false.
 */
#include "framework/CCPlist.h"

#include <algorithm>
#include <cstring>

#include "framework/CCFileUtils.h"
#include "framework/CCNumber.h"
#include "framework/CCPlistDocument.h"
#include "framework/CCString.h"

namespace cocos2d {
namespace {

// Escapes text for element content, where quotes need no escaping. Bytes from 0x80 up pass
// unchanged, so UTF-8 text stays as it is; a carriage return (13), for example, is written as
// &#13;.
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

    // Appends one value at `depth` tabs of indentation. The first value it cannot write sets
    // `error` and returns false, which stops the whole walk.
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
        // Containers get depth + 1: they write their own tags at depth - 1 (the caller's
        // indentation) and their children one tab deeper, so a root dict is dictionary(dict, 1)
        // with its keys at one tab.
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

    // Counts container levels, the root container being level 1; a container that holds itself
    // keeps adding levels until this fails.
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
            // Integer keys are written as their decimal text, 7 as <key>7</key>.
            if (dict->getType() == CCDictionary::kCCDictInt) {
                out.append(std::to_string((long long)element->getIntKey()));
            } else {
                appendEscaped(&out, element->getKey());
            }
            out.append("</key>\n");
            // A failed value leaves `out` half written; write hands out the text only when the
            // whole tree succeeded.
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

// Null on either side is unequal, even when both are null, and so is anything past kMaxDepth,
// which also ends cycles.
bool deepEqualAt(const CCObject* a, const CCObject* b, int depth) {
    if (depth > CCPlist::kMaxDepth || !a || !b) return false;
    auto da = dynamic_cast<const CCDictionary*>(a);
    auto db = dynamic_cast<const CCDictionary*>(b);
    if (da || db) {
        if (!da || !db || da->count() != db->count()) return false;
        std::size_t sa = 0, sb = 0;
        // Pairs are matched by position in each dictionary's slot walk, not looked up by key, and
        // both the string and the integer key must agree. The walk ends when either side runs out,
        // and is equal only if both ran out together.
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
    // Neither side is a container here, so scalars are compared through the first object's
    // isEqual.
    return a->isEqual(b);
}

} // namespace

CCObject* CCPlist::parse(const char* data, std::size_t size, std::string* error) {
    CCPlistDocument document;
    if (!document.parse(data, size, error)) return nullptr;
    return document.root().newObject();
}

// Because the document is thread_local, each thread reads with its own document and buffers.
CCObject* CCPlist::readFile(const std::string& path) {
    // One document serves file after file, keeping its buffers.
    thread_local CCPlistDocument document;
    if (!document.readFile(path)) return nullptr;
    CCObject* root = document.root().newObject();
    // clear drops the flat values once they are objects but keeps the buffers; the returned root
    // belongs to the caller, as arrayFromFile's release and autorelease show.
    document.clear();
    return root;
}

// Goes through CCDictionary's own loader, not through readFile.
CCDictionary* CCPlist::dictionaryFromFile(const std::string& path) {
    return CCDictionary::createWithContentsOfFile(path.c_str());
}

CCArray* CCPlist::arrayFromFile(const std::string& path) {
    CCObject* root = readFile(path);
    if (!root) return nullptr;
    // readFile's result is owned here: a root of the wrong kind is released, and an array is
    // autoreleased before it is returned.
    CCArray* list = dynamic_cast<CCArray*>(root);
    if (!list) {
        CCLog("[CCPlist] cannot read property list %s: its root is not an array", path.c_str());
        root->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

// The header and closing tag are written even on failure, but `*out` is replaced only on success
// and keeps its old text otherwise; `*error` is always set, empty on success.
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

// The text is built in full before the file is touched, so a tree that cannot be written leaves
// the file as it was.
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
