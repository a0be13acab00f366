/*
 * Runs a collectible powerup. The constructor builds the idle and start animation nodes and the
 * reward labels from the powerup asset. A contact from a playing character sets the target and
 * only requests the active state, so activation happens later, outside the physics step. setState
 * then drives activate, deactivate and destruction, and applyEffect and undoEffect are paired by
 * type. Each update fades the start sound, floats the labels, follows the character or the screen,
 * counts down the duration and carries out the deferred checkpoint and end-of-run requests. State
 * changes are wrapped in retain and release because ending may take the object off its parent.
 */
#include "objects/QNPObjectAssetPowerup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/CCDirector.h"
#include "framework/CCLabelBMFont.h"
#include "model/QNModelGeneralSettings.h"
#include "navigation/QNModelFont.h"
#include "objects/QNModelPowerup.h"
#include "objects/QNObjectEnvironment.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPowerupEnvironment.h"
#include "objects/QNPowerupGameplay.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"

using namespace cocos2d;

namespace {

// The label arc uses sin(kPi * t), which is 0 at t = 0, peaks at t = 0.5 and is back near 0 at t =
// 1, the float time.
constexpr float kPi = 3.14159265f;
/// How far a reward label drifts per second of its float, in points.
constexpr float kLabelDrift = 60.0f;
/// How high its arc rises, and how much it sinks per second besides.
constexpr float kLabelRise = 60.0f;
constexpr float kLabelSink = 20.0f;

// Falls back to 1136 by 640 when there is no director or its size is not positive; the negated
// test also catches NaN.
CCSize windowSize() {
    CCDirector* director = CCDirector::sharedDirectorIfExists();
    CCSize size = director ? director->getWinSize() : CCSize();
    if (!(size.width > 0 && size.height > 0)) size = CCSize(1136.0f, 640.0f);
    return size;
}

// Returns a retained node, or nullptr when the model is not an animation model; the destructor
// gives the retain back.
QNPAnimationObject* makeNode(QNModel* animation, CCNode* owner) {
    auto* model = dynamic_cast<QNModelAnimation*>(animation);
    QNPAnimationObject* node = model ? QNPAnimationObject::create(model, owner, true) : nullptr;
    CC_SAFE_RETAIN(node);
    return node;
}

// Keeps only the player characters that are QNPObjectAssetCharacter; the list is empty when there
// is no powerup environment.
std::vector<QNPObjectAssetCharacter*> livingCharacters() {
    std::vector<QNPObjectAssetCharacter*> out;
    if (QNPowerupEnvironment* env = QNPowerupEnvironment::current())
        for (QNPObject* object : env->playerCharacters())
            if (auto* character = dynamic_cast<QNPObjectAssetCharacter*>(object)) out.push_back(character);
    return out;
}

} // namespace

// A missing model and a model without a powerup asset both give nullptr.
QNPObjectAssetPowerup* QNPObjectAssetPowerup::create(QNModelObjectAssetPowerup* model) {
    QNModelAssetPowerup* powerup = model ? model->powerup() : nullptr;
    if (!powerup) return nullptr;
    auto* object = new QNPObjectAssetPowerup(model, powerup);
    object->autorelease();
    return object;
}

QNPObjectAssetPowerup::QNPObjectAssetPowerup(QNModelObjectAssetPowerup* model, QNModelAssetPowerup* powerup)
    : QNPObjectAsset(model), m_powerup(powerup) {
    // Balanced by the release in the destructor.
    m_powerup->retain();
    m_kind = kKindPowerup;
    m_moving = true;
    m_solid = true;
    const float opacity = model->opacity(0, 0);
    m_idleNode = makeNode(powerup->defaultAnimation(), this);
    if (m_idleNode) {
        m_idleNode->setOpacity(opacity);
        addChild(m_idleNode, model->depth());
    }
    m_startNode = makeNode(powerup->startAnimation(), this);
    if (m_startNode) {
        m_startNode->setOpacity(opacity);
        m_startNode->setVisible(false);
        // The start node is not added here; only its depth is stored, and activate adds it with
        // that z-order.
        m_startNode->setZOrder(model->depth());
        // Only a one-pass start animation hides itself when it ends; a looping one runs until
        // removeStartAnimation.
        if (!powerup->startAnimationLoops())
            m_startNode->setEndCallback(this,
                                        static_cast<SEL_CallFunc>(&QNPObjectAssetPowerup::startAnimationDidEnd));
    }
    // A label exists only for a positive, shown reward; otherwise showReward returns at once.
    if (powerup->rewardCoins() > 0 && powerup->showsCoinReward()) m_coin.label = makeLabel();
    if (powerup->rewardPoints() > 0 && powerup->showsPointsReward()) m_points.label = makeLabel();
    m_onCharacter = powerup->placement() == QNModelAssetPowerup::kPlacementCharacter;
    m_fullScreen = powerup->placement() == QNModelAssetPowerup::kPlacementScreen;
    const QNModelAssetPowerup::Type type = powerup->type();
    // This flag decides whether an already active powerup of the same type is ended when this one
    // activates.
    m_hasEffect = type != QNModelAssetPowerup::kTypeCoin && type != QNModelAssetPowerup::kTypeNone &&
                  type != QNModelAssetPowerup::kTypeUnknown;
    m_remaining = powerup->duration();
}

