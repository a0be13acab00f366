// Trails, flags and mirrors without GL: the trail's sampling (nothing under two segments, one
// halfway at 2.5, 31 for a long jump, never over 39 points), its drift, a zero length and equal
// points without NaN, its dying with its owner; the flag's flat strip and its wrapped phase; the
// mirror's texture size (1 pixel for scale 0, the GL limit), its skipped capture and the
// visibility it gives back; the factory building all four effects.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCImage.h"
#include "framework/CCRenderTexture.h"
#include "framework/CCRenderer.h"
#include "framework/CCRendererGL.h"
#include "framework/CCTextureCache.h"
#include "objects/QNPObjectFactory.h"
#include "presentation/QNEffectMesh.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNPObjectAssetFlag.h"
#include "presentation/QNPObjectAssetLight.h"
#include "presentation/QNPObjectAssetMirror.h"
#include "presentation/QNPObjectAssetTrail.h"
#include "world/QNEffectRandom.h"

using namespace cocos2d;

namespace {

class RibbonMirrorTest : public ::testing::Test {
protected:
    void SetUp() override {
        qn::setGLDisabled(true);
        CCPoolManager::sharedPoolManager()->push();
        std::vector<unsigned char> white(4 * 4 * 4, 255);
        for (const char* key : {"data/fx/trailMap.png", "data/fx/flagMap.png"}) {
            CCImage* image = new CCImage();
            image->initWithRawData(white.data(), 4, 4, true);
            CCTextureCache::sharedTextureCache()->addUIImage(image, key);
            image->release();
        }
        layer = CCNode::create();
        layer->retain();
    }
    void TearDown() override {
        layer->release();
        CCPoolManager::sharedPoolManager()->pop();
        CCTextureCache::purgeSharedTextureCache();
        qn::setGLDisabled(false);
    }
    /// A trail in the game layer with "Length" 400 (segments of 10), no speed and no wave.
    QNPObjectAssetTrail* trail(float length = 400.0f, float speed = 0.0f) {
        auto* model = new QNModelObjectAssetTrail();
        model->setProperty("Length", length);
        model->setProperty("Speed", speed);
        QNPObjectAssetTrail* t = QNPObjectAssetTrail::create(model);
        model->release();
        layer->addChild(t);
        t->setGameLayer(layer);
        t->createBody(nullptr, true);
        t->update(0.0f);
        return t;
    }
    static bool allFinite(const float* v, int n) {
        for (int i = 0; i < n; ++i)
            if (!std::isfinite(v[i])) return false;
        return true;
    }
    int drawn(CCNode* node) {
        CCRenderer* r = CCRenderer::sharedRenderer();
        // No window here: the view test would hide everything.
        node->setVisible(true);
        r->beginFrame();
        node->visit();
        r->endFrame();
        return (int)r->lastFrameDrawCalls();
    }
    CCNode* layer = nullptr;
};

TEST_F(RibbonMirrorTest, TrailSamplesItsPathBySegments) {
    const struct {
        const char* what;
        float move;
        int count;
    } cases[] = {
        {"standing still", 0.0f, 2},
        {"one and a half segments: nothing", 15.0f, 2},
        {"two and a half segments: one halfway", 25.0f, 3},
        {"a hundred segments: capped at 31", 1000.0f, 2 + 31},
    };
    for (const auto& c : cases) {
        QNPObjectAssetTrail* t = trail();
        t->setPosition(CCPoint(c.move, 0.0f));
        // The head follows at the end of an update; the next one samples the way to it.
        t->update(1.0f / 60);
        t->update(1.0f / 60);
        EXPECT_EQ(t->count(), c.count) << c.what;
        if (c.count == 3) {
            EXPECT_NEAR(t->point(1).x, 12.5f, 1e-3) << c.what;
        }
    }
}

TEST_F(RibbonMirrorTest, TrailPlacedAfterItsBodyStartsWhereItsOwnerIs) {
    // As in an animation: the trail is made and gets its body before it joins its owner.
    auto* model = new QNModelObjectAssetTrail();
    model->setProperty("Length", 400.0f);
    model->setProperty("Speed", 0.0f);
    QNPObjectAssetTrail* t = QNPObjectAssetTrail::create(model);
    model->release();
    t->setGameLayer(layer);
    t->createBody(nullptr, true);
    CCNode* owner = CCNode::create();
    owner->setPosition(CCPoint(500, 300));
    layer->addChild(owner);
    owner->addChild(t);
    t->update(1.0f / 60);
    EXPECT_EQ(t->count(), 2) << "no streak in from the origin";
    EXPECT_FLOAT_EQ(t->point(1).x, 500.0f);
    EXPECT_FLOAT_EQ(t->point(1).y, 300.0f);
}

TEST_F(RibbonMirrorTest, TrailNeverKeepsMoreThan39Points) {
    QNPObjectAssetTrail* t = trail();
    for (int frame = 1; frame <= 20; ++frame) {
        t->setPosition(CCPoint(frame * 700.0f, (frame % 2) * 300.0f));
        t->update(1.0f / 60);
        EXPECT_LE(t->count(), QNPObjectAssetTrail::kMaxInUse) << frame;
    }
    EXPECT_EQ(t->count(), QNPObjectAssetTrail::kMaxInUse);
    EXPECT_EQ(drawn(t), 1);
    EXPECT_EQ(t->drawnVertexCount(), 2 * 39 - 2);
    EXPECT_TRUE(allFinite(t->vertices(), t->drawnVertexCount() * 2));
}

TEST_F(RibbonMirrorTest, TrailDriftsForwardWithSpeedAlone) {
    QNPObjectAssetTrail* t = trail(400.0f, 100.0f);
    for (int i = 0; i < 3; ++i) t->update(1.0f / 60);
    // 100 x 0.0166 an update (the first one made the two points) along +x, nothing sideways
    // with no wave, while the head stays.
    EXPECT_NEAR(t->point(1).x, 4 * 1.66f, 1e-3);
    EXPECT_EQ(t->point(0).x, 0.0f);
    EXPECT_NEAR(t->point(1).y, 0.0f, 1e-5);
}

TEST_F(RibbonMirrorTest, TrailOfZeroLengthOrEqualPointsStaysFinite) {
    for (float length : {0.0f, -50.0f}) {
        QNPObjectAssetTrail* t = trail(length);
        t->setPosition(CCPoint(300.0f, 40.0f));
        t->update(1.0f / 60);
        EXPECT_EQ(t->count(), 2) << length;
        drawn(t);
        EXPECT_EQ(t->drawnVertexCount(), 2);
        EXPECT_TRUE(allFinite(t->vertices(), 4)) << length;
    }
    // Head and second point on the same spot.
    QNPObjectAssetTrail* still = trail();
    EXPECT_EQ(drawn(still), 1);
    EXPECT_TRUE(allFinite(still->vertices(), still->drawnVertexCount() * 2));
}

TEST_F(RibbonMirrorTest, TrailDiesWithTheObjectItFollows) {
    QNPObject* owner = QNPObjectAsset::create(new QNModelObject());
    owner->model()->release();
    layer->addChild(owner);
    auto* model = new QNModelObjectAssetTrail();
    QNPObjectAssetTrail* t = QNPObjectAssetTrail::create(model);
    model->release();
    owner->addChild(t);
    t->setGameLayer(layer);
    t->setAttached(true);
    t->update(0.0f);
    owner->setState(QNPObject::kStateDying);
    t->update(1.0f / 60);
    EXPECT_EQ(t->state(), QNPObject::kStateDying);
    EXPECT_EQ(drawn(t), 0);
}

TEST_F(RibbonMirrorTest, FlatFlagAndWrappedPhase) {
    auto* model = new QNModelObjectAssetFlag();
    model->setProperty("Wave Height", 0.0f);
    QNPObjectAssetFlag* flag = QNPObjectAssetFlag::create(model);
    model->release();
    flag->buildStrip();
    const float* v = flag->vertices();
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[1], 50.0f);
    EXPECT_FLOAT_EQ(v[3], -50.0f);
    EXPECT_FLOAT_EQ(v[19 * 4], 0.95f * 200.0f);
    EXPECT_EQ(drawn(flag), 1);

