/*
 * Gives a model an ordered, retained list of component models. Each component points back at its
 * owner, a pointer QNModelCompound sets and clears directly as a friend. Connections save the
 * components as a list of id texts under "components"; reading them back turns each id into a
 * model through the controller and appends it. Adding ignores nullptr, non-components (logged) and
 * components already listed. Removing and destruction drop the list's reference.
 */
#include "model/QNModelCompound.h"

#include "framework/CCObjectCast.h"

#include <algorithm>

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "model/QNModelComponent.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"

using namespace cocos2d;

// The owner pointer is cleared only while it still points here, so a component that has moved on
// keeps its new owner.
QNModelCompound::~QNModelCompound() {
    for (QNModelComponent* component : m_components) {
        if (component->m_componentOwner == this) component->m_componentOwner = nullptr;
        component->release();
    }
}

CCDictionary* QNModelCompound::connectionsDictionary() {
    CCDictionary* dict = QNModel::connectionsDictionary();
    // Ids are written as decimal texts because forEachId reads only text items.
    CCArray* ids = CCArray::createWithCapacity((unsigned int)m_components.size());
    for (QNModelComponent* component : m_components)
        ids->addObject(CCString::createWithFormat("%u", component->id()));
    dict->setObject(ids, "components");
    return dict;
}

// The base reads each attribute's connections first. Ids the controller does not resolve are
// skipped.
void QNModelCompound::initConnections(const CCPlistView& dict) {
    QNModel::initConnections(dict);
    if (!dict) return;
    QNModelController* controller = QNModelController::sharedModelController();
    qn::forEachId(dict.valueForKey("components"), [&](unsigned int id) {
        if (QNModel* model = controller->modelById(id)) addComponent(model);
    });
}

void QNModelCompound::attach(QNModelComponent* component, std::size_t at) {
    // Retained before setComponentOwner, so the component stays alive even if its previous owner's
    // list releases it.
    component->retain();
    m_components.insert(m_components.begin() + (long)std::min(at, m_components.size()), component);
    component->setComponentOwner(this);
}

void QNModelCompound::addComponent(QNModel* model) {
    if (!model) return;
    QNModelComponent* component = model->asComponent();
    if (!component) {
        CCLog("[QNModelCompound] - %s %u is not a component", model->className().c_str(), model->id());
        return;
    }
    if (std::find(m_components.begin(), m_components.end(), component) != m_components.end()) return;
    attach(component, m_components.size());
}

void QNModelCompound::insertComponent(QNModel* model, int index) {
    if (!model) return;
    QNModelComponent* component = model->asComponent();
    if (!component) {
        CCLog("[QNModelCompound] - %s %u is not a component", model->className().c_str(), model->id());
        return;
    }
    if (std::find(m_components.begin(), m_components.end(), component) != m_components.end()) return;
    const long count = (long)m_components.size();
    // A negative index counts from the end. With 3 components, -1 gives 2 (before the last one),
    // -5 gives -2 and is clamped to 0, and 7 is clamped to 3 (appended).
    long at = index >= 0 ? index : count + index;
    at = std::max(0L, std::min(at, count));
    attach(component, (std::size_t)at);
}

void QNModelCompound::removeComponent(QNModel* model) {
    auto it = std::find(m_components.begin(), m_components.end(), model);
    if (it == m_components.end()) return;
    QNModelComponent* component = *it;
    m_components.erase(it);
    // The release may destroy the component if the list held its last reference.
    if (component->m_componentOwner == this) component->setComponentOwner(nullptr);
    component->release();
}

QNModelComponent* QNModelCompound::componentOfClass(std::string_view className) const {
    for (QNModelComponent* component : m_components)
        if (component->hasClassName(className)) return component;
    return nullptr;
}

void QNModelCompound::copyComponentsFrom(QNModelCompound* other) {
    if (!other || other == this) return;
    std::vector<QNModelComponent*> theirs = other->m_components;
    // A copy that failed, for example one caught in a cycle, arrives as nullptr and is skipped by
    // addComponent.
    for (QNModelComponent* component : theirs) addComponent(component->duplicate());
}