QNPObjectAssetPowerup::~QNPObjectAssetPowerup() {
    // No state changes from here: only the effect is undone and the nodes let go.
    if (m_activated) {
        undoEffect();
        m_activated = false;
    }
    removeStartAnimation();
    clearTarget();
    // The callback is cleared so that a start node still held elsewhere cannot call back into this
    // freed object.
    if (m_startNode) m_startNode->setEndCallback(nullptr, nullptr);
    stopSound(m_startSoundId);
    CC_SAFE_RELEASE(m_idleNode);
    CC_SAFE_RELEASE(m_startNode);
    CC_SAFE_RELEASE(m_coin.label);
    CC_SAFE_RELEASE(m_points.label);
    CC_SAFE_RELEASE(m_powerup);
}

// The label is retained and added as a child, hidden at the origin until showReward shows it.
CCLabelBMFont* QNPObjectAssetPowerup::makeLabel() {
    // The project's first font; without one (or when it cannot be read) the label still floats,
    // showing nothing.
    CCLabelBMFont* label = nullptr;
    if (QNModelFont* font = QNModelFont::firstFont())
        label = CCLabelBMFont::create("", QNModelFont::fontFilePath(font->id()).c_str());
    if (!label) label = CCLabelBMFont::create();
    label->retain();
    label->setPosition(CCPointZero);
    label->setVisible(false);
    addChild(label);
    return label;
}

// ----- Collection --------------------------------------------------------------------------------

void QNPObjectAssetPowerup::beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) {
    QNPObjectAsset::beginContact(other, contact, isCharacterSide);
    // Only an idle powerup is collected, and only by a character that plays.
    if (m_state != kStateIdle || !other) return;
    // Spawned characters are excluded, so only a playing character collects.
    if (!other->hasKind(kKindCharacter) || other->hasKind(kKindSpawned)) return;
    if (other->state() == kStateDying || other->state() == kStateDestroyed) return;
    auto* character = dynamic_cast<QNPObjectAsset*>(other);
    if (!character) return;
    // The target is set before the pending state, so activation already has it.
    setTarget(character);
    // Activation creates and moves nodes and bodies: not inside the physics step.
    setPendingState(kStatePowerupActive);
}

void QNPObjectAssetPowerup::setTarget(QNPObjectAsset* target) {
    // For the same target nothing happens, so the listener is not removed and added again.
    if (target == m_target) return;
    clearTarget();
    m_target = target;
    if (!m_target) return;
    // The listener only clears the pointer; clearTarget removes it through removeListeners(this).
    m_target->addListener(kListenerDestroyed, this, [this](QNPObject*, QNPObject*) { m_target = nullptr; });
}

void QNPObjectAssetPowerup::clearTarget() {
    if (!m_target) return;
    m_target->removeListeners(this);
    m_target = nullptr;
}

// ----- States ------------------------------------------------------------------------------------

void QNPObjectAssetPowerup::setState(int state) {
    // Repeated requests for the current state do nothing, which also stops re-entry through
    // deactivate.
    if (state == m_state) return;
    const int previous = m_state;
    retain(); // ending may remove it from its parent
    QNPObjectAsset::setState(state);
    switch (state) {
    case kStateIdle: {
        // Going back to idle resets the scale from the model, undoing any scale set by
        // followTarget or fillScreen.
        const CCPoint scale = m_model ? m_model->scale(0, 0) : CCPoint(1, 1);
        setScaleX(scale.x);
        setScaleY(scale.y);
        break;
    }
    case kStatePowerupActive:
        // The other powerup of this type ends first. For two magnets, its undoEffect turns the
        // magnet off before this activate turns it on again.
        if (m_hasEffect)
            if (QNPowerupEnvironment* env = QNPowerupEnvironment::current())
                if (QNPObject* other = env->activePowerupOfType(m_powerup->type(), this))
                    other->setState(kStateEnding);
        activate();
        break;
    case kStateEnding:
        if (previous == kStatePowerupActive) deactivate();
        break;
    case kStateDestroyed:
        // A powerup destroyed straight from active still undoes its effect. After ending,
        // deactivate has already run and cleared m_activated.
        if (previous != kStateEnding && m_activated) deactivate();
        clearTarget();
        break;
    default:
        break;
    }
    release();
}

