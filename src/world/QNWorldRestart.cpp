// The world screen's restarts: resetting the world for a new run, game over and the lives that
// put it off, restarting from the beginning or from the last checkpoint, and the checkpoint and
// score records those restarts keep or drop. Declared in QNPScreenScene.h; the records themselves
// are QNScoreRecords.h.

#include <algorithm>
#include <string>
#include <vector>

#include "framework/CCArray.h"
#include "model/QNModelController.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectButton.h"
#include "navigation/QNPScreenUi.h"
#include "objects/QNModelComponentHealth.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObject.h"
#include "services/QNPSettingsController.h"
#include "services/QNSound.h"
#include "shell/QNPInputController.h"
#include "world/QNModelLevelSection.h"
#include "world/QNModelScreenScene.h"
#include "world/QNPScreenScene.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNScoreRecords.h"
#include "world/QNScreenEffects.h"
#include "world/QNSectionStreamer.h"

using namespace cocos2d;

void QNPScreenScene::restartButtonTapped(CCObject* sender) {
    (void)sender;
    restartFromScratch();
}

void QNPScreenScene::resetWorld() {
    if (!m_world || !m_gameLayer) return;
    // A restarted world starts with every switch button on.
    QNPObjectButtonSwitch::clearSwitchStates();
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    const std::string worldKey = nav->worldKey();
    // The world's music (a track already playing goes on).
    if (m_model) qn::playMusic(m_model->music(), m_model->loopMusic());
    // Coins are collected anew in every run.
    qn::QNScoreRecord& record = qn::scoreRecord(worldKey);
    record.coins.current = 0;
    record.coins.hasSnapshot = true;
    record.coins.snapshot = 0;
    // The camera back at the start, following the characters at once.
    m_input->reset();
    m_gameLayer->reset();
    m_gameLayer->setPosition(CCPointZero);
    m_gameLayer->setFollowFactor(1.0f);
    m_speedDecay = 0.0f;
    m_gameOverCountdown = m_gameOverDelay;
    if (m_effects) m_effects->clear();
    removeObjectsOfLastRun();
    resetBackgroundLayers();
    m_input->clearMotorJoints();
    m_input->clearActionListeners();
    m_streamer->coolDownSections();
    m_paused = false;
    m_gameOver = false;
    m_streamer->resetCursor();
    placeStartSection();
    const int startSectionId = nav->startSection();
    // The scores go back to the last snapshot (a checkpoint's, or none).
    qn::scoreRecord(worldKey).restoreSnapshot();
    qn::scoreRecord("").restoreSnapshot();
    for (auto& entry : m_objects) entry.first->setAnimationTime(0.0f);
    QNPGameplayParameters* parameters = QNPGameplayParameters::shared();
    parameters->currentGameSpeed = parameters->gameSpeedMin;
    m_magnet = false;
    // One still frame settles the camera and the new objects before the rest is built.
    update(0.0f);
    m_streamer->buildQueued("updaing object creation queue");
    ensureCharacter(startSectionId);
    if (QNModelScreenScene* model = worldModel()) m_gameLayer->setFollowFactor(model->cameraSmooth());
    QNPSettingsController::sharedSettings()->save();
}

void QNPScreenScene::removeObjectsOfLastRun() {
    // Every object of the previous run goes (background layers stay), and so does whatever was
    // still queued for it.
    m_streamer->clearQueue();
    m_mirrors.clear();
    std::vector<CCNode*> removed;
    if (CCArray* children = m_gameLayer->getChildren())
        for (CCObject* child : children->data()) {
            auto* object = dynamic_cast<QNPObject*>(child);
            if (object && object->hasKind(QNPObject::kKindBackground)) continue;
            removed.push_back(static_cast<CCNode*>(child));
        }
    std::vector<QNPObject*> removedObjects;
    for (CCNode* node : removed)
        if (auto* object = dynamic_cast<QNPObject*>(node)) removedObjects.push_back(object);
    m_input->removeJointsOf(removedObjects);
    for (CCNode* node : removed) {
        node->retain();
        node->removeFromParentAndCleanup(true);
        if (auto* object = dynamic_cast<QNPObject*>(node)) {
            object->setState(QNPObject::kStateDestroyed);
            object->destroyBody();
        }
        node->release();
    }
}

void QNPScreenScene::placeStartSection() {
    // The navigation state's start section when this world has it, else the world's first
    // section, which then becomes the start section. Either is built whole at once.
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    const int start = nav->startSection();
    bool placed = false;
    if (start != 0) {
        for (QNModelLevelSection* section : m_streamer->sections()) {
            if ((int)section->id() != start) continue;
            m_streamer->placeAtCursor(section);
            placed = true;
            m_streamer->buildQueued("[destinetion] updaing object creation queue");
        }
    }
    if (!placed && !m_streamer->sections().empty()) {
        QNModelLevelSection* first = m_streamer->sections().front();
        nav->setStartSection((int)first->id());
        m_streamer->placeAtCursor(first);
        m_streamer->buildQueued("[start] updaing object creation queue");
    }
}

