/*
 * Builds the powerup asset's attribute tree (type, animation, sound, properties, activate effects
 * and gameplay groups) in the constructor, then reads typed values back out of it by attribute
 * name. initWithDictionary lets the base asset load the attributes first, then maps legacy keys
 * onto current attributes and records which gameplay attributes hold a value of their own;
 * copyFrom carries that record and the play-once flag. Getters look the attribute up by name and
 * dynamic_cast it, so a missing or differently typed attribute gives 0, false, nullptr or an empty
 * string; appearanceChance instead reads the pointer cached at construction. The placed powerup
 * reaches its asset's idle sound through powerup().
 */
#include "objects/QNModelPowerup.h"

#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"
#include "model/QNDataText.h"
#include "objects/QNPowerupGameplay.h"

using namespace cocos2d;

// The name is split into two literals because a hex escape keeps consuming hex digits, and "e" is
// one; written as one literal, the "e" would merge into the preceding escape and the key would no
// longer match the data files byte for byte.
const char* const QNModelAssetPowerup::kAppearanceChance = "Appearance Chan\xd1\x81"
                                                           "e";

QNModelAssetPowerup::QNModelAssetPowerup() : QNModelAsset("QNModelAssetPowerup", "Powerup") {
    addAttribute("Idle Animation", QNPAttribute::kTypeAnimation);
    // These choice keys are the strings type() later matches; a key added here also needs an entry
    // in type()'s table, or it reads as kTypeUnknown.
    auto* type = static_cast<QNPAttributeEnum*>(addAttribute("Powerup Type", QNPAttribute::kTypeEnum));
    type->setChoices({{"kPowerupNone", "None"},
                       {"kPowerupCoin", "Coin"},
                       {"kPowerupKillAllEnemies", "Kill All Enemies"},
                       {"kPowerupInvincibility", "Invincibility"},
                       {"kPowerupMagnet", "Powerup Magnet"},
                       {"kPowerupStrike", "Strike"},
                       {"kPowerupCheckpoint", "Set Checkpoint"},
                       {"kPowerupNextCheckpoint", "Next Checkpoint"},
                       {"kPowerupRestartCheckpoint", "Restart Checkpoint"},
                       {"kPowerupGameplay", "Gameplay"}});
    type->setDefault("kPowerupNone");
    auto* animation = static_cast<QNPAttributeGroup*>(addAttribute("Animation", QNPAttribute::kTypeGroup));
    addAttribute("Start Animation", QNPAttribute::kTypeAnimation, 0, animation);
    auto* placement = static_cast<QNPAttributeEnum*>(
        addAttribute("Animation Placement", QNPAttribute::kTypeEnum, 0, animation));
    placement->setChoices({{"kPowerupCharacterConstraint", "Character"},
                            {"kPowerupFreeConstraint", "Powerup"},
                            {"kPowerupScreenConstraint", "Full Screen"}});
    placement->setDefault("kPowerupCharacterConstraint");
    auto* behaviour = static_cast<QNPAttributeEnum*>(
        addAttribute("Animation Behaviour", QNPAttribute::kTypeEnum, 0, animation));
    behaviour->setChoices({{"kOverlayBehaviour", "Overlay"}, {"kReplaceBehaviour", "Replace"}});
    behaviour->setDefault("kOverlayBehaviour");
    auto* sound = static_cast<QNPAttributeGroup*>(addAttribute("Sound", QNPAttribute::kTypeGroup));
    for (const char* name : {"Idle Sound", "Start Sound", "End Sound"}) {
        addAttribute(name, QNPAttribute::kTypeSound, 0, sound);
    }
    auto* properties = static_cast<QNPAttributeGroup*>(addAttribute("Properties", QNPAttribute::kTypeGroup));
    addAttribute("Reward Coins", QNPAttribute::kTypeFloat, 0, properties);
    static_cast<QNPAttributeBoolean*>(
        addAttribute("Show coin reward", QNPAttribute::kTypeBoolean, 0, properties))
        ->setDefault(true);
    addAttribute("Reward Points", QNPAttribute::kTypeFloat, 0, properties);
    static_cast<QNPAttributeBoolean*>(
        addAttribute("Show points reward", QNPAttribute::kTypeBoolean, 0, properties))
        ->setDefault(true);
    static_cast<QNPAttributeFloat*>(addAttribute("Duration", QNPAttribute::kTypeFloat, 0, properties))
        ->setDefault(1.0f);
    // Kept as a member so appearanceChance can read the value without a name lookup; every other
    // getter looks its attribute up by name.
    m_chance = static_cast<QNPAttributeFloat*>(
        addAttribute(kAppearanceChance, QNPAttribute::kTypeFloat, 0, properties));
    m_chance->setDefault(100.0f);
    auto* effects =
        static_cast<QNPAttributeGroup*>(addAttribute("Activate Effects", QNPAttribute::kTypeGroup));
    addAttribute("Camera Shake", QNPAttribute::kTypeFloat, 0, effects);
    addAttribute("Camera Flash", QNPAttribute::kTypeFloat, 0, effects);
    auto* gameplay =
        static_cast<QNPAttributeGroup*>(addAttribute("Gameplay properties", QNPAttribute::kTypeGroup));
    // initWithDictionary checks the names from qn::powerupGameplayAttributeNames to decide which
    // gameplay values are authored.
    qn::addPowerupGameplayAttributes(this, gameplay);
}

