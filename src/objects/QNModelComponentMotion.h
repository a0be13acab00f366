#pragma once
// The models of the motion components: a motor that drives a body's velocity, a move that imposes
// a velocity (and may swap look and shape) while active, an iso jump that lifts a top-down object's
// look over a ground shadow, a slide that swaps shape and look while a control is held, and a
// rotation mapper that shows the body's angle as an animation frame.

#include <string>

#include "framework/CCGeometry.h"
#include "model/QNModelComponent.h"

class QNModelAnimation;
class QNModelPolygon;
class QNPAttributeBoolean;
class QNPAttributeEnum;
class QNPAttributeFloat;
class QNPAttributePoint;
class QNPAttributeShape;

namespace qnmotion {
/// An "Affected asset" key as an asset id: the number it spells, or -1 for "None" and anything
/// that is not a whole number.
long long affectedAssetId(const std::string& key);
/// The key the "All" entry of a move's "Affected asset" stores.
constexpr const char* kAllAssets = "-1";
} // namespace qnmotion

class QNModelComponentMotor : public QNModelComponent {
public:
    QNModelComponentMotor();

    /// Stored values (the spreads are for the editor).
    cocos2d::CCPoint linearVelocity() const;
    float angularVelocity() const;
    cocos2d::CCPoint linearMultiplier() const;
    float angularMultiplier() const;
    /// "kEventNone", "kEventButton" or "kEventCollision".
    const std::string& event() const;
    const std::string& affectedAsset() const;

    QNPAttributePoint* linearVelocityAttribute() const { return m_linear; }
    QNPAttributeFloat* angularVelocityAttribute() const { return m_angular; }
    QNPAttributePoint* linearMultiplierAttribute() const { return m_linearMultiplier; }
    QNPAttributeFloat* angularMultiplierAttribute() const { return m_angularMultiplier; }
    QNPAttributeEnum* eventAttribute() const { return m_event; }
    QNPAttributeEnum* affectedAssetAttribute() const { return m_affected; }

protected:
    QNModel* createEmptyCopy() const override { return new QNModelComponentMotor(); }

private:
    QNPAttributePoint* m_linear = nullptr;
    QNPAttributeFloat* m_angular = nullptr;
    QNPAttributeEnum* m_event = nullptr;
    QNPAttributePoint* m_linearMultiplier = nullptr;
    QNPAttributeFloat* m_angularMultiplier = nullptr;
    QNPAttributeEnum* m_affected = nullptr;
};

class QNModelComponentMove : public QNModelComponent {
public:
    enum Operation { kOperationReplace = 0, kOperationAdd = 1, kOperationMultiply = 2 };

    QNModelComponentMove();
    /// Also reads the older "Activate On Start" switch, which makes an "Event" of none a start.
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;

    /// The shape, or nullptr.
    QNModelPolygon* collisionShape() const;
    QNModelAnimation* animation() const;
    QNModel* sound() const;
    bool activatesOnRelease() const;
    bool forcesSwitchButtons() const;
    /// 0 replace, 1 add, 2 multiply (replace for an unknown key).
    int operation() const;
    const std::string& event() const;
    const std::string& affectedAsset() const;
    /// Seconds; 0 (none) for a value that is not a finite positive number.
    float timeout() const;

    QNPAttributeShape* collisionShapeAttribute() const { return m_shape; }
    QNPAttributeBoolean* activateOnReleaseAttribute() const { return m_onRelease; }
    QNPAttributeBoolean* forcedSwitchButtonAttribute() const { return m_forcedSwitch; }
    /// Each component may be unset (isXEmpty, isYEmpty): it is then left as it is.
    QNPAttributePoint* linearVelocityAttribute() const { return m_linear; }
    /// Unset (isEmpty) leaves the angular velocity as it is.
    QNPAttributeFloat* angularVelocityAttribute() const { return m_angular; }
    QNPAttributeEnum* operationAttribute() const { return m_operation; }
    QNPAttributeEnum* eventAttribute() const { return m_event; }
    QNPAttributeEnum* affectedAssetAttribute() const { return m_affected; }
    QNPAttributeFloat* timeoutAttribute() const { return m_timeout; }

protected:
    QNModel* createEmptyCopy() const override { return new QNModelComponentMove(); }

private:
    QNPAttributeShape* m_shape = nullptr;
    QNPAttributeBoolean* m_onRelease = nullptr;
    QNPAttributeBoolean* m_forcedSwitch = nullptr;
    QNPAttributePoint* m_linear = nullptr;
    QNPAttributeFloat* m_angular = nullptr;
    QNPAttributeEnum* m_operation = nullptr;
    QNPAttributeEnum* m_event = nullptr;
    QNPAttributeEnum* m_affected = nullptr;
    QNPAttributeFloat* m_timeout = nullptr;
};

