/*
 * Runs the player character. The constructor builds its state animations from the character asset.
 * createBody turns the base body dynamic and gives every fixture the character's collision filter.
 * With direct movement it also ties the body to a static anchor body through a mouse joint that
 * pulls it toward m_anchor. createBody then builds the gun, a unit made from the asset's bullet
 * animation that rides along as a child. setState plays sounds and restarts animations; dying goes
 * through die, which reaches destroyed either at once or when the defeated animation ends.
 * setVisible picks the state animation to show unless an animation layer is active.
 */
#include "objects/QNPObjectAssetCharacter.h"

#include <cmath>

#include "model/QNModelController.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
#include "objects/QNDamage.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelUnit.h"
#include "objects/QNObjectEnvironment.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObjectAssetUnit.h"
#include "presentation/QNModelAnimation.h"
#include "presentation/QNPAnimationObject.h"
#include "shell/QNInputActions.h"

using namespace cocos2d;

namespace {

// These reject NaN and infinite values before they reach Box2D or the clamp in setLeanStrength.
bool finite(float v) {
    return std::isfinite(v);
}
bool finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// A null node and a zero-length animation both count as absent, so callers fall back: setVisible
// to the default node, die straight to destroyed.
bool hasFrames(const QNPAnimationObject* node) {
    return node && node->durationFrames() > 0;
}

} // namespace

// The constructor dereferences the model, so a null model must stop here.
QNPObjectAssetCharacter* QNPObjectAssetCharacter::create(QNModelObjectAssetCharacter* model) {
    if (!model) return nullptr;
    auto* character = new QNPObjectAssetCharacter(model);
    character->autorelease();
    return character;
}

// The gameplay settings go into m_parameters first, because upForceFromGround and bounceForce are
// read further down.
QNPObjectAssetCharacter::QNPObjectAssetCharacter(QNModelObjectAssetCharacter* model) : QNPObjectAsset(model) {
    m_kind = kKindCharacter;
    m_solid = true;
    m_destroyType = 2;
    if (QNModelAssetCharacter* asset = model->characterAsset())
        m_parameters->applyCharacterSettings(asset->gameplaySettings());
    // Only the default animation starts visible; setVisible switches among the rest.
    m_defaultNode = makeNode("Default Animation", true);
    m_shootingNode = makeNode("Shooting Animation", false);
    m_jumpNode = makeNode("Jump Animation", false);
    m_moveNode = makeNode("Move Animation", false);
    // The end of the jump animation only switches back to the default node when upForceFromGround
    // is unset.
    if (m_jumpNode && !m_parameters->upForceFromGround) {
        m_jumpNode->setEndCallback(this,
                                   static_cast<SEL_CallFunc>(&QNPObjectAssetCharacter::jumpAnimationDidEnd));
    }
    m_lastBounce = m_parameters->bounceForce;
}

QNPObjectAssetCharacter::~QNPObjectAssetCharacter() {
    // The nodes are also our children and may outlive this object, so their end callbacks are
    // cleared before they could call into it.
    if (m_jumpNode) m_jumpNode->setEndCallback(nullptr, nullptr);
    if (m_defeatedNode) m_defeatedNode->setEndCallback(nullptr, nullptr);
    CC_SAFE_RELEASE(m_defaultNode);
    CC_SAFE_RELEASE(m_shootingNode);
    CC_SAFE_RELEASE(m_jumpNode);
    CC_SAFE_RELEASE(m_moveNode);
    CC_SAFE_RELEASE(m_defeatedNode);
    stopSound(m_shootSoundId);
    stopSound(m_jumpSoundId);
    setGround(nullptr);
    // The anchor pointer is cleared before destruction, so bodyWillBeDestroyed cannot act on it.
    // The joint dies with the anchor body, so m_joint is only nulled.
    if (m_anchorBody) {
        b2Body* anchor = m_anchorBody;
        m_anchorBody = nullptr;
        destroyExtraBody(anchor); // takes the joint with it
    }
    m_joint = nullptr;
    CC_SAFE_RELEASE(m_gun);
    CC_SAFE_RELEASE(m_bulletModel);
    CC_SAFE_RELEASE(m_bulletAsset);
}