void QNPScreenScene::ensureCharacter(int sectionId) {
    if (m_input->characters()->count() > 0) return;
    QNModelLevelSection* section = nullptr;
    const auto& all = QNModelController::sharedModelController()->modelListOfClass("QNModelLevelSection");
    for (QNModel* model : all)
        if ((int)model->id() == sectionId) section = dynamic_cast<QNModelLevelSection*>(model);
    if (!section) return;
    // The characters of the init sections of the start section's world.
    for (QNModel* model : all) {
        auto* init = dynamic_cast<QNModelLevelSection*>(model);
        if (!init || !init->isInitSection() || init->parentScreenId() != section->parentScreenId()) continue;
        for (QNModel* child : init->children())
            if (child->hasClassName("QNModelObjectAssetCharacter") && !QNSectionStreamer::isHidden(child))
                createObject(child, (int)init->id(), CCPointZero, false);
    }
}

bool QNPScreenScene::spendLife() {
    auto* health = dynamic_cast<QNModelComponentHealth*>(livesHealth());
    if (!health) return false;
    const int lives = health->remainingLives();
    if (lives < 1) {
        health->setRemainingLives(0);
        return false;
    }
    health->setRemainingLives(lives - 1);
    return lives >= 2;
}

void QNPScreenScene::setGameOver(bool over) {
    if (m_gameOver && over) return;
    // With a life left the world restarts at its checkpoint on the next frame instead.
    if (over && spendLife()) {
        m_restartPending = true;
        return;
    }
    m_gameOver = over;
    if (!over) {
        // Leaving game over for a new run: every life comes back.
        QNModelComponentHealth::resetAll();
        resetWorld();
        showAds();
        return;
    }
    setAnimationsPaused(true);
    // Every powerup enters its ending state; collected first, changed after the walk.
    std::vector<QNPObject*> objects;
    collectDescendants(m_gameLayer, objects);
    std::vector<QNPObject*> powerups;
    for (QNPObject* object : objects)
        if (object->hasKind(QNPObject::kKindPowerup)) powerups.push_back(object);
    for (QNPObject* object : powerups) object->retain();
    for (QNPObject* object : powerups) {
        object->setState(QNPObject::kStateDying);
        object->release();
    }
    QNPSettingsController::sharedSettings()->save();
    QNPObjectButtonSwitch::clearSwitchStates();
    if (m_overlay) m_overlay->setButtonsEnabled(false);
}

void QNPScreenScene::restartFromScratch() {
    const std::string worldKey = QNPNavigationController::sharedController()->worldKey();
    qn::checkpointRecord(worldKey).clear();
    qn::scoreRecord(worldKey).clearCurrent();
    qn::scoreRecord("").restoreSnapshot();
    QNModelComponentHealth::resetAll();
    resetWorld();
}

void QNPScreenScene::discardWorldProgress(bool showHudToo) {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    const std::string worldKey = nav->worldKey();
    qn::checkpointRecord(worldKey).clear();
    qn::QNScoreRecord& global = qn::scoreRecord("");
    qn::QNScoreRecord& world = qn::scoreRecord(worldKey);
    global.restoreSnapshot();
    if (!worldKey.empty()) world.restoreSnapshot();
    // The world's part leaves the game-wide current values, never below 0; bests and totals keep
    // what the world added.
    if (!worldKey.empty()) {
        global.distance.current = std::max(0.0, global.distance.current - world.distance.current);
        global.points.current = std::max(0.0, global.points.current - world.points.current);
        global.coins.current = std::max(0.0, global.coins.current - world.coins.current);
        world.clearCurrent();
    }
    global.saveSnapshot();
    QNModelComponentHealth::resetAll();
    if (nav->worldLayer() == this) {
        m_gameOver = false;
        resetWorld();
        showAds();
    }
    if (showHudToo) showHud();
    QNPSettingsController::sharedSettings()->save();
}

void QNPScreenScene::saveCheckpoint(const CCPoint& characterPosition, int sectionId) {
    const std::string worldKey = QNPNavigationController::sharedController()->worldKey();
    qn::QNCheckpointRecord& record = qn::checkpointRecord(worldKey);
    if (QNModelLevelSection* section = m_streamer->sectionWithId(sectionId))
        record.distance = section->placedStartDistance();
    record.characterX = characterPosition.x;
    record.characterY = characterPosition.y;
    record.sectionId = sectionId;
    qn::scoreRecord(worldKey).saveSnapshot();
    qn::scoreRecord("").saveSnapshot();
    QNPSettingsController::sharedSettings()->save();
}

void QNPScreenScene::activateNextCheckpoint() {
    CCLog("[QNPScreenScene] - next checkpoint: not available yet");
}
