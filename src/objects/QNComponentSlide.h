#pragma once
// Slide: while a control is held, its owner slides: it shows the slide animation instead of its
// own look, takes the slide's collision shape and loses its steering. A press that comes while the
// owner is busy (another component disabled it) waits until it is free again.

#include "objects/QNEventComponent.h"
#include "objects/QNFixtureSwap.h"

class QNModelComponentSlide;
class QNPAnimationObject;
class QNPObjectAsset;

class QNComponentSlide : public QNEventComponent {
public:
    /// A slide for `model` (autoreleased), or nullptr without one.
    static QNComponentSlide* create(QNModelComponentSlide* model);
    ~QNComponentSlide() override;

    /// With "kEventButton", any control's press starts and its release stops the slide.
    void initWithModel(QNModel* model) override;
    /// Builds the hidden slide animation as a child of the owner.
    void setOwner(QNPObject* owner) override;
    /// Shows the animation exactly while sliding; retries a waiting start.
    void update(float dt) override;
    /// A dying owner stops sliding.
    void ownerStateChanged() override;

    void startSlide();
    void stopSlide();
    bool isSliding() const { return m_sliding; }
    bool isRequested() const { return m_requested; }
    QNPAnimationObject* animationNode() const { return m_node; }
    bool hasSwappedShape() const { return m_swap.isSwapped(); }

protected:
    /// A swipe has no release: a slide it starts ends by itself after kSwipeSlideSeconds.
    void eventStarted(cocos2d::CCObject* sender) override;
    void eventStopped(cocos2d::CCObject* sender) override { (void)sender, stopSlide(); }

private:
    /// How long a slide started by a swipe lasts.
    static constexpr float kSwipeSlideSeconds = 0.75f;

    QNComponentSlide() = default;
    QNPObjectAsset* asset() const;
    void stopSound();

    QNModelComponentSlide* m_model = nullptr; // retained
    QNPAnimationObject* m_node = nullptr;     // retained
    QNFixtureSwap m_swap;
    bool m_sliding = false;
    bool m_requested = false;
    int m_soundId = -1;
    float m_swipeTimeLeft = 0.0f; // > 0 while a swipe's slide runs
};