// Returns nullptr when there is no character asset, when the asset has no animation of that name,
// or when that animation is not a QNModelAnimation. Otherwise the node carries an extra retain,
// released by the destructor, and becomes a child at the model's depth and opacity.
QNPAnimationObject* QNPObjectAssetCharacter::makeNode(const char* animationName, bool visible) {
    QNModelAssetCharacter* asset = characterAsset();
    auto* animation = asset ? dynamic_cast<QNModelAnimation*>(asset->animationNamed(animationName)) : nullptr;
    QNPAnimationObject* node = animation ? QNPAnimationObject::create(animation, this, true) : nullptr;
    if (!node) return nullptr;
    node->retain();
    node->setOpacity(m_model->opacity(0, 0));
    node->setVisible(visible);
    addChild(node, m_model->depth());
    return node;
}

// Returns nullptr when the model is not a character object model.
QNModelAssetCharacter* QNPObjectAssetCharacter::characterAsset() const {
    auto* model = dynamic_cast<QNModelObjectAssetCharacter*>(m_model);
    return model ? model->characterAsset() : nullptr;
}

bool QNPObjectAssetCharacter::castsShadow() const {
    if (m_state == kStateDying || m_state == kStateDestroyed) return false;
    QNModelAssetCharacter* asset = characterAsset();
    return asset && asset->castShadow();
}

void QNPObjectAssetCharacter::setFlag(Flag flag, bool on) {
    if (on)
        m_flags |= flag;
    else
        m_flags &= ~flag;
}

// Nothing happens without a body; a non-finite velocity is dropped rather than handed to Box2D.
void QNPObjectAssetCharacter::setBodyVelocity(const b2Vec2& v) {
    if (m_body && finite(v)) m_body->SetLinearVelocity(v);
}

// Switching invincibility off also forgets every source; switching it on keeps them.
void QNPObjectAssetCharacter::setInvincible(bool invincible) {
    m_invincible = invincible;
    if (!invincible) m_invincibleSources.clear();
}

// The sources form a set, so repeated adds of one source collapse and a single removeInvincibility
// undoes them all. A null source is ignored.
void QNPObjectAssetCharacter::addInvincibility(const void* source) {
    if (source) m_invincibleSources.insert(source);
}

void QNPObjectAssetCharacter::removeInvincibility(const void* source) {
    m_invincibleSources.erase(source);
}

// Clamped to [0, 1]: 1.7 becomes 1 and -0.2 becomes 0. NaN keeps the previous strength.
void QNPObjectAssetCharacter::setLeanStrength(float strength) {
    if (finite(strength)) m_leanStrength = std::max(0.0f, std::min(1.0f, strength));
}

// ----- Body ---------------------------------------------------------------------------------------

void QNPObjectAssetCharacter::createBody(b2World* world, bool mayOmit) {
    // The base may make no body (locked world, zero scale, no shape); then there is no anchor and
    // no gun either.
    QNPObjectAsset::createBody(world, mayOmit);
    if (!m_body) return;
    m_body->SetType(b2_dynamicBody);
    // Every fixture takes the character filter and becomes solid, replacing whatever the base set.
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = kCategory;
        filter.maskBits = kMask;
        filter.groupIndex = kGroup;
        f->SetFilterData(filter);
        f->SetSensor(false);
    }
    m_body->SetFixedRotation(m_parameters->fixedRotation);

    // m_anchor is in points and the joint target in metres: an anchor at (200, 100) points targets
    // (10, 5).
    m_anchor = getPosition();
    if (m_parameters->directMovement) {
        b2BodyDef anchorDef;
        // A default b2BodyDef makes a static body at the origin; it only serves as bodyA of the
        // mouse joint.
        m_anchorBody = world->CreateBody(&anchorDef);
        // Marked as ours so a world torn down under us is forgotten (bodyWillBeDestroyed).
        m_anchorBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        b2MouseJointDef jointDef;
        jointDef.bodyA = m_anchorBody;
        jointDef.bodyB = m_body;
        jointDef.target.Set(m_anchor.x * kPhysicsScale, m_anchor.y * kPhysicsScale);
        jointDef.maxForce = kJointMaxForce;
        // Turns the frequency and damping ratio into the stiffness and damping values the joint
        // needs.
        b2LinearStiffness(jointDef.stiffness, jointDef.damping, kJointFrequency, kJointDampingRatio,
                          m_anchorBody, m_body);
        m_joint = static_cast<b2MouseJoint*>(world->CreateJoint(&jointDef));
    }
    createGun();
}