class QNModelComponentIsoJump : public QNModelComponent {
public:
    QNModelComponentIsoJump();

    cocos2d::CCPoint jumpVelocity() const;
    cocos2d::CCPoint jumpGravity() const;
    float jumpSpeed() const;
    float jumpDuration() const;
    float jumpTimeout() const;
    /// "Jump Count" as a whole number.
    int jumpCount() const;
    bool continuousJump() const;
    bool activatesOnRelease() const;
    bool synchronizesAnimation() const;
    const std::string& event() const;
    QNModelPolygon* collisionShape() const;
    QNModelAnimation* animation() const;
    QNModelAnimation* ground() const;
    QNModel* jumpSound() const;
    QNModel* doubleJumpSound() const;

    QNPAttributePoint* jumpVelocityAttribute() const { return m_velocity; }
    QNPAttributePoint* jumpGravityAttribute() const { return m_gravity; }
    QNPAttributeFloat* jumpSpeedAttribute() const { return m_speed; }
    QNPAttributeFloat* jumpDurationAttribute() const { return m_duration; }
    QNPAttributeFloat* jumpTimeoutAttribute() const { return m_timeout; }
    QNPAttributeFloat* jumpCountAttribute() const { return m_count; }
    QNPAttributeBoolean* continuousJumpAttribute() const { return m_continuous; }
    QNPAttributeBoolean* activateOnReleaseAttribute() const { return m_onRelease; }
    QNPAttributeBoolean* synchronizeAnimationAttribute() const { return m_sync; }
    QNPAttributeEnum* eventAttribute() const { return m_event; }
    QNPAttributeShape* collisionShapeAttribute() const { return m_shape; }

protected:
    QNModel* createEmptyCopy() const override { return new QNModelComponentIsoJump(); }

private:
    QNPAttributePoint* m_velocity = nullptr;
    QNPAttributePoint* m_gravity = nullptr;
    QNPAttributeFloat* m_speed = nullptr;
    QNPAttributeFloat* m_duration = nullptr;
    QNPAttributeFloat* m_timeout = nullptr;
    QNPAttributeFloat* m_count = nullptr;
    QNPAttributeBoolean* m_continuous = nullptr;
    QNPAttributeBoolean* m_onRelease = nullptr;
    QNPAttributeEnum* m_event = nullptr;
    QNPAttributeBoolean* m_sync = nullptr;
    QNPAttributeShape* m_shape = nullptr;
};

class QNModelComponentSlide : public QNModelComponent {
public:
    QNModelComponentSlide();

    QNModelPolygon* collisionShape() const;
    QNModelAnimation* animation() const;
    /// "kEventNone" or "kEventButton".
    const std::string& event() const;
    QNModel* slideSound() const;

    QNPAttributeShape* collisionShapeAttribute() const { return m_shape; }
    QNPAttributeEnum* eventAttribute() const { return m_event; }

protected:
    QNModel* createEmptyCopy() const override { return new QNModelComponentSlide(); }

private:
    QNPAttributeShape* m_shape = nullptr;
    QNPAttributeEnum* m_event = nullptr;
};

class QNModelComponentRotationMapper : public QNModelComponent {
public:
    QNModelComponentRotationMapper();

    QNModelAnimation* animation() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelComponentRotationMapper(); }
};
