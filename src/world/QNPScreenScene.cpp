#include "world/QNPScreenScene.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "framework/CCArray.h"
#include "framework/CCDirector.h"
#include "framework/CCMenuItem.h"
#include "model/QNModelController.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributeReference.h"
#include "navigation/QNModelScreen.h"
#include "navigation/QNPNavigationController.h"
#include "navigation/QNPObjectAccelerometer.h"
#include "navigation/QNPScreenUi.h"
#include "objects/QNModelComponentHealth.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObject.h"
#include "objects/QNPObjectAssetUnit.h"
#include "services/QNPSettingsController.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"
#include "world/GLESDebugDraw.h"
#include "world/QNModelScreenScene.h"
#include "world/QNPContactListener.h"
#include "world/QNPGameFieldCamera.h"
#include "world/QNScoreRecords.h"
#include "world/QNScreenEffects.h"
#include "world/QNSectionStreamer.h"

using namespace cocos2d;

namespace {

/// The fixed physics step: one per frame, whatever the frame time.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 6;
/// How much the game speed falls per step once no character plays.
constexpr float kSpeedDecay = 0.1f;
/// Powerups closer than this to the characters are pulled in by the magnet.
constexpr float kMagnetRadius = 400.0f;
/// The game-over delay when there is no selected character asset.
constexpr float kDefaultGameOverDelay = 1.0f;
/// Tag of the child layer that shares the world's touch switch.
constexpr int kTouchLayerTag = 77;
/// A unit's destroy type "Destroy Character": an enemy.
constexpr int kDestroyCharacter = 1;

bool finite(float v) {
    return std::isfinite(v);
}

float floatOf(QNModel* model, const char* name, float fallback) {
    auto* attribute = model ? dynamic_cast<QNPAttributeFloat*>(model->attributeNamed(name)) : nullptr;
    return attribute ? attribute->value() : fallback;
}

/// Whether a unit's model (or the asset it places) has the object type Enemy.
bool isEnemy(QNModel* model) {
    for (int depth = 0; model && depth < 2; ++depth) {
        if (auto* type = dynamic_cast<QNPAttributeEnum*>(model->attributeNamed("Object Type")))
            return type->selectedValue() == "kEnemyObjectType";
        auto* asset = dynamic_cast<QNPAttributeAsset*>(model->attributeNamed("Asset"));
        model = asset ? asset->target() : nullptr;
    }
    return false;
}

/// The input action of a framework key code; none for other codes. The gamepad's A, X and Y
/// buttons jump like enter.
int actionForKey(int code) {
    switch (code) {
    case qn::kKeypadCodeUp:
        return qn::kActionMoveUp;
    case qn::kKeypadCodeDown:
        return qn::kActionMoveDown;
    case qn::kKeypadCodeLeft:
        return qn::kActionMoveLeft;
    case qn::kKeypadCodeRight:
        return qn::kActionMoveRight;
    // Pad button A jumps through the gamepad path already; taking its keypad code too would
    // spend two jumps of a double jump on one press.
    case qn::kKeypadCodeEnter:
    case qn::kKeypadCodeButtonX:
    case qn::kKeypadCodeButtonY:
        return qn::kActionJump;
    default:
        return qn::kActionNone;
    }
}

} // namespace

QNPScreenScene* QNPScreenScene::create() {
    auto* world = new QNPScreenScene();
    if (!world->init()) {
        delete world;
        return nullptr;
    }
    world->autorelease();
    return world;
}

QNPScreenScene::QNPScreenScene() : m_streamer(new QNSectionStreamer(*this)) {}

