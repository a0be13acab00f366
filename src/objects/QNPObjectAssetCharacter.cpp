#include "objects/QNPObjectAssetCharacter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/QNModelController.h"
#include "model/QNPAttributeEnum.h"
#include "model/QNPAttributeFloat.h"
#include "model/QNPAttributePoint.h"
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

/// Lean forces stop adding once the body turns this fast (radians per second).
constexpr float kMaxLeanSpin = 5.0f;
/// Auto tilt: the share of the target angle taken each frame, and the speed that tilts fully.
constexpr float kTiltBlend = 0.6f;
constexpr float kTiltKeep = 0.39999998f; // 1 - kTiltBlend in single precision
constexpr float kTiltFullSpeed = 20.0f;
constexpr float kTiltResponse = 20.0f;
constexpr float kPi = 3.14159265f;
/// The steering input adds this much of the move speed each frame.
constexpr float kSteeringGain = 1.25f;
/// Frames per second the game speed is counted in.
constexpr float kSpeedFrames = 60.0f;

bool finite(float v) {
    return std::isfinite(v);
}
bool finite(const CCPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
bool finite(const b2Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
float length(const CCPoint& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
bool hasFrames(const QNPAnimationObject* node) {
    return node && node->durationFrames() > 0;
}
/// `value` clamped to [-limit, limit]; a limit that is not positive leaves it alone.
float clampTo(float value, float limit) {
    if (!(limit > 0.0f)) return value;
    return std::max(-limit, std::min(limit, value));
}

/// The nearest fixture below the character that can carry it.
class GroundRay : public b2RayCastCallback {
public:
    GroundRay(const QNPObject* self, const b2Filter& filter) : m_self(self), m_filter(filter) {}

    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (fixture->IsSensor()) return -1.0f;
        // Fixtures the character's filter never meets (other characters) cannot carry it.
        if ((fixture->GetFilterData().categoryBits & m_filter.maskBits) == 0) return -1.0f;
        auto* object = dynamic_cast<QNPObjectAsset*>(QNPObject::fromFixture(fixture));
        if (!object || object == m_self) return -1.0f;
        if (object->destroyType() == 1 || object->destroyType() == 3) return -1.0f;
        hit = object;
        return fraction; // clip: a nearer hit replaces this one
    }

    QNPObjectAsset* hit = nullptr;

private:
    const QNPObject* m_self;
    b2Filter m_filter;
};

bool isDecoration(const QNPObjectAsset* object) {
    auto* unit = dynamic_cast<const QNPObjectAssetUnit*>(object);
    return unit && unit->role() == QNPObjectAssetUnit::kRoleDecoration;
}

} // namespace

QNPObjectAssetCharacter* QNPObjectAssetCharacter::create(QNModelObjectAssetCharacter* model) {
    if (!model) return nullptr;
    auto* character = new QNPObjectAssetCharacter(model);
    character->autorelease();
    return character;
}

QNPObjectAssetCharacter::QNPObjectAssetCharacter(QNModelObjectAssetCharacter* model) : QNPObjectAsset(model) {
    m_kind = kKindCharacter;
    m_solid = true;
    m_destroyType = 2;
    if (QNModelAssetCharacter* asset = model->characterAsset())
        m_parameters->applyCharacterSettings(asset->gameplaySettings());
    m_defaultNode = makeNode("Default Animation", true);
    m_shootingNode = makeNode("Shooting Animation", false);
    m_jumpNode = makeNode("Jump Animation", false);
    m_moveNode = makeNode("Move Animation", false);
    if (m_jumpNode && !m_parameters->upForceFromGround) {
        m_jumpNode->setEndCallback(this, static_cast<SEL_CallFunc>(&QNPObjectAssetCharacter::jumpAnimationDidEnd));
    }
    m_lastBounce = m_parameters->bounceForce;
}

QNPObjectAssetCharacter::~QNPObjectAssetCharacter() {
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

void QNPObjectAssetCharacter::setBodyVelocity(const b2Vec2& v) {
    if (m_body && finite(v)) m_body->SetLinearVelocity(v);
}

void QNPObjectAssetCharacter::setLeanStrength(float strength) {
    if (finite(strength)) m_leanStrength = std::max(0.0f, std::min(1.0f, strength));
}

// ----- Body ---------------------------------------------------------------------------------------

void QNPObjectAssetCharacter::createBody(b2World* world, bool mayOmit) {
    QNPObjectAsset::createBody(world, mayOmit);
    if (!m_body) return;
    m_body->SetType(b2_dynamicBody);
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter;
        filter.categoryBits = kCategory;
        filter.maskBits = kMask;
        filter.groupIndex = kGroup;
        f->SetFilterData(filter);
        f->SetSensor(false);
    }
    m_body->SetFixedRotation(m_parameters->fixedRotation);

    m_anchor = getPosition();
    if (m_parameters->directMovement) {
        b2BodyDef anchorDef;
        m_anchorBody = world->CreateBody(&anchorDef);
        // Marked as ours so a world torn down under us is forgotten (bodyWillBeDestroyed).
        m_anchorBody->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        b2MouseJointDef jointDef;
        jointDef.bodyA = m_anchorBody;
        jointDef.bodyB = m_body;
        jointDef.target.Set(m_anchor.x * kPhysicsScale, m_anchor.y * kPhysicsScale);
        jointDef.maxForce = kJointMaxForce;
        b2LinearStiffness(jointDef.stiffness, jointDef.damping, kJointFrequency, kJointDampingRatio,
                          m_anchorBody, m_body);
        m_joint = static_cast<b2MouseJoint*>(world->CreateJoint(&jointDef));
    }
    createGun();
}

void QNPObjectAssetCharacter::createGun() {
    QNModelAssetCharacter* asset = characterAsset();
    auto* bullet = asset ? dynamic_cast<QNModelAnimation*>(asset->animationNamed("Bullet Animation")) : nullptr;
    if (!bullet || m_gun || !m_body) return;
    // A look at the bullet as it will show gives its frame count and size.
    QNPAnimationObject* probe = QNPAnimationObject::create(bullet, this, false);
    if (!hasFrames(probe)) return;

    m_bulletAsset = new QNModelAssetObstacle();
    m_bulletAsset->setIdleAnimation(bullet, probe->bounds().size, CCPointZero);
    if (QNModel* damage = asset->componentOfClass("QNModelComponentDamage")) {
        if (QNModel* copy = damage->duplicate()) m_bulletAsset->addComponent(copy);
    }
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
    if (!m_gun) return;
    m_gun->retain();
    m_gun->setSpawning(true);
    // Its body is made where the world makes bodies (the game layer), then it rides along as our
    // child. It stays a unit: the gun is never counted or driven as a character.
    if (m_gameLayer) m_gameLayer->addChild(m_gun, z);
    m_gun->setGameLayer(m_gameLayer);
    m_gun->createBody(m_body->GetWorld(), true);
    if (m_gun->getParent()) m_gun->removeFromParentAndCleanup(false);
    m_gun->setPosition(CCPointZero);
    m_gun->setAttached(true);
    addChild(m_gun, -1);
}

void QNPObjectAssetCharacter::jointWillBeDestroyed(b2Joint* joint) {
    if (joint == m_joint) m_joint = nullptr;
}

void QNPObjectAssetCharacter::bodyWillBeDestroyed(b2Body* body) {
    if (body == m_anchorBody) {
        m_anchorBody = nullptr;
        m_joint = nullptr;
    }
    QNPObjectAsset::bodyWillBeDestroyed(body);
}

b2AABB QNPObjectAssetCharacter::fixtureBounds() {
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    if (!m_body || !m_body->IsEnabled()) return box;
    box = QNPObject::fixtureBounds();
    if (m_joint) {
        const b2Vec2 shift = b2Vec2(m_anchor.x * kPhysicsScale, m_anchor.y * kPhysicsScale) - m_body->GetPosition();
        if (finite(shift)) {
            box.lowerBound += shift;
            box.upperBound += shift;
        }
    }
    return box;
}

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
    QNPObjectAsset::beginContact(other, contact, isCharacterSide);
    // Damage between the character and what it touches is applied by the damage components, which
    // are not part of the player yet; a dying or destroyed character deals none.
}

