/*
 * Moves the game-field layer each frame. First it applies the forced movement from the gameplay
 * parameters, then it reacts to how far the target lies outside the frame built from the world's
 * objectFrameRect. On an edge the target overshoots, a block state pushes the characters back by
 * the overshoot, a kill state asks the input controller to kill all, and any other state lets the
 * camera follow. setWorldModel retains the world and resets the frame; reset does nothing while no
 * world is set.
 */
#include "world/QNPGameFieldCamera.h"

#include <algorithm>

#include "framework/CCDirector.h"
#include "objects/QNPGameplayParameters.h"
#include "shell/QNPInputController.h"
#include "world/QNModelScreenScene.h"

using namespace cocos2d;

QNPGameFieldCamera* QNPGameFieldCamera::create() {
    auto* camera = new QNPGameFieldCamera();
    // No world is set yet, so reset returns at once and the frame stays empty until setWorldModel.
    camera->reset();
    camera->autorelease();
    return camera;
}

QNPGameFieldCamera::~QNPGameFieldCamera() {
    if (m_worldModel) m_worldModel->release();
}

void QNPGameFieldCamera::setWorldModel(QNModelScreenScene* model) {
    if (model) model->retain();
    if (m_worldModel) m_worldModel->release();
    m_worldModel = model;
    reset();
}

void QNPGameFieldCamera::reset() {
    if (!m_worldModel) return;
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const CCRect& rect = m_worldModel->objectFrameRect();
    // For example, a rect {{0.1,0.2},{0.8,0.6}} on a 480x320 window gives a frame at (48, 64)
    // sized 384x192.
    m_frame = CCRect(rect.origin.x * win.width, rect.origin.y * win.height, rect.size.width * win.width,
                     rect.size.height * win.height);
    m_movement = CCPoint();
    m_target = CCPoint();
}

void QNPGameFieldCamera::setTarget(const CCPoint& point) {
    // (0, 0) means no target, so a zero point keeps the previous target.
    if (point.x != 0.0f || point.y != 0.0f) m_target = point;
}

void QNPGameFieldCamera::update(float dt) {
    QNPGameplayParameters* parameters = QNPGameplayParameters::shared();
    // Forced movement: the speed is in points per 1/60 s.
    const CCPoint before = getPosition();
    const CCPoint d = parameters->directionVector();
    // For example, a speed of 2 at dt 1/30 gives a step of 4 points along the direction.
    const float step = parameters->currentGameSpeed * dt * 60.0f;
    setPosition(CCPoint(before.x - d.x * step, before.y - d.y * step));

    // The frame in layer coordinates (the framework has no content offset: (0, 0)).
    const CCPoint q = getPosition();
    // Without banner space, the frame reaches kBottomExtension further down.
    const float extension = m_bannerSpace ? 0.0f : kBottomExtension;
    const float minX = m_frame.origin.x - q.x, minY = m_frame.origin.y - q.y - extension;
    const float maxX = minX + m_frame.size.width, maxY = minY + m_frame.size.height + extension;

    // Overshoot of the target beyond the frame.
    const CCPoint clamped(std::min(std::max(m_target.x, minX), maxX),
                          std::min(std::max(m_target.y, minY), maxY));
    // m is zero inside the frame. For example, a target x of 500 against a maxX of 450 gives an
    // m.x of 50.
    CCPoint m(m_target.x - clamped.x, m_target.y - clamped.y);
    CCPoint c;

    // Edge rules: bottom, right, top, left.
    if (m_worldModel) {
        auto apply = [&](int edge, bool vertical) {
            const int state = m_worldModel->edgeState(edge);
            if (state == kEdgeBlock) {
                if (vertical) {
                    c.y -= m.y;
                    m.y = 0;
                } else {
                    c.x -= m.x;
                    m.x = 0;
                }
            } else if (state == kEdgeKill) {
                if (m_input) m_input->killAll();
                // Clearing the whole overshoot stops any later edge rule and the follow step in
                // this update.
                m = CCPoint();
            }
        };
        // Bottom and top exclude each other, as do right and left, so at most one rule applies per
        // axis.
        if (m.y < 0) apply(kEdgeBottom, true);
        if (m.x > 0) apply(kEdgeRight, false);
        if (m.y > 0) apply(kEdgeTop, true);
        if (m.x < 0) apply(kEdgeLeft, false);
    }

    // Blocked characters go back inside the frame.
    if ((c.x != 0.0f || c.y != 0.0f) && m_input) m_input->shiftAllBy(c.x, c.y, false);

    // Follow the rest of the overshoot.
    const CCPoint p = getPosition();
    // Only the overshoot left after blocking moves the camera, scaled by m_followFactor.
    setPosition(CCPoint(p.x - m_followFactor * m.x, p.y - m_followFactor * m.y));

    // Movement of this update.
    const CCPoint after = getPosition();
    // Covers both the forced step and the follow step. It is measured as before minus after, so it
    // is positive in the direction the view travels.
    m_movement = CCPoint(before.x - after.x, before.y - after.y);
}