QNPScreenScene::~QNPScreenScene() {
    CCLog("QNPScreenScene - deallocated");
    if (m_environmentInstalled && QNObjectEnvironment::current() == this)
        QNObjectEnvironment::setCurrent(nullptr);
    m_streamer->clearQueue();
    m_mirrors.clear();
    clearPendingTeleports();
    // The objects go before the physics world: their bodies live in it.
    if (m_gameLayer) {
        std::vector<QNPObject*> objects;
        collectDescendants(m_gameLayer, objects);
        for (QNPObject* object : objects) object->retain();
        m_gameLayer->removeAllChildrenWithCleanup(true);
        for (QNPObject* object : objects) {
            object->destroyBody();
            object->release();
        }
        m_gameLayer->release();
        m_gameLayer = nullptr;
    }
    if (m_world) {
        QNPObject::destroyDeferredBodies(m_world.get());
        QNPObject::worldWillBeDestroyed(m_world.get());
        m_world->SetContactListener(nullptr);
        m_world->SetDebugDraw(nullptr);
        m_world.reset();
    }
    m_contactListener.reset();
    m_debugDraw.reset();
    CC_SAFE_RELEASE_NULL(m_backgroundLayers);
    m_effects.reset();
    m_streamer.reset();
    // The controller may outlive the world (a held key keeps it until its release): it lets go of
    // the world's characters, joints and subscribers now.
    if (m_input) m_input->detachAll();
    CC_SAFE_RELEASE_NULL(m_input);
    CC_SAFE_RELEASE_NULL(m_livesHealth);
}

QNModelScreen* QNPScreenScene::modelForKey(const std::string& key) {
    return QNModelScreenScene::worldForKey(key);
}

QNModelScreenScene* QNPScreenScene::worldModel() const {
    return dynamic_cast<QNModelScreenScene*>(m_model);
}

float QNPScreenScene::computeGameOverDelay() const {
    const auto& assets =
        QNModelController::sharedModelController()->modelListOfClass("QNModelAssetCharacter");
    const int index = selectedCharacterIndex();
    if (index < 0 || index >= (int)assets.size()) return kDefaultGameOverDelay;
    QNModel* asset = assets[(std::size_t)index];
    return std::max(floatOf(asset, "Camera Flash", 0.0f), floatOf(asset, "Game Over Delay", 0.0f));
}

bool QNPScreenScene::init() {
    if (!loadWithKey(QNPNavigationController::sharedController()->worldKey())) return false;
    if (!QNPScreen::init()) return false;
    QNModelScreenScene* model = worldModel();
    if (!model) return false;

    m_backgroundLayers = new CCArray();
    // Unit spawners hand their copies to the running world.
    QNPObjectAssetUnit::setSpawnHandler([](QNPObjectAssetUnit* spawner, QNPObjectAsset* copy) {
        QNPScreenScene* world = QNPNavigationController::sharedController()->worldLayer();
        return world && world->addSpawned(copy, spawner);
    });

    // The shared gameplay parameters take the world's values.
    QNPGameplayParameters* parameters = QNPGameplayParameters::shared();
    parameters->gravity = model->gravity();
    parameters->simulationTimeScale = model->timeWarp();
    parameters->gameSpeedMin = model->speedMinimum();
    parameters->gameSpeedMax = model->speedMaximum();
    parameters->gameSpeedIncrease = model->speedIncrease();
    parameters->friction = model->friction();
    parameters->velocityFactor = model->velocityDrag();
    parameters->restitution = model->bounce();
    parameters->scoreMultiplier = model->scoreMultiplier();
    parameters->gameAngleDirection = model->gameDirection();
    parameters->verticalViewMargin = model->sidesDeletionThreshold();
    parameters->horizontalViewMargin = model->backDeletionThreshold();

    // The physics world, its contact listener and its (never drawn) debug drawing.
    b2Vec2 gravity(parameters->gravity.x, parameters->gravity.y);
    if (!gravity.IsValid()) {
        CCLog("[QNPScreenScene] - gravity is not a number; none used");
        gravity.SetZero();
    }
    m_world.reset(new b2World(gravity));
    m_contactListener.reset(new QNPContactListener());
    m_world->SetContactListener(m_contactListener.get());
    m_debugDraw.reset(new GLESDebugDraw());
    m_debugDraw->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
    m_world->SetDebugDraw(m_debugDraw.get());

    m_gameLayer = QNPGameFieldCamera::create();
    m_gameLayer->retain();
    m_gameLayer->setWorldModel(model);
    addChild(m_gameLayer, 0);

    // The flash lies over the world and under the overlay.
    m_effects.reset(new QNScreenEffects(this, kOverlayZOrder - 1));

    // Key events reach the world through the menu input controller, the keypad dispatcher's
    // delegate, so the layer itself is not registered (that would deliver every key twice). The
    // world owns its own controller, which answers sharedInputController() while the world runs.
    m_input = QNPInputController::create();
    m_input->retain();
    m_gameLayer->setInputController(m_input);
    m_gameOverDelay = computeGameOverDelay();
    m_gameOverCountdown = m_gameOverDelay;
    scheduleUpdate();
    setTouchEnabled(true);
    setTouchMode(kCCTouchesAllAtOnce);

    // The world's own buttons.
    setTargetForAction("kPauseButton", this, menu_selector(QNPScreenScene::openPause));
    setTargetForAction("kRestartButton", this, menu_selector(QNPScreenScene::restartButtonTapped));

    m_streamer->loadSections((int)model->id());
    createBackgroundLayers();
    // A world entered anew starts with every life.
    QNModelComponentHealth::resetAll();

    // The overlay: the navigation state's current UI screen, shown while the world runs.
    if (!QNPNavigationController::sharedController()->currentScreenKey().empty()) {
        m_overlay = QNPScreenUi::create();
        if (m_overlay) {
            addChild(m_overlay, kOverlayZOrder);
            m_runningOverlayKeys.insert(QNPNavigationController::sharedController()->currentScreenKey());
        }
    } else {
        // No screen over the world: tilt steers nothing here.
        QNPObjectAccelerometer::sharedAccelerometer()->setModel(nullptr);
    }

    QNObjectEnvironment::setCurrent(this);
    m_environmentInstalled = true;
    return true;
}

