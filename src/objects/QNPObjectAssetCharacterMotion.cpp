// The character's motion: the steering operations the input controller calls, jumping, ground
// detection and landing, and the per-frame movement (jump force, bounce, lean, direct or forced
// movement with maximum speed and air drag, fall). Construction, body, gun, states and looks are
// in QNPObjectAssetCharacter.cpp.

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/QNModelCharacter.h"
#include "objects/QNPGameplayParameters.h"
#include "objects/QNPObjectAssetCharacter.h"
#include "objects/QNPObjectAssetUnit.h"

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
        // A destroyed object's body lingers until its parent removes it; it carries nothing.
        if (!object || object == m_self || object->state() == QNPObject::kStateDestroyed) return -1.0f;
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

// ----- Ground -------------------------------------------------------------------------------------

void QNPObjectAssetCharacter::setGround(QNPObjectAsset* ground) {
    if (ground == m_ground) return;
    if (m_ground) m_ground->removeListeners(this);
    m_ground = ground;
    if (m_ground) {
        m_ground->addListener(kListenerDestroyed, this,
                              [this](QNPObject*, QNPObject*) { m_ground = nullptr; });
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
        if (finite(from) && finite(to) && (to - from).LengthSquared() > b2_epsilon)
            world->RayCast(&ray, from, to);
    };
    cast(b2Vec2(box.lowerBound.x, box.lowerBound.y + t), b2Vec2(box.upperBound.x, box.lowerBound.y - t));
    if (!ray.hit)
        cast(b2Vec2(box.upperBound.x, box.lowerBound.y + t), b2Vec2(box.lowerBound.x, box.lowerBound.y - t));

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
            if (QNModelAssetCharacter* asset = characterAsset())
                playSound(asset->soundNamed("Ground Collision"));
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
        if (!contact->IsTouching() || contact->GetFixtureA()->IsSensor() ||
            contact->GetFixtureB()->IsSensor())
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
        // A kill that comes while the character is invincible waits until dying is accepted.
        setState(kStateDying);
        if (m_state == kStateDying || m_state == kStateDestroyed) m_killed = false;
    }
    if (!(m_lastBounce == m_parameters->bounceForce)) {
        m_lastBounce = m_parameters->bounceForce;
        setFlag(kFlagGrounded, false);
    }
    if (m_body && !m_body->GetWorld()->IsLocked() &&
        m_body->IsFixedRotation() != m_parameters->fixedRotation) {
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
            const float vx =
                std::max(-kTiltFullSpeed, std::min(kTiltFullSpeed, m_body->GetLinearVelocity().x));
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
