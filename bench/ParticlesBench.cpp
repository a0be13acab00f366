// Particles: 10 emitters of 1,000 particles each, kept full, advanced and drawn each frame without
// GL (simulation, batching and counting alone). Reports the time of a frame split into the update
// (advance) and the drawing (visit and renderer), and the draw calls of a frame (one per run of
// emitters sharing a texture, not one per particle). That a steady frame allocates nothing is
// shown by tests/framework/ParticleSteadyFrameTest.cpp, which counts allocations.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCNode.h"
#include "framework/CCParticleSystemQuad.h"
#include "framework/CCRenderer.h"
#include "framework/CCRendererGL.h"
#include "framework/CCTexture2D.h"

using namespace cocos2d;

namespace {

constexpr int kEmitters = 10;
constexpr unsigned int kParticles = 1000;
constexpr float kFrame = 1.0f / 60.0f;

void BM_ParticlesFrame(benchmark::State& state) {
    qn::setGLDisabled(true);
    CCParticleSystem::seedRandom(1);
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    CCTexture2D* textures[2];
    for (CCTexture2D*& t : textures) {
        t = new CCTexture2D();
        t->initWithData(white, 2, 2, true);
    }
    CCNode* root = new CCNode();
    root->init();
    std::vector<CCParticleSystemQuad*> systems;
    for (int i = 0; i < kEmitters; ++i) {
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(kParticles);
        // Two textures, grouped: emitters 0-4 share one, 5-9 the other.
        s->setTexture(textures[i < kEmitters / 2 ? 0 : 1]);
        s->setEmissionRate(1000.0f);
        s->setLife(2.0f);
        s->setLifeVar(0.5f);
        s->setSpeed(80.0f);
        s->setSpeedVar(30.0f);
        s->setAngle(90.0f);
        s->setAngleVar(40.0f);
        s->setGravity(CCPoint(0.0f, -60.0f));
        s->setStartSize(10.0f);
        s->setEndSize(2.0f);
        s->setStartSpinVar(180.0f);
        s->setStartColor(ccc4f(1, 1, 1, 1));
        s->setEndColor(ccc4f(1, 0, 0, 0));
        s->setPosition(CCPoint(100.0f + 100.0f * i, 200.0f));
        root->addChild(s);
        systems.push_back(s);
    }
    CCPoolManager::sharedPoolManager()->pop();
    for (int i = 0; i < 180; ++i)
        for (CCParticleSystemQuad* s : systems) s->advance(kFrame);

    CCRenderer* renderer = CCRenderer::sharedRenderer();
    double updateSeconds = 0.0, drawSeconds = 0.0;
    unsigned long live = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (CCParticleSystemQuad* s : systems) s->advance(kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        renderer->beginFrame();
        root->visit();
        renderer->endFrame();
        const auto t2 = std::chrono::steady_clock::now();
        updateSeconds += std::chrono::duration<double>(t1 - t0).count();
        drawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    for (CCParticleSystemQuad* s : systems) live += s->getParticleCount();
    const double frames = (double)state.iterations();
    state.counters["update_us"] = frames > 0 ? updateSeconds / frames * 1e6 : 0.0;
    state.counters["draw_us"] = frames > 0 ? drawSeconds / frames * 1e6 : 0.0;
    state.counters["draw_calls"] = renderer->lastFrameDrawCalls();
    state.counters["particles"] = (double)live;
    root->release();
    for (CCTexture2D* t : textures) t->release();
    qn::setGLDisabled(false);
}

} // namespace

BENCHMARK(BM_ParticlesFrame)->Unit(benchmark::kMicrosecond);