void QNPObjectAssetCharacter::createGun() {
    QNModelAssetCharacter* asset = characterAsset();
    auto* bullet =
        asset ? dynamic_cast<QNModelAnimation*>(asset->animationNamed("Bullet Animation")) : nullptr;
    // The gun needs a bullet animation and a body, and is never built twice.
    if (!bullet || m_gun || !m_body) return;
    // A look at the bullet as it will show gives its frame count and size.
    QNPAnimationObject* probe = QNPAnimationObject::create(bullet, this, false);
    if (!hasFrames(probe)) return;

    m_bulletAsset = new QNModelAssetObstacle();
    m_bulletAsset->setIdleAnimation(bullet, probe->bounds().size, CCPointZero);
    // The bullet receives its own duplicate of the damage component, not the asset's instance.
    if (QNModel* damage = asset->componentOfClass("QNModelComponentDamage")) {
        if (QNModel* copy = damage->duplicate()) m_bulletAsset->addComponent(copy);
    }
    // Bullets sit one step below the character in draw order.
    const int z = getZOrder() - 1;
    m_bulletModel = new QNModelObjectAssetUnit();
    m_bulletModel->setAsset(m_bulletAsset);
    m_bulletModel->setDepth(z);
    m_bulletModel->linearVelocityAttribute()->set(ccp(60.0f, 0.0f));
    m_bulletModel->collisionTypeAttribute()->set("kNoCollision");
    m_bulletModel->destroyTypeAttribute()->set("kDestroyEnemyCollision");
    auto* spawner = new QNModelComponentSpawner();
    spawner->spawnRateAttribute()->set(0.25f);
    spawner->spawnActionAttribute()->set("kShootingSpawning");
    m_bulletModel->addComponent(spawner);
    spawner->release();

    m_gun = QNPObjectAssetUnit::create(m_bulletModel);
    // If creation fails, m_bulletAsset and m_bulletModel are still held and are released by the
    // destructor.
    if (!m_gun) return;
    m_gun->retain();
    // The character fires it (setShooting); it never listens to the input controller itself.
    m_gun->setDrivenByOwner();
    m_gun->setSpawning(true);
    // Its body is made where the world makes bodies (the game layer), then it rides along as our
    // child. It stays a unit: the gun is never counted or driven as a character.
    if (m_gameLayer) m_gameLayer->addChild(m_gun, z);
    m_gun->setGameLayer(m_gameLayer);
    m_gun->createBody(m_body->GetWorld(), true);
    // Removed without cleanup so the gun stays running. The zero position and attached flag keep
    // it at the character's origin, behind the character's own nodes.
    if (m_gun->getParent()) m_gun->removeFromParentAndCleanup(false);
    m_gun->setPosition(CCPointZero);
    m_gun->setAttached(true);
    addChild(m_gun, -1);
}

void QNPObjectAssetCharacter::jointWillBeDestroyed(b2Joint* joint) {
    if (joint == m_joint) m_joint = nullptr;
}

// The anchor body carries this object as user data, so world teardown reaches here for it. Its
// joint goes with it.
void QNPObjectAssetCharacter::bodyWillBeDestroyed(b2Body* body) {
    if (body == m_anchorBody) {
        m_anchorBody = nullptr;
        m_joint = nullptr;
    }
    QNPObjectAsset::bodyWillBeDestroyed(body);
}

