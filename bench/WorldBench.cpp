// Frame cost of the world runtime: a world of N dynamic objects running the whole world update
// (camera, one physics step, object updates and deletion checks, game speed, distance, streaming,
// creation queue) headless, against a bare Box2D world holding the same bodies stepped the same
// way in the same loop. With QN_BENCH_SMOKE set only N = 100 runs.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <ctime>

#include <box2d/box2d.h>

#include "framework/CCAutoreleasePool.h"
#include "framework/CCDirector.h"
#include "framework/CCEGLView.h"
#include "model/QNModelController.h"
#include "model/QNPAttributePoint.h"
#include "navigation/QNNode.h"
#include "navigation/QNPNavigationController.h"
#include "objects/QNPObject.h"
#include "world/QNModelScreenScene.h"
#include "world/QNModelWorldComponents.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"
#include "shell/ProgramAssembly.h"

using namespace cocos2d;

namespace {

/// A unit whose node follows its body, as a runtime object does every step.
class BenchObject : public QNPObject {
public:
    void update(float) override {
        if (!m_body) return;
        const b2Vec2& p = m_body->GetPosition();
        setPosition(CCPoint(p.x * kPointsPerMetre, p.y * kPointsPerMetre));
        setRotation(-m_body->GetAngle() * kRadiansToDegrees);
    }
    CCRect boundingBox() override {
        const CCPoint& p = getPosition();
        return CCRect(p.x - 10, p.y - 10, 20, 20);
    }
    void attach(b2Body* body) { adoptBody(body); }
};

/// N dynamic circles in a grid, moving apart slowly, never sleeping.
void addBodies(b2World* world, int count, CCNode* layer) {
    for (int i = 0; i < count; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.allowSleep = false;
        def.position.Set((float)(i % 100) * 2.0f, (float)(i / 100) * 2.0f);
        def.linearVelocity.Set((float)(i % 7) * 0.1f - 0.3f, (float)(i % 5) * 0.1f - 0.2f);
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.4f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1.0f;
        if (layer) {
            auto* object = new BenchObject();
            object->autorelease();
            object->setKind(QNPObject::kKindUnit);
            fixture.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<QNPObject*>(object));
            def.userData.pointer = fixture.userData.pointer;
            object->attach(body);
            layer->addChild(object);
        }
        body->CreateFixture(&fixture);
    }
}

/// This thread's CPU time in seconds: steadier than the wall clock on a shared machine.
double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/// A world screen of its own, entered and ready to step, and what must be undone after it.
class BenchWorld {
public:
    BenchWorld() {
        qn::assembleProgram();
        QNModelController* controller = QNModelController::sharedModelController();
        controller->clean();
        QNPNavigationController::sharedController()->reset();
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        view->setFrameSize(1136, 640);
        view->setDesignResolutionSize(1136, 640, kResolutionShowAll);
        CCDirector::sharedDirector()->setOpenGLView(view);
        auto* model = new QNModelScreenScene();
        model->setKey("Bench");
        model->gravityAttribute()->set(CCPoint(0, 0));
        controller->addModel(model);
        auto* thresholds = new QNModelComponentDeletionThreshold();
        controller->addModel(thresholds);
        thresholds->setValues(-1, -1); // nothing leaves: N stays N
        model->addChild(thresholds);
        auto* node = new QNNodeScene();
        node->setLinkedModel(model);
        controller->addModel(node);
        QNPNavigationController::sharedController()->enterWorld("Bench");
        m_world = QNPScreenScene::create();
        m_world->retain();
        m_world->onEnter();
    }
    ~BenchWorld() {
        m_world->onExit();
        m_world->release();
        CCPoolManager::sharedPoolManager()->pop();
        QNPNavigationController::sharedController()->reset();
        QNModelController::sharedModelController()->clean();
    }
    QNPScreenScene* operator->() const { return m_world; }

private:
    QNPScreenScene* m_world = nullptr;
};

// The world's whole frame and a bare Box2D world holding the same bodies, stepped alternately in
// one loop so that both see the same machine load; "ratio" is world frame time over bare step time
// (thread CPU time), "allocs_per_frame" the heap allocations of the world's frames once the first
// second has run.
void BM_WorldFrameVersusBareStep(benchmark::State& state) {
    const int count = (int)state.range(0);
    BenchWorld world;
    addBodies(world->physicsWorld(), count, world->gameLayer());
    b2World bare(b2Vec2(0, 0));
    addBodies(&bare, count, nullptr);
    for (int i = 0; i < 60; ++i) {
        world->update(1.0f / 60.0f);
        bare.Step(1.0f / 60.0f, 6, 6);
    }
    double worldTotal = 0.0;
    double bareTotal = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        double start = cpuNow();
        qnbench::startCountingAllocations();
        world->update(1.0f / 60.0f);
        allocations += qnbench::stopCountingAllocations();
        const double frame = cpuNow() - start;
        start = cpuNow();
        bare.Step(1.0f / 60.0f, 6, 6);
        const double step = cpuNow() - start;
        state.SetIterationTime(frame);
        worldTotal += frame;
        bareTotal += step;
    }
    const double n = (double)state.iterations();
    state.counters["objects"] = count;
    state.counters["world_us"] = worldTotal / n * 1e6;
    state.counters["bare_us"] = bareTotal / n * 1e6;
    state.counters["ratio"] = bareTotal > 0 ? worldTotal / bareTotal : 0.0;
    state.counters["allocs_per_frame"] = (double)allocations / n;
}

void sizes(benchmark::internal::Benchmark* b) {
    if (std::getenv("QN_BENCH_SMOKE")) {
        b->Arg(100);
        return;
    }
    for (int n : {100, 500, 1000, 2000, 5000}) b->Arg(n);
}

} // namespace

BENCHMARK(BM_WorldFrameVersusBareStep)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMicrosecond);
