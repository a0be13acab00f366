// The world screen's pause, overlays and jumps: the UI screen shown over a running world (HUD,
// pause menu, game-over screen), pausing and resuming the world with it, and leaving for another
// screen or world. Declared in QNPScreenScene.h.

#include <vector>

#include "framework/CCArray.h"
#include "framework/CCScene.h"
#include "model/QNModel.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPScreenUi.h"
#include "presentation/QNPAnimationObject.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNPScreenScene.h"

using namespace cocos2d;

void QNPScreenScene::setAnimationsPaused(bool paused) {
    if (!m_gameLayer) return;
    // Collected first: pausing may change the tree.
    std::vector<QNPAnimationObject*> animations;
    std::vector<CCNode*> stack{m_gameLayer};
    while (!stack.empty()) {
        CCNode* node = stack.back();
        stack.pop_back();
        if (CCArray* children = node->getChildren())
            for (CCObject* child : children->data()) {
                auto* childNode = static_cast<CCNode*>(child);
                if (auto* animation = dynamic_cast<QNPAnimationObject*>(childNode))
                    animations.push_back(animation);
                stack.push_back(childNode);
            }
    }
    for (QNPAnimationObject* animation : animations) animation->retain();
    for (QNPAnimationObject* animation : animations) {
        if (paused)
            animation->pause();
        else
            animation->resume();
        animation->release();
    }
}

void QNPScreenScene::setPaused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    if (!paused) showAds();
    setAnimationsPaused(paused);
}

void QNPScreenScene::resumeWorld() {
    if (m_paused) {
        m_paused = false;
        showAds();
        setAnimationsPaused(false);
    }
    m_content->setVisible(true);
    restartObjectAnimations();
    playScreenMusic();
}

void QNPScreenScene::openPause(CCObject* sender) {
    if (m_paused || m_gameOver) return;
    auto* node = dynamic_cast<CCNode*>(sender);
    auto* model = node ? dynamic_cast<QNModel*>(node->getUserObject()) : nullptr;
    std::string name = model ? model->displayName() : std::string();
    if (name.empty()) name = "Pause";
    if (!QNPNavigationController::sharedController()->openScreen(name, false)) return;
    if (!m_paused) {
        m_paused = true;
        setAnimationsPaused(true);
    }
    refreshOverlay();
}

void QNPScreenScene::refreshOverlay() {
    if (m_overlay) {
        // The old overlay may be the one asking (a button on it): it lives to the end of the frame.
        m_overlay->retain();
        m_overlay->autorelease();
        m_overlay->removeFromParent();
        m_overlay = nullptr;
    }
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    const std::string key = nav->currentScreenKey();
    if (key.empty()) return;
    m_overlay = QNPScreenUi::create();
    if (!m_overlay) return;
    addChild(m_overlay, kOverlayZOrder);
    // Coming back to a screen that was shown while the world ran resumes the world.
    if (m_paused) {
        if (m_runningOverlayKeys.count(key)) {
            m_paused = false;
            showAds();
            setAnimationsPaused(false);
        }
    } else {
        m_runningOverlayKeys.insert(key);
    }
    m_overlay->update(0.0f);
}

void QNPScreenScene::showHud() {
    if (!QNPNavigationController::sharedController()->showWorldHud()) return;
    m_runningOverlayKeys.clear();
    if (m_paused) setPaused(false);
    refreshOverlay();
}

void QNPScreenScene::popOverlay() {
    if (QNPNavigationController::sharedController()->popScreen()) refreshOverlay();
}

void QNPScreenScene::performButtonAction(QNModel* buttonModel) {
    if (!buttonModel) return;
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    if (!nav->goToWorld(buttonModel->displayName(), false, false)) return;
    if (CCScene* scene = nav->currentScene()) runScene(scene);
}

// ----- Jumps: deferred while the physics step or an object update runs ---------------------------

void QNPScreenScene::jumpTo(const std::string& name, bool pause, bool restartOld, bool saveScores) {
    PendingJump jump;
    jump.name = name;
    jump.pause = pause;
    jump.restartOld = restartOld;
    jump.saveScores = saveScores;
    if (m_stepDepth > 0) {
        // Inside the physics step or an object update: carried out once the fixed step is over.
        if (!m_hasPendingJump) {
            m_pendingJump = jump;
            m_hasPendingJump = true;
        }
        return;
    }
    carryOutJump(jump);
}

void QNPScreenScene::endRun() {
    if (m_stepDepth > 0) {
        if (!m_hasPendingJump) {
            m_pendingJump = PendingJump();
            m_pendingJump.endRun = true;
            m_hasPendingJump = true;
        }
        return;
    }
    carryOutEndRun();
}

void QNPScreenScene::runPendingJump() {
    if (!m_hasPendingJump) return;
    PendingJump jump = m_pendingJump;
    m_hasPendingJump = false;
    if (jump.endRun)
        carryOutEndRun();
    else
        carryOutJump(jump);
}

void QNPScreenScene::carryOutJump(const PendingJump& jump) {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    if (nav->openScreen(jump.name, true)) {
        if (jump.pause != m_paused) {
            m_paused = jump.pause;
            if (!m_paused) showAds();
            setAnimationsPaused(m_paused);
        }
        refreshOverlay();
        return;
    }
    if (!nav->goToWorld(jump.name, false, jump.saveScores)) return;
    CCScene* scene = nav->currentScene();
    if (!scene) return;
    // The destination starts from its beginning, its checkpoint and progress dropped.
    if (jump.restartOld)
        if (QNPScreenScene* destination = nav->worldLayer()) destination->discardWorldProgress(false);
    runScene(scene);
}

void QNPScreenScene::carryOutEndRun() {
    reportScoreToPlatform();
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    if (!nav->goToWorld("End", true, false)) return;
    if (CCScene* scene = nav->currentScene()) runScene(scene);
}
