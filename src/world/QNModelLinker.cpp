/*
 * Keeps the two linked objects of a linker as retained references, next to the attributes Speed,
 * Torque (default 200) and Button Activated. Every write to an object slot goes through one
 * helper, so the destructor, the setters, copyFrom and initConnections all follow the same retain
 * and release rules. Saving writes the id of each object that is set. Loading reads those ids back
 * and looks them up in the shared model controller.
 */
#include "world/QNModelLinker.h"

#include "framework/CCDictionary.h"
#include "framework/CCString.h"
#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"

using namespace cocos2d;

namespace {
// Assigning the pointer already held returns early, so repeated sets leave the retain count
// unchanged. Passing nullptr releases the old model and clears the slot.
void assign(QNModel*& slot, QNModel* model) {
    if (slot == model) return;
    if (model) model->retain();
    if (slot) slot->release();
    slot = model;
}

// An id of 0 is treated like a missing key, so both leave the slot as it is in initConnections.
QNModel* resolve(const CCPlistView& dict, const char* key) {
    if (!qn::isPresent(dict, key)) return nullptr;
    const unsigned int id = qn::uintFor(dict, key);
    if (id == 0) return nullptr;
    return QNModelController::sharedModelController()->modelById(id);
}
} // namespace

QNModelLinker::QNModelLinker() : QNModel("QNModelLinker") {
    m_speed = static_cast<QNPAttributeFloat*>(addAttribute("Speed", QNPAttribute::kTypeFloat));
    m_torque = static_cast<QNPAttributeFloat*>(addAttribute("Torque", QNPAttribute::kTypeFloat));
    m_torque->setDefault(200.0f);
    m_buttonActivated =
        static_cast<QNPAttributeBoolean*>(addAttribute("Button Activated", QNPAttribute::kTypeBoolean));
}

QNModelLinker::~QNModelLinker() {
    assign(m_objectA, nullptr);
    assign(m_objectB, nullptr);
}

CCDictionary* QNModelLinker::connectionsDictionary() {
    CCDictionary* dict = QNModel::connectionsDictionary();
    if (m_objectA) qn::setText(dict, "objectA", "%u", m_objectA->id());
    if (m_objectB) qn::setText(dict, "objectB", "%u", m_objectB->id());
    return dict;
}

void QNModelLinker::initConnections(const CCPlistView& dict) {
    QNModel::initConnections(dict);
    if (!dict) return;
    // A key that resolves to nothing keeps the current object instead of clearing it.
    if (QNModel* model = resolve(dict, "objectA")) setObjectA(model);
    if (QNModel* model = resolve(dict, "objectB")) setObjectB(model);
}

void QNModelLinker::copyFrom(QNModel* other) {
    QNModel::copyFrom(other);
    auto* linker = dynamic_cast<QNModelLinker*>(other);
    if (!linker || linker == this) return;
    setObjectA(linker->m_objectA);
    setObjectB(linker->m_objectB);
}

void QNModelLinker::setObjectA(QNModel* model) {
    assign(m_objectA, model);
}
void QNModelLinker::setObjectB(QNModel* model) {
    assign(m_objectB, model);
}

float QNModelLinker::speed() const {
    return m_speed->value();
}
float QNModelLinker::torque() const {
    return m_torque->value();
}
bool QNModelLinker::buttonActivated() const {
    return m_buttonActivated->value();
}
