/*
 * Models one level section: float attributes for its distances and cooldown, a few flags, a parent
 * screen id, and retained child models and linkers. Flags and parent go out through the attributes
 * dictionary. Children and linkers go out as ids through the connections dictionary, which
 * initConnections resolves through the shared model controller. Each section also holds a sibling
 * index, which is its position among the sections of the same parent in the controller's class
 * list. A cache computes that index and rebuilds it when the registry version or the parent
 * version changes. clone inserts a copy right after the original and points the copied linkers at
 * the copied children.
 */
#include "world/QNModelLevelSection.h"

#include "framework/CCObjectCast.h"

#include <algorithm>
#include <unordered_map>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeFloat.h"
#include "world/QNModelLinker.h"

using namespace cocos2d;

namespace {
// Registers the attribute on the model, gives it its default value, and returns it so the
// constructor can keep it.
QNPAttributeFloat* addFloat(QNModel* model, const char* name, float initial) {
    auto* attribute = static_cast<QNPAttributeFloat*>(model->addAttribute(name, QNPAttribute::kTypeFloat));
    attribute->setDefault(initial);
    return attribute;
}

// Bumped whenever a section changes its parent, so that cached sibling positions are recomputed.
unsigned long long g_parentsVersion = 0;

/// Each registered section's position among the sections of the same parent, counted over the
/// class list in one pass and kept until the registry or a parent changes: asking section by
/// section would walk the whole list once per section.
int cachedSiblingIndex(const QNModelLevelSection* section) {
    static unsigned long long registryVersion = ~0ull, parentsVersion = ~0ull;
    static std::unordered_map<const QNModelLevelSection*, int> positions;
    QNModelController* controller = QNModelController::sharedModelController();
    // The cache is rebuilt when the controller's registry or any section's parent has changed
    // since the last build.
    if (registryVersion != controller->registryVersion() || parentsVersion != g_parentsVersion) {
        positions.clear();
        std::unordered_map<int, int> perParent;
        for (QNModel* model : controller->modelListOfClass("QNModelLevelSection")) {
            auto* each = ccObjectCast<QNModelLevelSection>(model);
            // perParent hands out 0, 1, 2 and so on per parent, in list order. For example, A
            // (parent 5), B (parent 7) and C (parent 5) get 0, 0 and 1. emplace keeps the first
            // index if a section appears twice.
            if (each) positions.emplace(each, perParent[each->parentScreenId()]++);
        }
        registryVersion = controller->registryVersion();
        parentsVersion = g_parentsVersion;
    }
    auto found = positions.find(section);
    if (found != positions.end()) return found->second;
    // Not registered: it comes after every registered sibling.
    int count = 0;
    // For example, an unregistered section of parent 5, alongside registered siblings 0 and 1 of
    // parent 5, gets 2.
    for (const auto& entry : positions)
        if (entry.first->parentScreenId() == section->parentScreenId()) ++count;
    return count;
}
} // namespace

void QNModelLevelSection::setParentScreenId(int id) {
    // Only a real change bumps the version, so setting the same id again keeps the sibling cache
    // valid.
    if (id != m_parentScreenId) ++g_parentsVersion;
    m_parentScreenId = id;
}

QNModelLevelSection::QNModelLevelSection() : QNModel("QNModelLevelSection", "Untitled") {
    m_startDistance = addFloat(this, "Start Distance", 0.0f);
    m_endDistance = addFloat(this, "End Distance", -1.0f);
    m_width = addFloat(this, "Width", 0.0f); // shown as "Scene Distance" in the editor
    m_playCooldown = addFloat(this, "Play Cooldown", 0.0f);
}

QNModelLevelSection::~QNModelLevelSection() {
    // This releases what addChild and addChildLinker retained, once for each stored entry.
    for (QNModel* child : m_children) child->release();
    for (QNModelLinker* linker : m_childLinkers) linker->release();
}

