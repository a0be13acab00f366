#pragma once
// A teleport hands a character that enters it over to one other teleport of its group: idle (0) →
// transferring (1) → idle, or destroyed (5) after a single use. The transfer itself (a copy of the
// character appearing at the destination) is the world's, at a safe point after the physics step.
// A teleport that received a character stays closed until nothing playing overlaps it any more,
// so the arrival does not send it straight back.

#include "objects/QNPObjectAssetSensor.h"

class QNModelObjectAssetTeleport;

class QNPObjectAssetTeleport : public QNPObjectAssetSensor {
public:
    enum { kStateIdle = kStateActive, kStateTransferring = 1 };
    /// Frames a destination stays closed at least: the copy appears after the step in which it was
    /// sent and touches the destination from the next step on.
    static constexpr int kArrivalFrames = 2;

    /// Autoreleased; nullptr without a model.
    static QNPObjectAssetTeleport* create(QNModelObjectAssetTeleport* model);
    ~QNPObjectAssetTeleport() override;

    /// The asset update, then a transfer attempt while transferring, and reopening after an arrival.
    void update(float dt) override;
    /// 5 lets go of the target.
    void setState(int state) override;
    void beginContact(QNPObject* other, b2Contact* contact, bool isCharacterSide) override;

    /// This teleport was chosen as the destination of a transfer: it closes until the arrival has
    /// left it.
    void receive();

    QNModelObjectAssetTeleport* teleportModel() const { return m_teleportModel; }
    float groupId() const;
    /// The character being sent, or nullptr.
    QNPObject* target() const { return m_target; }

private:
    explicit QNPObjectAssetTeleport(QNModelObjectAssetTeleport* model);
    void setTarget(QNPObjectAsset* target);
    /// Looks for the nearest open partner in range and sends the target there; true when sent.
    bool transfer();
    /// Whether a character that is playing overlaps this teleport's body.
    bool overlapsCharacter() const;

    QNModelObjectAssetTeleport* m_teleportModel = nullptr; // held through the base's model
    QNPObjectAsset* m_target = nullptr;                    // not retained: its destroy listener clears it
    int m_arrivalFrames = 0;
    bool m_closedForArrival = false;
};
