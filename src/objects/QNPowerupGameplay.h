#pragma once
// The gameplay values a "Gameplay" powerup imposes while it is active: the attributes of its
// "Gameplay properties" group, each converted from the editor's scale into the gameplay
// parameter it sets.

#include <string>
#include <vector>

class QNModel;
class QNModelAssetPowerup;
class QNPAttributeGroup;
struct QNGameplayValues;

namespace qn {

/// Adds the gameplay attributes, in the editor's order, to `powerup` under `group`.
void addPowerupGameplayAttributes(QNModel* powerup, QNPAttributeGroup* group);
/// The names of the gameplay attributes, in order.
const std::vector<std::string>& powerupGameplayAttributeNames();
/// Sets in `values` each parameter whose attribute the powerup's author set, converted; the other
/// parameters keep their current values.
void applyPowerupGameplay(const QNModelAssetPowerup& powerup, QNGameplayValues& values);

} // namespace qn