void QNPScreenScene::onEnter() {
    QNPScreen::onEnter();
    QNObjectEnvironment::setCurrent(this);
    m_environmentInstalled = true;
    resetWorld();
}

void QNPScreenScene::onExit() {
    QNPScreen::onExit();
}

void QNPScreenScene::setTouchEnabled(bool enabled) {
    CCLayer::setTouchEnabled(enabled);
    if (auto* layer = dynamic_cast<CCLayer*>(getChildByTag(kTouchLayerTag))) layer->setTouchEnabled(enabled);
}

bool QNPScreenScene::shouldShowBanner() {
    return m_overlay ? m_overlay->shouldShowBanner() : QNPScreen::shouldShowBanner();
}

void QNPScreenScene::moveHighlight(int direction) {
    if (m_overlay) m_overlay->moveHighlight(direction);
}

void QNPScreenScene::pressHighlightedButton() {
    if (m_overlay) m_overlay->pressHighlightedButton();
}

CCPoint QNPScreenScene::direction() const {
    return QNPGameplayParameters::shared()->directionVector();
}

// ----- Screen effects and streaming, owned by the world -------------------------------------------

void QNPScreenScene::flash(float seconds) {
    if (m_effects) m_effects->flash(seconds);
}

void QNPScreenScene::shake(float seconds) {
    if (m_effects) m_effects->shake(seconds);
}

int QNPScreenScene::flashOpacity() const {
    return m_effects ? m_effects->flashOpacity() : 0;
}

float QNPScreenScene::shakeTimeLeft() const {
    return m_effects ? m_effects->shakeTimeLeft() : 0.0f;
}

QNPObject* QNPScreenScene::createObject(QNModel* model, int sectionId, const CCPoint& offset,
                                        bool startFilter) {
    return m_streamer->createObject(model, sectionId, offset, startFilter);
}

QNPObject* QNPScreenScene::createTeleportedObject(QNModel* model, QNPObject* teleport) {
    return m_streamer->createTeleportedObject(model, teleport);
}

bool QNPScreenScene::addSpawned(QNPObject* object, QNPObject* spawner) {
    return m_streamer->addSpawned(object, spawner);
}

