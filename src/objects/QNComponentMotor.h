#pragma once
// Motor: drives its owner's body every frame with a linear and an angular velocity. Presses of any
// control (or contacts with units of one asset) multiply both by their multipliers, compounding.

#include "framework/CCGeometry.h"
#include "objects/QNEventComponent.h"

class QNModelComponentMotor;

class QNComponentMotor : public QNEventComponent {
public:
    /// A motor for `model` (autoreleased), or nullptr without one.
    static QNComponentMotor* create(QNModelComponentMotor* model);
    /// Logs "[QNComponentMotor] deallocate".
    ~QNComponentMotor() override;

    /// Velocities from the model; with the "kEventButton" event, listens to every control press.
    void initWithModel(QNModel* model) override;
    /// With the "kEventCollision" event, listens to the owner's contacts.
    void setOwner(QNPObject* owner) override;
    /// A non-zero x or y replaces that component of the body's velocity (0 keeps the body's own);
    /// the angular velocity is always replaced.
    void update(float dt) override;

    /// Multiplies the velocities by the model's multipliers.
    void boost();
    const cocos2d::CCPoint& velocity() const { return m_velocity; }
    float angularVelocity() const { return m_angularVelocity; }
    QNModelComponentMotor* model() const { return m_model; }

protected:
    void eventStarted(cocos2d::CCObject* sender) override;
    void collided(QNPObject* self, QNPObject* other) override;

private:
    QNComponentMotor() = default;

    QNModelComponentMotor* m_model = nullptr; // retained
    cocos2d::CCPoint m_velocity;
    float m_angularVelocity = 0.0f;
};
