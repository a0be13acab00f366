#pragma once
// Iso jump: makes a top-down object look as if it jumped. Its look (and everything attached to it)
// rises with a jump velocity that gravity slows once a short boost is over, over a ground shadow
// left where the object stands, then comes down and the object lands. The body does not leave the
// ground; it may take another collision shape while in the air. "Jump Count" above 1 allows jumps
// in the air, which play their own sound.

#include <vector>

#include "framework/CCGeometry.h"
#include "objects/QNEventComponent.h"
#include "objects/QNFixtureSwap.h"

class QNModelComponentIsoJump;
class QNPAnimationObject;
class QNPObjectAsset;

class QNComponentIsoJump : public QNEventComponent {
public:
    /// The z order of the jumping look above its owner.
    static constexpr int kJumpNodeZ = 500;

    /// An iso jump for `model` (autoreleased), or nullptr without one.
    static QNComponentIsoJump* create(QNModelComponentIsoJump* model);
    ~QNComponentIsoJump() override;

    /// Subscribes to the model's control.
    void initWithModel(QNModel* model) override;
    /// Builds the hidden ground shadow (a child of the owner) and the hidden jumping look.
    void setOwner(QNPObject* owner) override;
    /// Take-off on request, the rise and fall of the look, the landing.
    void update(float dt) override;
    /// An owner that dies in the air is shown dying where it was drawn.
    void ownerStateChanged() override;

    /// Asks for a take-off on the next update (what the control does).
    void requestJump() { m_jumpRequest = true; }
    bool isJumping() const { return m_jumping; }
    int jumpCount() const { return m_count; }
    const cocos2d::CCPoint& jumpVelocity() const { return m_velocity; }
    QNPAnimationObject* jumpNode() const { return m_jumpNode; }
    QNPAnimationObject* groundNode() const { return m_groundNode; }
    bool hasSwappedShape() const { return m_swap.isSwapped(); }
    QNModelComponentIsoJump* model() const { return m_model; }

protected:
    void eventStarted(cocos2d::CCObject* sender) override;
    void eventStopped(cocos2d::CCObject* sender) override;

private:
    QNComponentIsoJump() = default;
    QNPObjectAsset* asset() const;
    bool ownerIsDying() const;
    void takeOff();
    void land();
    /// The nodes the jump lifts: the owner's active look and its attached nodes.
    std::vector<cocos2d::CCNode*> liftedNodes() const;
    /// Moves the owner's body up by `height` points (once the world is not stepping).
    void raiseBody(float height);

    QNModelComponentIsoJump* m_model = nullptr;  // retained
    QNPAnimationObject* m_groundNode = nullptr;  // retained
    QNPAnimationObject* m_jumpNode = nullptr;    // retained
    QNFixtureSwap m_swap;
    bool m_jumping = false;
    bool m_boost = false;
    bool m_held = false;
    bool m_jumpRequest = false;
    int m_count = 0;
    float m_timeInJump = 0.0f;
    float m_timeSinceTakeOff = 0.0f;
    cocos2d::CCPoint m_velocity;
    float m_pendingRaise = 0.0f;
    int m_jumpSoundId = -1;
    int m_doubleJumpSoundId = -1;
};