void QNPScreenScene::addMirror(QNPObject* mirror) {
    if (mirror && std::find(m_mirrors.begin(), m_mirrors.end(), mirror) == m_mirrors.end())
        m_mirrors.push_back(mirror);
}

// ----- The frame ---------------------------------------------------------------------------------

void QNPScreenScene::update(float dt) {
    QNPScreen::update(dt);
    restartIfPending();
    fadeLoopSoundsAfterGameOver(dt);
    if (m_paused || m_gameOver || !m_world) return;

    followCharacters();

    // Exactly one physics step, whatever dt is; the world is kept alive through it, as an object
    // may navigate away from it.
    float timeScale = QNPGameplayParameters::shared()->simulationTimeScale;
    if (!finite(timeScale) || timeScale < 0.0f) timeScale = 0.0f;
    retain();
    ++m_stepDepth;
    if (!m_world->IsLocked()) {
        m_world->Step(timeScale * kStep, kVelocityIterations, kPositionIterations);
        ++m_physicsSteps;
        QNPObject::destroyDeferredBodies(m_world.get());
    }
    fixedStep(kStep);
    --m_stepDepth;
    if (m_hasPendingJump) {
        runPendingJump();
        release();
        return;
    }

    if (m_effects) m_effects->update(dt);
    runPendingTeleports();
    m_streamer->stepCreationQueue();
    if (!m_input->hasPlayingCharacter()) updateNoCharacter(dt);
    release();
}

void QNPScreenScene::restartIfPending() {
    // A restart at the checkpoint asked for on the previous frame.
    if (!m_restartPending) return;
    m_restartPending = false;
    m_gameOver = false;
    resetWorld();
    showAds();
    showHud();
    m_content->setVisible(true);
}

void QNPScreenScene::fadeLoopSoundsAfterGameOver(float dt) {
    // After game over only the loop sounds of units and powerups go on, fading out.
    if (!m_gameOver || !m_gameLayer) return;
    if (CCArray* children = m_gameLayer->getChildren())
        for (CCObject* child : children->data())
            if (auto* asset = dynamic_cast<QNPObjectAsset*>(child))
                if (asset->hasKind(QNPObject::kKindUnit) || asset->hasKind(QNPObject::kKindPowerup))
                    asset->updateLoopSound(dt);
}

void QNPScreenScene::followCharacters() {
    m_gameLayer->setTarget(m_input->focusPoint());
    m_gameLayer->setCharacterRectangle(m_input->charactersRect());
    m_gameLayer->update(kStep);
}

void QNPScreenScene::updateNoCharacter(float dt) {
    // No character plays: the speed decays and the game-over countdown runs.
    m_speedDecay = kSpeedDecay;
    if (m_overlay) {
        m_overlay->setButtonsEnabled(false);
        // The game-over screen brings its own music: the overlay's stops now.
        const std::string observer = m_overlay->gameOverObserverName();
        auto* next = dynamic_cast<QNModelScreen*>(
            QNPNavigationController::sharedController()->destinationOf(observer, false));
        if (next && next->music()) m_overlay->stopBackgroundMusic();
    }
    m_gameOverCountdown -= dt;
    if (m_gameOverCountdown < 0.0f && !m_gameOver) setGameOver(true);
}

// ----- The fixed step ----------------------------------------------------------------------------

void QNPScreenScene::fixedStep(float dt) {
    updateObjects(dt);
    updateGameSpeed();
    m_streamer->streamAhead(scoreDistance());
    scrollBackgroundLayers(dt);
    pullPowerupsToMagnet();
}

