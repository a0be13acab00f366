/*
 * Builds the damage component's two float attributes with their defaults. It reads them back in
 * the forms callers use: a damage clamped to a whole number, and a delay that is never negative.
 */
#include "objects/QNModelComponentDamage.h"

#include <algorithm>
#include <cmath>

#include "model/QNPAttributeFloat.h"

namespace {
QNPAttributeFloat* addFloat(QNModel* model, const char* name, float initial) {
    auto* attribute = static_cast<QNPAttributeFloat*>(model->addAttribute(name, QNPAttribute::kTypeFloat));
    attribute->setDefault(initial);
    return attribute;
}
} // namespace

QNModelComponentDamage::QNModelComponentDamage() : QNModelComponent("QNModelComponentDamage") {
    m_damage = addFloat(this, "Damage", 1.0f);
    m_delay = addFloat(this, "Damage delay", 0.0f);
}

int QNModelComponentDamage::damage() const {
    const float value = m_damage->value();
    if (!std::isfinite(value)) return 0;
    // Clamping to plus or minus 1e9 keeps the float inside the int range before the cast, so 5e12
    // becomes 1000000000. The cast cuts toward zero, so 2.7 gives 2 and -2.7 gives -2.
    return (int)std::max(-1e9f, std::min(value, 1e9f));
}

float QNModelComponentDamage::damageDelay() const {
    const float value = m_delay->value();
    // NaN, infinity and -3 all give 0, so a delay read here is always a usable non-negative
    // duration.
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

void QNModelComponentDamage::setValues(float damage, float delay) {
    m_damage->set(damage, true);
    m_delay->set(delay, true);
}
