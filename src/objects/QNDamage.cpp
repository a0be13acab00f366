/*
 * Decides what an object does to another on contact. canHit compares the source's destroy type
 * with the target's kinds and destroy type. applyDamage first filters out spawning, dying and
 * destroyed cases, then takes the amount from the source asset's damage component or from the
 * character rules, and hands it to the target's health component or kills the target outright.
 */
#include "objects/QNDamage.h"

#include "objects/QNComponentHealth.h"
#include "objects/QNModelAsset.h"
#include "objects/QNModelCharacter.h"
#include "objects/QNModelComponentDamage.h"
#include "objects/QNPObject.h"
#include "objects/QNPObjectAssetCharacter.h"

namespace qn {

namespace {

// Objects that are not assets count as kDestroyNone, so they can never be hit by type 1 or 2
// sources.
int destroyTypeOf(const QNPObject* object) {
    auto* asset = dynamic_cast<const QNPObjectAsset*>(object);
    return asset ? asset->destroyType() : kDestroyNone;
}

bool isInvincibleCharacter(QNPObject* object) {
    auto* character = dynamic_cast<QNPObjectAssetCharacter*>(object);
    // All three must hold: a character asset object, of character kind, and currently invincible.
    return character && character->hasKind(QNPObject::kKindCharacter) && character->isInvincible();
}

QNComponentHealth* healthOf(QNPObject* object) {
    // The first health component found wins, if an object has more than one.
    for (QNComponent* component : object->components())
        if (auto* health = dynamic_cast<QNComponentHealth*>(component)) return health;
    return nullptr;
}

} // namespace

// For example, a type 2 source against a plain character (not a unit) gives false, while a type 3
// source hits it.
bool canHit(int sourceType, const QNPObject* target) {
    if (!target) return false;
    const bool character = target->hasKind(QNPObject::kKindCharacter);
    const bool unit = target->hasKind(QNPObject::kKindUnit);
    switch (sourceType) {
    case kDestroyCharacter:
        return character || (unit && destroyTypeOf(target) == kDestroyEnemy);
    case kDestroyEnemy:
        return unit && destroyTypeOf(target) == kDestroyCharacter;
    case kDestroyAll:
        return character || unit;
    default:
        return false;
    }
}

void applyDamage(QNPObject* source, QNPObject* target) {
    if (!source || !target || source == target) return;
    // A destroyed source is as harmless as a dying one: it only waits to be removed.
    if (source->isSpawning() || target->isSpawning() || source->state() == QNPObject::kStateDying ||
        source->state() == QNPObject::kStateDestroyed)
        return;
    // asset is non-null only when attacker is, so the later attacker->destroyType() call always
    // has an object.
    auto* attacker = dynamic_cast<QNPObjectAsset*>(source);
    QNModelObjectAsset* objectModel = attacker ? attacker->assetObjectModel() : nullptr;
    QNModelAsset* asset = objectModel ? objectModel->asset() : nullptr;
    if (!asset) return;

    int amount = 1;
    float delay = 0.0f;
    if (auto* damage = dynamic_cast<QNModelComponentDamage*>(asset->componentOfClass("QNModelComponentDamage"))) {
        // The damage component may give 0 or less, which makes the contact harmless at the next
        // check.
        amount = damage->damage();
        delay = damage->damageDelay();
    } else if (dynamic_cast<QNModelAssetCharacter*>(asset)) {
        // A character asset without a damage component hurts nothing unless it is invincible, and
        // then deals 99.
        amount = isInvincibleCharacter(source) ? kInvincibleDamage : 0;
    }
    // An invincible target takes nothing, whatever the source is.
    if (amount <= 0 || isInvincibleCharacter(target)) return;
    if (!canHit(attacker->destroyType(), target)) return;

    if (QNComponentHealth* health = healthOf(target)) {
        health->damage(amount, delay);
        // With 3 health and 99 damage, health drops to -96 and die is called at once.
        if (health->health() <= 0) health->die();
    } else if (auto* victim = dynamic_cast<QNPObjectAsset*>(target)) {
        victim->setKilled(true);
    }
}

} // namespace qn
