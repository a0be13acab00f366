/*
 * Turns a button's action enumeration into a choice among the project's powerup assets, keyed by
 * decimal id text, and adds the powerup button's placement, label and refill settings. The qn
 * helpers also serve the purchase button: makePowerupSelection renames and clears the enumeration,
 * refreshPowerupChoices fills it from the model controller, and selectedPowerup parses the chosen
 * id back into an asset. Readers fetch attributes by name and fall back to fixed values when one
 * is missing.
 */
#include "navigation/QNModelObjectButtonPowerup.h"

#include <cmath>
#include <cstdio>

#include "services/QNSettingsText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributePoint.h"

namespace qn {

void makePowerupSelection(QNPAttributeEnum* action) {
    if (!action) return;
    action->setName("Powerup Selection");
    // Cleared before the choices are built, so no key from the navigation list stays selected.
    action->set("");
    refreshPowerupChoices(action);
}

void refreshPowerupChoices(QNPAttributeEnum* selection) {
    if (!selection) return;
    QNPAttributeEnum::Choices choices;
    for (QNModel* asset : QNModelController::sharedModelController()->modelsOfClass("QNModelAssetPowerup")) {
        char id[16];
        // Any int, with its sign and terminator, fits in the 16-byte buffer.
        std::snprintf(id, sizeof id, "%d", (int)asset->id());
        choices.emplace_back(id, asset->displayName());
    }
    selection->setOwnChoices(std::move(choices));
}

QNModel* selectedPowerup(const QNPAttributeEnum* selection) {
    unsigned id = 0;
    if (!selection || !readUnsignedId(selection->selectedValue(), &id)) return nullptr;
    QNModel* model = QNModelController::sharedModelController()->modelById(id);
    // The class name must match exactly, so a parsable id that names another kind of model gives
    // nullptr.
    return model && model->className() == "QNModelAssetPowerup" ? model : nullptr;
}

int integerValue(const QNModel* model, const char* name) {
    auto* attribute = dynamic_cast<QNPAttributeFloat*>(model ? model->attributeNamed(name) : nullptr);
    const float value = attribute ? attribute->value() : 0.0f;
    // Out-of-range data reads as the nearest integer bound rather than overflowing the cast.
    if (!std::isfinite(value)) return 0;
    // 2147483647.0f rounds up to 2^31 as a float, so any value at or above it is clamped here
    // before the cast could overflow.
    if (value >= 2147483647.0f) return 2147483647;
    // Written as -2147483647 - 1 because 2147483648 does not fit an int literal before the minus
    // is applied.
    if (value <= -2147483648.0f) return -2147483647 - 1;
    // The cast truncates toward zero: 3.7 gives 3 and -3.7 gives -3.
    return (int)value;
}

} // namespace qn

QNModelObjectButtonPowerup::QNModelObjectButtonPowerup() : QNModelObjectButton("QNModelObjectButtonPowerup") {
    qn::makePowerupSelection(m_action);
    // After the rename above, the only attribute still named "Action" is the group, so this lookup
    // finds the group and not the enumeration.
    auto* actionGroup = dynamic_cast<QNPAttributeGroup*>(attributeNamed("Action"));
    int at = indexOfAttribute(m_action) + 1;
    // Each call moves an attribute to `at` and then advances `at`, so the three attributes added
    // below follow the selection in call order.
    auto place = [&](QNPAttribute* attribute) {
        moveAttribute(attribute, at++);
        return attribute;
    };
    place(addAttribute("Force Action on Press", QNPAttribute::kTypeBoolean, 0, actionGroup));
    auto* layering =
        static_cast<QNPAttributeEnum*>(place(addAttribute("Layering", QNPAttribute::kTypeEnum, 0, actionGroup)));
    layering->setChoices({{"kAboveCharacter", "Above Character"}, {"kUnderCharacter", "Under Character"}});
    layering->setDefault("kAboveCharacter");
    place(addAttribute("Visibility Threshold", QNPAttribute::kTypeFloat, 0, actionGroup));

    auto* labels = static_cast<QNPAttributeGroup*>(addAttribute("Labels", QNPAttribute::kTypeGroup));
    addAttribute("Label Offset", QNPAttribute::kTypePoint, 0, labels);
    static_cast<QNPAttributeFloat*>(addAttribute("Label Scale", QNPAttribute::kTypeFloat, 0, labels))
        ->setDefault(0.5f);
    auto* refill = static_cast<QNPAttributeGroup*>(addAttribute("Refill", QNPAttribute::kTypeGroup));
    m_unlimitedUse =
        static_cast<QNPAttributeBoolean*>(addAttribute("Unlimited Use", QNPAttribute::kTypeBoolean, 0, refill));
    static_cast<QNPAttributeFloat*>(addAttribute("Max Refill", QNPAttribute::kTypeFloat, 0, refill))
        ->setDefault(3.0f);
    addAttribute("Refill Timeout", QNPAttribute::kTypeFloat, 0, refill);
    addAttribute("Refill At Start", QNPAttribute::kTypeBoolean, 0, refill);
}

QNModel* QNModelObjectButtonPowerup::powerup() const {
    return qn::selectedPowerup(m_action);
}

bool QNModelObjectButtonPowerup::forceActionOnPress() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Force Action on Press"));
    return a && a->value();
}

bool QNModelObjectButtonPowerup::dropsAboveCharacter() const {
    auto* a = dynamic_cast<QNPAttributeEnum*>(attributeNamed("Layering"));
    // A missing Layering reads as above the character, the same as its default.
    return !a || a->selectedValue() == "kAboveCharacter";
}

float QNModelObjectButtonPowerup::visibilityThreshold() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Visibility Threshold"));
    return a ? a->value() : 0.0f;
}

cocos2d::CCPoint QNModelObjectButtonPowerup::labelOffset() const {
    auto* a = dynamic_cast<QNPAttributePoint*>(attributeNamed("Label Offset"));
    return a ? a->value() : cocos2d::CCPointZero;
}

float QNModelObjectButtonPowerup::labelScale() const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Label Scale"));
    // The fallback 0.5 matches the default set in the constructor.
    return a ? a->value() : 0.5f;
}

bool QNModelObjectButtonPowerup::unlimitedUse() const {
    return m_unlimitedUse && m_unlimitedUse->value();
}

int QNModelObjectButtonPowerup::maxRefill() const {
    return qn::integerValue(this, "Max Refill");
}

int QNModelObjectButtonPowerup::refillTimeout() const {
    return qn::integerValue(this, "Refill Timeout");
}

bool QNModelObjectButtonPowerup::refillAtStart() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Refill At Start"));
    return a && a->value();
}

void QNModelObjectButtonPowerup::attributeChanged(QNPAttribute* attribute) {
    QNModelObjectButton::attributeChanged(attribute);
    // Only a change of "Unlimited Use" touches visibility; any other attribute stops after the
    // base handling.
    if (attribute != m_unlimitedUse) return;
    // Setting unlimited use hides Max Refill, Refill Timeout and Refill At Start, and clearing it
    // shows them again.
    for (const char* name : {"Max Refill", "Refill Timeout", "Refill At Start"})
        if (QNPAttribute* refill = attributeNamed(name)) unlimitedUse() ? refill->hide() : refill->show();
}

void QNModelObjectButtonPowerup::refreshAllPowerupChoices() {
    // The cast guards against a model listed under this class name that is not this type.
    for (QNModel* model : QNModelController::sharedModelController()->modelsOfClass("QNModelObjectButtonPowerup"))
        if (auto* button = dynamic_cast<QNModelObjectButtonPowerup*>(model)) qn::refreshPowerupChoices(button->m_action);
}