    // A fast flag left waving for hours keeps a small phase, and the wave does not jump where it
    // wraps: the strip equals the one of the unwrapped phase.
    model->setProperty("Wave Height", 100.0f);
    model->setProperty("Speed", 100000.0f);
    const float period = 256.0f / (100.0f / 50.0f * 10.0f);
    for (int i = 0; i < 100000; ++i) flag->update(1.0f / 60);
    EXPECT_LT(std::fabs(flag->phase()), period);
    flag->setPhase(-0.3f);
    flag->buildStrip();
    std::vector<float> wrapped(flag->vertices(), flag->vertices() + 80);
    flag->setPhase(-0.3f - period);
    flag->buildStrip();
    for (int i = 0; i < 80; ++i) EXPECT_NEAR(flag->vertices()[i], wrapped[(size_t)i], 0.05f) << i;
}

TEST_F(RibbonMirrorTest, WavePhasesComeFromTheEffectSourceAndLeaveGameplayDrawsAlone) {
    std::srand(42);
    const int gameplayDraw = std::rand();
    // Start phases as drawn, then a few waving frames that use the noise.
    auto makeWaving = [this](float& trailPhase, float& flagPhase) {
        auto* flagModel = new QNModelObjectAssetFlag();
        QNPObjectAssetFlag* f = QNPObjectAssetFlag::create(flagModel);
        flagModel->release();
        auto* trailModel = new QNModelObjectAssetTrail();
        trailModel->setProperty("Wave Height", 20.0f);
        QNPObjectAssetTrail* t = QNPObjectAssetTrail::create(trailModel);
        trailModel->release();
        layer->addChild(t);
        t->setGameLayer(layer);
        t->createBody(nullptr, true);
        trailPhase = t->phase();
        flagPhase = f->phase();
        for (int i = 0; i < 5; ++i) {
            t->setPosition(CCPoint(30.0f * i, 0.0f));
            t->update(1.0f / 60);
            f->update(1.0f / 60);
        }
        f->buildStrip(); // the noise table is made by now
    };
    std::srand(42);
    qn::seedEffectRandom(5);
    float trailPhase = 0, flagPhase = 0;
    makeWaving(trailPhase, flagPhase);
    EXPECT_EQ(std::rand(), gameplayDraw) << "an effect took a draw that chooses gameplay";
    EXPECT_GE(trailPhase, 0.0f);
    EXPECT_LT(trailPhase, 100.0f);
    EXPECT_GE(flagPhase, -1.0f);
    EXPECT_LE(flagPhase, 1.0f);
    // The same seed gives the same phases: a seeded run looks the same every time.
    qn::seedEffectRandom(5);
    float trailAgain = 0, flagAgain = 0;
    makeWaving(trailAgain, flagAgain);
    EXPECT_EQ(trailAgain, trailPhase);
    EXPECT_EQ(flagAgain, flagPhase);
}

