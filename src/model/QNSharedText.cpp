#include "model/QNSharedText.h"

#include <cstring>
#include <deque>
#include <vector>

namespace qn {
namespace {

class TextPool {
public:
    TextPool() : m_slots(kInitialSlots, nullptr) {}

    const SharedText& find(std::string_view text) {
        const std::uint32_t key = textKey(text);
        std::size_t mask = m_slots.size() - 1;
        std::size_t i = key & mask;
        for (; m_slots[i]; i = (i + 1) & mask) {
            const SharedText* slot = m_slots[i];
            if (slot->key == key && slot->text == text) return *slot;
        }
        m_texts.push_back(SharedText{std::string(text), key});
        const SharedText* made = &m_texts.back();
        if ((m_texts.size() + 1) * 2 > m_slots.size()) {
            grow();
        } else {
            m_slots[i] = made;
        }
        return *made;
    }

private:
    static constexpr std::size_t kInitialSlots = 1024;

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
};

TextPool& pool() {
    static TextPool* made = new TextPool(); // outlives every model, even static ones
    return *made;
}

} // namespace

std::uint32_t textKey(std::string_view text) {
    const std::size_t length = text.size();
    const std::size_t part = length < 8 ? length : 8;
    std::uint64_t head = 0, tail = 0;
    if (part > 0) {
        std::memcpy(&head, text.data(), part);
        std::memcpy(&tail, text.data() + length - part, part);
    }
    const std::uint64_t mixed =
        (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (length * 0x165667B19E3779F9ull);
    return (std::uint32_t)(mixed >> 29) ^ (std::uint32_t)(mixed >> 3);
}

const SharedText& sharedText(std::string_view text) {
    return pool().find(text);
}

} // namespace qn