void QNPScreenScene::updateObjects(float dt) {
    // Every direct child of the game layer, as it was when the step began: objects added during
    // the walk update from the next step, and removed ones are skipped.
    m_walk.clear();
    if (CCArray* children = m_gameLayer->getChildren())
        for (CCObject* child : children->data()) {
            child->retain();
            m_walk.push_back(static_cast<CCNode*>(child));
        }
    m_doomed.clear();
    for (std::size_t i = 0; i < m_walk.size(); ++i) {
        CCNode* node = m_walk[i];
        if (node->getParent() != m_gameLayer) continue; // removed by an earlier object's update
        node->update(dt);
        auto* object = dynamic_cast<QNPObject*>(node);
        if (!object) {
            // World buttons sit in menus of their own, which leave the view like objects do.
            if (m_streamer->isMenuOutOfView(node)) {
                node->retain();
                m_doomedMenus.push_back(node);
            }
            continue;
        }
        m_streamer->checkDeletion(object);
        if (object->state() == QNPObject::kStateDestroyed && object->getParent() == m_gameLayer) {
            object->retain();
            m_doomed.push_back(object);
        }
    }
    for (CCNode* node : m_walk) node->release();
    m_walk.clear();
    removeObjects(m_doomed);
    m_doomed.clear();
    for (CCNode* menu : m_doomedMenus) {
        if (menu->getParent() == m_gameLayer) m_gameLayer->removeChild(menu, true);
        menu->release();
    }
    m_doomedMenus.clear();
}

void QNPScreenScene::removeObjects(const std::vector<QNPObject*>& doomed) {
    if (doomed.empty()) return;
    // Their motor joints go first, while their bodies exist.
    m_input->removeJointsOf(doomed);
    for (QNPObject* object : doomed) {
        if (object->getParent() == m_gameLayer) m_gameLayer->removeChild(object, true);
        m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), object), m_mirrors.end());
        object->release();
    }
}

void QNPScreenScene::updateGameSpeed() {
    QNPGameplayParameters* parameters = QNPGameplayParameters::shared();
    if (m_speedDecay > 0.0f) {
        parameters->currentGameSpeed = std::max(0.0f, parameters->currentGameSpeed - m_speedDecay);
        return;
    }
    parameters->currentGameSpeed += parameters->gameSpeedIncrease;
    if (parameters->currentGameSpeed < parameters->gameSpeedMin)
        parameters->currentGameSpeed = parameters->gameSpeedMin;
    if (parameters->currentGameSpeed > parameters->gameSpeedMax)
        parameters->currentGameSpeed = parameters->gameSpeedMax;
}

float QNPScreenScene::scoreDistance() {
    const CCPoint dir = direction();
    const CCPoint moved = m_gameLayer->movement();
    float d = dir.x * moved.x + dir.y * moved.y;
    if (!finite(d)) d = 0.0f;
    if (d > 0.0f && m_input->hasPlayingCharacter())
        addDistance(QNPGameplayParameters::shared()->scoreMultiplier * d);
    return d;
}

void QNPScreenScene::addDistance(float d) {
    QNPNavigationController* nav = QNPNavigationController::sharedController();
    // Only the world the navigation state runs scores.
    if (nav->worldLayer() && nav->worldLayer() != this) return;
    qn::scoreRecord("").addDistance(d);
    qn::scoreRecord(nav->worldKey()).addDistance(d);
}

void QNPScreenScene::pullPowerupsToMagnet() {
    if (!m_magnet) return;
    const CCPoint focus = m_input->focusPoint();
    m_walk.clear();
    if (CCArray* children = m_gameLayer->getChildren())
        for (CCObject* child : children->data())
            if (auto* object = dynamic_cast<QNPObject*>(child))
                if (object->hasKind(QNPObject::kKindPowerup) && object->body()) m_walk.push_back(object);
    for (CCNode* node : m_walk) {
        auto* object = static_cast<QNPObject*>(node);
        const CCPoint p = object->getPosition();
        const float distance = std::hypot(p.x - focus.x, p.y - focus.y);
        if (distance >= kMagnetRadius) continue;
        // The pull grows with the cube of closeness: far powerups drift, near ones snap in.
        const float f = std::pow(1.0f - distance / kMagnetRadius, 3.0f);
        const float k = 1.0f - f;
        const b2Vec2 target((focus.x + (p.x - focus.x) * k) * QNPObject::kPhysicsScale,
                            (focus.y + (p.y - focus.y) * k) * QNPObject::kPhysicsScale);
        if (target.IsValid() && !m_world->IsLocked())
            object->body()->SetTransform(target, object->body()->GetAngle());
    }
    m_walk.clear();
}