void QNPObjectAssetCharacter::preSolve(QNPObject* other, b2Contact* contact, const b2Manifold*) {
    if (!other || !contact) return;
    if (other->hasKind(kKindCharacter | kKindUnit) || other->isSpawning()) {
        contact->SetEnabled(false);
        return;
    }
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const float friction = m_parameters->platformFriction * (1.0f - std::fabs(manifold.normal.x));
    if (finite(friction)) contact->SetFriction(friction);
}

// ----- Ground -------------------------------------------------------------------------------------

void QNPObjectAssetCharacter::setGround(QNPObjectAsset* ground) {
    if (ground == m_ground) return;
    if (m_ground) m_ground->removeListeners(this);
    m_ground = ground;
    if (m_ground) {
        m_ground->addListener(kListenerDestroyed, this, [this](QNPObject*, QNPObject*) { m_ground = nullptr; });
    }
}

void QNPObjectAssetCharacter::detectGround() {
    if (!m_body || !m_body->IsEnabled() || !m_body->GetFixtureList()) return;
    if (isJumping()) {
        setFlag(kFlagGrounded, false);
        setGround(nullptr);
        return;
    }
    const b2AABB box = QNPObject::fixtureBounds();
    float t = m_parameters->groundThreshold;
    if (!finite(t)) t = 0.0f;
    GroundRay ray(this, m_body->GetFixtureList()->GetFilterData());
    b2World* world = m_body->GetWorld();
    const auto cast = [&](const b2Vec2& from, const b2Vec2& to) {
        // Box2D refuses rays of no length (a point-thin box with no threshold).
        if (finite(from) && finite(to) && (to - from).LengthSquared() > b2_epsilon) world->RayCast(&ray, from, to);
    };
    cast(b2Vec2(box.lowerBound.x, box.lowerBound.y + t), b2Vec2(box.upperBound.x, box.lowerBound.y - t));
    if (!ray.hit) cast(b2Vec2(box.upperBound.x, box.lowerBound.y + t), b2Vec2(box.lowerBound.x, box.lowerBound.y - t));

    QNPObjectAsset* hit = ray.hit;
    if (!hit) {
        setFlag(kFlagGrounded, false);
        setGround(nullptr);
        return;
    }
    const bool carries = hit->isGround() && hit->isSolid() && !isDecoration(hit);
    // Contact handlers may destroy either side: both stay alive until the landing is done.
    retain();
    hit->retain();
    if (hit != m_ground) {
        // A new contact: the handlers run once when it starts, not on every frame spent standing.
        setGround(hit);
        hit->beginContact(this, nullptr, false);
        if (carries) beginContact(hit, nullptr, false);
    }
    land(carries);
    hit->release();
    release();
}

