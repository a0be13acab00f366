#pragma once
// Texts that many models repeat — attribute names, class names, enumerated choices — kept once for
// the program's life. A model holds a pointer to the shared copy instead of a string of its own, so
// building twenty thousand models does not build hundreds of thousands of equal strings.
//
// Models are built and read on the main thread only, and so is this pool.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qn {

/// One shared text and its key (see textKey). Never moves or changes once made.
struct SharedText {
    std::string text;
    std::uint32_t key;
};

/// A cheap key of `text`: its length and its first and last eight bytes, mixed. No loop over the
/// characters, and names that share beginnings (such as "Image ...") still spread well.
std::uint32_t textKey(std::string_view text);

/// Whether two texts are equal, compared a word at a time: quicker than a call to memcmp for the
/// short names compared while models are built.
inline bool sameText(std::string_view a, std::string_view b) {
    const std::size_t length = a.size();
    if (length != b.size()) return false;
    std::size_t at = 0;
    for (; at + 8 <= length; at += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + at, 8);
        std::memcpy(&y, b.data() + at, 8);
        if (x != y) return false;
    }
    for (; at < length; ++at)
        if (a[at] != b[at]) return false;
    return true;
}

/// The shared copy of `text`, made on first use.
const SharedText& sharedText(std::string_view text);
/// The shared copy of `text` when one was made, or nullptr (makes none).
const SharedText* findSharedText(std::string_view text);

} // namespace qn
