/*
 * Keeps a depth-sorted list of retained child models in step with loading, saving, copying,
 * removal and per-frame updates. Children arrive through initConnections (ids resolved by the
 * shared model controller), addChild or copyFrom, each filtered by acceptsChild and followed by
 * sortChildren. removeChild, clear and the destructor give the references back. update steps this
 * model and then each child in depth order.
 */
#include "presentation/QNModelAnimation.h"

#include <algorithm>
#include <cmath>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "presentation/QNAnimationChildren.h"

using namespace cocos2d;

QNModelAnimation::QNModelAnimation() : QNModel("QNModelAnimation") {}

QNModelAnimation::~QNModelAnimation() {
    releaseChildren();
}

void QNModelAnimation::releaseChildren() {
    std::vector<QNModel*> children;
    // Swapping the list out before releasing means m_children never holds a pointer that has
    // already been released.
    children.swap(m_children);
    for (QNModel* child : children) child->release();
}

bool QNModelAnimation::initWithDictionary(const CCPlistView& dict) {
    if (!QNModel::initWithDictionary(dict)) return false;
    m_duration = qn::floatFor(dict, "duration");
    m_animationSpeed = qn::floatFor(dict, "animationSpeed");
    // Non-finite numbers read from the file become 0.
    if (!std::isfinite(m_duration)) m_duration = 0.0f;
    if (!std::isfinite(m_animationSpeed)) m_animationSpeed = 0.0f;
    m_looped = qn::isPresent(dict, "looped") ? qn::boolFor(dict, "looped") : true;
    return true;
}

CCDictionary* QNModelAnimation::attributesDictionary() {
    CCDictionary* dict = QNModel::attributesDictionary();
    qn::setText(dict, "duration", "%f", m_duration);
    qn::setText(dict, "animationSpeed", "%f", m_animationSpeed);
    qn::setText(dict, "looped", "%d", m_looped ? 1 : 0);
    return dict;
}

CCDictionary* QNModelAnimation::connectionsDictionary() {
    CCDictionary* dict = QNModel::connectionsDictionary();
    CCArray* ids = CCArray::createWithCapacity((unsigned int)m_children.size());
    for (QNModel* child : m_children) ids->addObject(CCString::createWithFormat("%u", child->id()));
    dict->setObject(ids, "children");
    return dict;
}

void QNModelAnimation::initConnections(const CCPlistView& dict) {
    QNModel::initConnections(dict);
    if (!dict) return;
    const CCPlistView ids = dict.valueForKey("children");
    if (!ids.isArray()) return;
    QNModelController* controller = QNModelController::sharedModelController();
    qn::forEachId(ids, [&](unsigned int id) {
        QNModel* child = controller->modelById(id);
        // Unknown ids yield nullptr and repeated ids are already in the list; acceptsChild rejects
        // both.
        if (!acceptsChild(child)) return;
        child->retain();
        m_children.push_back(child);
    });
    // The list is sorted once after the whole list is read, not once per child.
    sortChildren();
}

void QNModelAnimation::copyFrom(QNModel* other) {
    QNModel::copyFrom(other);
    auto* animation = dynamic_cast<QNModelAnimation*>(other);
    // Copying from itself would release the very children it is about to duplicate.
    if (!animation || animation == this) return;
    m_animationSpeed = animation->m_animationSpeed;
    m_duration = animation->m_duration;
    m_looped = animation->m_looped;
    releaseChildren();
    for (QNModel* child : animation->m_children) {
        // Children are duplicated, not shared, so the two animations own separate models; a failed
        // duplicate is skipped.
        QNModel* copy = child->duplicate();
        if (!copy) continue;
        copy->retain();
        m_children.push_back(copy);
    }
    sortChildren();
}

void QNModelAnimation::remove() {
    // The extra reference keeps this animation alive through QNModel::remove and clear, even if
    // they drop its last other owner.
    retain();
    QNModel::remove();
    clear();
    release();
}

void QNModelAnimation::clear() {
    std::vector<QNModel*> children;
    children.swap(m_children);
    for (QNModel* child : children) {
        // Each child is removed as well as released, unlike removeChild, which only releases.
        child->remove();
        child->release();
    }
}

void QNModelAnimation::update(float dt) {
    QNModel::update(dt);
    for (QNModel* child : m_children) child->update(dt);
}

bool QNModelAnimation::acceptsChild(QNModel* child) const {
    if (!child || std::find(m_children.begin(), m_children.end(), child) != m_children.end()) return false;
    // Children are placed objects. An animation among them (itself, or one that may list this one)
    // would make update recurse without end.
    if (child->hasClassName("QNModelAnimation")) {
        CCLog("[QNModelAnimation] - %u: animation %u cannot be a child; skipped", id(), child->id());
        return false;
    }
    return true;
}

void QNModelAnimation::addChild(QNModel* child) {
    if (!acceptsChild(child)) return;
    child->retain();
    m_children.push_back(child);
    sortChildren();
}

void QNModelAnimation::removeChild(QNModel* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    // Erasing keeps the remaining children in depth order, so no re-sort is needed.
    child->release();
}

void QNModelAnimation::sortChildren() {
    const QNPAnimationChildFactory* factory = QNPAnimationChildFactory::shared();
    // Example: children A, B and C with depths 2, 0 and 0, added in that order, sort to B, C, A.
    std::stable_sort(m_children.begin(), m_children.end(), [factory](const QNModel* a, const QNModel* b) {
        return factory->depthOf(a) < factory->depthOf(b);
    });
}
