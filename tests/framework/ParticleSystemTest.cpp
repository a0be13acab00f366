// The framework's particle system: births at the emission rate up to the capacity, lifetimes,
// stop and reset, the same particles from the same seed, bad numbers kept out of the vertices,
// drawing as one draw call per texture run, and no advance from generic update() calls.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCParticleSystemQuad.h"
#include "framework/CCRenderer.h"
#include "framework/CCRendererGL.h"
#include "framework/CCTexture2D.h"

using namespace cocos2d;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        qn::setGLDisabled(true);
        CCPoolManager::sharedPoolManager()->push();
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        for (CCTexture2D*& t : textures) {
            t = new CCTexture2D();
            t->initWithData(white, 2, 2, true);
        }
    }
    void TearDown() override {
        CCPoolManager::sharedPoolManager()->pop();
        for (CCTexture2D* t : textures) t->release();
        qn::setGLDisabled(false);
    }
    /// A fountain: `rate` a second, `life` seconds each, room for `total`.
    CCParticleSystemQuad* fountain(unsigned int total, float rate, float life, CCTexture2D* texture = nullptr) {
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(total);
        EXPECT_NE(s, nullptr);
        s->setTexture(texture ? texture : textures[0]);
        s->setEmissionRate(rate);
        s->setLife(life);
        s->setSpeed(60.0f);
        s->setSpeedVar(20.0f);
        s->setAngle(90.0f);
        s->setAngleVar(30.0f);
        s->setStartSize(8.0f);
        s->setEndSize(2.0f);
        s->setStartColor(ccc4f(1, 1, 1, 1));
        s->setEndColor(ccc4f(1, 0, 0, 0));
        s->setGravity(CCPoint(0, -50));
        return s;
    }
    static void run(CCParticleSystem* s, int frames) {
        for (int i = 0; i < frames; ++i) s->advance(kFrame);
    }
    CCTexture2D* textures[2] = {nullptr, nullptr};
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsCapacity) {
    struct Case {
        unsigned int total;
        float rate, life;
        int frames;
        unsigned int low, high; // live particles expected after the frames
    };
    const Case cases[] = {
        {150, 50.0f, 3.0f, 60, 49, 50},    // one second at 50 a second
        {150, 50.0f, 3.0f, 600, 148, 150}, // ten seconds: births and deaths balance at rate x life
        {20, 100.0f, 3.0f, 60, 20, 20},    // capacity reached
        {100, 30.0f, 0.5f, 120, 14, 16},   // steady state of rate x life
        {100, 0.0f, 3.0f, 60, 0, 0},       // no rate, no births
    };
    for (const Case& c : cases) {
        CCParticleSystemQuad* s = fountain(c.total, c.rate, c.life);
        run(s, c.frames);
        EXPECT_GE(s->getParticleCount(), c.low) << c.total << " " << c.rate << " " << c.frames;
        EXPECT_LE(s->getParticleCount(), c.high) << c.total << " " << c.rate << " " << c.frames;
    }
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifeThenDie) {
    CCParticleSystemQuad* s = fountain(100, 60.0f, 0.5f);
    run(s, 2); // the first birth, aged by its own frame
    ASSERT_EQ(s->getParticleCount(), 1u);
    s->stopSystem();
    EXPECT_FALSE(s->isActive());
    run(s, 25); // 26 frames of a 30-frame life
    EXPECT_EQ(s->getParticleCount(), 1u);
    run(s, 5);
    EXPECT_EQ(s->getParticleCount(), 0u);
    // Stopped systems stay quiet.
    run(s, 60);
    EXPECT_EQ(s->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetKillsTheLivingAndEmitsAgain) {
    CCParticleSystemQuad* s = fountain(100, 30.0f, 10.0f);
    run(s, 60);
    s->stopSystem();
    const unsigned long born = s->getEmittedCount();
    s->resetSystem();
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(s->getElapsed(), 0.0f);
    s->advance(0.0f);
    EXPECT_EQ(s->getParticleCount(), 0u);
    run(s, 30);
    EXPECT_GT(s->getEmittedCount(), born);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto positions = [this]() {
        CCParticleSystem::seedRandom(1234);
        CCParticleSystemQuad* s = fountain(200, 80.0f, 2.0f);
        s->setPosVar(CCPoint(10, 4));
        run(s, 90);
        std::vector<float> out;
        for (unsigned int i = 0; i < s->getParticleCount(); ++i) {
            out.push_back(s->particles()[i].pos.x);
            out.push_back(s->particles()[i].pos.y);
            out.push_back(s->particles()[i].size);
        }
        return out;
    };
    const std::vector<float> first = positions();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, positions());
}

