// Background layers on a real world stepped frame by frame: the strip wraps without a gap whatever
// way and however fast it scrolls, a tile step of 0 or less builds nothing (and ends), parallax
// slides the tiles by the layer's factor of the view's movement while the layer stays put on the
// screen, and a reset puts the layer back at its origin. Also where the strip must reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "WorldTestSupport.h"
#include "framework/CCArray.h"
#include "framework/CCSpriteFrameCache.h"
#include "framework/CCTexture2D.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeReference.h"
#include "presentation/QNModelSprite.h"
#include "presentation/QNModelSpriteContainer.h"
#include "world/CCParallaxScrollNode.h"
#include "world/CCParallaxScrollOffset.h"
#include "world/QNModelObjectBackground.h"
#include "world/QNPObjectBackgroundLayer.h"

using namespace cocos2d;
using namespace worldtest;

namespace {

constexpr float kDesignWidth = 1136.0f;

class Background : public WorldTest {
protected:
    /// A background model of a `width` × 50 picture at `position`, placed in `world`.
    QNModelObjectBackground* background(QNModelScreenScene* world, float width, const CCPoint& position,
                                        float speed = 1.0f, float tiling = 0.0f) {
        static CCTexture2D* texture = [] {
            auto* t = new CCTexture2D();
            std::vector<unsigned char> pixels(8 * 8 * 4, 255);
            t->initWithData(pixels.data(), 8, 8, false);
            return t;
        }();
        auto* sprite = new QNModelSprite();
        navtest::controller()->addModel(sprite);
        sprite->setSize(CCSize(width, 50.0f));
        sprite->setSourceSize(CCSize(width, 50.0f));
        CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 8, 8));
        frame->setOriginalSize(CCSize(width, 50.0f));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, sprite->frameName().c_str());
        auto* container = new QNModelSpriteContainer();
        navtest::controller()->addModel(container);
        container->addSprite(sprite);
        auto* model = new QNModelObjectBackground();
        navtest::controller()->addModel(model);
        static_cast<QNPAttributeSprite*>(model->attributeNamed("Image"))->setTarget(container);
        static_cast<QNPAttributeFloat*>(model->attributeNamed("Speed"))->set(speed);
        static_cast<QNPAttributeFloat*>(model->attributeNamed("Tiling Offset"))->set(tiling);
        model->setPosition(position);
        if (world) world->addChild(model);
        return model;
    }
    static std::vector<CCNode*> tiles(QNPObjectBackgroundLayer* layer) {
        std::vector<CCNode*> out;
        for (CCObject* o : layer->scrollNode()->scrollOffsets()->data())
            out.push_back(static_cast<CCParallaxScrollOffset*>(o)->child());
        return out;
    }
    /// Whether the tiles leave no gap wider than the authored one over [from, to] of the layer's axis.
    static bool coversWithoutGap(QNPObjectBackgroundLayer* layer, float from, float to, float gap = 0.0f) {
        std::vector<std::pair<float, float>> spans;
        for (CCNode* tile : tiles(layer)) {
            const float half = tile->getContentSize().width * tile->getScaleX() / 2;
            spans.emplace_back(tile->getPositionX() - half, tile->getPositionX() + half);
        }
        std::sort(spans.begin(), spans.end());
        float reached = from;
        for (const auto& span : spans) {
            if (span.first > reached + gap + 0.01f) return false;
            reached = std::max(reached, span.second);
        }
        return reached + gap + 0.01f >= to;
    }
};

TEST_F(Background, StripWrapsWithoutAGapWhicheverWayItScrolls) {
    struct Case {
        float width, tiling, velocity;
    } cases[] = {{100.0f, 0.0f, 7.0f},     {100.0f, 0.0f, -7.0f},     {240.0f, 12.0f, 3.0f},
                 {240.0f, -30.0f, -11.0f}, {100.0f, 0.0f, 5000.0f}, {100.0f, 0.0f, -5000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, offset " << c.tiling << ", velocity " << c.velocity);
        QNPObjectBackgroundLayer* layer =
            QNPObjectBackgroundLayer::create(background(nullptr, c.width, CCPoint(500, 300), 1.0f, c.tiling));
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->scrollNode(), nullptr);
        // The screen seen from the layer (not rotated): from -origin.x to the design width - origin.x.
        const float from = -layer->origin().x, to = kDesignWidth - layer->origin().x;
        // A positive tiling offset is an authored gap (less the one-point seam overlap).
        const float gap = std::max(0.0f, c.tiling - 1.0f);
        ASSERT_TRUE(coversWithoutGap(layer, from, to, gap));
        for (int step = 0; step < 600; ++step) {
            layer->scroll(c.velocity, kFrame);
            layer->update(kFrame);
            ASSERT_TRUE(coversWithoutGap(layer, from, to, gap)) << "step " << step;
        }
    }
}

