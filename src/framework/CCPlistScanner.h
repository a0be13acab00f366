#pragma once
// The fast path of CCPlistDocument: one pass over the bytes of a property list, laying its values out
// as items with no XML tree in between. It reads only the plain documents data files are written
// as, and gives up on anything else (comments, CDATA, other encodings, carriage returns in texts,
// anything malformed or deeper than CCPlist::kMaxDepth); the document then parses the untouched
// bytes the general way, which also words every error. Whatever it accepts lays out exactly the
// items the general way would.
//
// Internal to the framework and its tests.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/CCPlistView.h"

namespace cocos2d {

/// Lays out the property list in `bytes[0, size)` as `items` (cleared first). `bytes[size]` must be
/// a NUL. Texts are decoded in place and NUL-terminated there, so the items point into `bytes`.
/// False when the document holds anything this path does not read; `bytes` may then have been
/// changed and `items` holds nothing useful.
bool scanPlist(char* bytes, std::size_t size, std::vector<CCPlistItem>& items);

/// Whether the dictionary at `items[index]`, whose `count` entries end the vector, writes a key
/// more than once.
bool plistHasRepeatedKeys(const std::vector<CCPlistItem>& items, std::size_t index, std::size_t count);

/// Appends the item of one value (stored under `key` in a dictionary, or nullptr) and lays out its
/// subtree through `fill(index)`, then closes the item's span. False when `fill` fails.
template <typename Fill>
bool appendPlistValue(std::vector<CCPlistItem>& items, const char* key, std::size_t keyLength, Fill fill) {
    const std::size_t index = items.size();
    items.emplace_back();
    items[index].key = key;
    items[index].keyLength = (std::uint32_t)keyLength;
    if (!fill(index)) return false;
    items[index].span = (std::uint32_t)(items.size() - index);
    return true;
}

/// Test switch: with false, documents skip the fast path and always parse the general way.
void setPlistScannerEnabled(bool enabled);

} // namespace cocos2d
