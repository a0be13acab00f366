// A long run of an endless world, played headless frame by frame through the director: a start
// section with the player character on the ground, then one repeating section (a ground platform,
// two ledges carrying physics boxes, decorations) streamed in ahead of the view and deleted behind
// it, with the character running on the ground and jumping every so often through the world's
// input controller. It reports whether the run stays flat: the mean frame time and the live object
// count over the first and the last thousand frames, and the heap allocations a steady frame makes
// (counted by the benchmarks' allocation counter), apart from the frames that place and build
// a section, which are counted on their own.
//
// BM_EndlessWorld runs 100,000 frames; with QN_BENCH_SMOKE set it runs 3,000. Setting
// QN_BENCH_ALLOC_TRACE=N prints the call stacks of the first N allocations of steady frames
// (addresses for addr2line -f -C -e qnbench) to find where a frame allocates.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCDirector.h"
#include "framework/CCEGLView.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeBoolean.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributePoint.h"
#include "model/QNPAttributeReference.h"
#include "navigation/QNNode.h"
#include "navigation/QNPNavigationController.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelPolygon.h"
#include "objects/QNModelUnit.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObject.h"
#include "presentation/QNModelAnimation.h"
#include "shell/ProgramAssembly.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"
#include "world/QNModelLevelSection.h"
#include "world/QNModelScreenScene.h"
#include "world/QNModelWorldComponents.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"
#include "world/QNSectionStreamer.h"

using namespace cocos2d;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// The view scrolls this many points a frame; the character runs at the same speed.
constexpr float kGameSpeed = 6.0f;
constexpr float kSectionWidth = 1200.0f;
/// Frames between two jump presses, and how long each press is held.
constexpr int kJumpEvery = 90;
constexpr int kJumpHeld = 12;
/// The window over which the first and last frames are compared.
constexpr int kWindow = 1000;

bool smoke() {
    return std::getenv("QN_BENCH_SMOKE") != nullptr;
}

template <typename T> T* make(const char* className) {
    return dynamic_cast<T*>(QNModelController::sharedModelController()->createModel(className));
}

void setPoint(QNModel* model, const char* name, CCPoint value) {
    if (auto* a = dynamic_cast<QNPAttributePoint*>(model->attributeNamed(name))) a->set(value);
}
void setFloat(QNModel* model, const char* name, float value) {
    if (auto* a = dynamic_cast<QNPAttributeFloat*>(model->attributeNamed(name))) a->set(value);
}
void setBool(QNModel* model, const char* name, bool value) {
    if (auto* a = dynamic_cast<QNPAttributeBoolean*>(model->attributeNamed(name))) a->set(value);
}

/// An obstacle asset of `size` with an (empty) idle animation.
QNModelAssetObstacle* obstacle(CCSize size) {
    auto* asset = make<QNModelAssetObstacle>("QNModelAssetObstacle");
    asset->setIdleAnimation(make<QNModelAnimation>("QNModelAnimation"), size, CCPointZero);
    return asset;
}

QNModelObjectAssetUnit* unit(QNModelLevelSection* section, QNModelAssetObstacle* asset, const char* objectType,
                             CCPoint at) {
    auto* placed = make<QNModelObjectAssetUnit>("QNModelObjectAssetUnit");
    placed->setAsset(asset);
    placed->setObjectType(objectType);
    placed->setPosition(at);
    section->addChild(placed);
    return placed;
}

QNModelLevelSection* section(QNModelScreenScene* world, float start, float end) {
    auto* s = make<QNModelLevelSection>("QNModelLevelSection");
    s->setParentScreenId((int)world->id());
    s->setWidth(kSectionWidth);
    s->setStartDistance(start);
    s->setEndDistance(end);
    return s;
}

