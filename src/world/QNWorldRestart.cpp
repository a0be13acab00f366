// The world screen's restarts: resetting the world for a new run, game over and the lives that
// put it off, restarting from the beginning or from the last checkpoint, and the checkpoint and
// score records those restarts keep or drop. Declared in QNPScreenScene.h; the records themselves
// are QNScoreRecords.h.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/CCArray.h"
#include "navigation/QNModelScreen.h"
#include "model/QNModelController.h"
#include "navigation/QNModelObjectButtonPowerup.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectButton.h"
#include "navigation/QNPScreenUi.h"
#include "objects/QNModelComponentHealth.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNPObjectAssetPowerup.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObject.h"
#include "services/QNPSettingsController.h"
#include "services/QNPlatformServices.h"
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

namespace {

/// Logged before each step while a reset builds its sections.
const char* const kQueueLine = "updaing object creation queue";
/// How far before a checkpoint the section laid behind it is chosen.
constexpr float kSectionBeforeCheckpoint = 100.0f;
/// Checkpoint powerups farther ahead than this are not taken for the next one.
constexpr float kNextCheckpointReach = 10000.0f;
/// How far the search for a checkpoint section goes, and how it steps where no section fits.
constexpr float kCheckpointSearchEnd = 1000000.0f;
constexpr float kCheckpointSearchStep = 100.0f;
/// A section the search meets more often than this means the track repeats without a checkpoint.
constexpr int kMaxCheckpointSearchVisits = 10;

} // namespace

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
    // The start section as placing it left it: the world's first section when the navigation
    // state named none of this world's. The characters come before the checkpoint puts them back
    // and before the first still frame, which would otherwise find no character playing.
    const int startSectionId = nav->startSection();
    ensureCharacter(startSectionId);
    if (const qn::QNCheckpointRecord* checkpoint = qn::savedCheckpoint(worldKey)) restoreCheckpoint(*checkpoint);
    // The scores go back to the last snapshot (a checkpoint's, or none).
    qn::scoreRecord(worldKey).restoreSnapshot();
    qn::scoreRecord("").restoreSnapshot();
    for (auto& entry : m_objects) entry.first->setAnimationTime(0.0f);
    QNPGameplayParameters* parameters = QNPGameplayParameters::shared();
    parameters->currentGameSpeed = parameters->gameSpeedMin;
    m_magnet = false;
    refillPowerupsAtStart();
    // One still frame settles the camera and the new objects before the rest is built.
    update(0.0f);
    m_streamer->buildQueued(kQueueLine);
    if (QNModelScreenScene* model = worldModel()) m_gameLayer->setFollowFactor(model->cameraSmooth());
    QNPSettingsController::sharedSettings()->save();
}

void QNPScreenScene::restoreCheckpoint(const qn::QNCheckpointRecord& checkpoint) {
    QNSectionStreamer& streamer = *m_streamer;
    const float resumeCursor = streamer.sectionCursor();
    streamer.setSectionCursor(checkpoint.distance);
    // The section just before the checkpoint's, so the ground behind the character is there.
    QNModelLevelSection* before = streamer.chooseSection(checkpoint.distance - kSectionBeforeCheckpoint);
    if (before && !before->isInitSection()) {
        streamer.setSectionCursor(checkpoint.distance - before->width());
        streamer.placeAtCursor(before);
    }
    streamer.buildQueued(kQueueLine);
    // The checkpoint's own section, unless it is gone, an init section, or the start section the
    // reset has just placed at that very distance (a second copy would double its objects).
    QNModelLevelSection* section = streamer.sectionWithId(checkpoint.sectionId);
    const bool alreadyPlaced = section && (int)section->id() == QNPNavigationController::sharedController()->startSection() &&
                               section->placedStartDistance() == checkpoint.distance;
    if (!section || section->isInitSection() || alreadyPlaced)
        streamer.setSectionCursor(resumeCursor);
    else
        streamer.placeAtCursor(section);
    streamer.buildQueued(kQueueLine);
    m_input->placeAllAt(CCPoint(checkpoint.characterX, checkpoint.characterY));
    const CCPoint camera(checkpoint.cameraX, checkpoint.cameraY);
    CCLog("Restore Camera Positon: %f %f", camera.x, camera.y);
    m_gameLayer->setPosition(camera);
    streamer.extendLookAhead(std::hypot(camera.x, camera.y));
    shiftBackgroundLayers(CCPoint(-camera.x, -camera.y));
    m_gameLayer->setTarget(m_input->focusPoint());
    m_gameLayer->setCharacterRectangle(m_input->charactersRect());
}

