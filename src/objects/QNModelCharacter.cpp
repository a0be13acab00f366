/*
 * Declares the attribute layout of character assets, together with their icon and
 * gameplay-settings components. The constructors register named attributes, many grouped under a
 * group attribute passed as parent and some given defaults or hidden. The accessors look
 * attributes up by name and return nullptr or 0 when one is missing or of another type. When
 * loading, initConnections turns icon entries stored directly on the asset into an icon component.
 * The gameplay-settings defaults depend on the major version from
 * QNModelController::parseYrVersion.
 */
#include "objects/QNModelCharacter.h"

#include "model/QNDataText.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeGroup.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"

using namespace cocos2d;

QNModelAssetCharacter::QNModelAssetCharacter() : QNModelAsset("QNModelAssetCharacter", "Untitled") {
    // "Default Animation" is the only animation outside the "Animation" group. defaultAnimation
    // looks it up by name.
    addAttribute("Default Animation", QNPAttribute::kTypeAnimation);
    auto* animation = static_cast<QNPAttributeGroup*>(addAttribute("Animation", QNPAttribute::kTypeGroup));
    for (const char* name : {"Shooting Animation", "Bullet Animation", "Jump Animation", "Move Animation",
                             "Defeated Animation"}) {
        // The group passed as the last argument becomes the parent of each attribute.
        addAttribute(name, QNPAttribute::kTypeAnimation, 0, animation);
    }
    auto* sound = static_cast<QNPAttributeGroup*>(addAttribute("Sound", QNPAttribute::kTypeGroup));
    for (const char* name : {"Jump Sound", "Shoot Sound", "Defeated Sound", "Ground Collision"}) {
        addAttribute(name, QNPAttribute::kTypeSound, 0, sound);
    }
    auto* effects =
        static_cast<QNPAttributeGroup*>(addAttribute("Gameplay Effects", QNPAttribute::kTypeGroup));
    m_castShadow = static_cast<QNPAttributeBoolean*>(
        addAttribute("Cast Shadow", QNPAttribute::kTypeBoolean, 0, effects));
    // Characters cast a shadow unless the project turns it off. Auto tilt has no explicit default.
    m_castShadow->setDefault(true);
    m_autoTilt =
        static_cast<QNPAttributeBoolean*>(addAttribute("Auto Tilt", QNPAttribute::kTypeBoolean, 0, effects));
    auto* gameOver =
        static_cast<QNPAttributeGroup*>(addAttribute("Game Over Effects", QNPAttribute::kTypeGroup));
    for (const char* name : {"Game Over Delay", "Camera Shake", "Camera Flash", "Fall Attribute"}) {
        addAttribute(name, QNPAttribute::kTypeFloat, 0, gameOver);
    }
    auto* money = static_cast<QNPAttributeGroup*>(addAttribute("Monetization", QNPAttribute::kTypeGroup));
    auto* method =
        static_cast<QNPAttributeEnum*>(addAttribute("Purchase Method", QNPAttribute::kTypeEnum, 0, money));
    method->setChoices({{"kFree", "Free"},
                         {"kInGameCurrency", "In Game Currency"},
                         {"kInAppPurchase", "In App Purchase"},
                         {"kRewardedVideos", "Rewarded Videos"},
                         {"kWebLink", "Web Link"}});
    method->setDefault("kFree");
    // Of the monetization attributes, only the purchase method is shown. The remaining
    // monetization attributes are registered but hidden.
    addAttribute("Price", QNPAttribute::kTypeFloat, 0, money)->hide();
    addAttribute("Store Identifier", QNPAttribute::kTypeString, 0, money)->hide();
    addAttribute("Web Link", QNPAttribute::kTypeString, 0, money)->hide();
    auto* network =
        static_cast<QNPAttributeEnum*>(addAttribute("Ad Network", QNPAttribute::kTypeEnum, 0, money));
    network->setChoices({{"kHeyzap", "HeyZap"}});
    network->setDefault("kHeyzap");
    network->hide();
}

QNModel* QNModelAssetCharacter::animationNamed(const char* name) const {
    // A missing name, or an attribute of another type, gives nullptr rather than failing.
    auto* a = dynamic_cast<QNPAttributeAnimation*>(attributeNamed(name));
    return a ? a->target() : nullptr;
}

QNModel* QNModelAssetCharacter::soundNamed(const char* name) const {
    auto* a = dynamic_cast<QNPAttributeSound*>(attributeNamed(name));
    return a ? a->target() : nullptr;
}

float QNModelAssetCharacter::floatNamed(const char* name) const {
    auto* a = dynamic_cast<QNPAttributeFloat*>(attributeNamed(name));
    // A missing float attribute reads as 0.0.
    return a ? a->value() : 0.0f;
}

QNModel* QNModelAssetCharacter::defaultAnimation() const {
    return animationNamed("Default Animation");
}

bool QNModelAssetCharacter::castShadow() const {
    // Both flag attributes are created in the constructor, so these members are never null for a
    // constructed asset.
    return m_castShadow->value();
}

bool QNModelAssetCharacter::autoTilt() const {
    return m_autoTilt->value();
}

