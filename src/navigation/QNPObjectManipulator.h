#pragma once
// The common part of the invisible steering controls: a node that holds its control model and
// answers the model's sensitivity. The touch pad is QNPObjectButtonJoystick.h, the tilt sensor
// QNPObjectAccelerometer.h. Also the touch zone shared with the swipe zone.

#include "framework/CCGeometry.h"
#include "framework/CCNode.h"

class QNModelObject;
class QNModelObjectManipulator;

class QNPObjectManipulator : public cocos2d::CCNode {
public:
    ~QNPObjectManipulator() override;

    /// Takes `model` (retained; nullptr for none) and whether its style is absolute.
    virtual void setModel(QNModelObjectManipulator* model);
    /// The model's "Sensitivity"; 0 without a model.
    virtual float sensitivity() const;

    QNModelObjectManipulator* model() const { return m_model; }
    bool isAbsolute() const { return m_absolute; }

protected:
    QNModelObjectManipulator* m_model = nullptr; // retained
    bool m_absolute = false;
};

namespace qn {

/// Half the touch zone's side at scale 1: the zone is 100 × scale points, centred on the widget.
constexpr float kControlZoneHalfSide = 50.0f;

/// Whether `location` (design points) lies in the touch zone of `widget` placed for `model`.
bool isInControlZone(cocos2d::CCNode* widget, const QNModelObject* model, const cocos2d::CCPoint& location);

/// `v` turned by `degrees` counter-clockwise about the origin.
cocos2d::CCPoint rotatedByDegrees(const cocos2d::CCPoint& v, float degrees);

} // namespace qn