/// The endless world "Endless" with its node, sections and character, registered.
void buildWorld() {
    QNModelController* controller = QNModelController::sharedModelController();
    auto* world = new QNModelScreenScene();
    world->setKey("Endless");
    world->gravityAttribute()->set(CCPoint(0, -20));
    controller->addModel(world);
    auto* speeds = new QNModelComponentForcedMovement();
    controller->addModel(speeds);
    speeds->setValues(kGameSpeed, kGameSpeed, 0);
    world->addChild(speeds);
    auto* node = new QNNodeScene();
    node->setLinkedModel(world);
    controller->addModel(node);

    // The character: a 40-point square running at the view's speed (6 points a frame is 18 m/s).
    auto* character = make<QNModelAssetCharacter>("QNModelAssetCharacter");
    character->collisionShape()->makeDefault(CCSize(40, 40), CCPointZero);
    auto* handling = make<QNModelComponentCharacterGameplaySettings>("QNModelComponentCharacterGameplaySettings");
    setPoint(handling, "Max Speed", CCPoint(kGameSpeed * 60.0f * QNPObject::kPhysicsScale, 0));
    setPoint(handling, "Bounce Force", CCPoint(0, 0));
    setPoint(handling, "Jump Force", CCPoint(0, 10));
    setFloat(handling, "Jump Timeout", 0.2f);
    setPoint(handling, "Air Drag", CCPoint(1, 1));
    setBool(handling, "Fixed Rotation", true);
    character->addComponent(handling);

    QNModelAssetObstacle* ground = obstacle(CCSize(kSectionWidth, 40));
    QNModelAssetObstacle* ledge = obstacle(CCSize(200, 20));
    QNModelAssetObstacle* box = obstacle(CCSize(30, 30));
    QNModelAssetObstacle* flower = obstacle(CCSize(24, 48));

    // The start section, placed once at distance 0 and never chosen again.
    QNModelLevelSection* start = section(world, 0, 1);
    unit(start, ground, "kPlatformObjectType", CCPoint(kSectionWidth / 2, 20));
    auto* placed = make<QNModelObjectAssetCharacter>("QNModelObjectAssetCharacter");
    placed->setAsset(character);
    placed->setPosition(CCPoint(300, 70));
    start->addChild(placed);

    // The repeating section: ground, two ledges above the character's jump with a physics box or
    // two on each, and decorations.
    QNModelLevelSection* repeat = section(world, 0, -1);
    unit(repeat, ground, "kPlatformObjectType", CCPoint(kSectionWidth / 2, 20));
    for (float x : {300.0f, 850.0f}) {
        unit(repeat, ledge, "kPlatformObjectType", CCPoint(x, 400));
        unit(repeat, box, "kPhysicsObjectType", CCPoint(x - 40, 430));
    }
    unit(repeat, box, "kPhysicsObjectType", CCPoint(890, 460));
    for (int i = 0; i < 6; ++i)
        unit(repeat, flower, "kDecorationObjectType", CCPoint(100.0f + 200.0f * (float)i, 64));
}

struct Frame {
    float micros = 0;
    int objects = 0;
    int bodies = 0;
    long allocations = 0;
    bool placed = false;
};

double meanMicros(const std::vector<Frame>& frames, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += frames[i].micros;
    return to > from ? sum / (double)(to - from) : 0.0;
}

double meanObjects(const std::vector<Frame>& frames, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += frames[i].objects;
    return to > from ? sum / (double)(to - from) : 0.0;
}