void QNPScreenScene::killAllEnemies() {
    std::vector<QNPObject*> objects;
    collectDescendants(m_gameLayer, objects);
    std::vector<QNPObject*> doomed;
    for (QNPObject* object : objects) {
        auto* asset = dynamic_cast<QNPObjectAsset*>(object);
        if (!asset || !asset->hasKind(QNPObject::kKindUnit) || !asset->isVisible() || !asset->isAwake())
            continue;
        if (!isEnemy(asset->model()) || asset->destroyType() != kDestroyCharacter) continue;
        doomed.push_back(asset);
    }
    // State changes may move nodes: applied after the walk.
    for (QNPObject* object : doomed) object->retain();
    for (QNPObject* object : doomed) {
        object->setState(QNPObject::kStateDying);
        object->release();
    }
}

void QNPScreenScene::collectDescendants(CCNode* node, std::vector<QNPObject*>& out) {
    CCArray* children = node ? node->getChildren() : nullptr;
    if (!children) return;
    for (CCObject* child : children->data()) {
        auto* childNode = static_cast<CCNode*>(child);
        if (auto* object = dynamic_cast<QNPObject*>(childNode)) out.push_back(object);
        collectDescendants(childNode, out);
    }
}

// ----- Keys ----------------------------------------------------------------------------------------

void QNPScreenScene::keyBackClicked() {
    CCLog("[QNPScreenScene] - key back clicked");
    if (m_gameOver) {
        // After game over back restarts the world, as the overlay's restart button would.
        if (!m_overlay) return;
        m_overlay->actionRestart(m_overlay->buttonWithAction("kRestartButton"));
        return;
    }
    if (m_overlay && m_overlay->buttonWithAction("kPauseButton") && !m_paused) {
        openPause(nullptr);
        return;
    }
    popOverlay();
}

void QNPScreenScene::onKeyDown(int keyCode) {
    if (m_overlay) m_overlay->onKeyDown(keyCode);
    if (const int action = actionForKey(keyCode)) m_input->actionPressed(action, nullptr);
}

void QNPScreenScene::onKeyUp(int keyCode) {
    if (m_overlay) m_overlay->onKeyUp(keyCode);
    // The gamepad buttons press the jump on key down, so they release it on key up as well.
    if (const int action = actionForKey(keyCode)) m_input->actionReleased(action, nullptr);
}

// ----- The object environment ----------------------------------------------------------------------

void QNPScreenScene::characterCreated(QNPObject* character) {
    if (!m_input) return;
    m_input->addCharacter(character);
    if (QNModel* health = m_input->firstCharacterHealth()) {
        health->retain();
        CC_SAFE_RELEASE(m_livesHealth);
        m_livesHealth = health;
    }
}

QNModel* QNPScreenScene::livesHealth() const {
    if (QNModel* health = m_input ? m_input->firstCharacterHealth() : nullptr) return health;
    return m_livesHealth;
}

bool QNPScreenScene::hasLivingCharacter() const {
    if (!m_input) return false;
    for (CCObject* object : m_input->characters()->data())
        if (static_cast<QNPObject*>(object)->state() != QNPObject::kStateDying) return true;
    return false;
}

CCPoint QNPScreenScene::charactersMeanPosition() const {
    return m_input ? m_input->focusPoint() : CCPointZero;
}

int QNPScreenScene::selectedCharacterIndex() const {
    return QNPSettingsController::sharedSettings()->selectedCharacter();
}

void QNPScreenScene::characterDestroyed(QNPObject* character) {
    if (m_input) m_input->removeCharacter(character);
}

void QNPScreenScene::releaseAction(int actionId) {
    if (m_input) m_input->actionReleased(actionId, nullptr);
}

void QNPScreenScene::flashCamera(float seconds) {
    flash(seconds);
}

void QNPScreenScene::shakeCamera(float seconds) {
    shake(seconds);
}