void QNPObjectAssetCharacter::land(bool grounded) {
    if (!grounded) {
        setFlag(kFlagGrounded, false);
        return;
    }
    if (!isGrounded()) {
        m_jumpCount = 0;
        if (m_state != kStateDying) {
            if (QNModelAssetCharacter* asset = characterAsset()) playSound(asset->soundNamed("Ground Collision"));
            if (length(m_parameters->bounceForce) > 0.0f) {
                setFlag(kFlagBouncePending, true);
                setFlag(kFlagJumping, false);
            }
        }
        setState(hasFlag(kFlagMoving) ? kStateMoving : kStateIdle);
    }
    setFlag(kFlagGrounded, true);
}

// ----- Steering -----------------------------------------------------------------------------------

void QNPObjectAssetCharacter::jump() {
    // The dead do not jump, whoever asks.
    if (m_state == kStateDying || m_state == kStateDestroyed) return;
    const QNPGameplayParameters& p = *m_parameters;
    if (p.upForceFromGround && !isGrounded() && m_jumpCount == 0) return;
    if (p.upForceCounter > 0.0f && (float)m_jumpCount >= p.upForceCounter) return;
    if (!(length(p.upForce) > 0.0f)) return;
    ++m_jumpCount;
    setFlag(kFlagJumping, true);
    m_jumpTimer = 0.0f;
    if (QNModelAssetCharacter* asset = characterAsset()) {
        if (QNModel* sound = asset->soundNamed("Jump Sound")) {
            stopSound(m_jumpSoundId);
            m_jumpSoundId = playSound(sound);
        }
    }
    if (isEnabled()) setState(kStateJumping);
    if (p.bounceForce.x != 0.0f && p.bounceForce.y != 0.0f) setFlag(kFlagGrounded, false);
}

