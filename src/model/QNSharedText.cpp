#include "model/QNSharedText.h"

#include <cstring>
#include <deque>
#include <vector>

namespace qn {
namespace {

class TextPool {
public:
    TextPool() : m_slots(kInitialSlots, nullptr) {}

    const SharedText* find(std::string_view text, bool make) {
        // Most texts asked for are the same few literals over and over (class names, default
        // choices): a small table by the text's address answers those without hashing the text.
        // What it holds is still compared with the text, so a reused buffer is never mistaken.
        const SharedText*& recent = m_recent[recentSlot(text)];
        if (recent && sameText(recent->text, text)) return recent;
        const SharedText* found = search(text, make);
        if (found) recent = found;
        return found;
    }

private:
    static constexpr std::size_t kInitialSlots = 1024;
    static constexpr std::size_t kRecentSlots = 256;

    static std::size_t recentSlot(std::string_view text) {
        const auto address = (std::uintptr_t)text.data();
        return ((address >> 3) ^ (address >> 11) ^ text.size()) & (kRecentSlots - 1);
    }

    const SharedText* search(std::string_view text, bool make) {
        const std::uint32_t key = textKey(text);
        std::size_t mask = m_slots.size() - 1;
        std::size_t i = key & mask;
        for (; m_slots[i]; i = (i + 1) & mask) {
            const SharedText* slot = m_slots[i];
            if (slot->key == key && sameText(slot->text, text)) return slot;
        }
        if (!make) return nullptr;
        m_texts.push_back(SharedText{std::string(text), key});
        const SharedText* made = &m_texts.back();
        if ((m_texts.size() + 1) * 2 > m_slots.size()) {
            grow();
        } else {
            m_slots[i] = made;
        }
        return made;
    }

    // Doubles the table and places every text again, the newest included.
    void grow() {
        std::vector<const SharedText*> slots(m_slots.size() * 2, nullptr);
        const std::size_t mask = slots.size() - 1;
        for (const SharedText& text : m_texts) {
            std::size_t i = text.key & mask;
            while (slots[i]) i = (i + 1) & mask;
            slots[i] = &text;
        }
        m_slots.swap(slots);
    }

    std::deque<SharedText> m_texts; // a deque keeps every text where it was made
    std::vector<const SharedText*> m_slots;
    const SharedText* m_recent[kRecentSlots] = {};
};

TextPool& pool() {
    static TextPool* made = new TextPool(); // outlives every model, even static ones
    return *made;
}

} // namespace

std::uint32_t textKey(std::string_view text) {
    const std::size_t length = text.size();
    const char* bytes = text.data();
    // The first and last eight bytes (overlapping in shorter texts), read in whole words.
    std::uint64_t head = 0, tail = 0;
    if (length >= 8) {
        std::memcpy(&head, bytes, 8);
        std::memcpy(&tail, bytes + length - 8, 8);
    } else if (length >= 4) {
        std::uint32_t first = 0, last = 0;
        std::memcpy(&first, bytes, 4);
        std::memcpy(&last, bytes + length - 4, 4);
        head = first;
        tail = last;
    } else if (length > 0) {
        head = (std::uint64_t)(unsigned char)bytes[0] | (std::uint64_t)(unsigned char)bytes[length / 2] << 8 |
               (std::uint64_t)(unsigned char)bytes[length - 1] << 16;
    }
    std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ length;
    // A product's low bits depend only on its factors' low bits, that is on the first characters:
    // fold the high half down and multiply once more, so that every bit of the key is well mixed
    // (tables and filters take the low bits).
    mixed ^= mixed >> 32;
    mixed *= 0xD6E8FEB86659FD93ull;
    return (std::uint32_t)(mixed >> 32);
}

const SharedText& sharedText(std::string_view text) {
    return *pool().find(text, true);
}

const SharedText* findSharedText(std::string_view text) {
    return pool().find(text, false);
}

} // namespace qn
