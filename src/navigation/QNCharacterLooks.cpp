/*
 * Finds a character's icon animations by name and turns each into an animation node added under
 * the owner.
 */
#include "navigation/QNCharacterLooks.h"

#include "objects/QNModelCharacter.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace qn {

QNModel* characterIcon(QNModel* character, const char* name) {
    if (!character) return nullptr;
    // A character that is not a compound, or has no icon component, gives nullptr for every name.
    auto* compound = dynamic_cast<QNModelCompound*>(character);
    auto* icon = compound ? dynamic_cast<QNModelComponentCharacterIcon*>(
                                compound->componentOfClass("QNModelComponentCharacterIcon"))
                          : nullptr;
    return icon ? icon->icon(name) : nullptr;
}

CharacterLooks buildCharacterLooks(QNModel* character, CCNode* owner) {
    CharacterLooks looks;
    // A model that is not a QNModelAnimation gives a nullptr look and adds nothing to the owner.
    auto make = [owner](QNModel* model) -> QNPAnimationObject* {
        auto* animation = dynamic_cast<QNModelAnimation*>(model);
        if (!animation) return nullptr;
        QNPAnimationObject* node = QNPAnimationObject::create(animation, owner, false);
        if (!node) return nullptr;
        node->setGameLayer(nullptr);
        owner->addChild(node, owner->getZOrder());
        return node;
    };
    QNModel* regular = characterIcon(character, "Regular Icon");
    if (!regular) {
        // Only the regular look falls back; locked and selected stay nullptr without their icons.
        auto* asset = dynamic_cast<QNModelAssetCharacter*>(character);
        regular = asset ? asset->defaultAnimation() : nullptr;
    }
    looks.regular = make(regular);
    looks.locked = make(characterIcon(character, "Locked Icon"));
    looks.selected = make(characterIcon(character, "Selected Icon"));
    return looks;
}

} // namespace qn
