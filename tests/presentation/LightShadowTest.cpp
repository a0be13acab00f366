// Lights: the fan without shadows, the centre inside a caster, silhouette points of circles and
// polygons, the ray stopping at casters, the fixed arrays under a crowd of casters, the colour and
// the draw call, a radius of 0 or less, a destroyed light.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCImage.h"
#include "framework/CCRenderer.h"
#include "framework/CCRendererGL.h"
#include "framework/CCTexture2D.h"
#include "framework/CCTextureCache.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNPObjectAssetLight.h"
#include "services/QNPSettingsController.h"

using namespace cocos2d;

namespace {

/// An object that blocks light (or not), standing for units and characters.
class Caster : public QNPObject {
public:
    explicit Caster(bool casts) : m_casts(casts) {}
    bool castsShadow() const override { return m_casts; }

private:
    bool m_casts;
};

class LightShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        qn::setGLDisabled(true);
        CCPoolManager::sharedPoolManager()->push();
        // The light map is only bound when drawing; any texture stands in for it.
        std::vector<unsigned char> white(4 * 4 * 4, 255);
        CCImage* image = new CCImage();
        image->initWithRawData(white.data(), 4, 4, true);
        CCTextureCache::sharedTextureCache()->addUIImage(image, "data/fx/lightMap.png");
        image->release();
        model = new QNModelObjectAssetLight();
    }
    void TearDown() override {
        model->release();
        CCPoolManager::sharedPoolManager()->pop();
        world.reset();
        casters.clear();
        CCTextureCache::purgeSharedTextureCache();
        QNPSettingsController::sharedSettings()->setSlowDevice(false);
        qn::setGLDisabled(false);
    }
    b2Body* staticBody(const b2Vec2& at, bool casts) {
        casters.push_back(std::make_unique<Caster>(casts));
        b2BodyDef def;
        def.position = at;
        def.userData.pointer = reinterpret_cast<uintptr_t>(casters.back().get());
        return world->CreateBody(&def);
    }
    /// A box of half-size `h` metres centred at `at`.
    void box(const b2Vec2& at, float h, bool casts = true, bool sensor = false) {
        b2PolygonShape shape;
        shape.SetAsBox(h, h);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = sensor;
        b2Body* body = staticBody(at, casts);
        fd.userData.pointer = body->GetUserData().pointer;
        body->CreateFixture(&fd);
    }
    void circle(const b2Vec2& at, float r) {
        b2CircleShape shape;
        shape.m_radius = r;
        b2FixtureDef fd;
        fd.shape = &shape;
        b2Body* body = staticBody(at, true);
        fd.userData.pointer = body->GetUserData().pointer;
        body->CreateFixture(&fd);
    }
    /// A light at (x, y) metres, updated once.
    QNPObjectAssetLight* light(float x, float y, float radius, bool shadows) {
        model->setRadius(radius);
        model->setCastsShadow(shadows);
        QNPObjectAssetLight* l = QNPObjectAssetLight::create(model);
        l->setPosition(CCPoint(x * 20.0f, y * 20.0f));
        l->createBody(world.get(), true);
        l->update(0.0f);
        return l;
    }
    unsigned int drawCalls(QNPObjectAssetLight* l) {
        CCRenderer* r = CCRenderer::sharedRenderer();
        r->beginFrame();
        l->visit();
        r->endFrame();
        return r->lastFrameDrawCalls();
    }

    std::unique_ptr<b2World> world{new b2World(b2Vec2(0, -10))};
    std::vector<std::unique_ptr<Caster>> casters;
    QNModelObjectAssetLight* model = nullptr;
};

TEST_F(LightShadowTest, WithoutShadowsTheFanIsTheSquareEvenOverCasters) {
    box(b2Vec2(1, 0), 0.5f);
    QNPObjectAssetLight* l = light(0, 0, 2, false);
    ASSERT_EQ(l->fan().drawnVertexCount(), 6);
    const float* v = l->fan().vertices();
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_EQ(v[1], 0.0f);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FLOAT_EQ(std::fabs(v[i * 2]), 40.0f) << i;
        EXPECT_FLOAT_EQ(std::fabs(v[i * 2 + 1]), 40.0f) << i;
    }
    // Closed: the last vertex repeats the first rim vertex.
    EXPECT_EQ(v[10], v[2]);
    EXPECT_EQ(v[11], v[3]);
    EXPECT_EQ(drawCalls(l), 1u);

    // A device found slow at start-up draws the square too.
    QNPSettingsController::sharedSettings()->setSlowDevice(true);
    EXPECT_EQ(light(0, 0, 2, true)->fan().drawnVertexCount(), 6);
}

TEST_F(LightShadowTest, CentreInsideACasterDrawsNothing) {
    box(b2Vec2(0, 0), 0.5f);
    QNPObjectAssetLight* l = light(0.1f, 0.1f, 3, true);
    EXPECT_TRUE(l->fan().isBlocked());
    EXPECT_EQ(l->fan().drawnVertexCount(), 0);
    EXPECT_EQ(drawCalls(l), 0u);
}

