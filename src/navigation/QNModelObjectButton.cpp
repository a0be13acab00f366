/*
 * Builds the button models' attribute lists in their constructors and reads them back by name or
 * through kept pointers. The base constructor places "Image Selected" right after the image,
 * groups the action, sound and property attributes, and keeps the "Action" enumeration and "Touch
 * Emulation" float for direct reads. Subclasses then rename, hide or replace choices on those same
 * attributes, so they depend on the order the base sets up. controlActionId maps a control action
 * key to the numeric id sent on input.
 */
#include "navigation/QNModelObjectButton.h"

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeKey.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeString.h"

namespace {

// Pairs of stored action key and the label the editor shows for it.
const QNPAttributeEnum::ChoiceTexts kNavigationChoices = {
    {"kNoAction", "Default"},
    {"kPauseButton", "Pause"},
    {"kBackButton", "Back"},
    {"kBackToButton", "Back Jump"},
    {"kRestartButton", "Restart"},
    {"kRestartCheckpointButton", "Restart Checkpoint"},
    {"kReviewButton", "Review"},
    {"kShareButton", "Share"},
    {"kRestorePurchasesButton", "Restore Purchase"},
    {"kStartCheckpointButton", "Start Checkpoint"},
    {"kGameServices", "Game Services"},
    {"kResetButton", "Reset Settings"},
    {"kExitButton", "Exit"},
};

struct ControlAction {
    const char* key;
    const char* label;
    int id;
};

// Several keys map to id 0, and the ids do not follow list order; the order only sets how the
// editor lists the choices.
const ControlAction kControlActions[] = {
    {"kNoAction", "No Action", 0},
    {"kMotorSpinCWButton", "Motors Spin CW", 9},
    {"kMotorSpinCCWButton", "Motors Spin CCW", 10},
    {"kCharacterJumpButton", "Jump", 5},
    {"kCharacterShootButton", "Shoot", 8},
    {"kCharacterRotateLeftButton", "Rotate Left", 6},
    {"kCharacterRotateRightButton", "Rotate Right", 7},
    {"kCharacterMoveRightButton", "Move Right", 3},
    {"kCharacterMoveLeftButton", "Move Left", 4},
    {"kCharacterMoveUpButton", "Move Up", 1},
    {"kCharacterMoveDownButton", "Move Down", 2},
    {"kUnlockCharacter", "Unlock Random Character", 0},
    {"kInputControllerActionButton", "Component Action", 11},
};

} // namespace

namespace qn {
// Linear match on the key: "kCharacterJumpButton" gives 5, while an unknown key gives 0, as
// "kNoAction" and "kUnlockCharacter" do.
int controlActionId(const std::string& action) {
    for (const ControlAction& entry : kControlActions)
        if (action == entry.key) return entry.id;
    return 0;
}
} // namespace qn

QNModelObjectButton::QNModelObjectButton(std::string_view className) : QNModelObjectImage(className) {
    QNPAttribute* selected = addAttribute("Image Selected", QNPAttribute::kTypeSprite);
    // selectedImage finds this attribute by position, one after the image, so this move must stay
    // right after it is added.
    moveAttribute(selected, indexOfAttribute(m_image) + 1);
    auto* actionGroup = static_cast<QNPAttributeGroup*>(addAttribute("Action", QNPAttribute::kTypeGroup));
    // A group and an enumeration are both named "Action"; the enumeration sits inside the group
    // and is the one kept in m_action.
    m_action =
        static_cast<QNPAttributeEnum*>(addAttribute("Action", QNPAttribute::kTypeEnum, 0, actionGroup));
    m_action->setChoices(kNavigationChoices);
    m_action->setDefault("kNoAction");
    addAttribute("Back To", QNPAttribute::kTypeEnum, 0, actionGroup)->hide();
    addAttribute("Back To World", QNPAttribute::kTypeEnum, 0, actionGroup)->hide();
    auto* sound = static_cast<QNPAttributeGroup*>(addAttribute("Sound", QNPAttribute::kTypeGroup));
    addAttribute("Click Sound", QNPAttribute::kTypeSound, 0, sound);
    addAttribute("Release Sound", QNPAttribute::kTypeSound, 0, sound);
    auto* properties = static_cast<QNPAttributeGroup*>(addAttribute("Properties", QNPAttribute::kTypeGroup));
    static_cast<QNPAttributeBoolean*>(addAttribute("Block Touch", QNPAttribute::kTypeBoolean, 0, properties))
        ->setDefault(true);
    addAttribute("Keyboard Key", QNPAttribute::kTypeKey, 0, properties);
    // Read by every button on every frame: kept at hand rather than looked up by name.
    m_touchEmulation = static_cast<QNPAttributeFloat*>(
        addAttribute("Touch Emulation", QNPAttribute::kTypeFloat, 0, properties));
    m_touchEmulation->setMinimum(-1.0f);
    m_touchEmulation->setMaximum(1.0f);
    m_touchEmulation->hide();
}

