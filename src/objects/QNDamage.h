#pragma once
// Damage on contact: what one object does to another when a contact begins and either side has a
// destroy type. Characters and units call it from their contact handlers with themselves as the
// source; since both objects of a contact run their own handler, each side hurts the other by its
// own rules.
//
// The source's destroy type decides what it may hit: 1 ("Destroy Character") characters and units
// of destroy type 2, 2 ("Destroy Enemy") units of destroy type 1, 3 ("Destroy All") every character
// and unit, 0 nothing. The amount is the source asset's damage component ("Damage", with "Damage
// delay" seconds of immunity for the victim), else 99 for an invincible character and 0 for any
// other character, else 1. A victim with a health component loses health and starts dying at 0; one
// without dies at the first hit.

class QNPObject;

namespace qn {

/// Destroy types, as units and characters store them.
enum DestroyType : int {
    kDestroyNone = 0,
    kDestroyCharacter = 1,
    kDestroyEnemy = 2,
    kDestroyAll = 3,
};

/// What an invincible character deals when its asset has no damage component.
constexpr int kInvincibleDamage = 99;

/// `source` damages `target` by the rules above. Nothing for nullptr, spawning objects or a dying
/// or destroyed source.
void applyDamage(QNPObject* source, QNPObject* target);

/// Whether a source of destroy type `sourceType` may hit `target`.
bool canHit(int sourceType, const QNPObject* target);

} // namespace qn
