/*
 * Runtime side of an object group. It finds its members among the game layer's children whenever
 * it needs them: by model, by an instance id carried as the tag, or as any character when the
 * group holds one. Its box is the union of the live members' boxes. Each update re-stacks the
 * members' z orders by position along one axis, starting from the lowest z order they already had.
 */
#include "objects/QNPObjectGroup.h"

#include <algorithm>

#include "framework/CCArray.h"
#include "objects/QNModelObjectGroup.h"

using namespace cocos2d;

namespace {
/// Side of the box around a group none of whose members is in the game layer.
constexpr float kDefaultBoundsSide = 100.0f;
} // namespace

// Returns an autoreleased group, so a caller that keeps it must retain it.
QNPObjectGroup* QNPObjectGroup::create(QNModelObjectGroup* model) {
    if (!model) return nullptr;
    auto* group = new QNPObjectGroup(model);
    group->autorelease();
    return group;
}

// This retain is balanced by the release in the destructor.
QNPObjectGroup::QNPObjectGroup(QNModelObjectGroup* model) : m_groupModel(model) {
    CC_SAFE_RETAIN(m_groupModel);
    m_kind = kKindGroup;
}

QNPObjectGroup::~QNPObjectGroup() {
    CC_SAFE_RELEASE(m_groupModel);
}

QNModel* QNPObjectGroup::model() const {
    return m_groupModel;
}

void QNPObjectGroup::update(float dt) {
    QNPObject::update(dt);
    sortDepths();
}

// The group itself and null are never members, so the group cannot sort or bound itself.
bool QNPObjectGroup::isMemberObject(QNPObject* object) const {
    if (!object || object == this) return false;
    // Objects placed through an instance carry the instance's id as their tag.
    return m_groupModel->isMember(object->model()) ||
           (object->getTag() > 0 && m_groupModel->hasMemberId((unsigned int)object->getTag())) ||
           (m_groupModel->containsCharacter() && object->kind() == kKindCharacter);
}

CCRect QNPObjectGroup::boundingBox() {
    bool any = false;
    CCRect bounds;
    CCArray* children = m_gameLayer ? m_gameLayer->getChildren() : nullptr;
    if (m_groupModel && children)
        for (CCObject* o : children->data()) {
            auto* object = dynamic_cast<QNPObject*>(o);
            // Destroyed members are left out, so a dying member no longer stretches the box.
            if (!isMemberObject(object) || object->state() == kStateDestroyed) continue;
            const CCRect box = object->boundingBox();
            bounds = any ? bounds.unionWithRect(box) : box;
            any = true;
        }
    if (any) return bounds;
    const CCPoint at = m_sectionOffset + (m_groupModel ? m_groupModel->position() : CCPointZero);
    return CCRect(at.x - kDefaultBoundsSide / 2, at.y - kDefaultBoundsSide / 2, kDefaultBoundsSide,
                  kDefaultBoundsSide);
}

void QNPObjectGroup::sortDepths() {
    if (!m_groupModel || !m_gameLayer || !m_groupModel->autoDepthSorting()) return;
    if (m_groupModel->members().size() <= 1) return;
    m_scratch.clear();
    // The members found replace this start value with their minimum z order, unless every one is
    // at 10000 or above. The sorted members then take consecutive orders from that minimum; for
    // example, members at z 5, 9 and 7 end up with 5, 6 and 7 in sorted order.
    int lowest = 10000;
    for (CCObject* o : m_gameLayer->getChildren()->data()) {
        auto* object = dynamic_cast<QNPObject*>(o);
        if (!isMemberObject(object)) continue;
        m_scratch.push_back(object);
        lowest = std::min(lowest, object->getZOrder());
    }
    // The model's member count can differ from the members actually on the layer, so the count is
    // checked again.
    if (m_scratch.size() <= 1) return;
    const bool alongY = m_groupModel->sortsAlongY();
    const bool ascending = m_groupModel->sortsAscending();
    // "Ascending" draws the greatest coordinate first (lowest z order).
    std::sort(m_scratch.begin(), m_scratch.end(), [alongY, ascending](QNPObject* a, QNPObject* b) {
        const float ca = alongY ? a->getPositionY() : a->getPositionX();
        const float cb = alongY ? b->getPositionY() : b->getPositionX();
        return ascending ? ca > cb : ca < cb;
    });
    for (std::size_t i = 0; i < m_scratch.size(); ++i) {
        const int z = lowest + (int)i;
        // Only members whose z order actually changes are passed to reorderChild.
        if (m_scratch[i]->getZOrder() != z) m_gameLayer->reorderChild(m_scratch[i], z);
    }
    // The pointers are not retained, so the list is emptied instead of being kept past this call.
    m_scratch.clear();
}
