/*
 * Holds the emitter models of a particle effect, accepting only models of the emitter class, and
 * saves them as a list of model ids. Loading resolves each id through the shared model controller.
 * detach removes each emitter from the controller, and copyFrom duplicates the source's emitters
 * after dropping its own.
 */
#include "model/QNPAttributeParticlesEmitters.h"

#include "framework/CCArray.h"
#include "framework/CCDictionary.h"
#include "model/QNDataText.h"
#include "model/QNModel.h"
#include "model/QNModelController.h"

using namespace cocos2d;

namespace {
const char* const kEmitterClass = "QNModelObjectAssetParticlesEmitter";
}

void QNPAttributeParticlesEmitters::addEmitter(QNModel* emitter) {
    if (emitter && emitter->hasClassName(kEmitterClass)) m_emitters.push_back(emitter);
}

void QNPAttributeParticlesEmitters::loadConnections(const CCPlistView& value) {
    QNPAttribute::loadConnections(value);
    if (!value) return;
    QNModelController* controller = QNModelController::sharedModelController();
    qn::forEachId(value.valueForKey("emitters"), [&](unsigned int id) {
        QNModel* emitter = controller->modelById(id);
        // Ids that resolve to no model are skipped silently; models of another class are logged
        // and skipped.
        if (emitter && emitter->hasClassName(kEmitterClass))
            m_emitters.push_back(emitter);
        else if (emitter)
            CCLog("[QNPAttributeParticlesEmitters] - model %u is not an emitter", emitter->id());
    });
}

void QNPAttributeParticlesEmitters::writeConnections(CCDictionary* dict) {
    if (m_emitters.empty()) return;
    CCArray* ids = CCArray::createWithCapacity((unsigned int)m_emitters.size());
    for (QNModel* emitter : m_emitters) ids->addObject(CCString::createWithFormat("%u", emitter->id()));
    dict->setObject(ids, "emitters");
}

void QNPAttributeParticlesEmitters::detach() {
    QNPAttribute::detach();
    std::vector<QNModel*> emitters;
    // Swapping empties the member before any remove() runs, and the loop walks a local list that
    // remove() cannot change.
    emitters.swap(m_emitters);
    for (QNModel* emitter : emitters) emitter->remove();
}

void QNPAttributeParticlesEmitters::copyFrom(QNPAttribute* other) {
    // A self-copy must stop here: detach() would remove the very emitters about to be duplicated.
    if (other == this) return;
    detach();
    QNPAttribute::copyFrom(other);
    auto* that = dynamic_cast<QNPAttributeParticlesEmitters*>(other);
    if (!that) return;
    // Each duplicate passes through addEmitter's checks, so a null or wrongly classed result is
    // dropped.
    for (QNModel* emitter : that->m_emitters) addEmitter(emitter->duplicate());
}
