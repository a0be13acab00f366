#include "model/QNModel.h"

#include "framework/CCObjectCast.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCDictionary.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeString.h"

using namespace cocos2d;

namespace {
constexpr std::size_t kTypicalAttributeCount = 24;

bool isShapeClass(std::string_view className) {
    return className == "QNModelPolygon" || className == "QNModelCircle";
}

/// A cheap summary of a dictionary's keys (two bits a key): attributes whose name keys miss it are
/// not looked up, which spares most lookups and most visits to the attributes themselves (a model
/// has many attributes, its dictionaries few keys).
class KeyFilter {
public:
    /// Summarises the keys of every entry of `dict`, or only of those whose value is a dictionary.
    KeyFilter(const CCPlistView& dict, bool dictionariesOnly) {
        for (const CCPlistEntry& entry : dict)
            if (!dictionariesOnly || entry.value.isDictionary()) m_bits |= bits(qn::textKey(entry.key));
    }
    bool empty() const { return m_bits == 0; }
    bool mayHold(std::uint32_t nameKey) const {
        const unsigned long long wanted = bits(nameKey);
        return (m_bits & wanted) == wanted;
    }

private:
    static unsigned long long bits(std::uint32_t nameKey) {
        return (1ull << (nameKey & 63u)) | (1ull << ((nameKey >> 6) & 63u));
    }
    unsigned long long m_bits = 0;
};

/// The attribute names of each class, by position (see m_classAttributeNames). Main thread only.
std::vector<const qn::SharedText*>& attributeNamesOfClass(const qn::SharedText* className) {
    static auto* names = new std::unordered_map<const qn::SharedText*, std::vector<const qn::SharedText*>>();
    return (*names)[className];
}

} // namespace

QNModel::QNModel(std::string_view className, std::string_view displayName)
    : m_className(&qn::sharedText(className)), m_classAttributeNames(&attributeNamesOfClass(m_className)),
      m_id(QNModelController::sharedModelController()->nextModelNumber()) {
    // Grow the lists once rather than step by step: to as many attributes as models of this class
    // have had, and at least to a typical count.
    const std::size_t expected = std::max(m_classAttributeNames->size(), kTypicalAttributeCount);
    m_attributes.reserve(expected);
    m_attributeKeys.reserve(expected);
    m_nameAttribute = static_cast<QNPAttributeString*>(addAttribute("Name", QNPAttribute::kTypeString));
    if (!displayName.empty()) m_nameAttribute->set(std::string(displayName));
}

QNModel::~QNModel() {
    for (QNPAttribute* attribute : m_attributes) attribute->release();
}

void QNModel::update(float dt) {
    for (QNPAttribute* attribute : m_attributes) attribute->update(dt);
}

bool QNModel::initWithDictionary(const CCPlistView& dict) {
    if (!dict) return false;
    setId(qn::uintFor(dict, "id"));
    const KeyFilter keys(dict, false); // every key: values that are not dictionaries are reported
    for (std::size_t i = m_attributes.size(); i-- > 0;) {
        if (!keys.mayHold(m_attributeKeys[i])) continue;
        QNPAttribute* attribute = m_attributes[i];
        const CCPlistView entry = dict.valueForKey(attribute->name());
        if (!entry) continue;
        if (entry.isDictionary())
            attribute->loadAttributes(entry);
        else
            CCLog("[QNModel] - %s %u: attribute \"%.60s\" is not a dictionary", className().c_str(), m_id,
                  attribute->name().c_str());
    }
    return true;
}

CCDictionary* QNModel::attributesDictionary() {
    CCDictionary* dict = CCDictionary::create();
    qn::setText(dict, "id", "%u", m_id);
    dict->setObject(CCString::create(className()), "className");
    for (QNPAttribute* attribute : m_attributes) {
        CCDictionary* value = attribute->attributesDictionary();
        if (value && value->count() > 0) dict->setObject(value, attribute->name());
    }
    return dict;
}

CCDictionary* QNModel::connectionsDictionary() {
    CCDictionary* dict = CCDictionary::create();
    qn::setText(dict, "id", "%u", m_id);
    for (QNPAttribute* attribute : m_attributes) {
        CCDictionary* value = attribute->connectionsDictionary();
        if (value && value->count() > 0) dict->setObject(value, attribute->name());
    }
    return dict;
}

void QNModel::initConnections(const CCPlistView& dict) {
    if (!dict) return;
    // Only dictionaries carry an attribute's connections; most entries of a model's connections
    // (its id, its list of components) are none, and then its attributes need no visit at all.
    const KeyFilter keys(dict, true);
    if (keys.empty()) return;
    for (std::size_t i = m_attributes.size(); i-- > 0;) {
        if (!keys.mayHold(m_attributeKeys[i])) continue;
        const CCPlistView value = dict.valueForKey(m_attributes[i]->name());
        if (value.isDictionary()) m_attributes[i]->loadConnections(value);
    }
}

void QNModel::setExcluded(bool excluded) {
    m_excluded = excluded;
}