namespace {

/// Whether an attribute entry of a data file holds a value of its own: a "value" that is not
/// marked empty. Floats and booleans equal to their defaults are not written at all.
bool holdsValue(const CCPlistView& entry) {
    // A missing entry, or one without "value", is unauthored, and so is an entry flagged isEmpty.
    // Only both isXEmpty and isYEmpty together mark an unset point; an entry with just isYEmpty
    // set still counts as holding a value.
    if (!entry || !qn::isPresent(entry, "value")) return false;
    if (qn::boolFor(entry, "isEmpty")) return false;
    return !(qn::boolFor(entry, "isXEmpty") && qn::boolFor(entry, "isYEmpty"));
}

} // namespace

bool QNModelAssetPowerup::initWithDictionary(const CCPlistView& dict) {
    // The legacy entries are applied after the base load, so when a file has both the old and the
    // new key, the old value wins.
    if (!QNModelAsset::initWithDictionary(dict)) return false;
    // Older projects named the coin reward differently and kept a play-once switch.
    const CCPlistView reward = dict.valueForKey("Reward");
    // Only "Reward" is tested for a "value" entry; "Show reward" and "Animation Repeat" need only
    // be dictionaries.
    if (qn::isPresent(reward, "value"))
        static_cast<QNPAttributeFloat*>(attributeNamed("Reward Coins"))->set(qn::floatFor(reward, "value"), true);
    if (const CCPlistView show = dict.valueForKey("Show reward"); show.isDictionary())
        static_cast<QNPAttributeBoolean*>(attributeNamed("Show coin reward"))
            ->set(qn::boolFor(show, "value"), true);
    if (const CCPlistView repeat = dict.valueForKey("Animation Repeat"); repeat.isDictionary())
        m_startPlaysOnce = qn::textFor(repeat, "selectedStringValue") == "kSinglrPlayAnimation";
    // Cleared first so reloading an object does not keep names authored by an earlier file.
    m_authored.clear();
    for (const std::string& name : qn::powerupGameplayAttributeNames())
        if (holdsValue(dict.valueForKey(name))) m_authored.insert(name);
    return true;
}

void QNModelAssetPowerup::copyFrom(QNModel* other) {
    QNModelAsset::copyFrom(other);
    // Copying from a model that is not a powerup copies only the base state and leaves the
    // authored set and the play-once flag as they were.
    if (auto* that = dynamic_cast<QNModelAssetPowerup*>(other)) {
        m_authored = that->m_authored;
        m_startPlaysOnce = that->m_startPlaysOnce;
    }
}

// Looked up and cast on every call; an absent or non-float attribute reads as 0.
float QNModelAssetPowerup::floatValue(const char* name) const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed(name));
    return a ? a->value() : 0.0f;
}

bool QNModelAssetPowerup::boolValue(const char* name) const {
    auto* a = dynamic_cast<QNPAttributeBoolean*>(attributeNamed(name));
    return a && a->value();
}

QNModel* QNModelAssetPowerup::soundNamed(const char* name) const {
    auto* a = dynamic_cast<QNPAttributeSound*>(attributeNamed(name));
    return a ? a->target() : nullptr;
}

const std::string& QNModelAssetPowerup::enumValue(const char* name) const {
    // Static so the returned reference stays valid when the attribute is missing or not an enum.
    static const std::string none;
    auto* a = dynamic_cast<QNPAttributeEnum*>(attributeNamed(name));
    return a ? a->selectedValue() : none;
}

const std::string& QNModelAssetPowerup::typeKey() const {
    return enumValue("Powerup Type");
}

void QNModelAssetPowerup::setTypeKey(const std::string& key) {
    // Does nothing when "Powerup Type" is missing or is not an enum.
    if (auto* a = dynamic_cast<QNPAttributeEnum*>(attributeNamed("Powerup Type"))) a->set(key);
}

