/*
 * Small helpers that read and write the text values of stored dictionaries and plist views, and
 * turn text into numbers, flags and points.
 */
#include "model/QNDataText.h"

#include "framework/CCObjectCast.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

using namespace cocos2d;

namespace qn {
namespace {
// Returned by reference, so the empty answer outlives each call.
const std::string kEmpty;
} // namespace

const std::string& textFor(CCDictionary* dict, const char* key) {
    if (!dict) return kEmpty;
    auto* text = ccObjectCast<CCString>(dict->objectForKey(key));
    return text ? text->getString() : kEmpty;
}

bool isPresent(CCDictionary* dict, const char* key) {
    // A key stored as "" counts as absent, as does a value that is not a string.
    return !textFor(dict, key).empty();
}

unsigned int uintOf(const CCPlistView& value) {
    return ccTextToUInt(value.text().data());
}

float floatOf(const CCPlistView& value) {
    return ccTextToFloat(value.text().data());
}

bool textToBool(std::string_view text) {
    // Anything other than "", "0" or "false" is true, so "no" reads as true.
    return !(text.empty() || text == "0" || text == "false");
}

CCPoint textToPoint(const std::string& text) {
    return CCPointFromString(text.c_str());
}

void setText(CCDictionary* dict, const char* key, const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) length = 0;
    if (length >= (int)sizeof buffer) {
        // Very large numbers printed with %f can pass the buffer; format again at full length.
        std::string big((std::size_t)length + 1, '\0');
        // The argument list was used up by the first vsnprintf, so it is started again.
        va_start(args, format);
        vsnprintf(&big[0], big.size(), format, args);
        va_end(args);
        big.resize((std::size_t)length);
        dict->setObject(CCString::create(big), key);
        return;
    }
    dict->setObject(CCString::create(std::string(buffer, (std::size_t)length)), key);
}

void setPoint(CCDictionary* dict, const char* key, const CCPoint& point) {
    setText(dict, key, "{%.3f,%.3f}", point.x, point.y);
}

double randomUnit() {
    // Maps 0..RAND_MAX onto -1..1: 0 gives -1 and RAND_MAX gives 1.
    return std::rand() / (double)RAND_MAX * 2.0 - 1.0;
}

} // namespace qn
