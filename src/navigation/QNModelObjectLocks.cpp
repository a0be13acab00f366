/*
 * Builds the models of the lock button, the character-unlock button, the unlocker and the
 * character selector. Their settings are read through small helpers that look an attribute up by
 * name and type and fall back to a default when it is missing or of another type. Enumerations
 * whose choices depend on other models start empty and are filled by the refresh functions, which
 * read the character models and lock buttons from the controller. The button and unlocker
 * refreshes return at once while the controller has refreshing turned off. Ids chosen in
 * enumerations are stored as decimal text and read back with parseId.
 */
#include "navigation/QNModelObjectLocks.h"

#include <cstdlib>

#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributeReference.h"
#include "model/QNPAttributeString.h"

namespace {

using Choices = QNPAttributeEnum::Choices;

// A null model, or an attribute of another class, gives nullptr, so each getter below handles both
// through its fallback.
template <typename Attribute> Attribute* attributeOf(const QNModel* model, const char* name) {
    return model ? dynamic_cast<Attribute*>(model->attributeNamed(name)) : nullptr;
}

std::string enumValue(const QNModel* model, const char* name) {
    auto* a = attributeOf<QNPAttributeEnum>(model, name);
    return a ? a->selectedValue() : std::string();
}

float floatValue(const QNModel* model, const char* name, float fallback = 0.0f) {
    auto* a = attributeOf<QNPAttributeFloat>(model, name);
    return a ? a->value() : fallback;
}

bool boolValue(const QNModel* model, const char* name, bool fallback) {
    auto* a = attributeOf<QNPAttributeBoolean>(model, name);
    return a ? a->value() : fallback;
}

std::string stringValueOf(const QNModel* model, const char* name) {
    auto* a = attributeOf<QNPAttributeString>(model, name);
    return a ? a->value() : std::string();
}

/// A decimal id held as text; 0 for anything else (negative, empty, trailing junk, too large).
unsigned long parseId(const std::string& text) {
    // The first character must be a digit, which rules out a sign or a leading space that strtoull
    // would otherwise accept: "42" gives 42, while "-1", " 42", "42x" and "4294967296" give 0.
    if (text.empty() || text[0] < '0' || text[0] > '9') return 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // An overflow makes strtoull return its largest value, which fails the bound check and also
    // gives 0.
    return *end == '\0' && value <= 0xffffffffULL ? (unsigned long)value : 0;
}

// A null fallback leaves the default unset; the enumerations built that way have empty lists that
// a refresh or the editor fills.
QNPAttributeEnum* addEnum(QNModel* model, const char* name, QNPAttributeGroup* group,
                          QNPAttributeEnum::ChoiceTexts choices, const char* fallback) {
    auto* a = static_cast<QNPAttributeEnum*>(model->addAttribute(name, QNPAttribute::kTypeEnum, 0, group));
    a->setChoices(choices);
    if (fallback) a->setDefault(fallback);
    return a;
}

QNPAttributeGroup* addGroup(QNModel* model, const char* name) {
    return static_cast<QNPAttributeGroup*>(model->addAttribute(name, QNPAttribute::kTypeGroup));
}

} // namespace

namespace qn {

// Every character asset model the controller holds; it feeds both the character-unlock button and
// the unlocker choices.
std::vector<QNModel*> characterModels() {
    return QNModelController::sharedModelController()->modelsOfClass("QNModelAssetCharacter");
}

// An empty string when the character is null or has no "Purchase Method" enumeration.
std::string characterPurchaseMethod(const QNModel* character) {
    return enumValue(character, "Purchase Method");
}

float characterPrice(const QNModel* character) {
    return floatValue(character, "Price");
}

std::string characterString(const QNModel* character, const char* name) {
    return stringValueOf(character, name);
}

} // namespace qn

// ----- Lock button ------------------------------------------------------------------------------

QNModelObjectLockButton::QNModelObjectLockButton() : QNModelObjectButton("QNModelObjectLockButton") {
    // The lock button replaces the inherited action choices with these two.
    m_action->setChoices({{"kNoAction", "Default"}, {"kStartCheckpointButton", "Start Checkpoint"}});
    // The locked pictures follow "Image Selected".
    int at = indexOfAttribute(m_image) + 2;
    for (const char* name : {"Locked Image", "Locked Image Selected"})
        moveAttribute(addAttribute(name, QNPAttribute::kTypeSprite), at++);
    QNPAttributeGroup* unlock = addGroup(this, "Unlock");
    addEnum(this, "Unlock", unlock,
            {{"kDefaultUnlock", "Default"}, {"kInGameCurrency", "In Game Currency"}, {"kInAppPurchase", "In App Purchase"}},
            "kDefaultUnlock");
    addAttribute("Price", QNPAttribute::kTypeFloat, 0, unlock)->hide();
    addAttribute("Store Identifier", QNPAttribute::kTypeString, 0, unlock)->hide();
    addEnum(this, "Destination", unlock,
            {{"kNodesDestination", "Menus"}, {"kSceneDestination", "Scene"}, {"kNextSceneDestination", "Next Scene"}},
            "kNodesDestination");
    // "World" and "Scene" start without choices and hidden; attributeChanged shows them only while
    // "Destination" is kSceneDestination.
    addEnum(this, "World", unlock, {}, nullptr)->hide();
    addEnum(this, "Scene", unlock, {}, nullptr)->hide();
    addAttribute("Auto Follow", QNPAttribute::kTypeBoolean, 0, unlock);
    addAttribute("Auto Lock", QNPAttribute::kTypeBoolean, 0, unlock);
}

