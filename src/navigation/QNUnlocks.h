#pragma once
// What locks and characters share: the coins they are paid with (the game-wide record's coins),
// unlocking characters, unlockers evaluated when their screen loads, and the random unlock of an
// affordable character. Store purchases and rewarded videos go to the purchase service and the ad
// controller, whose targets are the buttons that asked.

#include <string>
#include <vector>

class QNModel;

namespace qn {

/// The coins total of the game-wide score record.
double coinsTotal();
/// Pays `price` coins (truncated to whole coins) when the total covers it: total − price, and the
/// current count never above the total. False, and nothing paid, when the total is short.
bool payCoins(float price);

/// The character index of the character model `id`; -1 when no character has that id.
int characterIndexOfId(unsigned id);
/// The character asset at `index`, or nullptr outside the list.
QNModel* characterAt(int index);
/// Unlocks and selects character `index` and saves; false (nothing done) outside the list.
bool unlockAndSelectCharacter(int index);
/// The locked characters sold for coins whose price the coins total covers, in list order.
std::vector<int> affordableLockedCharacters();

/// The unlocker `model` at screen load: its character unlock, then its button unlock.
void evaluateUnlocker(QNModel* model);

/// The random unlock: one affordable locked character, paid, unlocked and selected; the settings
/// are saved. Returns its index, or -1 (and the "Sorry!" message) without a candidate.
int unlockRandomCharacter();

} // namespace qn
