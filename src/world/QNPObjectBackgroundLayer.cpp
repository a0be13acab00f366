#include "world/QNPObjectBackgroundLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/CCDirector.h"
#include "framework/CCSprite.h"
#include "model/QNModelGeneralSettings.h"
#include "presentation/QNModelSpriteContainer.h"
#include "world/CCParallaxScrollNode.h"
#include "world/QNModelObjectBackground.h"

using namespace cocos2d;

namespace {

/// How far the reach to the screen's edges is looked for on each side of the layer's position.
constexpr float kReachBackward = 1000.0f;
constexpr float kReachForward = 2136.0f;
/// Neighbouring tiles overlap by this much so no seam shows between them.
constexpr float kSeamOverlap = 1.0f;

/// The parameter along a→b where it crosses the segment c→d, or -1 when it does not.
float crossing(const CCPoint& a, const CCPoint& b, const CCPoint& c, const CCPoint& d) {
    const CCPoint r = b - a, s = d - c;
    const float denominator = r.x * s.y - r.y * s.x;
    if (std::fabs(denominator) < 1e-6f) return -1.0f;
    const CCPoint ac = c - a;
    const float t = (ac.x * s.y - ac.y * s.x) / denominator;
    const float u = (ac.x * r.y - ac.y * r.x) / denominator;
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return -1.0f;
    return t;
}

CCSize designSize() {
    if (QNModelGeneralSettings* settings = QNModelGeneralSettings::generalSettings())
        return settings->designSize();
    return CCDirector::sharedDirector()->getWinSize();
}

} // namespace

