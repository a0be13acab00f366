#pragma once
// The player character: a dynamic body that only meets category-1 fixtures (characters never touch
// each other), steered every frame by the input controller's actions. It runs, jumps (multi-jump
// and ground-only rules), leans, shoots through a hidden gun, lands on what a ray below it finds,
// bounces, and dies with a defeated animation, camera effects and an optional fall. Its handling
// lives in the shared gameplay parameters, which its asset's gameplay-settings component
// overrides when it is built. The world is reached only through QNObjectEnvironment. The motion
// (steering, jumping, ground, per-frame movement) is in QNPObjectAssetCharacterMotion.cpp.

#include "objects/QNPObject.h"

class QNModelAssetCharacter;
class QNModelAssetObstacle;
class QNModelObjectAssetCharacter;
class QNModelObjectAssetUnit;
class QNPAnimationObject;
class QNPObjectAssetUnit;

class QNPObjectAssetCharacter : public QNPObjectAsset {
public:
    /// Character states beyond the shared ones.
    enum { kStateIdle = 0, kStateMoving = 1, kStateShooting = 2, kStateJumping = 3 };
    /// Flag bits.
    enum Flag {
        kFlagJumping = 1, // the jump force is being applied
        kFlagMoving = 2,
        kFlagLeanLeft = 4,
        kFlagLeanRight = 8,
        kFlagGrounded = 16,
        kFlagShooting = 32,
        kFlagBouncePending = 64,
    };
    /// Fixture filter of characters.
    static constexpr uint16 kCategory = 2;
    static constexpr uint16 kMask = 1;
    static constexpr int16 kGroup = -1;
    /// Direct movement: the mouse joint's pull (Box2D 2.4 takes stiffness and damping, made from
    /// this frequency and damping ratio against the character's mass).
    static constexpr float kJointMaxForce = 10000.0f;
    static constexpr float kJointFrequency = 10.0f;
    static constexpr float kJointDampingRatio = 1.0f;
    /// Steering with |x| at or below this never turns the image around.
    static constexpr float kImageDirectionThreshold = 0.1f;

    /// A character for `model`, autoreleased; nullptr without a model.
    static QNPObjectAssetCharacter* create(QNModelObjectAssetCharacter* model);
    /// Releases the animation nodes and the gun's models, stops the shoot and jump sounds and
    /// destroys the direct-movement anchor body.
    ~QNPObjectAssetCharacter() override;