void QNPScreenScene::removeObjectsOfLastRun() {
    // Every object of the previous run goes (background layers stay), and so does whatever was
    // still queued for it.
    m_streamer->clearQueue();
    m_mirrors.clear();
    clearPendingTeleports();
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
    reportScoreToPlatform();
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

void QNPScreenScene::reportScoreToPlatform() {
    QNPlatformServices* services = QNPlatformServices::sharedServices();
    if (!services->isScoreReporting()) return;
    const qn::QNScoreRecord& score = qn::scoreRecord(QNPNavigationController::sharedController()->worldKey());
    services->reportScore(score.distance.current, score.points.current, score.coins.current);
}

void QNPScreenScene::refillPowerupsAtStart() {
    QNModelController* controller = QNModelController::sharedModelController();
    // Only buttons some screen shows count; a button model left off every screen refills nothing.
    std::set<const QNModel*> onScreens;
    for (const char* screenClass : {"QNModelScreen", "QNModelScreenScene"})
        for (QNModel* screen : controller->modelsOfClass(screenClass))
            if (auto* compound = dynamic_cast<QNModelScreen*>(screen))
                onScreens.insert(compound->children().begin(), compound->children().end());
    QNPSettingsController* settings = QNPSettingsController::sharedSettings();
    for (QNModel* model : controller->modelsOfClass("QNModelObjectButtonPowerup")) {
        auto* button = dynamic_cast<QNModelObjectButtonPowerup*>(model);
        if (!button || !button->refillAtStart() || !onScreens.count(button)) continue;
        QNModel* powerup = button->powerup();
        if (powerup && settings->inventoryCount(powerup) < button->maxRefill())
            settings->setInventoryCount(powerup, button->maxRefill());
    }
}

void QNPScreenScene::restartFromScratch() {
    QNPObjectButtonSwitch::clearSwitchStates();
    const std::string worldKey = QNPNavigationController::sharedController()->worldKey();
    qn::checkpointRecord(worldKey).clear();
    // The game-wide record let go of this world's run too, or the run up to its last checkpoint
    // would count there twice once the world scores it again.
    qn::discardWorldScores(qn::scoreRecord(""), qn::scoreRecord(worldKey));
    QNModelComponentHealth::resetAll();
    resetWorld();
}

void QNPScreenScene::discardWorldProgress(bool showHudToo) {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    const std::string worldKey = nav->worldKey();
    qn::checkpointRecord(worldKey).clear();
    QNPObjectButtonSwitch::clearSwitchStates();
    qn::discardWorldScores(qn::scoreRecord(""), qn::scoreRecord(worldKey));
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
    saveCheckpoint(characterPosition, sectionId, std::numeric_limits<float>::quiet_NaN());
}

void QNPScreenScene::saveCheckpoint(const CCPoint& characterPosition, int sectionId, float placedDistance) {
    const std::string worldKey = QNPNavigationController::sharedController()->worldKey();
    if (worldKey.empty() || !std::isfinite(characterPosition.x) || !std::isfinite(characterPosition.y)) {
        CCLog("[QNPScreenScene] - checkpoint not saved: no world key or no position");
        return;
    }
    qn::QNCheckpointRecord& record = qn::checkpointRecord(worldKey);
    // The placement the checkpoint came from: a section placed twice starts at two distances.
    if (std::isfinite(placedDistance))
        record.distance = placedDistance;
    else if (QNModelLevelSection* section = m_streamer->sectionWithId(sectionId))
        record.distance = section->placedStartDistance();
    record.characterX = characterPosition.x;
    record.characterY = characterPosition.y;
    record.sectionId = sectionId;
    // The camera shows the checkpoint as the start showed the start point: moved back along the
    // direction by how far the checkpoint lies ahead of it, not across it.
    const CCPoint start = QNPInputController::characterStartPoint();
    const CCPoint dir = direction();
    const float along = (characterPosition.x - start.x) * dir.x + (characterPosition.y - start.y) * dir.y;
    record.cameraX = std::isfinite(along) ? -dir.x * along : 0.0f;
    record.cameraY = std::isfinite(along) ? -dir.y * along : 0.0f;
    qn::scoreRecord(worldKey).saveSnapshot();
    qn::scoreRecord("").saveSnapshot();
    QNPSettingsController::sharedSettings()->save();
}

namespace {

/// Whether `object` is a checkpoint powerup that has not gone off yet.
QNPObjectAssetPowerup* idleCheckpoint(CCObject* object) {
    auto* powerup = dynamic_cast<QNPObjectAssetPowerup*>(object);
    if (!powerup || !powerup->hasKind(QNPObject::kKindPowerup) || powerup->isActivated()) return nullptr;
    if (powerup->state() != QNPObject::kStateActive || !powerup->powerup()) return nullptr;
    return powerup->powerup()->type() == QNModelAssetPowerup::kTypeCheckpoint ? powerup : nullptr;
}

/// The section's first checkpoint powerup model, or nullptr.
QNModel* checkpointModelOf(QNModelLevelSection* section) {
    for (QNModel* child : section->children()) {
        auto* placed = dynamic_cast<QNModelObjectAssetPowerup*>(child);
        if (placed && placed->powerup() && placed->powerup()->type() == QNModelAssetPowerup::kTypeCheckpoint)
            return child;
    }
    return nullptr;
}

} // namespace

void QNPScreenScene::activateNextCheckpoint() {
    if (!m_gameLayer) return;
    if (activateCheckpointOnLayer()) return;
    activateCheckpointAhead();
}

bool QNPScreenScene::activateCheckpointOnLayer() {
    QNPObjectAssetPowerup* nearest = nullptr;
    float nearestDistance = kNextCheckpointReach;
    if (CCArray* children = m_gameLayer->getChildren())
        for (CCObject* child : children->data()) {
            QNPObjectAssetPowerup* powerup = idleCheckpoint(child);
            if (!powerup) continue;
            const float distance = powerup->signedDistance();
            if (distance > 0.0f && distance < nearestDistance) {
                nearest = powerup;
                nearestDistance = distance;
            }
        }
    if (!nearest) return false;
    nearest->setState(QNPObject::kStatePowerupActive);
    CCLog("Checkpoint powerup activated for object that already created with distance: %f", nearestDistance);
    return true;
}

void QNPScreenScene::activateCheckpointAhead() {
    std::map<QNModelLevelSection*, int> visits;
    float s = m_streamer->sectionCursor();
    while (s <= kCheckpointSearchEnd) {
        QNModelLevelSection* section = m_streamer->chooseSection(s);
        if (!section) {
            s += kCheckpointSearchStep;
            continue;
        }
        if (QNModel* model = checkpointModelOf(section)) {
            const CCPoint dir = direction();
            QNPObject* created = createObject(model, (int)section->id(), CCPoint(dir.x * s, dir.y * s), true);
            if (created) {
                section->setPlacedStartDistance(s);
                created->setState(QNPObject::kStatePowerupActive);
                CCLog("Checkpoint powerup activated for object that was not creatied at distance %f", s);
                return;
            }
        }
        s += section->width();
        auto seen = visits.find(section);
        if (seen == visits.end()) {
            visits[section] = 0;
        } else if (++seen->second > kMaxCheckpointSearchVisits) {
            break;
        }
    }
    CCLog("Warning: checkpoint powerup NOT found");
}