// Disabled or bodiless characters report an all-zero box. With a joint, the box moves by the
// anchor minus the body position. Example: anchor (200, 100) points is (10, 5); with the body at
// (9, 5) the box shifts by (1, 0).
b2AABB QNPObjectAssetCharacter::fixtureBounds() {
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    if (!m_body || !m_body->IsEnabled()) return box;
    box = QNPObject::fixtureBounds();
    if (m_joint) {
        const b2Vec2 shift =
            b2Vec2(m_anchor.x * kPhysicsScale, m_anchor.y * kPhysicsScale) - m_body->GetPosition();
        if (finite(shift)) {
            box.lowerBound += shift;
            box.upperBound += shift;
        }
    }
    return box;
}

// Re-enabling moves the anchor to where the body now is, so the joint does not snap it back: a
// body at (10, 5) gives (200, 100) points. Disabling zeroes the joint's force so it stops pulling.
void QNPObjectAssetCharacter::setEnabled(bool enabled) {
    QNPObjectAsset::setEnabled(enabled);
    if (!m_parameters->directMovement || !m_joint || !m_body) return;
    if (enabled) {
        const b2Vec2& p = m_body->GetPosition();
        m_anchor = ccp(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        m_joint->SetTarget(p);
        m_joint->SetMaxForce(kJointMaxForce);
    } else {
        m_joint->SetMaxForce(0.0f);
    }
}

// ----- Contacts -----------------------------------------------------------------------------------

void QNPObjectAssetCharacter::beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) {
    // Listeners run even while dying. Damage needs a live character and a nonzero destroy type on
    // either side.
    QNPObjectAsset::beginContact(other, contact, isCharacterSide);
    if (m_state == kStateDying || m_state == kStateDestroyed) return;
    auto* asset = dynamic_cast<QNPObjectAsset*>(other);
    if (m_destroyType != 0 || (asset && asset->destroyType() != 0)) qn::applyDamage(this, other);
}

void QNPObjectAssetCharacter::preSolve(QNPObject* other, b2Contact* contact, const b2Manifold*) {
    if (!other || !contact) return;
    // hasKind needs every bit, so only objects with both the character and unit bits, or spawning
    // objects, are passed through here.
    if (other->hasKind(kKindCharacter | kKindUnit) || other->isSpawning()) {
        contact->SetEnabled(false);
        return;
    }
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // Friction falls with the normal's horizontal part. A floor (normal.x 0) gives the full
    // platformFriction, a wall (|normal.x| 1) gives none, and a 45-degree slope about 0.29 of it.
    const float friction = m_parameters->platformFriction * (1.0f - std::fabs(manifold.normal.x));
    if (finite(friction)) contact->SetFriction(friction);
}

// ----- States and looks ---------------------------------------------------------------------------

void QNPObjectAssetCharacter::setState(int state) {
    // Invincibility blocks dying, destroyed is final, and a dying character may only move on to
    // destroyed. All of this is checked before the base sees the state.
    if (state == kStateDying && isInvincible()) return;
    if (m_state == kStateDestroyed) return;
    if (m_state == kStateDying && state != kStateDestroyed) return;
    retain(); // leaving the input controller may drop a reference
    QNPObjectAsset::setState(state);
    QNModelAssetCharacter* asset = characterAsset();
    switch (state) {
    case kStateIdle:
        stopSound(m_shootSoundId);
        m_shootSoundId = -1;
        break;
    case kStateShooting:
        if (m_shootingNode) m_shootingNode->restart();
        if (QNModel* sound = asset ? asset->soundNamed("Shoot Sound") : nullptr) {
            stopSound(m_shootSoundId);
            m_shootSoundId = playSound(sound);
        }
        break;
    case kStateJumping:
        if (m_jumpNode) m_jumpNode->restart();
        break;
    case kStateDying:
        die();
        break;
    case kStateDestroyed:
        QNObjectEnvironment::current()->characterDestroyed(this);
        // The environment hears of the destruction before the children are destroyed.
        forEachChildObject([](QNPObject* child) { child->setState(kStateDestroyed); });
        break;
    default:
        break;
    }
    release();
}

