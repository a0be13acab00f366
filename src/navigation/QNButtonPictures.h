#pragma once
// The three pictures of a button built from sprite containers: normal, pressed (its own picture
// at speed 0.2, or a darker copy) and disabled (a darker copy still); without a picture, a
// 100 by 100 transparent touch area.

class QNModel;

namespace cocos2d {
class CCNode;
class CCSprite;
} // namespace cocos2d

namespace qn {

struct ButtonPictures {
    cocos2d::CCNode* normal = nullptr;
    cocos2d::CCNode* selected = nullptr;
    cocos2d::CCNode* disabled = nullptr;
};

/// Autoreleased pictures of `picture` and `pressed` (sprite containers, either may be nullptr).
ButtonPictures buttonPictures(QNModel* picture, QNModel* pressed);
/// An autoreleased 100 by 100 sprite of one transparent pixel.
cocos2d::CCSprite* transparentButtonSprite();

} // namespace qn
