/*
 * Builds the per-tile record that a parallax strip reads each frame, and places the tile's node at
 * its start position.
 */
#include "world/CCParallaxScrollOffset.h"

using namespace cocos2d;

CCParallaxScrollOffset* CCParallaxScrollOffset::create(CCNode* node, const CCPoint& ratio, const CCPoint& position,
                                                       const CCPoint& scrollOffset,
                                                       const CCPoint& relativeVelocity) {
    auto* offset = new CCParallaxScrollOffset();
    if (!offset->init()) {
        delete offset;
        return nullptr;
    }
    offset->autorelease();
    // These are assigned after init, which zeroes every point.
    offset->m_ratio = ratio;
    offset->m_scrollOffset = scrollOffset;
    offset->m_relativeVelocity = relativeVelocity;
    offset->m_position = position;
    offset->m_startPosition = position;
    offset->m_child = node;
    if (node) {
        node->setPosition(position);
        // CCParallaxScrollNode::addChild sets the anchor to the centre afterwards, which matches
        // the centre position it passes in.
        node->setAnchorPoint(CCPointZero);
    }
    return offset;
}

bool CCParallaxScrollOffset::init() {
    if (!CCLayer::init()) return false;
    m_scrollOffset = m_startPosition = m_relativeVelocity = m_ratio = m_position = CCPointZero;
    return true;
}
