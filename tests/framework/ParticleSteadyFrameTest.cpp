// Ten emitters of a thousand particles, full and turning over, advanced and drawn frame after
// frame: once warm, a frame allocates nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounting.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCParticleSystemQuad.h"
#include "framework/CCRenderer.h"
#include "framework/CCRendererGL.h"
#include "framework/CCTexture2D.h"

using namespace cocos2d;

TEST(ParticleSteadyFrameTest, AFullFrameOfTenThousandParticlesAllocatesNothing) {
    // Turns GL off for this test; it is turned back on at the end.
    qn::setGLDisabled(true);
    // A pool of its own, so the pop at the end releases the test's autoreleased objects.
    CCPoolManager::sharedPoolManager()->push();
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(white, 2, 2, true);
    CCNode* root = CCNode::create();
    std::vector<CCParticleSystemQuad*> systems;
    for (int i = 0; i < 10; ++i) {
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(1000);
        ASSERT_NE(s, nullptr);
        s->setTexture(texture);
        s->setEmissionRate(1000.0f);
        s->setLife(1.0f);
        s->setLifeVar(0.5f);
        s->setSpeed(50.0f);
        s->setStartSize(4.0f);
        s->setStartColor(ccc4f(1, 1, 1, 1));
        root->addChild(s);
        systems.push_back(s);
    }
    CCRenderer* renderer = CCRenderer::sharedRenderer();
    auto frame = [&]() {
        for (CCParticleSystemQuad* s : systems) s->advance(1.0f / 60.0f);
        renderer->beginFrame();
        root->visit();
        renderer->endFrame();
    };
    // 120 frames is 2 seconds, longer than the longest life (1.0 + 0.5), so every system is full
    // and turning over before counting begins.
    for (int i = 0; i < 120; ++i) frame();
    // Allocations are counted only during the 60 measured frames.
    g_allocations = 0;
    g_countAllocations = true;
    for (int i = 0; i < 60; ++i) frame();
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0);
    unsigned int live = 0;
    for (CCParticleSystemQuad* s : systems) live += s->getParticleCount();
    // Near-full systems: more than 9000 of the 10000 slots are live.
    EXPECT_GT(live, 9000u);
    // One texture for all: the quads fill whole renderer runs.
    EXPECT_EQ(renderer->lastFrameDrawCalls(), (live + CCRenderer::kQuadCapacity - 1) / CCRenderer::kQuadCapacity);
    texture->release();
    CCPoolManager::sharedPoolManager()->pop();
    qn::setGLDisabled(false);
}
