#pragma once
// The runtime of a label: a bitmap-font text node (tag 123) that plays the label's opening, idle
// and closing tracks on its transform and opacity, fades out once after "Autohide" seconds, and
// rewrites a score or the loading percentage every frame. A label whose font cannot be had has no
// text node: it exists, animates nothing and shows nothing.

#include "navigation/QNScreenWidget.h"
#include "objects/QNPObject.h"

namespace cocos2d {
class CCLabelBMFont;
}

class QNModelObjectLabel;

class QNPObjectText : public QNPObject, public qn::QNScreenWidget {
public:
    /// Tag of the text node.
    static constexpr int kTextTag = 123;

    /// A label for `model` (not retained: the model controller keeps it), autoreleased; nullptr
    /// without a model.
    static QNPObjectText* create(QNModelObjectLabel* model);

    /// time = 0.
    void reset() override;
    QNModel* model() const override;
    /// time += dt, the autohide fade, the text node's pose and opacity, then the score or loading
    /// text.
    void update(float dt) override;
    /// Centred on the text node, so a label placed far from its section's origin is judged where
    /// it is drawn.
    cocos2d::CCRect boundingBox() override;
    /// The track played; the time is left alone.
    void setStage(int stage) { m_stage = stage; }

    /// The tag-123 text node, or nullptr when the font could not be had.
    cocos2d::CCLabelBMFont* textNode() const;
    QNModelObjectLabel* labelModel() const { return m_model; }
    float time() const { return m_time; }
    int stage() const { return m_stage; }
    bool faded() const { return m_faded; }

    // Screen stages: a new stage also updates the label once with 0.
    void setWidgetStage(int stage) override;
    void restartWidgetAnimation() override { reset(); }
    void updateWidget(float dt) override { update(dt); }

private:
    explicit QNPObjectText(QNModelObjectLabel* model);
    void buildTextNode();
    void writeScore(cocos2d::CCLabelBMFont* node);

    QNModelObjectLabel* m_model;
    float m_time = 0.0f;
    bool m_faded = false;
    int m_stage = 0;
};
