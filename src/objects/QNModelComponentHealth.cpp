/*
 * Declares the health component's attributes: two reference slots for the hit animation and sound,
 * and three floats. It turns the floats into the whole numbers and seconds that callers use. It
 * also keeps a running count of lives left, which is refilled from "Lives" after each load and,
 * for every registered health model, by resetAll.
 */
#include "objects/QNModelComponentHealth.h"

#include <algorithm>
#include <cmath>

#include "model/QNModelController.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeReference.h"

namespace {

QNPAttributeFloat* addFloat(QNModel* model, const char* name, float initial) {
    auto* attribute = static_cast<QNPAttributeFloat*>(model->addAttribute(name, QNPAttribute::kTypeFloat));
    attribute->setDefault(initial);
    return attribute;
}

/// An authored count as a whole number; `fallback` for a value that is not a number, and huge
/// values held to a range an int keeps.
int wholeNumber(float value, int fallback) {
    if (!std::isfinite(value)) return fallback;
    // The range is clamped before the cast so the conversion stays defined: 3.9 gives 3 and 1e20
    // gives 1000000000.
    return (int)std::max(-1e9f, std::min(value, 1e9f));
}

} // namespace

QNModelComponentHealth::QNModelComponentHealth() : QNModelComponent("QNModelComponentHealth") {
    addAttribute("Taking Damage Anim.", QNPAttribute::kTypeAnimation);
    addAttribute("Taking Damage Sound", QNPAttribute::kTypeSound);
    m_deathDelay = addFloat(this, "Death Delay", 0.0f);
    m_health = addFloat(this, "Health", 1.0f);
    m_lives = addFloat(this, "Lives", 1.0f);
}

bool QNModelComponentHealth::initWithDictionary(const cocos2d::CCPlistView& dict) {
    // The base read comes first so the refill below sees the loaded "Lives" rather than the
    // constructor's default of 1.
    const bool read = QNModelComponent::initWithDictionary(dict);
    // The refill runs even when the base read reports failure; the read's result is passed back
    // unchanged.
    resetRemainingLives();
    return read;
}

float QNModelComponentHealth::deathDelay() const {
    const float value = m_deathDelay->value();
    // A negative or non-finite delay becomes 0, so a death countdown started from it ends at once
    // instead of never.
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

QNModel* QNModelComponentHealth::takingDamageAnimation() const {
    // A missing attribute, or one of another type, makes the cast yield null, and the getter then
    // returns nullptr instead of dereferencing.
    auto* attribute = dynamic_cast<QNPAttributeAnimation*>(attributeNamed("Taking Damage Anim."));
    return attribute ? attribute->target() : nullptr;
}

QNModel* QNModelComponentHealth::takingDamageSound() const {
    auto* attribute = dynamic_cast<QNPAttributeSound*>(attributeNamed("Taking Damage Sound"));
    return attribute ? attribute->target() : nullptr;
}

void QNModelComponentHealth::setValues(float health, float lives, float deathDelay) {
    m_health->set(health, true);
    m_lives->set(lives, true);
    m_deathDelay->set(deathDelay, true);
}

int QNModelComponentHealth::health() const {
    // A NaN or infinite "Health" falls back to 1, matching the default, where the damage component
    // falls back to 0.
    return wholeNumber(m_health->value(), 1);
}

int QNModelComponentHealth::lives() const {
    return wholeNumber(m_lives->value(), 1);
}

void QNModelComponentHealth::resetAll() {
    // Walks every model the shared controller lists under this class name. The dynamic_cast skips
    // any entry that is not really a health component, so only health models have their running
    // count refilled.
    for (QNModel* model :
         QNModelController::sharedModelController()->modelListOfClass("QNModelComponentHealth"))
        if (auto* health = dynamic_cast<QNModelComponentHealth*>(model)) health->resetRemainingLives();
}
