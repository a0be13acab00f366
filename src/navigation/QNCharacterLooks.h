#pragma once
// A character's three looks in the character choice (regular, locked, selected): composite
// animations from its icon component; without one, or without a regular icon, the regular look
// is the character's default animation.

class QNModel;
class QNPAnimationObject;

namespace cocos2d {
class CCNode;
}

namespace qn {

struct CharacterLooks {
    QNPAnimationObject* regular = nullptr;
    QNPAnimationObject* locked = nullptr;
    QNPAnimationObject* selected = nullptr;
};

/// The icon animation `name` of the character's icon component, or nullptr.
QNModel* characterIcon(QNModel* character, const char* name);
/// Builds the looks (without spawners or game layer) as children of `owner` at its z-order; a
/// look without an animation is nullptr.
CharacterLooks buildCharacterLooks(QNModel* character, cocos2d::CCNode* owner);

} // namespace qn
