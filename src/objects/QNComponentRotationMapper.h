#pragma once
// Rotation mapper: shows its owner's rotation as a frame of an animation (one frame per equal step
// of a full turn) instead of turning the picture, for looks drawn from every angle.

#include "objects/QNComponent.h"

class QNModelComponentRotationMapper;
class QNPAnimationObject;

class QNComponentRotationMapper : public QNComponent {
public:
    /// A rotation mapper for `model` (autoreleased), or nullptr without one.
    static QNComponentRotationMapper* create(QNModelComponentRotationMapper* model);
    ~QNComponentRotationMapper() override;

    void initWithModel(QNModel* model) override;
    /// Builds the stopped animation and shows it as the owner's rotation layer.
    void setOwner(QNPObject* owner) override;
    /// true shows the animation as the owner's rotation layer; false takes it away.
    void setActive(bool active) override;
    /// Shows the frame of the body's angle; a spawning owner turns the mapper off.
    void update(float dt) override;
    /// The picture never turns: the frame shows the rotation.
    void postPhysicsUpdate() override;
    /// A dying owner stops showing the animation.
    void ownerStateChanged() override;

    /// The frame shown for `degrees` with `frames` frames (0 without frames). Negative exact
    /// multiples of a step give `frames`, which the sprite container wraps to frame 0.
    static int frameForAngle(float degrees, int frames);
    QNPAnimationObject* animationNode() const { return m_node; }
    /// The frame last shown, or -1.
    int shownFrame() const { return m_shownFrame; }

private:
    QNComponentRotationMapper() { m_active = true; }

    QNModelComponentRotationMapper* m_model = nullptr; // retained
    QNPAnimationObject* m_node = nullptr;              // retained
    int m_shownFrame = -1;
};