bool QNModelLevelSection::initWithDictionary(const CCPlistView& dict) {
    if (!QNModel::initWithDictionary(dict)) return false;
    // Each flag is read only when its key is present, so a dictionary without it leaves the
    // current value.
    if (qn::isPresent(dict, "initSection"))
        m_initSection = ccTextToBool(qn::textFor(dict, "initSection").data());
    if (qn::isPresent(dict, "muted")) m_muted = ccTextToBool(qn::textFor(dict, "muted").data());
    if (qn::isPresent(dict, "solo")) m_solo = ccTextToBool(qn::textFor(dict, "solo").data());
    if (qn::isPresent(dict, "parentScreenId"))
        setParentScreenId(qn::intFor(dict, "parentScreenId"));
    return true;
}

CCDictionary* QNModelLevelSection::attributesDictionary() {
    CCDictionary* dict = QNModel::attributesDictionary();
    // The flags are written as the text 1 or 0.
    qn::setText(dict, "initSection", "%d", m_initSection ? 1 : 0);
    qn::setText(dict, "muted", "%d", m_muted ? 1 : 0);
    qn::setText(dict, "solo", "%d", m_solo ? 1 : 0);
    qn::setText(dict, "parentScreenId", "%d", m_parentScreenId);
    return dict;
}

CCDictionary* QNModelLevelSection::connectionsDictionary() {
    CCDictionary* dict = QNModel::connectionsDictionary();
    CCArray* children = CCArray::createWithCapacity((unsigned int)m_children.size());
    // Children and linkers are stored as decimal id strings, which initConnections turns back into
    // models through the controller.
    for (QNModel* child : m_children) children->addObject(CCString::createWithFormat("%u", child->id()));
    dict->setObject(children, "children");
    CCArray* linkers = CCArray::createWithCapacity((unsigned int)m_childLinkers.size());
    for (QNModelLinker* linker : m_childLinkers)
        linkers->addObject(CCString::createWithFormat("%u", linker->id()));
    dict->setObject(linkers, "childLinkers");
    return dict;
}

void QNModelLevelSection::initConnections(const CCPlistView& dict) {
    QNModel::initConnections(dict);
    QNModelController* controller = QNModelController::sharedModelController();
    // addChild ignores null, the section itself and repeats, so a dangling or repeated id adds
    // nothing.
    qn::forEachId(dict.valueForKey("children"), [&](unsigned int id) { addChild(controller->modelById(id)); });
    qn::forEachId(dict.valueForKey("childLinkers"), [&](unsigned int linkerId) {
        QNModel* model = controller->modelById(linkerId);
        // A dangling id or one naming another kind of model is no linker: skip it.
        if (auto* linker = dynamic_cast<QNModelLinker*>(model))
            addChildLinker(linker);
        else if (model)
            CCLog("[QNModelLevelSection] - %u: linker %u is a %s; skipped", id(), model->id(),
                  model->className().c_str());
    });
    // The index is taken once the connections have been read. It is set again only here and in
    // clone.
    m_siblingIndex = cachedSiblingIndex(this);
}

void QNModelLevelSection::setExcluded(bool excluded) {
    QNModel::setExcluded(excluded);
    // Each child follows the section's excluded state.
    for (QNModel* child : m_children) child->setExcluded(excluded);
}

std::vector<QNModelLevelSection*> QNModelLevelSection::sectionsOfWorld(int worldId) {
    std::vector<QNModelLevelSection*> sections;
    for (QNModel* model :
         QNModelController::sharedModelController()->modelListOfClass("QNModelLevelSection")) {
        auto* section = ccObjectCast<QNModelLevelSection>(model);
        // The result keeps class-list order and leaves out excluded sections, even when their
        // parent matches.
        if (section && section->m_parentScreenId == worldId && !section->isExcluded())
            sections.push_back(section);
    }
    return sections;
}