QNPObjectBackgroundLayer* QNPObjectBackgroundLayer::create(QNModelObjectBackground* model) {
    if (!model) return nullptr;
    auto* layer = new QNPObjectBackgroundLayer();
    if (!layer->initWithModel(model)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

QNPObjectBackgroundLayer::~QNPObjectBackgroundLayer() {
    CC_SAFE_RELEASE(m_scrollNode);
    CC_SAFE_RELEASE(m_model);
}

QNModel* QNPObjectBackgroundLayer::model() const {
    return m_model;
}

float QNPObjectBackgroundLayer::reachToEdges(const CCPoint& from, const CCPoint& direction, float reach,
                                             const CCRect& rect) {
    if (!(reach > 0.0f) || !std::isfinite(reach)) return 0.0f;
    const CCPoint to = from + CCPoint(direction.x * reach, direction.y * reach);
    const float x0 = rect.getMinX(), y0 = rect.getMinY(), x1 = rect.getMaxX(), y1 = rect.getMaxY();
    // Left, top, right, bottom. The farthest crossing counts: from a position outside the
    // rectangle the way enters it and leaves it again, and the strip must reach the far side.
    const CCPoint edges[4][2] = {{ccp(x0, y0), ccp(x0, y1)},
                                 {ccp(x0, y1), ccp(x1, y1)},
                                 {ccp(x1, y0), ccp(x1, y1)},
                                 {ccp(x0, y0), ccp(x1, y0)}};
    float farthest = 0.0f;
    for (const auto& edge : edges) {
        const float t = crossing(from, to, edge[0], edge[1]);
        if (t >= 0.0f) farthest = std::max(farthest, t * reach);
    }
    return farthest;
}

bool QNPObjectBackgroundLayer::initWithModel(QNModelObjectBackground* model) {
    if (!QNPObject::init()) return false;
    m_model = model;
    m_model->retain();
    setKind(kKindBackground);
    m_scrollNode = CCParallaxScrollNode::create();
    if (!m_scrollNode) return false;
    m_scrollNode->retain();
    m_scrollNode->setAnchorPoint(ccp(0.5f, 0.5f));

    const CCPoint p = model->position(0.0f, 0);
    const float rotation = model->rotation(0.0f, 0);
    const CCPoint scale = model->scale(0.0f, 0);
    // The layer's x axis: rotated by -rotation (node rotations turn clockwise).
    const float radians = -rotation * QNPObject::kDegreesToRadians;
    const CCPoint axis(std::cos(radians), std::sin(radians));
    const CCSize design = designSize();
    const CCRect screen(0.0f, 0.0f, design.width, design.height);
    const float backward = reachToEdges(p, ccp(-axis.x, -axis.y), kReachBackward + p.x, screen);
    const float forward = reachToEdges(p, axis, kReachForward - p.x, screen);

    // The image's width decides where the strip starts: one tile before the backward reach.
    float width = 0.0f;
    if (auto* container = dynamic_cast<QNModelSpriteContainer*>(model->displayAnimation()))
        width = container->frameSize().width;
    const float before = width * scale.x + backward;
    m_origin = ccp(p.x - axis.x * before, p.y - axis.y * before);
    setPosition(m_origin);
    setRotation(rotation);
    m_length = width * scale.x * 3.0f + backward + forward;

    if (!buildTiles(model)) return true; // a layer that shows nothing
    if (model->hasFixedRotation()) m_scrollNode->setChildrenRotation(-rotation);
    m_scrollNode->setRange(CCSize(m_length, 0.0f));
    addChild(m_scrollNode);
    m_hasTiles = true;
    return true;
}

bool QNPObjectBackgroundLayer::buildTiles(QNModelObjectBackground* model) {
    auto* container = dynamic_cast<QNModelSpriteContainer*>(model->displayAnimation());
    if (!container) {
        CCLog("[QNPObjectBackgroundLayer] - no image; the layer shows nothing");
        return false;
    }
    const CCPoint scale = model->scale(0.0f, 0);
    const CCSize image = container->frameSize();
    // One step lays the tiles, measures the strip and wraps it, so the coverage and the wrap agree.
    const float padding = model->tilingOffset() * scale.x - kSeamOverlap;
    m_tileStep = image.width * scale.x + padding;
    if (!std::isfinite(m_tileStep) || m_tileStep <= 0.0f || !std::isfinite(m_length)) {
        CCLog("[QNPObjectBackgroundLayer] - tile step %f is not positive; the layer shows nothing", m_tileStep);
        return false;
    }
    if (m_length / m_tileStep >= (float)kMaxTiles) {
        CCLog("[QNPObjectBackgroundLayer] - %f tiles needed; the layer shows nothing", m_length / m_tileStep);
        return false;
    }
    float opacity = model->opacity(0.0f, 0) * 255.0f;
    opacity = std::isfinite(opacity) ? std::min(255.0f, std::max(0.0f, opacity)) : 255.0f;

    std::vector<CCNode*> tiles;
    bool complete = true;
    for (float covered = 0.0f; m_length >= covered; covered += m_tileStep) {
        CCSprite* tile = container->animatedSprite(1.0f, true);
        if (!tile || !(tile->getContentSize().width > 0.0f)) {
            if (tile) tile->release();
            complete = false;
            break;
        }
        tile->setAnchorPoint(ccp(0.5f, 0.5f));
        tile->setScaleX(scale.x);
        tile->setScaleY(scale.y);
        tile->setContentSize(image);
        tile->setOpacity((GLubyte)opacity);
        tiles.push_back(tile);
    }
    if (complete && !tiles.empty())
        m_scrollNode->addInfiniteScroll(tiles, 0, ccp(model->speed(), 0.0f),
                                        ccp(0.0f, -image.height * 0.5f * scale.y), ccp(1.0f, 0.0f), CCPointZero,
                                        ccp(padding, 0.0f));
    for (CCNode* tile : tiles) tile->release(); // animatedSprite handed over one reference each
    if (!complete) CCLog("[QNPObjectBackgroundLayer] - a tile could not be made; the layer shows nothing");
    return complete && !tiles.empty();
}

void QNPObjectBackgroundLayer::update(float dt) {
    QNPObject::update(dt);
    // The strip drifts by itself.
    if (m_hasTiles) m_scrollNode->updateWithVelocity(ccp(-1.0f, -1.0f), dt / CCParallaxScrollNode::kVelocityScale);
}

void QNPObjectBackgroundLayer::scroll(float s, float dt) {
    if (m_hasTiles) m_scrollNode->updateWithVelocity(ccp(-s, -s), dt);
}

void QNPObjectBackgroundLayer::reset() {
    setPosition(m_origin);
}
