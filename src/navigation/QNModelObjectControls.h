#pragma once
// The models of the invisible on-screen controls: a touch pad ("manipulator"), the tilt sensor
// ("accelerometer", a manipulator with a control type and active axes) and a swipe zone. Their
// position and scale place the touch zone; the runtimes are QNPObjectManipulator.h,
// QNPObjectAccelerometer.h and QNPObjectSwipeControl.h.

#include "objects/QNModelObject.h"

class QNModelObjectManipulator : public QNModelObject {
public:
    explicit QNModelObjectManipulator(std::string_view className = "QNModelObjectManipulator");

    float sensitivity() const;
    /// "Control Style" is `kControlStyleAbsolute`: finger movement moves the characters by steps;
    /// otherwise the drag from where the touch began is a steering vector.
    bool isAbsolute() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectManipulator(className()); }
};

class QNModelObjectAccelerometer : public QNModelObjectManipulator {
public:
    QNModelObjectAccelerometer();

    /// "Control Type" is `kControlTypeRotate`: tilt leans the characters instead of moving them.
    bool rotates() const;
    /// Whether tilt along x (sideways) and along y counts ("Active Axes").
    bool usesX() const;
    bool usesY() const;

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectAccelerometer(); }
};

class QNModelObjectSwipeControl : public QNModelObject {
public:
    QNModelObjectSwipeControl() : QNModelObject("QNModelObjectSwipeControl", "Untitled") {}

protected:
    QNModel* createEmptyCopy() const override { return new QNModelObjectSwipeControl(); }
};
