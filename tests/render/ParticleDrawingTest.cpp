// A particle burst drawn with OpenGL on SDL's off-screen driver: a fixed seed gives the same
// picture every run (compared with a reference), in one draw call. Skipped when no GL context can
// be made.

#include <gtest/gtest.h>

#include "GlDriverLeaks.h"

#include <cmath>
#include <cstdlib>

#include "RenderTestUtil.h"
#include "framework/CCEGLView.h"
#include "framework/CCParticleSystemQuad.h"
#include "framework/CCRenderer.h"
#include "framework/CCTexture2D.h"

using namespace cocos2d;

namespace {

/// A 16 x 16 soft white dot, premultiplied.
CCTexture2D* softDot() {
    const std::vector<unsigned char> px = qnrender::radialDot(16);
    auto* t = new CCTexture2D();
    t->initWithData(px.data(), 16, 16, true);
    return static_cast<CCTexture2D*>(t->autorelease());
}

TEST(ParticleDrawingTest, ASeededBurstLooksTheSameEveryRun) {
    qnrender::LogAndPool scope;
    qnrender::OffscreenGL gl(128, 128);
    if (!gl.ok()) GTEST_SKIP() << "no off-screen GL context: " << gl.error();
    CCEGLView::sharedOpenGLView()->setFrameSize(128.0f, 128.0f);
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(128.0f, 128.0f, kResolutionShowAll);

    CCParticleSystem::seedRandom(42);
    CCParticleSystemQuad* burst = CCParticleSystemQuad::createWithTotalParticles(60);
    ASSERT_NE(burst, nullptr);
    burst->setTexture(softDot());
    burst->setBlendAdditive(true);
    burst->setEmissionRate(600.0f);
    burst->setDuration(0.1f);
    burst->setLife(1.0f);
    burst->setLifeVar(0.2f);
    burst->setSpeed(70.0f);
    burst->setSpeedVar(20.0f);
    burst->setAngle(90.0f);
    burst->setAngleVar(180.0f);
    burst->setGravity(CCPoint(0.0f, -40.0f));
    burst->setStartSize(14.0f);
    burst->setStartSizeVar(4.0f);
    burst->setEndSize(4.0f);
    burst->setStartColor(ccc4f(1.0f, 0.8f, 0.2f, 1.0f));
    burst->setEndColor(ccc4f(1.0f, 0.1f, 0.0f, 0.2f));
    burst->setPosition(CCPoint(64.0f, 64.0f));
    for (int i = 0; i < 30; ++i) burst->advance(1.0f / 60.0f);
    ASSERT_GT(burst->getParticleCount(), 40u);

    CCRenderer* r = CCRenderer::sharedRenderer();
    r->beginFrame();
    burst->visit();
    r->endFrame();
    const std::vector<unsigned char> frame = gl.readPixels();
    EXPECT_EQ(r->lastFrameDrawCalls(), 1u);
    // The burst is a ring around the source after half a second; the corners stay dark.
    EXPECT_LT(qnrender::pixelAt(frame, gl.width(), 1, 1)[0], 8);
    int lit = 0;
    for (size_t i = 0; i < frame.size(); i += 4) lit += frame[i] > 64 ? 1 : 0;
    EXPECT_GT(lit, 200);
    EXPECT_TRUE(qnrender::matchesReference(frame, gl.width(), gl.height(), "particle_burst.png"));
}

} // namespace
