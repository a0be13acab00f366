#include "world/CCParallaxScrollNode.h"

#include <cmath>

#include "framework/CCArray.h"
#include "framework/CCDirector.h"
#include "world/CCParallaxScrollOffset.h"

using namespace cocos2d;

namespace {

/// How many strip lengths `overshoot` (> 0) needs to come back: at least one.
float wrapsFor(float overshoot, float length) {
    const float n = std::ceil(overshoot / length);
    return n < 1.0f ? 1.0f : n;
}

/// Moves `along` back by whole strip lengths when the tile left the range; `moved` is the sign
/// of this step's movement, `extent` the tile's size on that axis.
float wrap(float along, float moved, float extent, float range, float length) {
    length = std::fabs(length);
    // A strip without length cannot wrap; a non-finite position would never come back.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(along)) return along;
    if (moved < 0.0f && along + extent < 0.0f) return along + wrapsFor(-(along + extent), length) * length;
    if (moved > 0.0f && along > range) return along - wrapsFor(along - range, length) * length;
    return along;
}

} // namespace

CCParallaxScrollNode* CCParallaxScrollNode::create() {
    auto* node = new CCParallaxScrollNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

CCParallaxScrollNode::~CCParallaxScrollNode() {
    CC_SAFE_RELEASE(m_scrollOffsets);
}

bool CCParallaxScrollNode::init() {
    if (!CCLayer::init()) return false;
    CC_SAFE_RELEASE(m_scrollOffsets);
    m_scrollOffsets = new CCArray();
    m_range = CCDirector::sharedDirector()->getWinSize();
    setPosition(CCPointZero);
    m_childrenRotation = 0.0f;
    return true;
}

void CCParallaxScrollNode::addChild(CCNode* node, int z, const CCPoint& ratio, const CCPoint& position,
                                    const CCPoint& scrollOffset, const CCPoint& relativeVelocity) {
    if (!node) return;
    const CCSize size = node->getContentSize();
    const CCPoint centre(position.x + node->getScaleX() * size.width / 2.0f,
                         position.y + node->getScaleY() * size.height / 2.0f);
    CCParallaxScrollOffset* offset =
        CCParallaxScrollOffset::create(node, ratio, centre, scrollOffset, relativeVelocity);
    if (!offset) return;
    m_scrollOffsets->addObject(offset);
    node->setAnchorPoint(ccp(0.5f, 0.5f));
    node->setRotation(m_childrenRotation);
    CCLayer::addChild(node, z);
}

void CCParallaxScrollNode::addInfiniteScroll(const std::vector<CCNode*>& tiles, int z, const CCPoint& ratio,
                                             const CCPoint& position, const CCPoint& direction,
                                             const CCPoint& relativeVelocity, const CCPoint& padding) {
    // The strip's length is exactly the sum of the steps the tiles are laid with, so a tile that
    // wraps lands one step after the last one and no gap opens.
    CCPoint length;
    for (CCNode* tile : tiles) {
        const CCSize size = tile->getContentSize();
        length.x += tile->getScaleX() * size.width + direction.x * padding.x;
        length.y += tile->getScaleY() * size.height + direction.y * padding.y;
    }
    CCPoint p = position;
    for (CCNode* tile : tiles) {
        addChild(tile, z, ratio, p, length, relativeVelocity);
        const CCSize size = tile->getContentSize();
        p.x += direction.x * (tile->getScaleX() * size.width + padding.x);
        p.y += direction.y * (tile->getScaleY() * size.height + padding.y);
    }
}

void CCParallaxScrollNode::updateWithVelocity(const CCPoint& velocity, float dt) {
    const CCPoint v(velocity.x * kVelocityScale, velocity.y * kVelocityScale);
    for (CCObject* object : m_scrollOffsets->data()) {
        auto* offset = static_cast<CCParallaxScrollOffset*>(object);
        CCNode* child = offset->child();
        if (!child) continue;
        const CCPoint total(v.x + offset->relativeVelocity().x * kVelocityScale,
                            v.y + offset->relativeVelocity().y * kVelocityScale);
        const CCPoint step(total.x * dt * offset->ratio().x, total.y * dt * offset->ratio().y);
        CCPoint p = child->getPosition() + step;
        const CCSize size = child->getContentSize();
        p.x = wrap(p.x, step.x, size.width * child->getScaleX(), m_range.width, offset->scrollOffset().x);
        p.y = wrap(p.y, step.y, size.height * child->getScaleY(), m_range.height, offset->scrollOffset().y);
        child->setPosition(p);
    }
}