TEST_F(ParticleSystemTest, BadNumbersNeverReachTheVertices) {
    CCParticleSystemQuad* s = fountain(50, 100.0f, NAN);
    s->setLifeVar(INFINITY);
    s->setStartSize(NAN);
    s->setSpeed(INFINITY);
    s->setGravity(CCPoint(NAN, 0));
    run(s, 30);
    for (unsigned int i = 0; i < s->getParticleCount(); ++i) {
        const tCCParticle& p = s->particles()[i];
        EXPECT_TRUE(std::isfinite(p.pos.x) && std::isfinite(p.pos.y) && std::isfinite(p.size));
    }
    s->setEmissionRate(NAN);
    s->advance(NAN);
    // Counts outside what a system can hold are refused.
    EXPECT_EQ(CCParticleSystemQuad::createWithTotalParticles(0), nullptr);
    EXPECT_EQ(CCParticleSystemQuad::createWithTotalParticles(CCParticleSystem::kMaxParticles + 1), nullptr);
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindWhenTheSystemMoves) {
    for (tCCPositionType type : {kCCPositionTypeFree, kCCPositionTypeRelative, kCCPositionTypeGrouped}) {
        CCParticleSystemQuad* s = fountain(10, 60.0f, 5.0f);
        s->setSpeed(0.0f);
        s->setSpeedVar(0.0f);
        s->setGravity(CCPointZero);
        s->setPositionType(type);
        run(s, 2);
        ASSERT_EQ(s->getParticleCount(), 1u);
        s->stopSystem();
        s->setPosition(CCPoint(100, 0));
        s->advance(kFrame);
        // Where the particle is drawn in the system's space: the move is undone unless grouped.
        const float drawnX = s->drawPosition(s->particles()[0]).x;
        EXPECT_NEAR(drawnX, type == kCCPositionTypeGrouped ? 0.0f : -100.0f, 0.001f) << type;
    }
}

TEST_F(ParticleSystemTest, DrawsOneCallPerTextureRunNotPerParticle) {
    CCNode* root = CCNode::create();
    CCParticleSystemQuad* a = fountain(1000, 1000.0f, 5.0f, textures[0]);
    CCParticleSystemQuad* b = fountain(1000, 1000.0f, 5.0f, textures[0]);
    CCParticleSystemQuad* c = fountain(1000, 1000.0f, 5.0f, textures[1]);
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    for (int i = 0; i < 120; ++i)
        for (CCParticleSystem* s : {a, b, c}) s->advance(kFrame);
    ASSERT_GT(a->getParticleCount(), 900u);
    CCRenderer* r = CCRenderer::sharedRenderer();
    r->beginFrame();
    root->visit();
    r->endFrame();
    // a and b share a texture and a camera: their quads fill runs of the renderer's capacity.
    const unsigned int shared = (a->getParticleCount() + b->getParticleCount() + CCRenderer::kQuadCapacity - 1) /
                                CCRenderer::kQuadCapacity;
    EXPECT_EQ(r->lastFrameDrawCalls(), shared + 1u);

    // Additive blending is a blend change of its own.
    c->setBlendAdditive(true);
    EXPECT_EQ(c->getBlendFunc(), (ccBlendFunc{CC_GL_ONE, CC_GL_ONE}));
    c->setBlendAdditive(false);
    EXPECT_EQ(c->getBlendFunc(), kCCBlendFuncDefault);
}

TEST_F(ParticleSystemTest, GenericUpdatesDoNotAdvanceTheSimulation) {
    // Layers update all their children; only the owner's advance() moves particles.
    CCParticleSystemQuad* s = fountain(100, 60.0f, 5.0f);
    for (int i = 0; i < 60; ++i) s->update(kFrame);
    EXPECT_EQ(s->getEmittedCount(), 0u);
    EXPECT_EQ(s->getElapsed(), 0.0f);
    run(s, 60);
    EXPECT_NEAR(s->getElapsed(), 1.0f, 1e-4);
}

} // namespace
