/*
 * Holds an enumerated attribute's selection as a pointer to an interned text, and its offered
 * choices as a shared, immutable list. Fixed lists go through sharedChoices, a hash-bucketed cache
 * that gives every attribute with an equal list the same shared_ptr. Lists built from the project
 * are owned by one attribute. Only the selected key is loaded, saved and copied; the choices are
 * never written or copied.
 */
#include "model/QNPAttributeEnum.h"

#include <unordered_map>

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"

using namespace cocos2d;

namespace {

using ChoiceList = std::shared_ptr<const QNPAttributeEnum::Choices>;

const qn::SharedText* nothingSelected() {
    // Interned once. The constructor points every new attribute at this empty text, and setDefault
    // tests for emptiness to tell that nothing is selected.
    static const qn::SharedText* const empty = &qn::sharedText("");
    return empty;
}

bool equal(const QNPAttributeEnum::Choices& list, QNPAttributeEnum::ChoiceTexts texts) {
    if (list.size() != texts.size()) return false;
    auto at = list.begin();
    for (const auto& text : texts) {
        // Compares key and label pair by pair in order; the sizes already match, so `at` never
        // runs past the end.
        if (at->first != text.first || at->second != text.second) return false;
        ++at;
    }
    return true;
}

/// The fixed choice lists of every enumerated attribute: models of a class offer the same lists,
/// and keep one copy of them between all their attributes. Main thread only, like the models.
ChoiceList sharedChoices(QNPAttributeEnum::ChoiceTexts texts) {
    // Allocated once and never deleted, so it stays usable during static destruction.
    static auto* lists = new std::unordered_map<std::uint32_t, std::vector<ChoiceList>>();
    std::uint32_t key = (std::uint32_t)texts.size();
    // Mixes the count with the text keys of each pair. Lists that collide only share a bucket, and
    // equal() tells them apart within it.
    for (const auto& text : texts) key = key * 31u + qn::textKey(text.first) + qn::textKey(text.second);
    std::vector<ChoiceList>& bucket = (*lists)[key];
    for (const ChoiceList& list : bucket)
        if (equal(*list, texts)) return list;
    auto made = std::make_shared<QNPAttributeEnum::Choices>();
    made->reserve(texts.size());
    for (const auto& text : texts) made->emplace_back(std::string(text.first), std::string(text.second));
    bucket.push_back(made);
    // Returns the stored pointer, so later callers with an equal list get this same copy.
    return bucket.back();
}

} // namespace

QNPAttributeEnum::QNPAttributeEnum() : QNPAttribute(kTypeEnum), m_selected(nothingSelected()) {}

void QNPAttributeEnum::setDefault(std::string_view value) {
    // Any selection already made, by load or set, wins over the default.
    if (!m_selected->text.empty()) return;
    m_selected = &qn::sharedText(value);
    changed();
}

void QNPAttributeEnum::set(std::string_view value) {
    m_selected = &qn::sharedText(value);
    changed();
}

const QNPAttributeEnum::Choices& QNPAttributeEnum::choices() const {
    static const Choices none;
    // Without choices the caller gets a static empty list, never a null reference.
    return m_choices ? *m_choices : none;
}

void QNPAttributeEnum::setChoices(ChoiceTexts choices) {
    m_choices = sharedChoices(choices);
}

void QNPAttributeEnum::setOwnChoices(Choices choices) {
    m_choices = std::make_shared<const Choices>(std::move(choices));
}

void QNPAttributeEnum::loadAttributes(const CCPlistView& value) {
    QNPAttribute::loadAttributes(value);
    // Replaces the selection and then notifies, as set does.
    m_selected = &qn::sharedText(qn::textFor(value, "selectedStringValue"));
    changed();
}

void QNPAttributeEnum::writeAttributes(CCDictionary* dict) {
    dict->setObject(CCString::create(m_selected->text), "selectedStringValue");
}

void QNPAttributeEnum::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    // Only the selection is copied; this attribute keeps its own choices.
    if (auto* that = dynamic_cast<QNPAttributeEnum*>(other)) m_selected = that->m_selected;
}
