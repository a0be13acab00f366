#pragma once
// Health: how many hits an object survives, what it shows and plays when hit, and how long it takes
// to die once its health is gone. Each accepted hit makes the object immune for the hit's delay,
// whoever hits it next. Immunity is measured on the game's own clock (the time the physics world
// advanced: nothing passes while the world is paused, and a time warp stretches it), so a run is
// the same every time it is replayed.

#include "objects/QNComponent.h"

class QNModelComponentHealth;
class QNPAnimationObject;

class QNComponentHealth : public QNComponent {
public:
    /// A health component for `model` (autoreleased), or nullptr without one.
    static QNComponentHealth* create(QNModelComponentHealth* model);
    ~QNComponentHealth() override;

    /// Advances the game clock; while dying counts the death delay down and then kills the owner.
    void update(float dt) override;
    /// Health and lives from the model.
    void initWithModel(QNModel* model) override;
    /// Builds the hidden taking-damage animation the first time an owner is set.
    void setOwner(QNPObject* owner) override;
    /// A dying owner stops showing the taking-damage animation.
    void ownerStateChanged() override;

    /// Takes `amount` of health (never below 0) unless the object is still immune; then it is
    /// immune for `delay` seconds of game time, the sound plays and the animation shows. Whether
    /// the hit was taken.
    bool damage(int amount, float delay);
    /// Starts the death countdown ("Death Delay"); later calls do nothing.
    void die();
    int health() const { return m_health; }
    int lives() const { return m_lives; }
    /// Whether die() was called.
    bool isDying() const { return m_dying; }
    /// Seconds of game time this component has lived through.
    double gameTime() const { return m_gameTime; }
    /// Whether a hit now would be ignored.
    bool isImmune() const { return m_gameTime < m_immuneUntil; }
    QNModelComponentHealth* model() const { return m_model; }
    QNPAnimationObject* damageNode() const { return m_damageNode; }

private:
    QNComponentHealth() = default;
    void damageAnimationDidEnd();

    QNModelComponentHealth* m_model = nullptr;     // retained
    QNPAnimationObject* m_damageNode = nullptr;    // retained
    int m_health = 1;
    int m_lives = 1;
    bool m_dying = false;
    bool m_counting = false;
    bool m_countdownStarted = false; // the frame die() was called in does not count
    double m_countdown = 0.0;
    double m_gameTime = 0.0;
    double m_immuneUntil = 0.0;
};
