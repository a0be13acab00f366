/*
 * Turns drags inside a model's control zone into character steering. While on the stage, the pad
 * is a swallowing touch delegate. A touch that begins in the zone is claimed and its start point
 * kept. Each move then either steps all characters by that move or sets the steering from the drag
 * since the start, and an end or cancel sets the steering back to zero.
 */
#include "navigation/QNPObjectButtonJoystick.h"

#include "framework/CCDirector.h"
#include "framework/CCTouch.h"
#include "navigation/QNModelObjectControls.h"
#include "shell/QNPInputController.h"

using namespace cocos2d;

QNPObjectButtonJoystick* QNPObjectButtonJoystick::create(QNModelObjectManipulator* model) {
    if (!model) return nullptr;
    auto* pad = new QNPObjectButtonJoystick();
    if (!pad->init()) {
        // The pad is not yet autoreleased, so a failed init deletes it here directly.
        delete pad;
        return nullptr;
    }
    pad->autorelease();
    pad->setModel(model);
    pad->setUserObject(model);
    pad->setPosition(model->position(0.0f, 0));
    pad->setZOrder(model->depth());
    return pad;
}

void QNPObjectButtonJoystick::onEnter() {
    QNPObjectManipulator::onEnter();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
}

void QNPObjectButtonJoystick::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    QNPObjectManipulator::onExit();
}

bool QNPObjectButtonJoystick::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    (void)event;
    const CCPoint local = convertToNodeSpace(touch->getLocation());
    CCLog("location :%f %f ", local.x, local.y);
    // Returning false leaves the touch to other delegates; returning true claims it, and the
    // swallowing registration keeps it from them.
    if (!qn::isInControlZone(this, m_model, touch->getLocation())) return false;
    m_touchStart = touch->getLocationInView();
    return true;
}

void QNPObjectButtonJoystick::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    (void)event;
    if (!m_model) return;
    QNPInputController* input = QNPInputController::sharedInputController();
    // Touch locations are in design points with y upwards already: no flip is needed.
    const float rotation = m_model->rotation(0.0f, 0);
    if (m_absolute) {
        const CCPoint d =
            qn::rotatedByDegrees(touch->getLocationInView() - touch->getPreviousLocationInView(), rotation);
        // Example: at sensitivity 1, a 20-point move steps the characters 2 points.
        input->moveAllBy(sensitivity() * d.x * kAbsoluteFactor, sensitivity() * d.y * kAbsoluteFactor);
        return;
    }
    const CCPoint d = qn::rotatedByDegrees(touch->getLocationInView() - m_touchStart, rotation);
    const float k = sensitivity() * kRelativeFactor;
    // Example: a 50-point drag to the right at sensitivity 2 gives a steering x of 1.
    input->setSteering(CCPoint(d.x * k, d.y * k));
}

void QNPObjectButtonJoystick::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    (void)touch, (void)event;
    QNPInputController::sharedInputController()->setSteering(CCPointZero);
}

void QNPObjectButtonJoystick::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    ccTouchEnded(touch, event);
}
