/*
 * Builds the editor attributes of the touch pad and tilt controls and reads their settings back.
 * The accelerometer's attributes are added after those of its manipulator base. Each getter looks
 * its attribute up by name and compares the selected choice key with a fixed string, so a missing
 * attribute reads as an empty key.
 */
#include "navigation/QNModelObjectControls.h"

#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"

namespace {

// The default is the first choice, so the list passed in must not be empty, because begin() is
// dereferenced.
QNPAttributeEnum* addChoice(QNModel* model, const char* name,
                            QNPAttributeEnum::ChoiceTexts choices) {
    auto* attribute = static_cast<QNPAttributeEnum*>(model->addAttribute(name, QNPAttribute::kTypeEnum));
    attribute->setChoices(choices);
    attribute->setDefault(choices.begin()->first);
    return attribute;
}

std::string choiceOf(const QNModel* model, const char* name) {
    auto* attribute = dynamic_cast<QNPAttributeEnum*>(model->attributeNamed(name));
    return attribute ? attribute->selectedValue() : std::string();
}

} // namespace

QNModelObjectManipulator::QNModelObjectManipulator(std::string_view className)
    : QNModelObject(className, "Untitled") {
    addAttribute("Properties", QNPAttribute::kTypeGroup);
    static_cast<QNPAttributeFloat*>(addAttribute("Sensitivity", QNPAttribute::kTypeFloat))->setDefault(1.0f);
    addChoice(this, "Control Style",
              {{"kControlStyleAbsolute", "Absolute"}, {"kControlStyleRelative", "Relative"}});
}

float QNModelObjectManipulator::sensitivity() const {
    auto* attribute = dynamic_cast<QNPAttributeFloat*>(attributeNamed("Sensitivity"));
    // 1 when "Sensitivity" is missing or is not a float attribute, which matches its constructor
    // default.
    return attribute ? attribute->value() : 1.0f;
}

bool QNModelObjectManipulator::isAbsolute() const {
    return choiceOf(this, "Control Style") == "kControlStyleAbsolute";
}

QNModelObjectAccelerometer::QNModelObjectAccelerometer()
    : QNModelObjectManipulator("QNModelObjectAccelerometer") {
    addChoice(this, "Control Type", {{"kControlTypeMove", "Move"}, {"kControlTypeRotate", "Rotate"}});
    addChoice(this, "Active Axes",
              {{"kActiveAxeX", "Only X"}, {"kActiveAxeY", "Only Y"}, {"kActiveAxeBoth", "Both"}});
}

bool QNModelObjectAccelerometer::rotates() const {
    return choiceOf(this, "Control Type") == "kControlTypeRotate";
}

// Only kActiveAxeY turns x off, so an empty or unknown "Active Axes" key counts as both axes;
// usesY mirrors this with kActiveAxeX.
bool QNModelObjectAccelerometer::usesX() const {
    return choiceOf(this, "Active Axes") != "kActiveAxeY";
}

bool QNModelObjectAccelerometer::usesY() const {
    return choiceOf(this, "Active Axes") != "kActiveAxeX";
}