void QNPObjectAssetCharacter::endJump() {
    setFlag(kFlagJumping, false);
}

void QNPObjectAssetCharacter::setLeanLeft(bool on) {
    setFlag(kFlagLeanLeft, on);
}

void QNPObjectAssetCharacter::setLeanRight(bool on) {
    setFlag(kFlagLeanRight, on);
}

void QNPObjectAssetCharacter::setShooting(bool on) {
    setFlag(kFlagShooting, on);
    setState(on ? kStateShooting : kStateIdle);
    // The gun is ours: it fires while the shoot action is held.
    if (m_gun) m_gun->setSpawnActive(on);
}

void QNPObjectAssetCharacter::setMoveVector(const CCPoint& move) {
    m_move = finite(move) ? move : CCPointZero;
    if (length(m_move) > 0.0f) {
        setFlag(kFlagMoving, true);
        setState(kStateMoving);
        if (m_parameters->imageDirection) {
            const float sx = getScaleX();
            if ((m_move.x > kImageDirectionThreshold && sx < 0.0f) ||
                (m_move.x < -kImageDirectionThreshold && sx > 0.0f))
                setScaleX(-sx);
        }
    } else {
        setFlag(kFlagMoving, false);
        setState(kStateIdle);
    }
}

void QNPObjectAssetCharacter::setMoveX(float x) {
    setMoveVector(ccp(x, m_move.y));
}

void QNPObjectAssetCharacter::setMoveY(float y) {
    setMoveVector(ccp(m_move.x, y));
}

void QNPObjectAssetCharacter::moveBy(float dx, float dy) {
    if (!finite(dx) || !finite(dy)) return;
    const CCPoint& speed = m_parameters->moveSpeed;
    if (!m_parameters->directMovement) {
        setMoveVector(ccp(speed.x * dx + m_move.x, speed.y * dy + m_move.y));
        return;
    }
    const CCPoint step(speed.x * dx, speed.y * dy);
    if (!finite(step)) return;
    m_anchor = m_anchor + step;
    const bool moving = step.x != 0.0f || step.y != 0.0f;
    setFlag(kFlagMoving, moving);
    setState(moving ? kStateMoving : kStateIdle);
}

void QNPObjectAssetCharacter::setVelocity(float x, float y) {
    if (m_parameters->directMovement) {
        moveBy(x, y);
        return;
    }
    setBodyVelocity(b2Vec2(x, y));
}

void QNPObjectAssetCharacter::placeAt(float x, float y) {
    if (!m_body || m_body->GetWorld()->IsLocked()) return;
    const b2Vec2 target(x * kPhysicsScale, y * kPhysicsScale);
    if (!finite(target)) return;
    const b2Vec2 shift = target - m_body->GetPosition();
    // What the character carries comes along; the ground and walls it touches stay where they are.
    std::vector<b2Body*> carried;
    for (b2ContactEdge* edge = m_body->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
            continue;
        b2Body* other = edge->other;
        if (other->GetType() != b2_dynamicBody) continue;
        if (std::find(carried.begin(), carried.end(), other) == carried.end()) carried.push_back(other);
    }
    m_body->SetTransform(target, m_body->GetAngle());
    for (b2Body* other : carried) other->SetTransform(other->GetPosition() + shift, other->GetAngle());
    if (m_joint) {
        m_anchor = m_anchor + ccp(shift.x * kPointsPerMetre, shift.y * kPointsPerMetre);
        m_joint->SetTarget(b2Vec2(m_anchor.x * kPhysicsScale, m_anchor.y * kPhysicsScale));
    }
}