std::string QNModelObjectButton::action() const {
    return m_action ? m_action->selectedValue() : std::string();
}

QNModel* QNModelObjectButton::selectedImage() const {
    // Reached by position rather than by name, so it still works after a subclass renames the
    // attribute, as the sound control does.
    auto* a = dynamic_cast<QNPAttributeSprite*>(attributeAt(indexOfAttribute(m_image) + 1));
    return a ? a->target() : nullptr;
}

QNModel* QNModelObjectButton::clickSound() const {
    auto* a = dynamic_cast<QNPAttributeSound*>(attributeNamed("Click Sound"));
    return a ? a->target() : nullptr;
}

QNModel* QNModelObjectButton::releaseSound() const {
    auto* a = dynamic_cast<QNPAttributeSound*>(attributeNamed("Release Sound"));
    return a ? a->target() : nullptr;
}

bool QNModelObjectButton::blocksTouch() const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed("Block Touch"));
    // A missing attribute counts as blocking, which matches the default of true.
    return !a || a->value();
}

int QNModelObjectButton::keyboardKey() const {
    auto* a = dynamic_cast<QNPAttributeKey*>(attributeNamed("Keyboard Key"));
    // -1 when the attribute is absent; otherwise whatever code the key attribute holds.
    return a ? a->keyCode() : -1;
}

float QNModelObjectButton::touchEmulation(float time, int track) const {
    // The static value plus the curve's offset: a value of 0.5 with an offset of 0.25 gives 0.75.
    // Without the attribute the result is 0.
    return m_touchEmulation ? m_touchEmulation->value() + m_touchEmulation->valueAt(time, track) : 0.0f;
}

bool QNModelObjectButton::isNavigationButton() const {
    const std::string a = action();
    return a == "kStartButton" || a == "kStartCheckpointButton" || a == "kPauseButton" || a == "kNoAction";
}

std::string QNModelObjectButton::stringValue(const std::string& name) const {
    auto* a = dynamic_cast<QNPAttributeString*>(attributeNamed(name));
    return a ? a->value() : std::string();
}

QNModelObjectButtonControl::QNModelObjectButtonControl() : QNModelObjectButton("QNModelObjectButtonControl") {
    QNPAttributeEnum::Choices choices;
    for (const ControlAction& entry : kControlActions) choices.emplace_back(entry.key, entry.label);
    // Replaces the navigation choices with every control action, in table order.
    m_action->setOwnChoices(std::move(choices));
}

QNModelObjectButtonUrl::QNModelObjectButtonUrl(std::string_view className)
    : QNModelObjectButton(className) {
    m_action->hide();
    // The URL attribute sits outside the action group, at the end of the list.
    addAttribute("URL", QNPAttribute::kTypeString);
}

QNModelObjectButtonFacebook::QNModelObjectButtonFacebook()
    : QNModelObjectButtonUrl("QNModelObjectButtonFacebook") {
    // An attribute's name is also its key in the data files.
    if (QNPAttribute* url = attributeNamed("URL")) url->setName("Facebook URL");
    addAttribute("Facebook ID", QNPAttribute::kTypeString);
}

QNModelObjectButtonSoundControl::QNModelObjectButtonSoundControl()
    : QNModelObjectButton("QNModelObjectButtonSoundControl") {
    // Renames only: the on and off pictures stay the image and the attribute right after it.
    m_image->setName("Sound is ON");
    if (QNPAttribute* off = attributeNamed("Image Selected")) off->setName("Sound is OFF");
    m_action->setChoices({{"kMuteAllSound", "All Sound"},
                           {"kMuteSoundEffects", "Sound Effects"},
                           {"kMuteBackgroundMusic", "Background Music"}});
    // Selects muting all sound as the starting choice.
    m_action->set("kMuteAllSound");
}

QNModelObjectButtonSwitch::QNModelObjectButtonSwitch() : QNModelObjectButton("QNModelObjectButtonSwitch") {
    m_action->set("kInputControllerActionButton");
    if (QNPAttribute* group = attributeNamed("Action")) group->hide();
}
