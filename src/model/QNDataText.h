#pragma once
// Reading and writing the scalar values of model and attribute dictionaries. Every scalar in a data
// file is a string; these helpers give the conversions the attributes share.

#include <string>
#include <string_view>

#include "framework/CCDictionary.h"
#include "framework/CCPlistView.h"
#include "framework/CCGeometry.h"
#include "framework/CCString.h"

namespace qn {

/// The text under `key` ("" when absent or not a string). `dict` may be nullptr.
const std::string& textFor(cocos2d::CCDictionary* dict, const char* key);
/// True when `key` holds a non-empty string.
bool isPresent(cocos2d::CCDictionary* dict, const char* key);

/// The data files' boolean rule: false for "", "0" and "false", true for any other text.
bool textToBool(std::string_view text);

// Read for every attribute of every model loaded: inline, with the keys' lengths known where
// they are written.

/// The text under `key` of a data value ("" when absent or not a text), NUL-terminated.
inline std::string_view textFor(const cocos2d::CCPlistView& dict, std::string_view key) {
    return dict.textForKey(key);
}
/// True when `key` holds a non-empty text.
inline bool isPresent(const cocos2d::CCPlistView& dict, std::string_view key) {
    return !dict.textForKey(key).empty();
}
/// The text under `key` read as a number, a boolean (the data files' rule) or a point; zero,
/// false and (0, 0) when absent. The view's texts end with a NUL, so the C-string conversions read
/// them in place.
inline float floatFor(const cocos2d::CCPlistView& dict, std::string_view key) {
    return cocos2d::ccTextToFloat(dict.textForKey(key).data());
}
inline int intFor(const cocos2d::CCPlistView& dict, std::string_view key) {
    return cocos2d::ccTextToInt(dict.textForKey(key).data());
}
inline unsigned int uintFor(const cocos2d::CCPlistView& dict, std::string_view key) {
    return cocos2d::ccTextToUInt(dict.textForKey(key).data());
}
inline bool boolFor(const cocos2d::CCPlistView& dict, std::string_view key) {
    return textToBool(dict.textForKey(key));
}
inline cocos2d::CCPoint pointFor(const cocos2d::CCPlistView& dict, std::string_view key) {
    return cocos2d::CCPointFromString(dict.textForKey(key).data());
}

/// A text value read as a number (0 for containers, nothing and other text).
unsigned int uintOf(const cocos2d::CCPlistView& value);
float floatOf(const cocos2d::CCPlistView& value);

/// Calls `visit` with each id of a list of model ids (texts; other items are skipped). Nothing
/// happens when `list` is not an array.
template <typename Visit> void forEachId(const cocos2d::CCPlistView& list, Visit visit) {
    if (!list.isArray()) return;
    for (const cocos2d::CCPlistEntry& item : list) {
        if (item.value.isText()) visit(uintOf(item.value));
    }
}

/// The data files' point form "{x,y}"; (0, 0) for anything else.
cocos2d::CCPoint textToPoint(const std::string& text);

/// Stores printf-formatted text under `key`.
void setText(cocos2d::CCDictionary* dict, const char* key, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// Stores a point as "{%.3f,%.3f}".
void setPoint(cocos2d::CCDictionary* dict, const char* key, const cocos2d::CCPoint& point);

/// A uniform random number in [-1, 1] from rand(), whatever the platform's RAND_MAX.
double randomUnit();

} // namespace qn
