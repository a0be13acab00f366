#pragma once
// Damage on contact: what one object does to another when a contact begins and either side has a
// destroy type. Characters and units call it from their contact handlers.

class QNPObject;

namespace qn {

/// `source` damages `target` by the destroy-type rules and the source's damage component.
void applyDamage(QNPObject* source, QNPObject* target);

} // namespace qn