// ----- Per frame ----------------------------------------------------------------------------------

void QNPObjectAssetCharacter::update(float dt) {
    if (m_body) {
        const b2Vec2& p = m_body->GetPosition();
        setPosition(ccp(p.x * kPointsPerMetre, p.y * kPointsPerMetre));
        setRotation(-m_body->GetAngle() * kRadiansToDegrees);
    }
    retain(); // reaching state 5 hands us back to our parent alone
    QNPObject::update(dt);
    if (m_body && !m_body->GetWorld()->IsLocked()) {
        const QNPGameplayParameters& p = *m_parameters;
        b2Vec2 accumulated(0.0f, 0.0f);
        if (isJumping()) {
            // The jump force holds the vertical velocity; adding it to the accumulator too would
            // count it twice.
            setBodyVelocity(b2Vec2(m_body->GetLinearVelocity().x, p.upForce.y));
            accumulated.x += p.upForce.x;
            m_jumpTimer += dt;
            if (m_jumpTimer >= p.upForceDuration) setFlag(kFlagJumping, false);
        }
        if (hasFlag(kFlagBouncePending)) {
            setBodyVelocity(b2Vec2(p.bounceForce.x, p.bounceForce.y));
            setFlag(kFlagBouncePending, false);
            setFlag(kFlagJumping, false);
        }
        if (!p.directMovement) detectGround();
        if (m_body) {
            float spin = m_body->GetAngularVelocity();
            const bool left = hasFlag(kFlagLeanLeft), right = hasFlag(kFlagLeanRight);
            if (left && spin > -kMaxLeanSpin) spin += p.leftLeanForce * m_leanStrength;
            if (right && spin < kMaxLeanSpin) spin -= p.rightLeanForce * m_leanStrength;
            if (!left && !right) spin *= p.rotationScale;
            if (finite(spin)) m_body->SetAngularVelocity(spin);
            applyMovement(dt, accumulated);
        }
    }
    if (m_fall && m_body && !m_body->GetWorld()->IsLocked()) startFall();
    if (m_killed) {
        m_killed = false;
        setState(kStateDying);
    }
    if (!(m_lastBounce == m_parameters->bounceForce)) {
        m_lastBounce = m_parameters->bounceForce;
        setFlag(kFlagGrounded, false);
    }
    if (m_body && !m_body->GetWorld()->IsLocked() && m_body->IsFixedRotation() != m_parameters->fixedRotation) {
        m_body->SetFixedRotation(m_parameters->fixedRotation);
        if (m_parameters->fixedRotation) {
            const float angle = -m_model->rotation(0, 0) * kDegreesToRadians;
            if (finite(angle)) m_body->SetTransform(m_body->GetPosition(), angle);
        }
    }
    release();
}

void QNPObjectAssetCharacter::applyMovement(float dt, b2Vec2 accumulated) {
    const QNPGameplayParameters& p = *m_parameters;
    CCPoint direction = p.directionVector();
    if (!finite(direction)) direction = CCPointZero;
    const float speed = finite(p.currentGameSpeed) ? p.currentGameSpeed : 0.0f;
    if (p.directMovement) {
        if (p.forcedMovement) {
            const CCPoint step(p.moveSpeed.x * m_move.x + speed * direction.x * dt * kSpeedFrames,
                               p.moveSpeed.y * m_move.y + speed * direction.y * dt * kSpeedFrames);
            if (finite(step)) m_anchor = m_anchor + step;
        }
        const b2Vec2 target(m_anchor.x * kPhysicsScale, m_anchor.y * kPhysicsScale);
        if (m_joint && finite(target)) m_joint->SetTarget(target);
        QNModelAssetCharacter* asset = characterAsset();
        if (asset && asset->autoTilt()) {
            const float vx = std::max(-kTiltFullSpeed, std::min(kTiltFullSpeed, m_body->GetLinearVelocity().x));
            const float tilt = m_tilt * kTiltKeep + (vx / -kTiltFullSpeed * kPi / 2.0f) * kTiltBlend;
            if (finite(tilt)) m_tilt = tilt;
            const float spin = (m_tilt - m_body->GetAngle()) * kTiltResponse;
            if (finite(spin)) m_body->SetAngularVelocity(spin);
        }
        return;
    }
    if (speed != 0.0f && p.forcedMovement) {
        accumulated.x += speed * direction.x;
        accumulated.y += speed * direction.y;
    }
    accumulated.x += m_move.x * p.moveSpeed.x * kSteeringGain;
    accumulated.y += m_move.y * p.moveSpeed.y * kSteeringGain;
    b2Vec2 v = accumulated + m_body->GetLinearVelocity();
    v.x = clampTo(v.x, p.moveSpeed.x);
    v.y = clampTo(v.y, p.moveSpeed.y);
    if (!isGrounded()) {
        v.x *= p.characterFriction.x;
        v.y *= p.characterFriction.y;
    }
    setBodyVelocity(v);
}

