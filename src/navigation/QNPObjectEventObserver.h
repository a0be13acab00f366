#pragma once
// The runtime of an event observer: every frame it tests its model's condition and, once it holds,
// takes the observer's output through the top UI screen's navigateTo. "Last Scene" and
// "Redirect" observers test once per showing of their screen.

#include "framework/CCNode.h"
#include "navigation/QNScreenWidget.h"

class QNModelObjectEventObserver;

class QNPObjectEventObserver : public cocos2d::CCNode, public qn::QNScreenWidget {
public:
    /// A new armed observer of `model`; autoreleased, nullptr without a model.
    static QNPObjectEventObserver* create(QNModelObjectEventObserver* model);

    void update(float dt) override;
    virtual void setModel(QNModelObjectEventObserver* model) { m_model = model; }
    QNModelObjectEventObserver* model() const { return m_model; }
    bool isArmed() const { return m_armed; }

    void setWidgetStage(int) override {}
    void restartWidgetAnimation() override {}
    void updateWidget(float dt) override { update(dt); }

private:
    QNPObjectEventObserver() = default;
    void fire(bool saveScores);
    /// Whether the world was started at the last level section of its world.
    static bool startedAtLastSection();

    // Not retained: the screen model holding it keeps it alive.
    QNModelObjectEventObserver* m_model = nullptr;
    bool m_armed = true;
};