TEST_F(RibbonMirrorTest, MirrorTextureSizeFromScale) {
    const int limit = qn::maxRenderTargetSide();
    const struct {
        float sx, sy;
        int w, h;
    } cases[] = {{2.0f, 0.5f, 200, 50}, {0.0f, 0.0f, 1, 1}, {-1.0f, 0.004f, 100, 1}, {1000.0f, 1.0f, limit, 100}};
    for (const auto& c : cases) {
        auto* model = new QNModelObjectAssetMirror();
        model->setScale(CCPoint(c.sx, c.sy));
        QNPObjectAssetMirror* mirror = QNPObjectAssetMirror::create(model);
        model->release();
        ASSERT_TRUE(mirror->beginCapture()) << c.sx;
        mirror->endCapture();
        EXPECT_EQ(mirror->textureWidth(), c.w) << c.sx;
        EXPECT_EQ(mirror->textureHeight(), c.h) << c.sy;
        EXPECT_TRUE(mirror->isCreated());
    }
}

TEST_F(RibbonMirrorTest, MirrorGivesBackItsOwnVisibility) {
    auto* model = new QNModelObjectAssetMirror();
    QNPObjectAssetMirror* mirror = QNPObjectAssetMirror::create(model);
    model->release();
    mirror->setVisible(false);
    ASSERT_TRUE(mirror->beginCapture());
    mirror->endCapture();
    EXPECT_FALSE(mirror->isVisible());
    mirror->setVisible(true);
    ASSERT_TRUE(mirror->beginCapture());
    EXPECT_FALSE(mirror->isVisible()) << "never part of its own picture";
    mirror->endCapture();
    EXPECT_TRUE(mirror->isVisible());
    // Shown: the captured picture, upside down.
    EXPECT_EQ(drawn(mirror), 1);
}

TEST_F(RibbonMirrorTest, FactoryBuildsEveryEffect) {
    const struct {
        QNModel* model;
        int kind;
    } cases[] = {{new QNModelObjectAssetLight(), QNPObject::kKindEffect},
                 {new QNModelObjectAssetTrail(), QNPObject::kKindEffect},
                 {new QNModelObjectAssetFlag(), QNPObject::kKindEffect},
                 {new QNModelObjectAssetMirror(), QNPObject::kKindMirror}};
    for (const auto& c : cases) {
        QNPObject* object = createObject(c.model);
        ASSERT_NE(object, nullptr) << c.model->className();
        EXPECT_EQ(object->kind(), c.kind) << c.model->className();
        auto* asset = dynamic_cast<QNPObjectAsset*>(object);
        ASSERT_NE(asset, nullptr);
        b2World world(b2Vec2(0, -10));
        asset->createBody(&world, true);
        EXPECT_EQ(object->body(), nullptr) << c.model->className();
        EXPECT_EQ(world.GetBodyCount(), 0);
        c.model->release();
    }
}

} // namespace
