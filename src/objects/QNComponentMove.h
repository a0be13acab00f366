#pragma once
// Move: while active, imposes a velocity on its owner (replacing, adding to or multiplying the
// body's own, component by component; unset components are left alone), shows its animation over
// the owner's look, takes the steering away from the owner and may swap its collision shape. It
// starts on its control, on a contact of its character with a unit of one asset (or of any asset),
// or with the world, and stops on its control, on its timeout or when another move of the same
// owner starts. A move waits for an iso jump of its owner to land before it starts.

#include <functional>

#include "framework/CCGeometry.h"
#include "objects/QNEventComponent.h"
#include "objects/QNFixtureSwap.h"

class QNModelComponentMove;
class QNPAnimationObject;
class QNPObjectAsset;

class QNComponentMove : public QNEventComponent {
public:
    /// A move for `model` (autoreleased), or nullptr without one.
    static QNComponentMove* create(QNModelComponentMove* model);
    ~QNComponentMove() override;

    /// Operation and event subscription from the model.
    void initWithModel(QNModel* model) override;
    /// Builds the hidden animation; listens to contacts ("kEventCollision") or asks to start with
    /// the world ("kEventStart").
    void setOwner(QNPObject* owner) override;
    /// Pending switch, start and stop; the imposed velocity while active; the timeout.
    void update(float dt) override;
    /// A dying owner ends the move at once.
    void ownerStateChanged() override;
    /// true starts the move (not on a dying owner, not twice); false ends it.
    void setActive(bool active) override;

    /// Hand-over to a teleported copy: takes `active` through setActive, keeping the body's current
    /// velocity as the imposed one.
    void takeOverActive(bool active);

    /// Called when a move with "Forced Switch Button" starts: flips every switch control. Installed
    /// by whoever owns the switch buttons; nothing happens without it.
    static void setSwitchToggleHook(std::function<void()> hook);

    int operation() const { return m_operation; }
    const cocos2d::CCPoint& targetVelocity() const { return m_target; }
    float targetAngularVelocity() const { return m_targetAngular; }
    bool isStartPending() const { return m_startPending; }
    bool isStopPending() const { return m_stopPending; }
    float remainingTimeout() const { return m_timeout; }
    QNPAnimationObject* animationNode() const { return m_node; }
    bool hasSwappedShape() const { return m_swap.isSwapped(); }
    QNModelComponentMove* model() const { return m_model; }

protected:
    void eventStarted(cocos2d::CCObject* sender) override;
    void eventStopped(cocos2d::CCObject* sender) override;
    void collided(QNPObject* self, QNPObject* other) override;

private:
    QNComponentMove() = default;
    QNPObjectAsset* asset() const;
    bool ownerIsDying() const;
    /// Whether an iso jump of the owner is in the air.
    bool ownerIsJumping() const;
    void computeTarget();
    void hideAnimation();

    QNModelComponentMove* m_model = nullptr; // retained
    QNPAnimationObject* m_node = nullptr;    // retained; only with frames
    QNFixtureSwap m_swap;
    int m_operation = 0;
    cocos2d::CCPoint m_target;
    float m_targetAngular = 0.0f;
    bool m_startPending = false;
    bool m_switchPending = false;
    bool m_stopPending = false;
    bool m_startedByStart = false;
    float m_timeout = 0.0f;
};