void QNPObjectAssetPowerup::activate() {
    m_activated = true;
    QNObjectEnvironment* world = QNObjectEnvironment::current();
    // On a character that is gone there is nothing to show the start animation on.
    const bool showStart = m_startNode && !(m_onCharacter && !world->hasLivingCharacter());
    if (showStart) {
        if (!m_startNode->getParent()) addChild(m_startNode, m_startNode->getZOrder());
        m_startNode->restart();
        m_startNode->setVisible(true);
    }
    m_startSoundId = playSound(m_powerup->startSound());
    // An on-character powerup drops its idle look as soon as it is collected.
    if (m_onCharacter) removeIdleAnimation();
    // When the start animation replaces the look, it becomes the character's powerup layer;
    // otherwise an on-character powerup attaches it to the target. In every other case it stays
    // this object's child.
    if (m_powerup->replacesAnimation()) {
        removeIdleAnimation();
        if (showStart && m_onCharacter && m_target && m_target->hasKind(kKindCharacter))
            m_target->addAnimationLayer(kLayerPowerup, m_startNode);
    } else if (showStart && m_onCharacter && m_target) {
        m_target->attachNode(m_startNode);
    }
    showReward(m_coin, m_powerup->rewardCoins());
    showReward(m_points, m_powerup->rewardPoints());
    if (m_powerup->cameraFlash() > 0.0f) world->flashCamera(m_powerup->cameraFlash());
    if (m_powerup->cameraShake() > 0.0f) world->shakeCamera(m_powerup->cameraShake());
    if (QNPowerupEnvironment* env = QNPowerupEnvironment::current())
        env->addRewards(m_powerup->rewardCoins(), m_powerup->rewardPoints());
    applyEffect();
}

void QNPObjectAssetPowerup::applyEffect() {
    QNPowerupEnvironment* env = QNPowerupEnvironment::current();
    switch (m_powerup->type()) {
    case QNModelAssetPowerup::kTypeMagnet:
        if (env) env->setMagnet(true);
        break;
    // The strike dash runs along y in portrait and along x otherwise. Each invincibility is keyed
    // by this powerup, so the undo removes only its own hold.
    case QNModelAssetPowerup::kTypeStrike: {
        const QNModelGeneralSettings* settings = QNModelGeneralSettings::generalSettings();
        const bool portrait = settings && settings->isPortrait();
        for (QNPObjectAssetCharacter* character : livingCharacters()) {
            character->addInvincibility(this);
            if (portrait)
                character->setVelocity(0.0f, kStrikeSpeed);
            else
                character->setVelocity(kStrikeSpeed, 0.0f);
        }
        break;
    }
    case QNModelAssetPowerup::kTypeInvincibility:
        for (QNPObjectAssetCharacter* character : livingCharacters()) character->addInvincibility(this);
        break;
    case QNModelAssetPowerup::kTypeKillAllEnemies:
        if (env) env->killAllEnemies();
        break;
    case QNModelAssetPowerup::kTypeCheckpoint:
        if (env)
            env->saveCheckpoint(gameLayerPosition(), m_sectionIndex,
                                hasPlacedDistance() ? placedDistance() : std::numeric_limits<float>::quiet_NaN());
        break;
    case QNModelAssetPowerup::kTypeRestartCheckpoint:
        if (env) env->requestRestart();
        break;
    case QNModelAssetPowerup::kTypeNextCheckpoint:
        // The next-checkpoint and end-game effects only set flags; update carries them out once
        // the state change is over.
        m_nextCheckpointRequested = true;
        break;
    case QNModelAssetPowerup::kTypeGameplay: {
        QNPGameplayParameters* parameters = QNPGameplayParameters::shared();
        // The parameters are saved before the change and restored in undoEffect. The target then
        // gets an update with dt 0.
        parameters->save();
        qn::applyPowerupGameplay(*m_powerup, *parameters);
        if (env) env->gravityChanged();
        if (m_target) m_target->update(0.0f);
        break;
    }
    case QNModelAssetPowerup::kTypeEndGame:
        m_endGameRequested = true;
        break;
    default:
        break;
    }
}

