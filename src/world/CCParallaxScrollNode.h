#pragma once
// An endless strip of repeated nodes (tiles) that slide at a ratio of a velocity and wrap around:
// a tile that leaves the range on one side jumps by the strip's whole length to the other. Each
// tile has a CCParallaxScrollOffset that says how it moves.

#include <vector>

#include "framework/CCGeometry.h"
#include "framework/CCLayer.h"

namespace cocos2d {
class CCArray;
}

class CCParallaxScrollOffset;

class CCParallaxScrollNode : public cocos2d::CCLayer {
public:
    /// Velocities are in points per 1/32 s: updateWithVelocity multiplies them by this.
    static constexpr float kVelocityScale = 32.0f;

    static CCParallaxScrollNode* create();
    ~CCParallaxScrollNode() override;
    /// An empty strip at (0, 0) whose range is the window size.
    bool init() override;

    using cocos2d::CCLayer::addChild;
    /// Adds `node` as a tile whose left-bottom corner is at `position`, sliding at `ratio` and
    /// wrapping by `scrollOffset`.
    void addChild(cocos2d::CCNode* node, int z, const cocos2d::CCPoint& ratio, const cocos2d::CCPoint& position,
                  const cocos2d::CCPoint& scrollOffset, const cocos2d::CCPoint& relativeVelocity);
    /// Adds `tiles` one after the other from `position` along `direction`, `padding` apart; each
    /// wraps by the length of the whole row. Tiles of zero size along the direction are laid but
    /// the row's length is what they add up to.
    void addInfiniteScroll(const std::vector<cocos2d::CCNode*>& tiles, int z, const cocos2d::CCPoint& ratio,
                           const cocos2d::CCPoint& position, const cocos2d::CCPoint& direction,
                           const cocos2d::CCPoint& relativeVelocity, const cocos2d::CCPoint& padding);
    /// Slides every tile by (velocity × 32 + its relative velocity × 32) × dt × its ratio and wraps
    /// the tiles that left the range (any number of strip lengths at once).
    void updateWithVelocity(const cocos2d::CCPoint& velocity, float dt);

    const cocos2d::CCSize& range() const { return m_range; }
    void setRange(const cocos2d::CCSize& range) { m_range = range; }
    float childrenRotation() const { return m_childrenRotation; }
    void setChildrenRotation(float degrees) { m_childrenRotation = degrees; }
    /// The tiles' offsets, in the order they were added.
    cocos2d::CCArray* scrollOffsets() const { return m_scrollOffsets; }

private:
    cocos2d::CCSize m_range;
    cocos2d::CCArray* m_scrollOffsets = nullptr; // retained
    float m_childrenRotation = 0.0f;
};