void BM_EndlessWorld(benchmark::State& state) {
    const int frameCount = (int)state.range(0);
    qn::assembleProgram();
    QNModelController* controller = QNModelController::sharedModelController();
    controller->clean();
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    nav->reset();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(1136, 640);
    view->setDesignResolutionSize(1136, 640, kResolutionShowAll);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    buildWorld();
    nav->enterWorld("Endless");
    director->runWithScene(nav->currentScene());
    director->mainLoop(kFrame);
    QNPScreenScene* world = nav->worldLayer();
    if (!world) {
        state.SkipWithError("the world did not start");
        return;
    }
    QNPInputController* input = world->inputController();
    if (input->characters()->count() != 1) {
        state.SkipWithError("the world has no character");
        return;
    }

    const char* trace = std::getenv("QN_BENCH_ALLOC_TRACE");
    const long traceCount = trace ? std::atol(trace) : 0;
    // Steady state: after the first sections have come and gone.
    const int steadyFrom = std::min(frameCount / 2, 2000);

    std::vector<Frame> frames((std::size_t)frameCount);
    int jumps = 0;
    float highest = 0, lowest = 1e9f;
    bool characterLost = false;
    for (auto _ : state) {
        for (int i = 0; i < frameCount; ++i) {
            Frame& f = frames[(std::size_t)i];
            const float cursor = world->streamer().sectionCursor();
            if (i == steadyFrom) qnbench::traceAllocations(traceCount);
            qnbench::setTraceFrame(i);
            const auto begin = std::chrono::steady_clock::now();
            qnbench::startCountingAllocations();
            // The jump arrives through the input controller as a device poll delivers it, in the
            // frame it is counted with.
            if (i % kJumpEvery == 0) {
                input->actionPressed(qn::kActionJump, nullptr);
                ++jumps;
            } else if (i % kJumpEvery == kJumpHeld) {
                input->actionReleased(qn::kActionJump, nullptr);
            }
            director->mainLoop(kFrame);
            const long allocations = qnbench::stopCountingAllocations();
            const auto end = std::chrono::steady_clock::now();
            f.allocations = allocations;
            f.micros = std::chrono::duration<float, std::micro>(end - begin).count();
            f.placed = world->streamer().sectionCursor() != cursor;
            f.objects = (int)world->gameLayer()->getChildrenCount();
            f.bodies = world->physicsWorld()->GetBodyCount();
            if (input->characters()->count() != 1 || !input->hasPlayingCharacter()) {
                characterLost = true;
                break;
            }
            auto* character = static_cast<QNPObject*>(input->characters()->objectAtIndex(0));
            const float y = character->getPositionY();
            highest = std::max(highest, y);
            lowest = std::min(lowest, y);
        }
    }

    if (characterLost) {
        state.SkipWithError("the character died or left the world");
    } else {
        const std::size_t n = frames.size(), window = std::min<std::size_t>(kWindow, n / 3);
        long steadyAllocations = 0, placementAllocations = 0, worstSteady = 0;
        int steadyFrames = 0, placements = 0, maxObjects = 0;
        for (std::size_t i = (std::size_t)steadyFrom; i < n; ++i) {
            const Frame& f = frames[i];
            maxObjects = std::max(maxObjects, f.objects);
            if (f.placed) {
                placementAllocations += f.allocations;
                ++placements;
            } else {
                steadyAllocations += f.allocations;
                worstSteady = std::max(worstSteady, f.allocations);
                ++steadyFrames;
            }
        }
        state.counters["first_us"] = meanMicros(frames, 0, window);
        state.counters["last_us"] = meanMicros(frames, n - window, n);
        state.counters["first_objects"] = meanObjects(frames, 0, window);
        state.counters["last_objects"] = meanObjects(frames, n - window, n);
        state.counters["max_objects"] = maxObjects;
        state.counters["last_bodies"] = frames[n - 1].bodies;
        state.counters["allocs_per_frame"] = steadyFrames ? (double)steadyAllocations / steadyFrames : 0.0;
        state.counters["worst_frame_allocs"] = (double)worstSteady;
        state.counters["allocs_per_placement"] = placements ? (double)placementAllocations / placements : 0.0;
        state.counters["placements"] = placements;
        state.counters["jumps"] = jumps;
        state.counters["jump_height"] = highest - lowest;
        state.counters["distance"] = world->streamer().sectionCursor();
    }

    QNPInputController::destroySharedInputController();
    nav->reset();
    director->purgeDirector();
    CCPoolManager::sharedPoolManager()->pop();
    controller->clean();
}

void frameCounts(benchmark::internal::Benchmark* b) {
    b->Arg(smoke() ? 3000 : 100000);
}

} // namespace

BENCHMARK(BM_EndlessWorld)->Apply(frameCounts)->Iterations(1)->Unit(benchmark::kMillisecond);