QNModel* QNModelObjectLockButton::lockedImage() const {
    auto* a = attributeOf<QNPAttributeSprite>(this, "Locked Image");
    return a ? a->target() : nullptr;
}

QNModel* QNModelObjectLockButton::lockedImageSelected() const {
    auto* a = attributeOf<QNPAttributeSprite>(this, "Locked Image Selected");
    return a ? a->target() : nullptr;
}

// Returns the first enumeration named "Unlock"; kDefaultUnlock when there is none, which matches
// its default.
std::string QNModelObjectLockButton::unlockMethod() const {
    // "Unlock" names both the group and the enumeration in it.
    for (QNPAttribute* attribute : attributes())
        if (auto* e = dynamic_cast<QNPAttributeEnum*>(attribute))
            if (e->name() == "Unlock") return e->selectedValue();
    return "kDefaultUnlock";
}

float QNModelObjectLockButton::price() const { return floatValue(this, "Price"); }
std::string QNModelObjectLockButton::storeIdentifier() const { return stringValueOf(this, "Store Identifier"); }
std::string QNModelObjectLockButton::destination() const { return enumValue(this, "Destination"); }
std::string QNModelObjectLockButton::sceneText() const { return enumValue(this, "Scene"); }
// The "Scene" choice holds a scene id as text; an empty or non-numeric choice gives 0.
int QNModelObjectLockButton::sceneId() const { return (int)parseId(sceneText()); }
bool QNModelObjectLockButton::autoFollow() const { return boolValue(this, "Auto Follow", false); }
bool QNModelObjectLockButton::autoLock() const { return boolValue(this, "Auto Lock", false); }

void QNModelObjectLockButton::attributeChanged(QNPAttribute* attribute) {
    QNModelObjectButton::attributeChanged(attribute);
    // The base handles every change first; here only a "Destination" enumeration matters.
    if (!attribute || attribute->name() != "Destination") return;
    auto* destination = dynamic_cast<QNPAttributeEnum*>(attribute);
    if (!destination) return;
    const bool scene = destination->selectedValue() == "kSceneDestination";
    for (const char* name : {"World", "Scene"})
        if (QNPAttribute* a = attributeNamed(name)) scene ? a->show() : a->hide();
    // Choosing kNextSceneDestination also sets the action to kRestartButton; choosing another
    // destination later leaves the action as it is.
    if (destination->selectedValue() == "kNextSceneDestination" && m_action) m_action->set("kRestartButton");
}

// ----- Character-unlock button ------------------------------------------------------------------

QNModelObjectButtonCharacterUnlock::QNModelObjectButtonCharacterUnlock()
    : QNModelObjectButton("QNModelObjectButtonCharacterUnlock") {
    // The list stays empty until refreshChoices fills it with the character ids.
    addEnum(this, "Character", nullptr, {}, nullptr);
}

unsigned QNModelObjectButtonCharacterUnlock::characterId() const {
    // 0 when no character is chosen or the key is not a decimal id.
    return (unsigned)parseId(enumValue(this, "Character"));
}

// Keys are character ids as decimal text so that characterId can parse them; shown texts are
// display names.
void QNModelObjectButtonCharacterUnlock::refreshChoices() {
    auto* a = attributeOf<QNPAttributeEnum>(this, "Character");
    if (!a) return;
    Choices choices;
    for (QNModel* character : qn::characterModels())
        choices.emplace_back(std::to_string(character->id()), character->displayName());
    a->setOwnChoices(std::move(choices));
}

void QNModelObjectButtonCharacterUnlock::refreshAll() {
    QNModelController* controller = QNModelController::sharedModelController();
    // Nothing is rebuilt while the controller has refreshing turned off.
    if (!controller->isRefreshEnabled()) return;
    for (QNModel* model : controller->modelsOfClass("QNModelObjectButtonCharacterUnlock"))
        if (auto* button = dynamic_cast<QNModelObjectButtonCharacterUnlock*>(model)) button->refreshChoices();
}

// ----- Unlocker ---------------------------------------------------------------------------------

QNModelObjectUnlocker::QNModelObjectUnlocker() : QNModelObject("QNModelObjectUnlocker", "Untitled") {
    QNPAttributeGroup* properties = addGroup(this, "Properties");
    addEnum(this, "Unlock Type", properties,
            {{"kCharacterUnlock", "Unlock Character"}, {"kButtonUnlock", "Unlock Button"}}, "kCharacterUnlock");
    addEnum(this, "Object", properties, {}, nullptr);
}

