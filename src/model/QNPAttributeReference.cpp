/*
 * Resolves id references to other models in the connections pass and writes them back as ids under
 * "value". Sprite, sound and animation targets pass a class check through checkedClass; asset
 * targets are taken as found. A sprite target gets the container flag and tells the owner, and an
 * animation target gives its looped flag. The animation attribute alone treats its target as its
 * own: detach removes it and copyFrom duplicates it.
 */
#include "model/QNPAttributeReference.h"

#include "framework/CCDictionary.h"
#include "model/QNDataText.h"
#include "model/QNModel.h"
#include "model/QNModelController.h"

using namespace cocos2d;

namespace {
const char* const kSpriteContainerClass = "QNModelSpriteContainer";
const char* const kSoundClass = "QNModelSound";
const char* const kAnimationClass = "QNModelAnimation";

// An id with no registered model gives nullptr, which every loadConnections stores as no target.
QNModel* modelWithId(unsigned int id) {
    return QNModelController::sharedModelController()->modelById(id);
}

/// `model` when it is of `className`; otherwise nullptr, logged when a model was given.
QNModel* checkedClass(QNModel* model, const char* className, const char* who) {
    // A null model comes back null without a log, so setTarget(nullptr) just clears the target.
    if (!model || model->hasClassName(className)) return model;
    CCLog("[%s] - object type id mismatch", who);
    return nullptr;
}
} // namespace

// Sprite --------------------------------------------------------------------------------------

void QNPAttributeSprite::setTarget(QNModel* container) {
    // The check runs first, so a model of another class gets no setStandalone call and the target
    // ends cleared.
    m_target = checkedClass(container, kSpriteContainerClass, "QNPAttributeSprite");
    if (m_target) m_target->setStandalone(m_containerFlag);
    // An attribute without an owner only notifies through changed().
    if (owner()) owner()->attributeChanged(this);
    changed();
}

void QNPAttributeSprite::loadConnections(const CCPlistView& value) {
    QNPAttribute::loadConnections(value);
    // A dictionary without "value" leaves the current target as it is rather than clearing it.
    if (!qn::isPresent(value, "value")) return;
    // Setting the field directly means loading neither tells the owner nor notifies, unlike
    // setTarget.
    m_target = checkedClass(modelWithId(qn::uintFor(value, "value")),
                            kSpriteContainerClass, "QNPAttributeSprite");
    if (m_target) m_target->setStandalone(m_containerFlag);
}

void QNPAttributeSprite::writeConnections(CCDictionary* dict) {
    if (m_target) qn::setText(dict, "value", "%d", (int)m_target->id());
}

void QNPAttributeSprite::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    // Both attributes now point at the same container; nothing is duplicated.
    if (auto* that = dynamic_cast<QNPAttributeSprite*>(other)) m_target = that->m_target;
}

// Asset ---------------------------------------------------------------------------------------

void QNPAttributeAsset::loadConnections(const CCPlistView& value) {
    QNPAttribute::loadConnections(value);
    if (!qn::isPresent(value, "value")) return;
    // No class check: any registered model is accepted.
    m_target = modelWithId((unsigned int)qn::intFor(value, "value"));
}

void QNPAttributeAsset::writeConnections(CCDictionary* dict) {
    if (m_target) qn::setText(dict, "value", "%d", (int)m_target->id());
}

void QNPAttributeAsset::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    if (auto* that = dynamic_cast<QNPAttributeAsset*>(other)) m_target = that->m_target;
}

// Sound ---------------------------------------------------------------------------------------

void QNPAttributeSound::setTarget(QNModel* sound) {
    // Unlike the sprite attribute, neither the owner nor listeners are told; copyFrom calls
    // changed() itself.
    m_target = checkedClass(sound, kSoundClass, "QNPAttributeSound");
}

void QNPAttributeSound::loadConnections(const CCPlistView& value) {
    QNPAttribute::loadConnections(value);
    if (!qn::isPresent(value, "value")) return;
    setTarget(modelWithId(qn::uintFor(value, "value")));
}

void QNPAttributeSound::writeConnections(CCDictionary* dict) {
    if (m_target) qn::setText(dict, "value", "%u", m_target->id());
}

void QNPAttributeSound::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    auto* that = dynamic_cast<QNPAttributeSound*>(other);
    if (!that) return;
    m_target = that->m_target;
    // Notifies only when the source was a sound attribute.
    changed();
}

// Animation -----------------------------------------------------------------------------------

void QNPAttributeAnimation::setTarget(QNModel* animation) {
    m_target = checkedClass(animation, kAnimationClass, "QNPAttributeAnimation");
    // A nullptr or rejected model leaves m_animationFlag at its earlier value.
    if (m_target) m_animationFlag = m_target->isLooped();
}

void QNPAttributeAnimation::loadConnections(const CCPlistView& value) {
    QNPAttribute::loadConnections(value);
    if (!qn::isPresent(value, "value")) return;
    setTarget(modelWithId((unsigned int)qn::intFor(value, "value")));
}

void QNPAttributeAnimation::writeConnections(CCDictionary* dict) {
    if (m_target) qn::setText(dict, "value", "%d", (int)m_target->id());
}

void QNPAttributeAnimation::detach() {
    QNPAttribute::detach();
    if (m_target) m_target->remove();
}

void QNPAttributeAnimation::copyFrom(QNPAttribute* other) {
    QNPAttribute::copyFrom(other);
    auto* that = dynamic_cast<QNPAttributeAnimation*>(other);
    // A self-copy or a source without animation keeps this attribute's current target.
    if (!that || that == this || !that->m_target) return;
    // Going through setTarget applies the class check to the duplicate and takes its looped flag.
    setTarget(that->m_target->duplicate());
}