void QNPObjectAssetCharacter::startFall() {
    m_fall = false;
    // Only the character falls through the world; what it touches keeps its own fixtures.
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(true);
    QNModelAssetCharacter* asset = characterAsset();
    const float fall = asset ? asset->floatNamed("Fall Attribute") : 0.0f;
    setBodyVelocity(b2Vec2(0.0f, fall * kPointsPerMetre));
}

// ----- States and looks ---------------------------------------------------------------------------

void QNPObjectAssetCharacter::setState(int state) {
    if (state == kStateDying && m_invincible) return;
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
        forEachChildObject([](QNPObject* child) { child->setState(kStateDestroyed); });
        break;
    default:
        break;
    }
    release();
}

void QNPObjectAssetCharacter::die() {
    QNObjectEnvironment* environment = QNObjectEnvironment::current();
    environment->releaseAction(qn::kActionShoot);
    m_move = CCPointZero;
    QNModelAssetCharacter* asset = characterAsset();
    if (!m_defeatedNode) {
        auto* animation = asset ? dynamic_cast<QNModelAnimation*>(asset->animationNamed("Defeated Animation")) : nullptr;
        m_defeatedNode = animation ? QNPAnimationObject::create(animation, this, true) : nullptr;
        if (m_defeatedNode) {
            m_defeatedNode->retain();
            m_defeatedNode->setVisible(false);
            m_defeatedNode->setOpacity(m_model->opacity(0, 0));
            m_defeatedNode->setEndCallback(this,
                                           static_cast<SEL_CallFunc>(&QNPObjectAssetCharacter::deathAnimationDidEnd));
            m_defeatedNode->restart();
            addChild(m_defeatedNode, m_model->depth());
        }
    }
    setVisible(true);
    if (asset) {
        environment->flashCamera(asset->floatNamed("Camera Flash"));
        environment->shakeCamera(asset->floatNamed("Camera Shake"));
        if (asset->floatNamed("Fall Attribute") > 0.0f) m_fall = true;
        if (QNModel* sound = asset->soundNamed("Defeated Sound")) m_defeatedSoundId = playSound(sound);
    }
    stopSound(m_shootSoundId);
    m_shootSoundId = -1;
    // Without a defeated animation to play, the death is over at once.
    if (!hasFrames(m_defeatedNode)) setState(kStateDestroyed);
}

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
        if (!shown) shown = m_defaultNode;
    }
    // An active animation layer stands in for every state animation.
    for (QNPAnimationObject* node : {m_defaultNode, m_shootingNode, m_jumpNode, m_moveNode, m_defeatedNode}) {
        if (node && node->isVisible() != (node == shown)) node->setVisible(node == shown);
    }
}

void QNPObjectAssetCharacter::jumpAnimationDidEnd() {
    if (m_jumpNode) m_jumpNode->setVisible(false);
    if (m_defaultNode) m_defaultNode->setVisible(true);
}

void QNPObjectAssetCharacter::deathAnimationDidEnd() {
    CCLog("deathAnimationDidEnd --- ");
    setState(kStateDestroyed);
}