QNModelAssetPowerup::Type QNModelAssetPowerup::type() const {
    static const std::pair<const char*, Type> kTypes[] = {
        {"kPowerupNone", kTypeNone},
        {"kPowerupCoin", kTypeCoin},
        {"kPowerupKillAllEnemies", kTypeKillAllEnemies},
        {"kPowerupInvincibility", kTypeInvincibility},
        {"kPowerupMagnet", kTypeMagnet},
        {"kPowerupStrike", kTypeStrike},
        {"kPowerupCheckpoint", kTypeCheckpoint},
        {"kPowerupNextCheckpoint", kTypeNextCheckpoint},
        {"kPowerupRestartCheckpoint", kTypeRestartCheckpoint},
        {"kPowerupGameplay", kTypeGameplay},
        {"kPowerupEndGame", kTypeEndGame},
    };
    const std::string& key = typeKey();
    // An empty key counts as None before the table is searched.
    if (key.empty()) return kTypeNone;
    for (const auto& entry : kTypes)
        if (key == entry.first) return entry.second;
    // Any text not in the table, for example "kPowerupFoo", gives kTypeUnknown.
    return kTypeUnknown;
}

QNModel* QNModelAssetPowerup::startAnimation() const {
    auto* a = dynamic_cast<QNPAttributeAnimation*>(attributeNamed("Start Animation"));
    return a ? a->target() : nullptr;
}

bool QNModelAssetPowerup::startAnimationLoops() const {
    QNModel* animation = startAnimation();
    // False when there is no start animation, so a missing animation never counts as looping.
    return !m_startPlaysOnce && animation && animation->isLooped();
}

QNModelAssetPowerup::Placement QNModelAssetPowerup::placement() const {
    const std::string& key = enumValue("Animation Placement");
    if (key == "kPowerupFreeConstraint") return kPlacementFree;
    if (key == "kPowerupScreenConstraint") return kPlacementScreen;
    // Any other key, including an empty one, falls back to Character, which matches the
    // attribute's default.
    return kPlacementCharacter;
}

bool QNModelAssetPowerup::replacesAnimation() const {
    return enumValue("Animation Behaviour") == "kReplaceBehaviour";
}

QNModel* QNModelAssetPowerup::startSound() const {
    return soundNamed("Start Sound");
}

QNModel* QNModelAssetPowerup::endSound() const {
    return soundNamed("End Sound");
}

namespace {

/// A reward as a whole number; nonsense (not a number, beyond a million) counts as nothing or
/// the bound, never as undefined behaviour.
int wholeReward(float value) {
    constexpr float kMaxReward = 1000000.0f;
    // Only NaN compares unequal to itself, so this catches it before the cast.
    if (!(value == value)) return 0;
    // Clamping first matters because converting a float outside int's range to int is undefined;
    // infinities clamp to the bound as well.
    if (value > kMaxReward) value = kMaxReward;
    if (value < -kMaxReward) value = -kMaxReward;
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return (int)value;
}

} // namespace

int QNModelAssetPowerup::rewardCoins() const {
    return wholeReward(floatValue("Reward Coins"));
}

int QNModelAssetPowerup::rewardPoints() const {
    return wholeReward(floatValue("Reward Points"));
}

bool QNModelAssetPowerup::showsCoinReward() const {
    return boolValue("Show coin reward");
}

bool QNModelAssetPowerup::showsPointsReward() const {
    return boolValue("Show points reward");
}

float QNModelAssetPowerup::duration() const {
    return floatValue("Duration");
}

float QNModelAssetPowerup::cameraShake() const {
    return floatValue("Camera Shake");
}

float QNModelAssetPowerup::cameraFlash() const {
    return floatValue("Camera Flash");
}

QNModel* QNModelAssetPowerup::defaultAnimation() const {
    auto* a = dynamic_cast<QNPAttributeAnimation*>(attributeNamed("Idle Animation"));
    return a ? a->target() : nullptr;
}

float QNModelAssetPowerup::appearanceChance() const {
    // Dereferenced without a check; relies on the constructor having set m_chance.
    return m_chance->value();
}

QNModel* QNModelObjectAssetPowerup::loopSound() const {
    QNModelAssetPowerup* p = powerup();
    // No asset, or an asset that is not a powerup, gives no sound.
    if (!p) return nullptr;
    auto* a = dynamic_cast<QNPAttributeSound*>(p->attributeNamed("Idle Sound"));
    return a ? a->target() : nullptr;
}
