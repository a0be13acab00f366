#pragma once
// The tilt sensor control. There is exactly one: created on first use, it is the framework
// accelerometer's delegate until the program ends. A screen with an accelerometer widget gives it
// that widget's model; without a model tilt does nothing. A desktop has no sensor: readings come
// from scripted "accel" input.

#include "framework/CCAccelerometer.h"
#include "navigation/QNPObjectManipulator.h"

class QNModelObjectAccelerometer;
class QNPScreen;

class QNPObjectAccelerometer : public QNPObjectManipulator, public cocos2d::CCAccelerometerDelegate {
public:
    /// The one accelerometer control (owned by itself; never released).
    static QNPObjectAccelerometer* sharedAccelerometer();

    /// Takes `model` (nullptr for none). Also makes sure it is the framework's delegate, which a
    /// director reset may have cleared.
    void setModel(QNModelObjectManipulator* model) override;
    /// Takes `model` on behalf of `screen`, which gives it up when it leaves (screenLeaving).
    void setModelFromScreen(QNModelObjectAccelerometer* model, QNPScreen* screen);
    /// The model goes when `screen` gave it and leaves; other screens' leaving changes nothing.
    void screenLeaving(const QNPScreen* screen);
    /// The model's "Sensitivity"; 0 without a model.
    float sensitivity() const override;

    /// Rotate: leans every character by the sideways tilt (landscape only). Move: steers (relative)
    /// or places (absolute) every character by the tilt on the active axes.
    void didAccelerate(cocos2d::CCAcceleration* acceleration) override;

    QNModelObjectAccelerometer* accelerometerModel() const { return m_accelerometerModel; }

private:
    QNPObjectAccelerometer();
    ~QNPObjectAccelerometer() override;
    void registerAsDelegate();

    QNModelObjectAccelerometer* m_accelerometerModel = nullptr; // the same model, typed
    const QNPScreen* m_giver = nullptr; // compared only, never used
};
