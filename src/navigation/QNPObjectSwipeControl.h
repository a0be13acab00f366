#pragma once
// A swipe zone: a quick stroke that starts in the zone sends one directional action (13 left,
// 14 right, 15 up, 16 down) to the input controller, with the zone as sender, once it has gone
// more than 30 points within half a second. One stroke sends at most one action.

#include <cstdint>

#include "framework/CCNode.h"
#include "framework/CCTouchDispatcher.h"

class QNModelObjectSwipeControl;

class QNPObjectSwipeControl : public cocos2d::CCNode, public cocos2d::CCTouchDelegate {
public:
    /// Points a stroke must go along one axis to count.
    static constexpr float kSwipeDistance = 30.0f;
    /// The longest a stroke may take, in clock ticks of 100 ns (0.5 s).
    static constexpr int64_t kSwipeTicks = 5000000;

    /// A zone for `model` at its position (autoreleased), with the model as its user object and its
    /// depth as z-order; nullptr without a model.
    static QNPObjectSwipeControl* create(QNModelObjectSwipeControl* model);
    ~QNPObjectSwipeControl() override;

    /// Registered with the touch dispatcher (priority 0, swallowing) while on the stage.
    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;

    bool isStroking() const { return m_stroking; }

private:
    QNPObjectSwipeControl() = default;
    void abandonStroke();

    // A flag rather than a zero start point: a stroke may begin on the screen's edge at x or y 0.
    bool m_stroking = false;
    cocos2d::CCPoint m_touchStart;
    int64_t m_startTicks = 0;
    QNModelObjectSwipeControl* m_model = nullptr; // retained
};