// The defeated node is built once and starts hidden. setVisible(true) then shows it, because the
// state is already dying. Its end callback finishes the death in deathAnimationDidEnd.
void QNPObjectAssetCharacter::die() {
    QNObjectEnvironment* environment = QNObjectEnvironment::current();
    environment->releaseAction(qn::kActionShoot);
    m_move = CCPointZero;
    QNModelAssetCharacter* asset = characterAsset();
    if (!m_defeatedNode) {
        auto* animation =
            asset ? dynamic_cast<QNModelAnimation*>(asset->animationNamed("Defeated Animation")) : nullptr;
        m_defeatedNode = animation ? QNPAnimationObject::create(animation, this, true) : nullptr;
        if (m_defeatedNode) {
            m_defeatedNode->retain();
            m_defeatedNode->setVisible(false);
            m_defeatedNode->setOpacity(m_model->opacity(0, 0));
            m_defeatedNode->setEndCallback(
                this, static_cast<SEL_CallFunc>(&QNPObjectAssetCharacter::deathAnimationDidEnd));
            m_defeatedNode->restart();
            addChild(m_defeatedNode, m_model->depth());
        }
    }
    setVisible(true);
    if (asset) {
        environment->flashCamera(asset->floatNamed("Camera Flash"));
        environment->shakeCamera(asset->floatNamed("Camera Shake"));
        // m_fall is only ever set here, never cleared.
        if (asset->floatNamed("Fall Attribute") > 0.0f) m_fall = true;
        if (QNModel* sound = asset->soundNamed("Defeated Sound")) m_defeatedSoundId = playSound(sound);
    }
    stopSound(m_shootSoundId);
    m_shootSoundId = -1;
    // Without a defeated animation to play, the death is over at once.
    if (!hasFrames(m_defeatedNode)) setState(kStateDestroyed);
}

// While hidden, or while an animation layer is active, shown stays nullptr, so every state node is
// hidden.
void QNPObjectAssetCharacter::setVisible(bool visible) {
    QNPObjectAsset::setVisible(visible);
    QNPAnimationObject* shown = nullptr;
    if (visible && !m_activeLayer) {
        switch (m_state) {
        case kStateIdle:
            if (hasFlag(kFlagMoving) && hasFrames(m_moveNode))
                shown = m_moveNode;
            else if (hasFlag(kFlagShooting) && hasFrames(m_shootingNode))
                shown = m_shootingNode;
            break;
        case kStateMoving:
            if (hasFrames(m_moveNode)) shown = m_moveNode;
            break;
        case kStateShooting:
            // A visible move node keeps showing while shooting, so shooting on the move does not
            // cut the walk animation.
            if (m_moveNode && m_moveNode->isVisible())
                shown = m_moveNode;
            else if (hasFrames(m_shootingNode))
                shown = m_shootingNode;
            break;
        case kStateJumping:
            if (hasFrames(m_jumpNode)) shown = m_jumpNode;
            break;
        case kStateDying:
        case kStateDestroyed:
            if (hasFrames(m_defeatedNode)) shown = m_defeatedNode;
            break;
        default:
            break;
        }
        // The default node is the fallback even when it is nullptr, which leaves nothing shown.
        if (!shown) shown = m_defaultNode;
    }
    // An active animation layer stands in for every state animation.
    for (QNPAnimationObject* node : {m_defaultNode, m_shootingNode, m_jumpNode, m_moveNode, m_defeatedNode}) {
        // setVisible is only called on nodes whose visibility actually changes.
        if (node && node->isVisible() != (node == shown)) node->setVisible(node == shown);
    }
}

// This runs only when registered in the constructor, that is without upForceFromGround.
void QNPObjectAssetCharacter::jumpAnimationDidEnd() {
    if (m_jumpNode) m_jumpNode->setVisible(false);
    if (m_defaultNode) m_defaultNode->setVisible(true);
}

// Reached while dying, the one state setState lets move on to destroyed.
void QNPObjectAssetCharacter::deathAnimationDidEnd() {
    CCLog("deathAnimationDidEnd --- ");
    setState(kStateDestroyed);
}
