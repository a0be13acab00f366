#pragma once
// The health component's model: how much damage an object takes before it dies, what plays when
// it is hit, how long it takes to die, and how many lives a character has. The model keeps the
// running count of lives left: the world spends one at each death and restarts at the checkpoint
// while one remains.

#include "model/QNModelComponent.h"

class QNPAttributeFloat;

class QNModelComponentHealth : public QNModelComponent {
public:
    /// "Taking Damage Anim.", "Taking Damage Sound", "Death Delay" (0 s), "Health" (1), "Lives" (1);
    /// one life left until the model is loaded or reset.
    QNModelComponentHealth();

    /// Reads the attributes, then refills the lives from "Lives".
    bool initWithDictionary(const cocos2d::CCPlistView& dict) override;

    /// "Death Delay", seconds; 0 for a value that is not a finite number or is negative (so a
    /// countdown always ends).
    float deathDelay() const;
    /// "Health" as a whole number.
    int health() const;
    /// "Lives" as a whole number (1 for a value that is not a number).
    int lives() const;

    /// The "Taking Damage Anim." and "Taking Damage Sound" models, or nullptr.
    QNModel* takingDamageAnimation() const;
    QNModel* takingDamageSound() const;
    /// Sets "Health", "Lives" and "Death Delay" (data files do this through the attributes).
    void setValues(float health, float lives, float deathDelay);

    /// The running count of lives left.
    int remainingLives() const { return m_remainingLives; }
    void setRemainingLives(int lives) { m_remainingLives = lives; }
    /// Refills the running count from "Lives".
    void resetRemainingLives() { m_remainingLives = lives(); }
    /// Refills the running count of every registered health model.
    static void resetAll();

protected:
    QNModel* createEmptyCopy() const override { return new QNModelComponentHealth(); }

private:
    QNPAttributeFloat* m_deathDelay = nullptr;
    QNPAttributeFloat* m_health = nullptr;
    QNPAttributeFloat* m_lives = nullptr;
    int m_remainingLives = 1;
};
