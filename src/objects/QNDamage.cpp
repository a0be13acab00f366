#include "objects/QNDamage.h"

namespace qn {

// The rules arrive with the health and damage components; until then a contact damages nothing.
void applyDamage(QNPObject*, QNPObject*) {}

} // namespace qn