// Plays the end sound, undoes the effect and removes both animations. Destruction waits while a
// label floats, and floatLabel finishes it later.
void QNPObjectAssetPowerup::deactivate() {
    m_endSoundId = playSound(m_powerup->endSound());
    undoEffect();
    removeIdleAnimation();
    removeStartAnimation();
    m_activated = false;
    // A shown reward finishes its float before the powerup goes.
    if (!hasFloatingLabel()) setState(kStateDestroyed);
}

// Kill-all, checkpoint and end-game effects leave nothing to undo.
void QNPObjectAssetPowerup::undoEffect() {
    QNPowerupEnvironment* env = QNPowerupEnvironment::current();
    switch (m_powerup->type()) {
    case QNModelAssetPowerup::kTypeMagnet:
        if (env) env->setMagnet(false);
        break;
    case QNModelAssetPowerup::kTypeStrike:
    case QNModelAssetPowerup::kTypeInvincibility:
        // Only this powerup's hold goes: another source may still protect the character.
        for (QNPObjectAssetCharacter* character : livingCharacters()) character->removeInvincibility(this);
        break;
    case QNModelAssetPowerup::kTypeGameplay:
        QNPGameplayParameters::shared()->restore();
        if (env) env->gravityChanged();
        break;
    default:
        break;
    }
}

// ----- Nodes -------------------------------------------------------------------------------------

void QNPObjectAssetPowerup::removeIdleAnimation() {
    if (!m_idleNode) return;
    m_idleNode->stop();
    // Cleanup is false and the node stays retained, so a later activate can add it again.
    if (m_idleNode->getParent()) m_idleNode->removeFromParentAndCleanup(false);
}

void QNPObjectAssetPowerup::removeStartAnimation() {
    if (!m_startNode) return;
    if (m_target) {
        if (m_powerup->replacesAnimation() && m_onCharacter) {
            m_target->removeAnimationLayer(kLayerPowerup, m_startNode);
            m_startNode->setVisible(false);
        } else {
            m_target->detachNode(m_startNode);
        }
    }
    m_startNode->stop();
    if (m_startNode->getParent()) m_startNode->removeFromParentAndCleanup(false);
}

// Hides the start node and takes it off the target, but does not stop it or remove it from this
// node.
void QNPObjectAssetPowerup::startAnimationDidEnd() {
    // One pass only: it disappears, from the character too.
    if (m_startNode) m_startNode->setVisible(false);
    if (m_target) {
        if (m_powerup->replacesAnimation() && m_onCharacter)
            m_target->removeAnimationLayer(kLayerPowerup, m_startNode);
        else
            m_target->detachNode(m_startNode);
    }
}

void QNPObjectAssetPowerup::showReward(RewardLabel& reward, int amount) {
    if (!reward.label) return;
    // 16 bytes hold any int in decimal, sign and terminator included.
    char text[16];
    std::snprintf(text, sizeof text, "%d", amount);
    reward.label->setString(text);
    reward.label->setPosition(CCPointZero);
    reward.label->setOpacity(255);
    reward.label->setVisible(true);
    // Resetting the time restarts the float.
    reward.time = 0.0f;
    reward.shown = true;
}

bool QNPObjectAssetPowerup::hasFloatingLabel() const {
    return m_coin.floating() || m_points.floating();
}

void QNPObjectAssetPowerup::floatLabel(RewardLabel& reward, float dt) {
    if (!reward.floating()) return;
    reward.time += dt;
    const float t = reward.time;
    // At t = 0.5 the label sits at (30, 60 - 10 = 50) with opacity 127. At t = 1 it sits at (60,
    // about -20) with opacity 0.
    reward.label->setPosition(CCPoint(kLabelDrift * t, kLabelRise * std::sin(kPi * t) - kLabelSink * t));
    const float opacity = std::max(0.0f, std::min(1.0f, 1.0f - t)) * 255.0f;
    reward.label->setOpacity((GLubyte)opacity);
    // floating() holds while the time is at most kLabelFloatTime, so the label hides on the first
    // frame past it. An ending powerup is destroyed once both labels are done.
    if (t > kLabelFloatTime) {
        reward.label->setVisible(false);
        if (m_state == kStateEnding && !hasFloatingLabel()) setState(kStateDestroyed);
    }
}

// ----- The frame ---------------------------------------------------------------------------------

