// The effects drawn with OpenGL on SDL's off-screen driver and compared with reference pictures:
// a light without and with shadows, a trail, a waving flag, a mirror. Skipped when no GL context
// can be made.

#include <gtest/gtest.h>

#include "GlDriverLeaks.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "RenderTestUtil.h"
#include "framework/CCEGLView.h"
#include "framework/CCImage.h"
#include "framework/CCLayer.h"
#include "framework/CCRenderer.h"
#include "framework/CCTextureCache.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNPObjectAssetFlag.h"
#include "presentation/QNPObjectAssetLight.h"
#include "presentation/QNPObjectAssetMirror.h"
#include "presentation/QNPObjectAssetTrail.h"
#include "world/QNEffectRandom.h"
#include "world/QNGradientNoise.h"

using namespace cocos2d;

namespace {

class Caster : public QNPObject {
public:
    bool castsShadow() const override { return true; }
};

class EffectsDrawingTest : public ::testing::Test {
protected:
    void TearDown() override {
        CCTextureCache::purgeSharedTextureCache();
        gl.reset();
    }
    bool open() {
        gl.reset(new qnrender::OffscreenGL(64, 64));
        CCEGLView::sharedOpenGLView()->setFrameSize(64, 64);
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(64, 64, kResolutionShowAll);
        if (!gl->ok()) return false;
        // The wave's noise table is drawn from the effect source on first use: the same one
        // whichever test runs first.
        qn::seedEffectRandom(7);
        qn::noise1(0.5f);
        // A radial light map and a striped ribbon picture, under the names the effects load.
        const std::vector<unsigned char> radial = qnrender::radialDot(32);
        std::vector<unsigned char> stripes(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                unsigned char* p = &stripes[(size_t)(y * 16 + x) * 4];
                p[0] = (x / 4) % 2 ? 255 : 40;
                p[1] = y < 8 ? 200 : 60;
                p[2] = 90;
                p[3] = 255;
            }
        addTexture(radial, 32, "data/fx/lightMap.png");
        addTexture(stripes, 16, "data/fx/trailMap.png");
        addTexture(stripes, 16, "data/fx/flagMap.png");
        return true;
    }
    static void addTexture(const std::vector<unsigned char>& pixels, int side, const char* key) {
        CCImage* image = new CCImage();
        image->initWithRawData(pixels.data(), side, side, true);
        CCTextureCache::sharedTextureCache()->addUIImage(image, key);
        image->release();
    }
    std::vector<unsigned char> draw(CCNode* node) {
        CCRenderer* r = CCRenderer::sharedRenderer();
        node->setVisible(true);
        r->beginFrame();
        node->visit();
        r->endFrame();
        return gl->readPixels();
    }
    /// A light at the window's centre with a radius of 30 points, its fan built in `world`.
    std::vector<unsigned char> light(b2World* world, bool shadows, const char* reference) {
        auto* model = new QNModelObjectAssetLight();
        model->setRadius(1.5f);
        model->setColor(QNColor{255.0f, 220.0f, 120.0f, 255.0f});
        model->setCastsShadow(shadows);
        QNPObjectAssetLight* l = QNPObjectAssetLight::create(model);
        model->release();
        l->setPosition(CCPoint(32, 32));
        l->createBody(world, true);
        l->update(0.0f);
        std::vector<unsigned char> frame = draw(l);
        EXPECT_EQ(CCRenderer::sharedRenderer()->lastFrameDrawCalls(), 1u);
        EXPECT_TRUE(qnrender::matchesReference(frame, 64, 64, reference));
        return frame;
    }
    qnrender::LogAndPool scope;
    std::unique_ptr<qnrender::OffscreenGL> gl;
};

#define REQUIRE_GL() \
    if (!open()) GTEST_SKIP() << "no off-screen GL context: " << gl->error()

TEST_F(EffectsDrawingTest, LightWithAndWithoutShadows) {
    REQUIRE_GL();
    b2World world(b2Vec2(0, -10));
    Caster caster;
    b2BodyDef def;
    def.position.Set(2.0f, 1.6f); // 8 points right of the light and just above it
    def.userData.pointer = reinterpret_cast<uintptr_t>(&caster);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape square;
    square.SetAsBox(0.2f, 0.2f);
    b2FixtureDef fd;
    fd.shape = &square;
    fd.userData.pointer = def.userData.pointer;
    body->CreateFixture(&fd);

    std::vector<unsigned char> plain = light(&world, false, "light_plain.png");
    std::vector<unsigned char> shadowed = light(&world, true, "light_shadows.png");
    // Beyond the caster (right of it, same height) the plain light shines and the shadow is dark.
    const std::vector<int> lit = qnrender::pixelAt(plain, 64, 47, 64 - 34);
    const std::vector<int> dark = qnrender::pixelAt(shadowed, 64, 47, 64 - 34);
    EXPECT_GT(lit[0], 40);
    EXPECT_LT(dark[0], 8);
    // Left of the light both shine alike.
    EXPECT_EQ(qnrender::pixelAt(plain, 64, 24, 32), qnrender::pixelAt(shadowed, 64, 24, 32));
}

TEST_F(EffectsDrawingTest, TrailBehindAMovingObject) {
    REQUIRE_GL();
    CCNode* layer = CCNode::create();
    auto* model = new QNModelObjectAssetTrail();
    model->setProperty("Length", 200.0f);
    model->setProperty("Speed", 0.0f);
    model->setProperty("Start Width", 8.0f);
    model->setProperty("End Width", 2.0f);
    QNPObjectAssetTrail* trail = QNPObjectAssetTrail::create(model);
    model->release();
    layer->addChild(trail);
    trail->setGameLayer(layer);
    trail->setPosition(CCPoint(8, 16));
    trail->createBody(nullptr, true);
    for (int step = 0; step <= 10; ++step) {
        trail->setPosition(CCPoint(8.0f + step * 5.0f, 16.0f + step * 3.0f));
        trail->update(1.0f / 60);
    }
    std::vector<unsigned char> frame = draw(layer);
    EXPECT_EQ(CCRenderer::sharedRenderer()->lastFrameDrawCalls(), 1u);
    EXPECT_TRUE(qnrender::matchesReference(frame, 64, 64, "trail.png"));
}

TEST_F(EffectsDrawingTest, WavingFlag) {
    REQUIRE_GL();
    auto* model = new QNModelObjectAssetFlag();
    model->setProperty("Length", 50.0f);
    model->setProperty("Start Width", 10.0f);
    model->setProperty("End Width", 6.0f);
    model->setProperty("Wave Height", 12.0f);
    QNPObjectAssetFlag* flag = QNPObjectAssetFlag::create(model);
    model->release();
    flag->setPosition(CCPoint(8, 32));
    flag->setPhase(0.37f);
    std::vector<unsigned char> frame = draw(flag);
    EXPECT_EQ(CCRenderer::sharedRenderer()->lastFrameDrawCalls(), 1u);
    EXPECT_TRUE(qnrender::matchesReference(frame, 64, 64, "flag.png"));
}

TEST_F(EffectsDrawingTest, MirrorShowsTheBandAboveItUpsideDown) {
    REQUIRE_GL();
    // A red stripe just above the mirror's top edge and a green one above that; the mirror, 40 by
    // 20 points centred at (32, 16), captures the band from y 26 to 46.
    CCNode* layer = CCNode::create();
    CCLayerColor* red = CCLayerColor::create(ccc4(230, 40, 40, 255), 40, 10);
    red->setPosition(CCPoint(12, 26));
    CCLayerColor* green = CCLayerColor::create(ccc4(40, 200, 60, 255), 40, 10);
    green->setPosition(CCPoint(12, 36));
    layer->addChild(red);
    layer->addChild(green);
    auto* model = new QNModelObjectAssetMirror();
    model->setScale(CCPoint(0.4f, 0.2f));
    QNPObjectAssetMirror* mirror = QNPObjectAssetMirror::create(model);
    model->release();
    mirror->setGameLayer(layer);
    mirror->setPosition(CCPoint(32, 16));
    layer->addChild(mirror);

    // As the world does: the scene, then the capture pass; the next frame shows the capture.
    CCRenderer* r = CCRenderer::sharedRenderer();
    r->beginFrame();
    layer->visit();
    ASSERT_TRUE(mirror->beginCapture());
    layer->visit();
    mirror->endCapture();
    r->endFrame();
    EXPECT_TRUE(mirror->isVisible()) << "the mirror shows again after its capture";
    std::vector<unsigned char> frame = draw(layer);
    EXPECT_TRUE(qnrender::matchesReference(frame, 64, 64, "mirror.png"));
    // Reflected: the red stripe, nearest the edge, shows in the mirror's upper half, green below.
    const std::vector<int> upper = qnrender::pixelAt(frame, 64, 32, 64 - 21);
    const std::vector<int> lower = qnrender::pixelAt(frame, 64, 32, 64 - 11);
    EXPECT_GT(upper[0], 150) << upper[0] << "," << upper[1];
    EXPECT_LT(upper[1], 100);
    EXPECT_GT(lower[1], 150) << lower[0] << "," << lower[1];
    EXPECT_LT(lower[0], 100);
}

} // namespace
