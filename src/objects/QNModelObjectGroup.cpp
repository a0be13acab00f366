/*
 * Keeps a group's members as saved ids and turns them into model pointers only when asked. Both
 * init paths fill the id list through readIds, and attributesDictionary writes it back. Any change
 * to the ids (reading, copying, addMember) clears m_resolved. Each const query then calls resolve
 * first, which rebuilds the member vector, the pointer and id sets and the character flag from the
 * model controller. The sort settings are read straight from the attributes added in the
 * constructor.
 */
#include "objects/QNModelObjectGroup.h"

#include <algorithm>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"

using namespace cocos2d;

// "Is Group Expanded" defaults to true but is kept in no field, so it is reached only through the
// attribute list.
QNModelObjectGroup::QNModelObjectGroup() : QNModelObject("QNModelObjectGroup", "Untitled") {
    m_autoSort =
        static_cast<QNPAttributeBoolean*>(addAttribute("Auto Depth Sorting", QNPAttribute::kTypeBoolean));
    m_direction = static_cast<QNPAttributeEnum*>(addAttribute("Sort Direction", QNPAttribute::kTypeEnum));
    m_direction->setChoices({{"gAxisX", "X Axis"}, {"gAxisY", "Y Axis"}});
    m_direction->setDefault("gAxisX");
    m_order = static_cast<QNPAttributeEnum*>(addAttribute("Sort Order", QNPAttribute::kTypeEnum));
    m_order->setChoices({{"gSortAsc", "Ascending"}, {"gSortDesc", "Descending"}});
    m_order->setDefault("gSortAsc");
    static_cast<QNPAttributeBoolean*>(addAttribute("Is Group Expanded", QNPAttribute::kTypeBoolean))
        ->setDefault(true);
}

void QNModelObjectGroup::readIds(const CCPlistView& dict) {
    const CCPlistView list = dict.valueForKey("objects");
    // A missing or non-array "objects" keeps the ids already held, so initConnections without the
    // key does not erase ids read by initWithDictionary.
    if (!list.isArray()) return;
    m_ids.clear();
    qn::forEachId(list, [this](unsigned int id) { m_ids.push_back(id); });
    // Clearing the flag makes the next query rebuild the members from the new ids.
    m_resolved = false;
}

bool QNModelObjectGroup::initWithDictionary(const CCPlistView& dict) {
    if (!QNModelObject::initWithDictionary(dict)) return false;
    readIds(dict);
    return true;
}

void QNModelObjectGroup::initConnections(const CCPlistView& dict) {
    QNModelObject::initConnections(dict);
    readIds(dict);
}

CCDictionary* QNModelObjectGroup::attributesDictionary() {
    CCDictionary* dict = QNModelObject::attributesDictionary();
    CCArray* list = CCArray::create();
    // Ids are saved as decimal strings in m_ids order, for example 42 as "42", including ids that
    // did not resolve, so they survive a save.
    for (unsigned int id : m_ids) list->addObject(CCString::createWithFormat("%u", id));
    dict->setObject(list, "objects");
    return dict;
}

void QNModelObjectGroup::copyFrom(QNModel* other) {
    QNModelObject::copyFrom(other);
    auto* that = dynamic_cast<QNModelObjectGroup*>(other);
    // Only the ids are copied; the copy resolves them again through the controller on first use.
    if (!that || that == this) return;
    m_ids = that->m_ids;
    m_resolved = false;
}

bool QNModelObjectGroup::autoDepthSorting() const {
    return m_autoSort->value();
}
bool QNModelObjectGroup::sortsAlongY() const {
    return m_direction->isSelected("gAxisY");
}
bool QNModelObjectGroup::sortsAscending() const {
    // Any key other than "gSortDesc", an unknown one included, counts as ascending.
    return !m_order->isSelected("gSortDesc");
}

void QNModelObjectGroup::resolve() const {
    if (m_resolved) return;
    m_resolved = true;
    m_members.clear();
    m_memberSet.clear();
    m_memberIds.clear();
    m_containsCharacter = false;
    QNModelController* controller = QNModelController::sharedModelController();
    for (unsigned int id : m_ids) {
        QNModel* model = controller->modelById(id);
        // Ids that name no model, and the group itself, are skipped.
        if (!model || model == this) continue;
        // A model listed twice is kept once, at its first place: ids {5, 7, 5} give members [5,
        // 7].
        if (!m_memberSet.insert(model).second) continue;
        m_members.push_back(model);
        m_memberIds.insert(model->id());
        if (model->hasClassName("QNModelObjectAssetCharacter")) m_containsCharacter = true;
    }
}

const std::vector<QNModel*>& QNModelObjectGroup::members() const {
    resolve();
    return m_members;
}

bool QNModelObjectGroup::isMember(const QNModel* model) const {
    resolve();
    return model && m_memberSet.count(model) != 0;
}

bool QNModelObjectGroup::containsCharacter() const {
    resolve();
    return m_containsCharacter;
}

// The id is appended even when already present; resolve drops the repeat from the members, but the
// saved list keeps both.
void QNModelObjectGroup::addMember(QNModel* model) {
    if (!model) return;
    m_ids.push_back(model->id());
    m_resolved = false;
}

bool QNModelObjectGroup::hasMemberId(unsigned int id) const {
    resolve();
    return m_memberIds.count(id) != 0;
}