void QNPObjectAssetPowerup::update(float dt) {
    retain(); // a state change may remove it from its parent
    QNPObjectAsset::update(dt);
    QNObjectEnvironment* world = QNObjectEnvironment::current();

    // The start sound dies away once no character is left to hear it.
    if (m_startSoundId != -1 && !world->hasLivingCharacter()) {
        const SoundHooks& hooks = soundHooks();
        // The volume drops by dt each frame, so a volume of v fades out in about v seconds.
        // Without a volume hook the level counts as 0, and the sound stops at once.
        const float volume = (hooks.volume ? hooks.volume(m_startSoundId) : 0.0f) - dt;
        if (volume <= 0.0f) {
            stopSound(m_startSoundId);
            m_startSoundId = -1;
        } else if (hooks.setVolume) {
            hooks.setVolume(m_startSoundId, volume);
        }
    }
    floatLabel(m_coin, dt);
    floatLabel(m_points, dt);
    // Following the character or the screen starts only after collection.
    if (m_onCharacter && m_state != kStateIdle && m_target) followTarget();
    if (m_fullScreen && m_state != kStateIdle) fillScreen();
    if (m_state == kStatePowerupActive) {
        m_remaining -= dt;
        // A duration of zero or less ends the powerup on the first update after activation.
        if (m_remaining <= 0.0f) setState(kStateEnding);
    }
    QNPowerupEnvironment* env = QNPowerupEnvironment::current();
    if (m_nextCheckpointRequested) {
        // Each flag is cleared before it is acted on, so each request runs once.
        m_nextCheckpointRequested = false;
        if (env) env->activateNextCheckpoint();
    }
    if (m_endGameRequested) {
        m_endGameRequested = false;
        if (env) env->endRun();
    }
    release();
}

void QNPObjectAssetPowerup::followTarget() {
    CCNode* parent = getParent();
    CCNode* targetParent = m_target->getParent();
    if (!parent) return;
    CCPoint p = m_target->getPosition();
    if (targetParent && targetParent != parent)
        p = parent->convertToNodeSpace(targetParent->convertToWorldSpace(p));
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    setPosition(p);
    // SetTransform is skipped while the world is locked, that is, during a Box2D step.
    if (m_body && !m_body->GetWorld()->IsLocked())
        m_body->SetTransform(b2Vec2(p.x * kPhysicsScale, p.y * kPhysicsScale), m_body->GetAngle());
    float sx = m_target->getScaleX(), sy = m_target->getScaleY();
    // The target's scale is divided by the parent's, so both look the same size on screen. A
    // target at scale 2 under a parent at 0.5 gives this node a scale of 4.
    if (parent != m_gameLayer && parent->getScaleX() != 0.0f && parent->getScaleY() != 0.0f) {
        sx /= parent->getScaleX();
        sy /= parent->getScaleY();
    }
    setScaleX(sx);
    setScaleY(sy);
    // A dying character sheds the powerup's look.
    if (m_target && m_target->state() == kStateDying) removeStartAnimation();
}

void QNPObjectAssetPowerup::fillScreen() {
    const CCSize win = windowSize();
    const CCPoint centre(win.width / 2.0f, win.height / 2.0f);
    // The window centre is converted into game-layer space when there is a game layer.
    setPosition(m_gameLayer ? m_gameLayer->convertToNodeSpace(centre) : centre);
    if (!m_startNode) return;
    // An animation with nothing in it has no size to fit: the scale stays.
    const CCSize size = m_startNode->bounds().size;
    if (!(size.width > 0.0f) || !(size.height > 0.0f)) return;
    // The node is fitted inside the window: 1136 by 640 with a 200 by 100 animation gives
    // min(5.68, 6.4) = 5.68.
    const float scale = std::min(win.width / size.width, win.height / size.height);
    if (std::isfinite(scale)) setScale(scale);
}

// ----- Body and look -----------------------------------------------------------------------------

void QNPObjectAssetPowerup::createBody(b2World* world, bool mayOmit) {
    // Without an idle animation nothing shows where to touch it: only a powerup button uses it.
    if (!m_idleNode) return;
    QNPObjectAsset::createBody(world, mayOmit);
    if (!m_body) return;
    // All fixtures become sensors, so the powerup reports contact without pushing the character.
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(true);
}

void QNPObjectAssetPowerup::wakeUp() {
    m_awake = m_body != nullptr;
}

bool QNPObjectAssetPowerup::castsShadow() const {
    // All four conditions must hold: the idle node exists, is this node's child, is visible and
    // has children.
    return m_idleNode && m_idleNode->getParent() == this && m_idleNode->isVisible() &&
           m_idleNode->childCount() > 0;
}
