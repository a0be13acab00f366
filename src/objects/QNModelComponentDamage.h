#pragma once
// The damage component's model: how hard an object hits what it is allowed to hurt, and how long
// its victim is then immune to any further hit. It has no runtime class: the contact damage rules
// (QNDamage.h) read it from the attacker's asset.

#include "model/QNModelComponent.h"

class QNPAttributeFloat;

class QNModelComponentDamage : public QNModelComponent {
public:
    /// "Damage" (1) and "Damage delay" (0 s).
    QNModelComponentDamage();

    /// "Damage" as a whole number (0 for a value that is not a number).
    int damage() const;
    /// "Damage delay" in seconds; 0 for a value that is not a finite number or is negative.
    float damageDelay() const;
    void setValues(float damage, float delay);

protected:
    QNModel* createEmptyCopy() const override { return new QNModelComponentDamage(); }

private:
    QNPAttributeFloat* m_damage = nullptr;
    QNPAttributeFloat* m_delay = nullptr;
};
