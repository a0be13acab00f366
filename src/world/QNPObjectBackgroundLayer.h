#pragma once
// A background layer of a world: an endless strip of one repeated picture (a CCParallaxScrollNode)
// that drifts by itself and slides with the view at its model's "Speed" (parallax). The world makes
// one per QNModelObjectBackground when it starts, keeps it on the game layer for its whole life and
// moves the layer with the view so that only the tiles slide (QNWorldBackgrounds.cpp).

#include "framework/CCGeometry.h"
#include "objects/QNPObject.h"

class CCParallaxScrollNode;
class QNModelObjectBackground;

class QNPObjectBackgroundLayer : public QNPObject {
public:
    /// Most tiles one strip is built from; a picture so small that it needs more shows nothing.
    static constexpr int kMaxTiles = 1024;

    /// The layer of `model` (autoreleased), or nullptr without a model. A model without a usable
    /// picture gives a layer that shows nothing.
    static QNPObjectBackgroundLayer* create(QNModelObjectBackground* model);
    ~QNPObjectBackgroundLayer() override;

    /// The object update, then the strip's own drift.
    void update(float dt) override;
    /// The strip spans the view wherever the layer's position is: always shown.
    bool isOnScreen() override { return true; }
    /// Back to the position it was created at.
    void reset() override;
    QNModel* model() const override;

    /// Slides the tiles for a view movement of `s` over `dt` (the world passes m.x + m.y).
    void scroll(float s, float dt);

    /// The strip, or nullptr when the layer shows nothing.
    CCParallaxScrollNode* scrollNode() const { return m_hasTiles ? m_scrollNode : nullptr; }
    const cocos2d::CCPoint& origin() const { return m_origin; }
    /// The distance the strip must cover: the reach to the design rectangle's edges backwards and
    /// forwards along the layer's axis plus three tiles.
    float coveredLength() const { return m_length; }
    /// The distance between two tiles' starts, which is also what each adds to the strip.
    float tileStep() const { return m_tileStep; }

    /// The distance from `from` along `direction` to the farthest crossing of the rectangle's
    /// edges within `reach`; 0 when the way does not cross it.
    static float reachToEdges(const cocos2d::CCPoint& from, const cocos2d::CCPoint& direction, float reach,
                              const cocos2d::CCRect& rect);

private:
    QNPObjectBackgroundLayer() = default;
    bool initWithModel(QNModelObjectBackground* model);
    /// Builds the tiles; false (with a log line) when they cannot be made.
    bool buildTiles(QNModelObjectBackground* model);

    QNModelObjectBackground* m_model = nullptr; // retained
    CCParallaxScrollNode* m_scrollNode = nullptr; // retained
    cocos2d::CCPoint m_origin;
    float m_length = 0.0f;
    float m_tileStep = 0.0f;
    bool m_hasTiles = false;
};