TEST_F(Background, TileStepOfZeroOrLessBuildsNothing) {
    for (float tiling : {-99.0f, -100.0f, -500.0f}) {
        SCOPED_TRACE(tiling);
        // 100 × 1 + tiling × 1 - 1 overlap: 0 or less.
        QNPObjectBackgroundLayer* layer =
            QNPObjectBackgroundLayer::create(background(nullptr, 100.0f, CCPoint(500, 300), 1.0f, tiling));
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->scrollNode(), nullptr);
        layer->scroll(10.0f, kFrame); // nothing to slide, nothing breaks
    }
    EXPECT_EQ(count("is not positive; the layer shows nothing"), 3);
}

TEST_F(Background, ParallaxSlidesTilesByTheLayerFactorOfTheViewMovement) {
    QNModelScreenScene* world = worldModel("W");
    setSpeeds(world, 6.0f, 6.0f, 0.0f);
    section(world, 100000.0f);
    const float speeds[] = {0.0f, 0.5f, 1.0f};
    for (float speed : speeds) background(world, 100.0f, CCPoint(500, 300), speed);
    QNPScreenScene* screen = enter("W");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->backgroundLayers()->count(), 3u);

    auto layerAt = [&](int i) { return static_cast<QNPObjectBackgroundLayer*>(screen->backgroundLayers()->objectAtIndex(i)); };
    std::vector<CCPoint> onScreen;
    std::vector<float> firstTile;
    for (int i = 0; i < 3; ++i) {
        onScreen.push_back(layerAt(i)->getPosition() + screen->gameLayer()->getPosition());
        firstTile.push_back(tiles(layerAt(i)).front()->getPositionX());
    }
    float viewMoved = 0.0f;
    const int frames = 5;
    for (int f = 0; f < frames; ++f) {
        runFrames(1);
        viewMoved += screen->gameLayer()->movement().x;
    }
    ASSERT_GT(viewMoved, 0.0f) << "the view scrolls";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(speeds[i]);
        const CCPoint now = layerAt(i)->getPosition() + screen->gameLayer()->getPosition();
        EXPECT_NEAR(now.x, onScreen[i].x, 1e-3) << "the layer stays put on the screen";
        EXPECT_NEAR(now.y, onScreen[i].y, 1e-3);
        // Velocities are per 1/32 s: a step of m slides by m × 32/60 × speed, and the drift adds
        // 1/60 × speed a step.
        const float expected = -(viewMoved * 32.0f / 60.0f + frames / 60.0f) * speeds[i];
        EXPECT_NEAR(tiles(layerAt(i)).front()->getPositionX() - firstTile[i], expected, 1e-2);
    }

    screen->resetWorld();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(layerAt(i)->getPosition(), layerAt(i)->origin()) << "back at the origin";
}

TEST_F(Background, WorldMakesLayersOfVisibleModelsAndShowsZeroScaleSmall) {
    QNModelScreenScene* world = worldModel("W");
    QNModelLevelSection* s = section(world, 1000.0f);
    QNModelObjectBackground* flat = background(nullptr, 100.0f, CCPoint(500, 300));
    flat->setScale(CCPoint(0.0f, -2.0f));
    s->addChild(flat);
    QNModelObjectBackground* hidden = background(world, 100.0f, CCPoint(500, 300));
    static_cast<QNPAttributeBoolean*>(hidden->attributeNamed("Hidden"))->set(true);
    QNPScreenScene* screen = enter("W");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->backgroundLayers()->count(), 1u);
    EXPECT_EQ(flat->scale(), CCPoint(0.1f, 0.1f));
    auto* layer = static_cast<QNPObjectBackgroundLayer*>(screen->backgroundLayers()->objectAtIndex(0));
    EXPECT_EQ(layer->getParent(), screen->gameLayer());
    EXPECT_FLOAT_EQ(tiles(layer).front()->getScaleX(), 0.1f);
    runFrames(3);
    EXPECT_EQ(layer->getParent(), screen->gameLayer()) << "never deleted behind the view";
}

TEST_F(Background, ReachIsTheFarCrossingOfTheScreen) {
    const CCRect screen(0, 0, kDesignWidth, 640);
    struct Case {
        CCPoint from, direction;
        float expected;
    } cases[] = {
        {CCPoint(500, 300), CCPoint(1, 0), kDesignWidth - 500},
        {CCPoint(500, 300), CCPoint(-1, 0), 500},
        {CCPoint(500, 300), CCPoint(0, 1), 340},
        // From left of the screen the way enters it and must reach its far side.
        {CCPoint(-200, 300), CCPoint(1, 0), kDesignWidth + 200},
        {CCPoint(-200, 300), CCPoint(-1, 0), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(QNPObjectBackgroundLayer::reachToEdges(c.from, c.direction, 3000, screen), c.expected, 1e-2);
}

} // namespace