std::string QNModelObjectUnlocker::unlockType() const { return enumValue(this, "Unlock Type"); }
std::string QNModelObjectUnlocker::object() const { return enumValue(this, "Object"); }

namespace {
// With buttons, the choices are the two fixed entries, then each lock button's display name as
// both key and text; otherwise each character's display name as key and text. Unlockers therefore
// store names, not ids.
void refreshUnlockers(bool buttons) {
    QNModelController* controller = QNModelController::sharedModelController();
    if (!controller->isRefreshEnabled()) return;
    Choices choices;
    if (buttons) {
        choices = {{"kUnlockNext", "Unlock Next Scene Button"}, {"kUnlockCurrent", "Unlock Current Scene Button"}};
        for (QNModel* lock : controller->modelsOfClass("QNModelObjectLockButton"))
            choices.emplace_back(lock->displayName(), lock->displayName());
    } else {
        for (QNModel* character : qn::characterModels())
            choices.emplace_back(character->displayName(), character->displayName());
    }
    for (QNModel* model : controller->modelsOfClass("QNModelObjectUnlocker")) {
        auto* unlocker = dynamic_cast<QNModelObjectUnlocker*>(model);
        // Only unlockers whose current "Unlock Type" matches the list kind are updated; any type
        // other than kButtonUnlock, an empty one included, takes the character list.
        if (!unlocker || (unlocker->unlockType() == "kButtonUnlock") != buttons) continue;
        if (auto* object = attributeOf<QNPAttributeEnum>(unlocker, "Object")) object->setOwnChoices(choices);
    }
}
} // namespace

void QNModelObjectUnlocker::refreshAllLockChoices() { refreshUnlockers(true); }
void QNModelObjectUnlocker::refreshAllCharacterChoices() { refreshUnlockers(false); }

// ----- Character selector -----------------------------------------------------------------------

QNModelObjectCharacterSelector::QNModelObjectCharacterSelector()
    : QNModelObject("QNModelObjectCharacterSelector", "Untitled") {
    // "Label Name" starts without choices; labelFontId reads its key as a decimal id and gives 0
    // when the key is empty or not a number.
    QNPAttributeGroup* labels = addGroup(this, "Labels");
    static_cast<QNPAttributeBoolean*>(addAttribute("Label Visibility", QNPAttribute::kTypeBoolean, 0, labels))
        ->setDefault(true);
    static_cast<QNPAttributeFloat*>(addAttribute("Label Vertical Spacing", QNPAttribute::kTypeFloat, 0, labels))
        ->setDefault(100.0f);
    addEnum(this, "Label Name", labels, {}, nullptr);
    QNPAttributeGroup* unlock = addGroup(this, "Unlock");
    addAttribute("Unlock Button", QNPAttribute::kTypeAnimation, 0, unlock);
    addAttribute("Unlock Yes", QNPAttribute::kTypeSound, 0, unlock);
    addAttribute("Unlock No", QNPAttribute::kTypeSound, 0, unlock);
    addAttribute("Unlock Suggestion", QNPAttribute::kTypeAnimation, 0, unlock);
    QNPAttributeGroup* properties = addGroup(this, "Properties");
    static_cast<QNPAttributeFloat*>(addAttribute("Spread", QNPAttribute::kTypeFloat, 0, properties))
        ->setDefault(100.0f);
}

// A missing attribute counts as visible, which matches its default of true.
bool QNModelObjectCharacterSelector::labelVisibility() const { return boolValue(this, "Label Visibility", true); }
float QNModelObjectCharacterSelector::labelVerticalSpacing() const {
    return floatValue(this, "Label Vertical Spacing", 100.0f);
}
long long QNModelObjectCharacterSelector::labelFontId() const { return (long long)parseId(enumValue(this, "Label Name")); }

QNModel* QNModelObjectCharacterSelector::unlockButton() const {
    auto* a = attributeOf<QNPAttributeAnimation>(this, "Unlock Button");
    return a ? a->target() : nullptr;
}
QNModel* QNModelObjectCharacterSelector::unlockSuggestion() const {
    auto* a = attributeOf<QNPAttributeAnimation>(this, "Unlock Suggestion");
    return a ? a->target() : nullptr;
}
QNModel* QNModelObjectCharacterSelector::unlockYesSound() const {
    auto* a = attributeOf<QNPAttributeSound>(this, "Unlock Yes");
    return a ? a->target() : nullptr;
}
QNModel* QNModelObjectCharacterSelector::unlockNoSound() const {
    auto* a = attributeOf<QNPAttributeSound>(this, "Unlock No");
    return a ? a->target() : nullptr;
}
float QNModelObjectCharacterSelector::spread() const {
    const float value = floatValue(this, "Spread", 100.0f);
    // A spread of 0 reads as 100; other values pass unchanged, for example 50 stays 50 and -20
    // stays -20.
    return value == 0.0f ? 100.0f : value;
}
