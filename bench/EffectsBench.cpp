// Lights casting shadows: 50 lights over 200 shadow-casting fixtures in one physics world, each
// frame the lights build their fans (ray casts into the world) and draw them. Reports the time
// per frame split into update and drawing, the draw calls of a frame (one per light), and the heap
// allocations of a steady frame (expected: none). Without GL: the drawing is the renderer's
// bookkeeping alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "AllocationCounter.h"
#include "framework/CCArray.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCImage.h"
#include "framework/CCNode.h"
#include "framework/CCRenderer.h"
#include "framework/CCRendererGL.h"
#include "framework/CCTextureCache.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelEffectAssets.h"
#include "presentation/QNPObjectAssetLight.h"

using namespace cocos2d;

namespace {

constexpr int kLights = 50;
constexpr int kFixtures = 200;

class Caster : public QNPObject {
public:
    bool castsShadow() const override { return true; }
};

void BM_LightsCastingShadows(benchmark::State& state) {
    qn::setGLDisabled(true);
    CCPoolManager::sharedPoolManager()->push();
    std::vector<unsigned char> white(8 * 8 * 4, 255);
    CCImage* image = new CCImage();
    image->initWithRawData(white.data(), 8, 8, true);
    CCTextureCache::sharedTextureCache()->addUIImage(image, "data/fx/lightMap.png");
    image->release();

    // A 1136 x 640 view (56.8 x 32 m) strewn with boxes and circles.
    auto world = std::make_unique<b2World>(b2Vec2(0, -10));
    std::vector<std::unique_ptr<Caster>> casters;
    for (int i = 0; i < kFixtures; ++i) {
        casters.push_back(std::make_unique<Caster>());
        b2BodyDef def;
        def.position.Set(1.0f + (float)((i * 7919) % 5480) / 100.0f, 1.0f + (float)((i * 104729) % 3000) / 100.0f);
        def.angle = (float)i * 0.3f;
        def.userData.pointer = reinterpret_cast<uintptr_t>(casters.back().get());
        b2Body* body = world->CreateBody(&def);
        b2FixtureDef fd;
        fd.userData.pointer = def.userData.pointer;
        b2PolygonShape box;
        b2CircleShape circle;
        if (i % 3 == 0) {
            circle.m_radius = 0.4f;
            fd.shape = &circle;
        } else {
            box.SetAsBox(0.5f, 0.3f);
            fd.shape = &box;
        }
        body->CreateFixture(&fd);
    }
    CCNode* layer = CCNode::create();
    layer->retain();
    auto* model = new QNModelObjectAssetLight();
    model->setRadius(6.0f);
    model->setCastsShadow(true);
    for (int i = 0; i < kLights; ++i) {
        QNPObjectAssetLight* light = QNPObjectAssetLight::create(model);
        light->setPosition(CCPoint((float)((i * 211) % 1136), (float)((i * 97) % 640)));
        layer->addChild(light);
        light->createBody(world.get(), true);
    }
    model->release();
    CCPoolManager::sharedPoolManager()->pop();

    CCRenderer* renderer = CCRenderer::sharedRenderer();
    auto frame = [&]() {
        const auto t0 = std::chrono::steady_clock::now();
        for (CCObject* child : layer->getChildren()->data()) static_cast<QNPObject*>(child)->update(1.0f / 60);
        const auto t1 = std::chrono::steady_clock::now();
        renderer->beginFrame();
        layer->visit();
        renderer->endFrame();
        const auto t2 = std::chrono::steady_clock::now();
        return std::make_pair(std::chrono::duration<double, std::micro>(t1 - t0).count(),
                              std::chrono::duration<double, std::micro>(t2 - t1).count());
    };
    frame(); // warm up: scratch lists and the renderer's queue reach their size

    double update = 0.0, draw = 0.0;
    long frames = 0;
    long allocations = 0;
    for (auto _ : state) {
        qnbench::startCountingAllocations();
        const auto [u, d] = frame();
        allocations += qnbench::stopCountingAllocations();
        update += u;
        draw += d;
        ++frames;
    }
    state.counters["lights"] = kLights;
    state.counters["fixtures"] = kFixtures;
    state.counters["update_us"] = frames ? update / (double)frames : 0.0;
    state.counters["draw_us"] = frames ? draw / (double)frames : 0.0;
    state.counters["draw_calls"] = renderer->lastFrameDrawCalls();
    state.counters["allocs_per_frame"] = frames ? (double)allocations / (double)frames : 0.0;

    layer->release();
    casters.clear();
    world.reset();
    CCTextureCache::purgeSharedTextureCache();
    qn::setGLDisabled(false);
}

} // namespace

BENCHMARK(BM_LightsCastingShadows)->Unit(benchmark::kMicrosecond);