TEST_F(LightShadowTest, ShapesThatDoNotCastLetLightThrough) {
    box(b2Vec2(0, 0), 0.5f, false);
    box(b2Vec2(0, 0), 0.5f, true, true); // a sensor of a caster: not in the ray casts
    QNPObjectAssetLight* l = light(2, 0, 3, true);
    EXPECT_FALSE(l->fan().isBlocked());
    // The sensor's corners are candidates, but every ray runs to the full radius.
    const float* v = l->fan().vertices();
    for (int i = 1; i < l->fan().drawnVertexCount(); ++i)
        EXPECT_NEAR(std::hypot(v[i * 2], v[i * 2 + 1]), 60.0f, 0.01f) << i;
}

TEST_F(LightShadowTest, SilhouettePointsOfCirclesAndPolygons) {
    circle(b2Vec2(3, 0), 1);
    EXPECT_EQ(light(0, 0, 5, true)->fan().candidateCount(), 4 + 2);
    box(b2Vec2(0, 3), 0.5f);
    EXPECT_EQ(light(0, 0, 5, true)->fan().candidateCount(), 4 + 2 + 4);
}

TEST_F(LightShadowTest, RaysStopAtCastersAndTheFanIsSortedByAngle) {
    box(b2Vec2(2, 0), 0.5f);
    QNPObjectAssetLight* l = light(0, 0, 4, true);
    const QNLightShadowFan& fan = l->fan();
    const float* v = fan.vertices();
    float previous = -10.0f;
    bool shortened = false;
    for (int i = 1; i + 1 < fan.drawnVertexCount(); ++i) {
        const float angle = std::atan2(v[i * 2 + 1], v[i * 2]);
        EXPECT_GE(angle, previous) << i;
        previous = angle;
        // The box's near face, 1.5 m (30 points) to the right, stops the light there.
        if (std::fabs(v[i * 2 + 1]) <= 10.5f && v[i * 2] > 0.0f) {
            EXPECT_NEAR(v[i * 2], 30.0f, 0.5f) << i;
            shortened = true;
        }
    }
    for (int i = 0; i < fan.drawnVertexCount() * 2; ++i) EXPECT_TRUE(std::isfinite(v[i]));
    // The centre, four rays to the square's corners, three to each of the box's corners (one
    // straight at it, one a hair to either side), and the closing repeat.
    EXPECT_EQ(fan.drawnVertexCount(), 1 + 4 + 4 * 3 + 1);
    // The rays grazing the near corners pass them: the light reaches the radius beside the box.
    int pastCorners = 0;
    for (int i = 1; i + 1 < fan.drawnVertexCount(); ++i)
        if (std::fabs(std::hypot(v[i * 2], v[i * 2 + 1]) - 80.0f) < 0.01f && v[i * 2] > 0.0f) ++pastCorners;
    EXPECT_GE(pastCorners, 2);
    EXPECT_TRUE(shortened);
}

TEST_F(LightShadowTest, ACrowdOfCastersNeverOverrunsTheArrays) {
    // 80 circles and 200 boxes inside the light: far more candidates than the fan holds.
    for (int i = 0; i < 200; ++i) box(b2Vec2(-9.0f + (i % 20), -9.0f + (i / 20) * 2.0f + 0.5f), 0.2f);
    for (int i = 0; i < 80; ++i) circle(b2Vec2(-9.5f + (i % 20), -8.0f + (i / 20) * 4.0f), 0.1f);
    QNPObjectAssetLight* l = light(0.05f, 0.05f, 10, true);
    EXPECT_LE(l->fan().candidateCount(), QNLightShadowFan::kMaxCandidates);
    EXPECT_LE(l->fan().drawnVertexCount(), QNLightShadowFan::kMaxVertices);
    EXPECT_GT(l->fan().drawnVertexCount(), 6);
}

TEST_F(LightShadowTest, RadiusOfZeroOrLessDrawsNothing) {
    for (float radius : {0.0f, -3.0f, NAN}) {
        QNPObjectAssetLight* l = light(0, 0, radius, false);
        EXPECT_EQ(l->fan().drawnVertexCount(), 0) << radius;
        EXPECT_EQ(drawCalls(l), 0u) << radius;
        EXPECT_EQ(light(0, 0, radius, true)->fan().drawnVertexCount(), 0) << radius;
    }
}

TEST_F(LightShadowTest, ColourPremultipliedAndHalvedByOpacity) {
    model->setColor(QNColor{255.0f, 128.0f, 0.0f, 255.0f});
    QNPObjectAssetLight* l = light(0, 0, 2, false);
    float full[4], half[4];
    l->tint(full);
    l->setOpacity(0.5f);
    l->tint(half);
    EXPECT_FLOAT_EQ(full[0], 1.0f);
    EXPECT_NEAR(full[1], 128.0f / 255.0f, 1e-6);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(half[i], full[i] * 0.5f) << i;
}

TEST_F(LightShadowTest, ADestroyedLightDrawsNothingAndHasNoBox) {
    QNPObjectAssetLight* l = light(0, 0, 2, false);
    EXPECT_FLOAT_EQ(l->boundingBox().size.width, 80.0f);
    l->setState(QNPObject::kStateDestroyed);
    l->update(0.0f);
    EXPECT_EQ(l->boundingBox().size.width, 0.0f);
    EXPECT_EQ(drawCalls(l), 0u);
}

} // namespace
