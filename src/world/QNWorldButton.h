#pragma once
// Buttons placed in a level section live in the world's game layer and scroll with it. Each sits
// alone in a tag-100 menu, shows its image animation (a darker copy while pressed, a darker one
// still while disabled; a plain white square when it has no image) and taps through to the world.

#include "framework/CCGeometry.h"
#include "framework/CCObject.h"

namespace cocos2d {
class CCMenu;
class CCNode;
} // namespace cocos2d

class QNModelObjectButton;

namespace qn {

/// The menu (autoreleased, tag 100, its touches swallowed as "Block Touch" says) holding the
/// button of `model`, placed at `offset` with the button at its authored (or screen-anchored)
/// position inside it; a tap calls `selector` of `target` with the button. nullptr without a model.
cocos2d::CCMenu* createWorldButtonMenu(QNModelObjectButton* model, const cocos2d::CCPoint& offset,
                                       cocos2d::CCObject* target, cocos2d::SEL_MenuHandler selector);

/// Whether `node` is a menu holding world buttons (a tag-100 menu).
bool isWorldButtonMenu(cocos2d::CCNode* node);

/// The box around every button of `menu`, in the coordinates of the menu's parent; false when the
/// menu holds no button.
bool worldButtonMenuBounds(cocos2d::CCNode* menu, cocos2d::CCRect& bounds);

} // namespace qn