QNModel* QNModelAssetCharacter::gameplaySettings() const {
    // Found by class name among the asset's components, so this is nullptr when the asset has
    // none.
    return componentOfClass("QNModelComponentCharacterGameplaySettings");
}

void QNModelAssetCharacter::initConnections(const CCPlistView& dict) {
    QNModelAsset::initConnections(dict);
    // A null plist view means there is nothing older to migrate.
    if (!dict) return;
    // Older projects kept the selection icons on the asset itself.
    QNModel* icons[2] = {nullptr, nullptr};
    bool present = false;
    const char* const legacy[2] = {"Unlocked Animation", "Locked Animation"};
    for (int i = 0; i < 2; ++i) {
        const CCPlistView entry = dict.valueForKey(legacy[i]);
        // Only dictionary entries count. An entry with no "value" still marks the data as present
        // and leaves its icon null.
        if (!entry.isDictionary()) continue;
        present = true;
        if (qn::isPresent(entry, "value"))
            icons[i] = QNModelController::sharedModelController()->modelById(
                (unsigned int)qn::intFor(entry, "value"));
    }
    // Without either older key, no icon component is added, so loading a current project adds
    // nothing.
    if (!present) return;
    // For example, an entry of only "Locked Animation" with value 7 gives an icon component with
    // no regular icon and model 7 as its locked icon. "Selected Icon" is never set here.
    auto* icon = new QNModelComponentCharacterIcon();
    icon->setIcon("Regular Icon", icons[0]);
    icon->setIcon("Locked Icon", icons[1]);
    // The component is registered with the controller before it joins the asset.
    QNModelController::sharedModelController()->addRuntimeModel(icon); // the controller keeps it
    addComponent(icon);
}

QNModelComponentCharacterIcon::QNModelComponentCharacterIcon()
    : QNModelComponent("QNModelComponentCharacterIcon") {
    // All three icons are animation references that start unset.
    for (const char* name : {"Regular Icon", "Locked Icon", "Selected Icon"})
        addAttribute(name, QNPAttribute::kTypeAnimation);
}

QNModel* QNModelComponentCharacterIcon::icon(const char* name) const {
    auto* a = dynamic_cast<QNPAttributeAnimation*>(attributeNamed(name));
    return a ? a->target() : nullptr;
}

void QNModelComponentCharacterIcon::setIcon(const char* name, QNModel* animation) {
    // Setting an unknown icon name changes nothing.
    if (auto* a = dynamic_cast<QNPAttributeAnimation*>(attributeNamed(name))) a->setTarget(animation);
}

namespace {

// Each helper adds an attribute of one type and sets its default. point also returns the
// attribute.
QNPAttributePoint* point(QNModel* m, const char* name, float x, float y) {
    auto* a = static_cast<QNPAttributePoint*>(m->addAttribute(name, QNPAttribute::kTypePoint));
    a->setDefault(ccp(x, y));
    return a;
}
void number(QNModel* m, const char* name, float v) {
    static_cast<QNPAttributeFloat*>(m->addAttribute(name, QNPAttribute::kTypeFloat))->setDefault(v);
}
void flag(QNModel* m, const char* name, bool v) {
    static_cast<QNPAttributeBoolean*>(m->addAttribute(name, QNPAttribute::kTypeBoolean))->setDefault(v);
}

} // namespace

QNModelComponentCharacterGameplaySettings::QNModelComponentCharacterGameplaySettings()
    : QNModelComponent("QNModelComponentCharacterGameplaySettings") {
    // These start at 2.0.0, and first is true only when the major version comes out as 1.
    int major = 2, minor = 0, patch = 0;
    QNModelController::parseYrVersion(major, minor, patch);
    const bool first = major == 1;
    // With major 1, the defaults are Max Speed (0, 0), Bounce Force (0, 0) and Jump Force (0, 5).
    // Otherwise they are (27, 0), (0, 50) and (0, 0).
    point(this, "Max Speed", first ? 0.0f : 27.0f, 0.0f);
    point(this, "Bounce Force", 0.0f, first ? 0.0f : 50.0f);
    point(this, "Jump Force", 0.0f, first ? 5.0f : 0.0f);
    number(this, "Jump Timeout", 0.25f);
    number(this, "Jump Counter", 0.0f);
    number(this, "Ground Threshold", 0.01f);
    flag(this, "Jump From Ground", false);
    number(this, "Left Lean Force", 0.0f);
    number(this, "Right Lean Force", 0.0f);
    number(this, "Platform Friction", 0.0f);
    number(this, "Rotation Drag", 1.0f);
    // Air Drag defaults to (0.2, 0) for major version 1 and to (1, 1) otherwise.
    if (first)
        point(this, "Air Drag", 0.2f, 0.0f);
    else
        point(this, "Air Drag", 1.0f, 1.0f);
    flag(this, "Direct Movement", false);
    // Forced movement is the only movement flag that defaults to true.
    flag(this, "Forced Movement", true);
    flag(this, "Fixed Rotation", false);
    flag(this, "Image Direction", false);
}

QNModelAssetCharacter* QNModelObjectAssetCharacter::characterAsset() const {
    // This is nullptr both when no asset is set and when the asset is not a character asset.
    return dynamic_cast<QNModelAssetCharacter*>(asset());
}