    /// Node follows the body; the object update; then jump force, bounce, ground detection, lean,
    /// direct or forced movement with maximum speed and air drag, fall, killed flag, bounce-force
    /// change and fixed rotation. Replaces the asset update: no loop sound, wake-up, sleep or
    /// velocity factor.
    void update(float dt) override;
    /// 0 idle, 1 moving, 2 shooting, 3 jumping, 4 dying, 5 destroyed. Dying is refused while
    /// invincible; once dying only 5 is accepted; 5 accepts nothing.
    void setState(int state) override;
    /// Shows the animation of the state (false hides all five).
    void setVisible(bool visible) override;
    /// The base body made dynamic, with the character filter, solid, rotation fixed by the gameplay
    /// parameters; the direct-movement joint and the gun.
    void createBody(b2World* world, bool mayOmit) override;
    /// Listeners; then, unless dying or destroyed, damage when either side destroys.
    void beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) override;
    /// No contact with character units or spawners; friction full on flat ground, none on walls.
    void preSolve(QNPObject* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    /// The steering direction (the input's move vector).
    void setDirection(float x, float y) override { setMoveVector(cocos2d::CCPoint(x, y)); }
    /// Empty while the body is inactive; with a joint, the box is moved to the anchor.
    b2AABB fixtureBounds() override;
    /// With direct movement, true re-anchors at the body and restores the joint's pull; false lets
    /// the body go.
    void setEnabled(bool enabled) override;
    /// The asset's "Cast Shadow", false while dying or destroyed.
    bool castsShadow() const override;
    void jointWillBeDestroyed(b2Joint* joint) override;
    void bodyWillBeDestroyed(b2Body* body) override;

    // ----- Steering, called by the input controller for each character that is not dying -----
    /// Starts a jump when the jump rules allow one.
    void jump();
    /// The jump key was released: the jump force stops.
    void endJump();
    void setLeanLeft(bool on);
    void setLeanRight(bool on);
    /// Shooting on or off (the gun fires while it is on).
    void setShooting(bool on);
    /// The steering input (a length above 0 means moving).
    void setMoveVector(const cocos2d::CCPoint& move);
    /// One component of the steering input, for analog axes.
    void setMoveX(float x);
    void setMoveY(float y);
    cocos2d::CCPoint moveVector() const { return m_move; }
    /// A movement step from an on-screen control, scaled by the move speed.
    void moveBy(float dx, float dy);
    /// Moves the body, and the dynamic bodies it touches, to the scene position (x, y).
    void placeAt(float x, float y);
    /// Powerups set the body's velocity through this (a movement step with direct movement).
    void setVelocity(float x, float y);
    /// Landing (true) or losing the ground (false).
    void land(bool grounded);

    /// true makes the character invincible until setInvincible(false), which also takes away
    /// every source's hold.
    void setInvincible(bool invincible);
    /// Invincibility held by `source` (a powerup, never dereferenced): the character stays
    /// invincible while any source holds it, so one powerup ending keeps another's protection.
    void addInvincibility(const void* source);
    void removeInvincibility(const void* source);
    bool isInvincible() const { return m_invincible || !m_invincibleSources.empty(); }
    /// How much of the lean forces applies (an accelerometer sets 0..1).
    void setLeanStrength(float strength);
    float leanStrength() const { return m_leanStrength; }

    int flags() const { return m_flags; }
    bool hasFlag(Flag flag) const { return (m_flags & flag) != 0; }
    bool isGrounded() const { return hasFlag(kFlagGrounded); }
    bool isJumping() const { return hasFlag(kFlagJumping); }
    int jumpCount() const { return m_jumpCount; }
    bool isFalling() const { return m_fall; }
    const cocos2d::CCPoint& anchor() const { return m_anchor; }
    b2MouseJoint* joint() const { return m_joint; }
    float tilt() const { return m_tilt; }
    /// The object the ground ray found last frame (never dereferenced by callers), or nullptr.
    const QNPObject* groundObject() const { return m_ground; }
    /// The hidden shooter (a child), or nullptr without bullet frames.
    QNPObjectAssetUnit* gun() const { return m_gun; }

    QNPAnimationObject* defaultNode() const { return m_defaultNode; }
    QNPAnimationObject* shootingNode() const { return m_shootingNode; }
    QNPAnimationObject* jumpNode() const { return m_jumpNode; }
    QNPAnimationObject* moveNode() const { return m_moveNode; }
    QNPAnimationObject* defeatedNode() const { return m_defeatedNode; }
    QNModelAssetCharacter* characterAsset() const;

protected:
    explicit QNPObjectAssetCharacter(QNModelObjectAssetCharacter* model);

private:
    QNPAnimationObject* makeNode(const char* animationName, bool visible);
    void setFlag(Flag flag, bool on);
    void detectGround();
    void setGround(QNPObjectAsset* ground);
    /// Direct movement (anchor, joint, auto tilt), or the velocity from `accumulated`, the game
    /// speed and the steering input with maximum speed and air drag.
    void applyMovement(float dt, b2Vec2 accumulated);
    void die();
    void startFall();
    void createGun();
    void jumpAnimationDidEnd();
    void deathAnimationDidEnd();
    /// Sets the body's velocity when it is finite.
    void setBodyVelocity(const b2Vec2& v);

    QNPAnimationObject* m_defaultNode = nullptr;  // retained
    QNPAnimationObject* m_shootingNode = nullptr; // retained
    QNPAnimationObject* m_jumpNode = nullptr;     // retained
    QNPAnimationObject* m_moveNode = nullptr;     // retained
    QNPAnimationObject* m_defeatedNode = nullptr; // retained
    int m_jumpSoundId = -1;
    int m_defeatedSoundId = -1;
    int m_shootSoundId = -1;
    int m_flags = 0;
    int m_jumpCount = 0;
    float m_jumpTimer = 0.0f;
    float m_leanStrength = 1.0f;
    cocos2d::CCPoint m_move;
    cocos2d::CCPoint m_anchor;
    b2MouseJoint* m_joint = nullptr;
    b2Body* m_anchorBody = nullptr; // made by this character; its user data is this character
    cocos2d::CCPoint m_lastBounce;
    float m_tilt = 0.0f;
    bool m_fall = false;
    bool m_invincible = false;
    std::set<const void*> m_invincibleSources;
    // Found by last frame's ground ray; cleared by its destroyed listener when it goes first.
    QNPObjectAsset* m_ground = nullptr;
    // The gun: its models are this character's own (unregistered) and outlive it in the bullets.
    QNModelAssetObstacle* m_bulletAsset = nullptr;   // retained
    QNModelObjectAssetUnit* m_bulletModel = nullptr; // retained
    QNPObjectAssetUnit* m_gun = nullptr;             // retained
};