void QNModel::remove() {
    if (m_removing) return;
    m_removing = true;
    QNModelController::sharedModelController()->removeModel(this);
    // Detaching may remove other models and change nothing in this list, but iterate a copy anyway.
    std::vector<QNPAttribute*> attributes = m_attributes;
    for (QNPAttribute* attribute : attributes) attribute->retain();
    for (QNPAttribute* attribute : attributes) {
        attribute->detach();
        attribute->release();
    }
    m_removing = false;
}

QNModel* QNModel::duplicate() {
    if (m_duplicating) {
        CCLog("[QNModel] - %s %u refers to itself; not duplicated again", className().c_str(), m_id);
        return nullptr;
    }
    m_duplicating = true;
    QNModel* copy = createEmptyCopy();
    if (!copy) {
        m_duplicating = false;
        return nullptr;
    }
    if (isShapeClass(copy->className())) {
        // Shapes belong to their attribute and are never registered.
        copy->autorelease();
    } else {
        QNModelController::sharedModelController()->addRuntimeModel(copy);
    }
    copy->copyFrom(this);
    m_duplicating = false;
    return copy;
}

QNModel* QNModel::createEmptyCopy() const {
    return new QNModel(className(), "");
}

void QNModel::copyFrom(QNModel* other) {
    if (!other || other == this) return;
    const std::size_t count = m_attributes.size();
    for (std::size_t i = 0; i < count; ++i) {
        QNPAttribute* theirs = other->attributeAt((int)i);
        QNPAttribute* mine = m_attributes[i];
        // A missing counterpart, or one of another type, has nothing to give.
        if (!theirs || theirs->type() != mine->type()) continue;
        mine->copyFrom(theirs);
    }
}

void QNModel::attributeChanged(QNPAttribute* attribute) {
    (void)attribute;
}

void QNModel::attributeNotice(QNPAttribute* attribute) {
    (void)attribute;
}

void QNModel::attributeNoticeAgain(QNPAttribute* attribute) {
    (void)attribute;
}

void QNModel::setStandalone(bool standalone) {
    (void)standalone;
}

bool QNModel::isLooped() const {
    return true;
}

QNPAttribute* QNModel::addAttribute(std::string_view name, int type, int flags, QNPAttributeGroup* group,
                                    int role) {
    QNPAttribute* attribute = QNPAttribute::newAttribute(this, type, flags);
    if (!attribute) return nullptr;
    std::vector<const qn::SharedText*>& known = *m_classAttributeNames;
    const std::size_t index = m_attributes.size();
    const qn::SharedText* shared = nullptr;
    if (index < known.size() && qn::sameText(known[index]->text, name)) shared = known[index];
    if (!shared) {
        shared = &qn::sharedText(name);
        if (index == known.size()) known.push_back(shared);
    }
    attribute->m_name = shared; // keyed here, not again through setName
    m_attributeKeys.push_back(shared->key);
    attribute->setRole(role);
    m_attributes.push_back(attribute); // the list keeps the reference newAttribute gave
    if (group) group->addChild(attribute);
    return attribute;
}

QNPAttribute* QNModel::attributeAt(int index) const {
    if (index < 0 || index >= (int)m_attributes.size()) return nullptr;
    return m_attributes[(std::size_t)index];
}

QNPAttribute* QNModel::attributeNamed(std::string_view name) const {
    // Looked up by literal names on paths that run every frame: a view builds no string for them.
    for (QNPAttribute* attribute : m_attributes)
        if (attribute->name() == name) return attribute;
    return nullptr;
}

int QNModel::indexOfAttribute(const QNPAttribute* attribute) const {
    auto it = std::find(m_attributes.begin(), m_attributes.end(), attribute);
    return it == m_attributes.end() ? -1 : (int)(it - m_attributes.begin());
}

void QNModel::moveAttribute(QNPAttribute* attribute, int index) {
    const int from = indexOfAttribute(attribute);
    if (from < 0) return;
    const std::uint32_t key = m_attributeKeys[(std::size_t)from];
    m_attributes.erase(m_attributes.begin() + from);
    m_attributeKeys.erase(m_attributeKeys.begin() + from);
    const int to = std::max(0, std::min(index, (int)m_attributes.size()));
    m_attributes.insert(m_attributes.begin() + to, attribute);
    m_attributeKeys.insert(m_attributeKeys.begin() + to, key);
}

void QNModel::setId(unsigned int id) {
    if (id == m_id) return;
    const unsigned int oldId = m_id;
    m_id = id;
    if (m_registered) QNModelController::sharedModelController()->changeModelId(this, oldId);
}

void QNModel::attributeRenamed(const QNPAttribute* attribute) {
    const int index = indexOfAttribute(attribute);
    if (index >= 0) m_attributeKeys[(std::size_t)index] = attribute->nameKey();
}

std::string QNModel::displayName() const {
    return m_nameAttribute->value();
}

void QNModel::setDisplayName(const std::string& text) {
    m_nameAttribute->set(text);
}
