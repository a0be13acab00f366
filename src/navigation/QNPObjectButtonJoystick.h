#pragma once
// The touch pad: an invisible zone that turns finger movement into character steering. In the
// absolute style every move steps the characters by the finger's movement; in the relative style
// the drag from where the touch began is the steering vector until the touch ends. Both are turned
// by the model's rotation and scaled by its sensitivity.

#include "framework/CCTouchDispatcher.h"
#include "navigation/QNPObjectManipulator.h"

class QNPObjectButtonJoystick : public QNPObjectManipulator, public cocos2d::CCTouchDelegate {
public:
    /// Steps of the absolute style and the steering of the relative one, per point and sensitivity.
    static constexpr float kAbsoluteFactor = 0.1f;
    static constexpr float kRelativeFactor = 0.01f;

    /// A pad for `model` at its position (autoreleased), with the model as its user object and its
    /// depth as z-order; nullptr without a model.
    static QNPObjectButtonJoystick* create(QNModelObjectManipulator* model);

    /// Registered with the touch dispatcher (priority 0, swallowing) while on the stage.
    void onEnter() override;
    void onExit() override;

    /// Claims touches that begin in the zone.
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    /// The steering stops.
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    /// As an end: a touch taken away (focus lost, a second press of the same id) must not leave the
    /// characters steering.
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

    const cocos2d::CCPoint& touchStart() const { return m_touchStart; }

private:
    cocos2d::CCPoint m_touchStart;
};
