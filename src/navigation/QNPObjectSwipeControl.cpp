/*
 * A swipe zone registers as a swallowing touch delegate while it is on the stage and claims only
 * touches that start inside its control zone. On the first move past the distance on one axis
 * within the time limit, it sends one action and ends the stroke. A stroke whose first qualifying
 * move comes too late is abandoned at that move. Ending, cancelling or leaving the stage also
 * clears the stroke.
 */
#include "navigation/QNPObjectSwipeControl.h"

#include "framework/CCDirector.h"
#include "framework/CCTouch.h"
#include "navigation/QNModelObjectControls.h"
#include "navigation/QNPObjectManipulator.h"
#include "platform/Clock.h"
#include "shell/QNInputActions.h"
#include "shell/QNPInputController.h"

using namespace cocos2d;

namespace {

// Seconds from the platform clock as 100 ns ticks, the unit of kSwipeTicks.
int64_t nowTicks() {
    return (int64_t)(qn::nowSeconds() * 1e7);
}

} // namespace

QNPObjectSwipeControl* QNPObjectSwipeControl::create(QNModelObjectSwipeControl* model) {
    if (!model) return nullptr;
    auto* zone = new QNPObjectSwipeControl();
    if (!zone->init()) {
        delete zone;
        return nullptr;
    }
    zone->autorelease();
    zone->m_model = model;
    // Retained once here and released in the destructor.
    model->retain();
    zone->setUserObject(model);
    zone->setPosition(model->position(0.0f, 0));
    zone->setZOrder(model->depth());
    return zone;
}

QNPObjectSwipeControl::~QNPObjectSwipeControl() {
    CC_SAFE_RELEASE(m_model);
}

void QNPObjectSwipeControl::onEnter() {
    CCNode::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void QNPObjectSwipeControl::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    // Clearing here means a stroke interrupted by leaving the stage cannot send an action when the
    // zone returns.
    abandonStroke();
    CCNode::onExit();
}

void QNPObjectSwipeControl::abandonStroke() {
    m_stroking = false;
    m_touchStart = CCPointZero;
    m_startTicks = 0;
}

bool QNPObjectSwipeControl::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    (void)event;
    // Returning false passes the touch on to other delegates; only claimed touches get move, end
    // and cancel calls.
    if (!m_model || !qn::isInControlZone(this, m_model, touch->getLocation())) return false;
    m_stroking = true;
    m_touchStart = touch->getLocationInView();
    m_startTicks = nowTicks();
    return true;
}

void QNPObjectSwipeControl::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    (void)event;
    if (!m_stroking) return;
    if (nowTicks() - m_startTicks >= kSwipeTicks) {
        abandonStroke();
        return;
    }
    // Touch locations have y upwards: a stroke down the screen has a negative y.
    const CCPoint d = touch->getLocationInView() - m_touchStart;
    int action = qn::kActionNone;
    // Horizontal distance is tested first, so a diagonal of (40, -40) counts as right. Vertical
    // distance counts only when x stays within 30 points.
    if (d.x > kSwipeDistance)
        action = qn::kActionSwipeRight;
    else if (d.x < -kSwipeDistance)
        action = qn::kActionSwipeLeft;
    else if (-d.y > kSwipeDistance)
        action = qn::kActionSwipeDown;
    else if (-d.y < -kSwipeDistance)
        action = qn::kActionSwipeUp;
    if (action == qn::kActionNone) return;
    // The stroke is cleared before the action is sent, so further moves of the same touch send
    // nothing.
    abandonStroke();
    // The controller may call back into anything; this zone stays alive through it.
    retain();
    QNPInputController::sharedInputController()->actionPressed(action, this);
    release();
}

void QNPObjectSwipeControl::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    (void)touch, (void)event;
    abandonStroke();
}

void QNPObjectSwipeControl::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    (void)touch, (void)event;
    abandonStroke();
}