QNModelLevelSection* QNModelLevelSection::clone() {
    QNModelController* controller = QNModelController::sharedModelController();
    auto* copy = new QNModelLevelSection();
    // A free id, so that the controller takes the copy at its place in the class list.
    while (controller->modelById(copy->id())) copy->setId(copy->id() + 1);
    const int index = controller->indexWithinClass(this);
    // -1 is passed when the original has no index in its class.
    controller->addModel(copy, index >= 0 ? index + 1 : -1);
    copy->setStartDistance(startDistance());
    copy->setEndDistance(endDistance());
    copy->setWidth(width());
    copy->setPlayCooldown(playCooldown());
    copy->setParentScreenId(m_parentScreenId);
    // The flags belong to the section as much as its distances: a copy plays the same way.
    copy->m_initSection = m_initSection;
    copy->m_muted = m_muted;
    copy->m_solo = m_solo;
    // This maps each original child to its duplicate so that the linkers below can be pointed at
    // the copies. A child whose duplicate() returns null is left out.
    std::unordered_map<QNModel*, QNModel*> clones;
    for (QNModel* child : m_children) {
        QNModel* childCopy = child->duplicate();
        if (!childCopy) continue;
        clones[child] = childCopy;
        copy->addChild(childCopy);
    }
    for (QNModelLinker* linker : m_childLinkers) {
        auto a = clones.find(linker->objectA()), b = clones.find(linker->objectB());
        // A linker is copied only when both its ends are children that were duplicated. A linker
        // reaching outside the section, or one with a null end, is dropped.
        if (!linker->objectA() || !linker->objectB() || a == clones.end() || b == clones.end()) continue;
        auto* linkerCopy = dynamic_cast<QNModelLinker*>(linker->duplicate());
        if (!linkerCopy) continue;
        linkerCopy->setObjectA(a->second);
        linkerCopy->setObjectB(b->second);
        copy->addChildLinker(linkerCopy);
    }
    // The index is counted directly instead of through the cache: it is the number of same-parent
    // sections before the copy. With the original at index 1, the copy placed right after it gets
    // 2.
    copy->m_siblingIndex = 0;
    for (QNModel* model : controller->modelListOfClass("QNModelLevelSection")) {
        if (model == copy) break;
        auto* section = ccObjectCast<QNModelLevelSection>(model);
        if (section && section->m_parentScreenId == m_parentScreenId) ++copy->m_siblingIndex;
    }
    return copy;
}

float QNModelLevelSection::startDistance() const {
    return m_startDistance->value();
}
float QNModelLevelSection::endDistance() const {
    return m_endDistance->value();
}
float QNModelLevelSection::width() const {
    return m_width->value();
}
float QNModelLevelSection::playCooldown() const {
    return m_playCooldown->value();
}
void QNModelLevelSection::setStartDistance(float value) {
    // Setters write through the attribute objects registered in the constructor, so the getters
    // and the saved attributes read the same values.
    m_startDistance->set(value, true);
}
void QNModelLevelSection::setEndDistance(float value) {
    m_endDistance->set(value, true);
}
void QNModelLevelSection::setWidth(float value) {
    m_width->set(value, true);
}
void QNModelLevelSection::setPlayCooldown(float value) {
    m_playCooldown->set(value, true);
}

void QNModelLevelSection::addChild(QNModel* child) {
    // Null, the section itself and a child already present are ignored. This way each child is
    // retained once, and the destructor's single release balances it.
    if (!child || child == this || std::find(m_children.begin(), m_children.end(), child) != m_children.end())
        return;
    child->retain();
    m_children.push_back(child);
}

void QNModelLevelSection::addChildLinker(QNModelLinker* linker) {
    // Linkers follow the same rule: null and repeats are ignored, and each stored linker is
    // retained once.
    if (!linker || std::find(m_childLinkers.begin(), m_childLinkers.end(), linker) != m_childLinkers.end())
        return;
    linker->retain();
    m_childLinkers.push_back(linker);
}
