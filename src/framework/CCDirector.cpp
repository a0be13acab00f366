/*
 * Runs the scene graph and the frame loop. A shared director, created lazily, owns the scheduler,
 * action manager, touch and keypad dispatchers and accelerometer, and keeps a stack of retained
 * scenes. runWithScene, pushScene, replaceScene and popScene only edit the stack and queue
 * m_pNextScene. The actual swap happens in setNextScene at the start of the next mainLoop, so a
 * change asked for during a frame's updates shows from the following frame. Each mainLoop call
 * then ticks audio callbacks, runs the scheduler unless paused, draws, and pops the autorelease
 * pool. purgeDirector returns the shared instance to its starting state so it can be used again.
 */
#include "framework/CCDirector.h"

#include "framework/AudioEngine.h"
#include "framework/CCAccelerometer.h"
#include "framework/CCActionManager.h"
#include "framework/CCAutoreleasePool.h"
#include "framework/CCEGLView.h"
#include "framework/CCKeypadDispatcher.h"
#include "framework/CCScene.h"
#include "framework/CCScheduler.h"
#include "framework/CCTouchDispatcher.h"
#include "framework/CCTransformStack.h"

namespace cocos2d {
namespace {
// Made by sharedDirector on first use. sharedDirectorIfExists reads it without creating one, so
// node destructors can unregister without starting a director.
CCDirector* g_director = nullptr;
} // namespace

CCDirector* CCDirector::sharedDirector() {
    if (!g_director) g_director = new CCDirector();
    return g_director;
}

CCDirector* CCDirector::sharedDirectorIfExists() {
    return g_director;
}

CCDirector::CCDirector()
    : m_pScheduler(new CCScheduler()), m_pActionManager(new CCActionManager()),
      m_pTouchDispatcher(new CCTouchDispatcher()), m_pKeypadDispatcher(new CCKeypadDispatcher()),
      m_pAccelerometer(new CCAccelerometer()) {
    // The scheduler updates the action manager at system priority, unpaused, so actions advance
    // whenever the scheduler is updated.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
}

// ----- Scenes -----------------------------------------------------------------------------------

void CCDirector::runWithScene(CCScene* scene) {
    if (!scene) {
        CCLog("[CCDirector] runWithScene: no scene given");
        return;
    }
    // A call made while a scene is running, queued or stacked acts as replaceScene instead of
    // stacking a second root.
    if (m_pRunningScene || m_pNextScene || !m_scenesStack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void CCDirector::replaceScene(CCScene* scene) {
    if (!scene) {
        CCLog("[CCDirector] replaceScene: no scene given");
        return;
    }
    if (m_scenesStack.empty()) {
        pushScene(scene);
        return;
    }
    // Two references are taken. One is for the stack slot, which replaces the released old top.
    // The other is for m_pNextScene, and setNextScene later hands it to the running scene.
    scene->retain();
    m_scenesStack.back()->release();
    m_scenesStack.back() = scene;
    scene->retain();
    CC_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = scene;
    // The replaced scene is off the stack, so cleanup stops its actions and schedules when it
    // leaves.
    m_bSendCleanupToScene = true;
}

void CCDirector::pushScene(CCScene* scene) {
    if (!scene) return;
    scene->retain();
    m_scenesStack.push_back(scene);
    scene->retain();
    CC_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = scene;
    // The covered scene gets no cleanup: it stays on the stack and keeps its actions and schedules
    // for when it is shown again.
    m_bSendCleanupToScene = false;
}

void CCDirector::popScene() {
    // With one scene or none left there is nothing to return to, so popping ends the director
    // instead.
    if (m_scenesStack.size() <= 1) {
        end();
        return;
    }
    m_scenesStack.back()->release();
    m_scenesStack.pop_back();
    CCScene* below = m_scenesStack.back();
    // The stack already holds a reference to this scene; this extra one belongs to the
    // pending-scene slot.
    below->retain();
    CC_SAFE_RELEASE(m_pNextScene);
    m_pNextScene = below;
    m_bSendCleanupToScene = true;
}

void CCDirector::setNextScene() {
    CCScene* next = m_pNextScene;
    m_pNextScene = nullptr;
    CCScene* old = m_pRunningScene;
    m_pRunningScene = nullptr;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        // Only a scene left through replaceScene or popScene is cleaned up; a scene covered by
        // pushScene only exits.
        if (m_bSendCleanupToScene) old->cleanup();
        old->release();
    }
    // The reference taken for the pending scene now belongs to the running one.
    m_pRunningScene = next;
    if (next) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// ----- Sizes ------------------------------------------------------------------------------------

void CCDirector::setOpenGLView(CCEGLView* view) {
    m_pView = view;
}

CCEGLView* CCDirector::getOpenGLView() const {
    return m_pView ? m_pView : CCEGLView::sharedOpenGLView();
}

CCSize CCDirector::getWinSize() const {
    const CCEGLView* view = getOpenGLView();
    const CCSize& design = view->getDesignResolutionSize();
    // The design resolution is used when both sides are positive. For example, design 0x0 with
    // frame 1280x720 gives 1280x720.
    if (design.width > 0.0f && design.height > 0.0f) return design;
    return view->getFrameSize();
}

CCSize CCDirector::getWinSizeInPixels() const {
    // For example, a 480x320 window with scale factor 2 gives 960x640.
    return getWinSize() * getContentScaleFactor();
}

CCSize CCDirector::getVisibleSize() const {
    const CCEGLView* view = getOpenGLView();
    CCSize visible = view->getVisibleSize();
    return visible.width > 0.0f && visible.height > 0.0f ? visible : getWinSize();
}

CCPoint CCDirector::getVisibleOrigin() const {
    return getOpenGLView()->getVisibleOrigin();
}

// ----- Running ----------------------------------------------------------------------------------

void CCDirector::mainLoop(float dt) {
    // A queued scene change is applied before this frame's updates, so the new scene is the one
    // updated and drawn.
    if (m_pNextScene) setNextScene();
    ++m_uTotalFrames;
    // Finish callbacks of sounds that ended run before this frame's updates.
    experimental::AudioEngine::update();
    if (!m_bAnimationStopped) {
        m_fDeltaTime = dt;
        if (!m_bPaused) m_pScheduler->update(dt);
        // An update may have asked for another scene; it is shown from the next frame.
        drawScene();
    }
    // Objects autoreleased during the frame are let go at its end, even while animation is
    // stopped.
    CCPoolManager::sharedPoolManager()->pop();
}

void CCDirector::drawScene() {
    if (m_beforeVisit) m_beforeVisit();
    if (m_pRunningScene) {
        // The scene's transforms start from the identity each frame.
        CCTransformStack::loadIdentity();
        m_pRunningScene->visit();
    }
    if (m_afterVisit) m_afterVisit();
    ++m_uDrawnFrames;
}

void CCDirector::setDrawHooks(std::function<void()> beforeVisit, std::function<void()> afterVisit) {
    m_beforeVisit = std::move(beforeVisit);
    m_afterVisit = std::move(afterVisit);
}

void CCDirector::releaseScenes() {
    CCScene* running = m_pRunningScene;
    m_pRunningScene = nullptr;
    if (running) {
        // A scene that never entered gets no exit callbacks, only cleanup.
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        running->release();
    }
    CC_SAFE_RELEASE_NULL(m_pNextScene);
    std::vector<CCScene*> stack;
    // The stack is swapped out first so callbacks run during cleanup see it empty. The running
    // scene's own reference was already released above.
    stack.swap(m_scenesStack);
    for (CCScene* scene : stack) {
        scene->cleanup();
        scene->release();
    }
}

void CCDirector::purgeDirector() {
    // Scenes go first, so their exit and cleanup callbacks still find the dispatchers, action
    // manager and scheduler in place.
    releaseScenes();
    m_pTouchDispatcher->cancelAllTouches();
    m_pTouchDispatcher->removeAllDelegates();
    m_pKeypadDispatcher->removeAllDelegates();
    m_pAccelerometer->setDelegate(nullptr);
    m_pActionManager->removeAllActions();
    m_pScheduler->unscheduleAll();
    m_pScheduler->setTimeScale(1.0f);
    // Whatever the scenes left autoreleased goes now, so the next test starts clean.
    CCPoolManager::sharedPoolManager()->finalize();
    m_beforeVisit = nullptr;
    m_afterVisit = nullptr;
    m_bAnimationStopped = m_bPaused = m_bEndRequested = m_bDisplayStats = false;
    // 60 frames per second.
    m_dAnimationInterval = 1.0 / 60.0;
    m_fDeltaTime = 0.0f;
    m_uTotalFrames = m_uDrawnFrames = m_uLastFrameDrawCalls = 0;
    m_pView = nullptr;
}

} // namespace cocos2d
