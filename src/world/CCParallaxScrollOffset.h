#pragma once
// One tile of a parallax strip (CCParallaxScrollNode.h): the node it moves and how it moves it.

#include "framework/CCGeometry.h"
#include "framework/CCLayer.h"

class CCParallaxScrollOffset : public cocos2d::CCLayer {
public:
    /// An autoreleased offset for `node`: the node goes to `position` with anchor (0, 0). The offset
    /// keeps a reference to `node` without retaining it (the scroll node holds both).
    static CCParallaxScrollOffset* create(cocos2d::CCNode* node, const cocos2d::CCPoint& ratio,
                                          const cocos2d::CCPoint& position,
                                          const cocos2d::CCPoint& scrollOffset,
                                          const cocos2d::CCPoint& relativeVelocity);
    bool init() override;

    cocos2d::CCNode* child() const { return m_child; }
    /// How far the child jumps when it leaves the strip: the strip's whole length.
    const cocos2d::CCPoint& scrollOffset() const { return m_scrollOffset; }
    const cocos2d::CCPoint& ratio() const { return m_ratio; }
    const cocos2d::CCPoint& relativeVelocity() const { return m_relativeVelocity; }
    const cocos2d::CCPoint& startPosition() const { return m_startPosition; }

private:
    cocos2d::CCPoint m_scrollOffset;
    cocos2d::CCPoint m_startPosition;
    cocos2d::CCPoint m_relativeVelocity;
    cocos2d::CCPoint m_ratio;
    cocos2d::CCPoint m_position;
    cocos2d::CCNode* m_child = nullptr;
};
