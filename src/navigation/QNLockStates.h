#pragma once
// The lock-state table: a lock button's Name → locked. It outlives every screen; the settings store
// saves and loads it, and emptying it makes every live lock button look again.

#include <functional>
#include <map>
#include <string>

namespace qn {

/// The whole table, in name order (written to the store in this order).
std::map<std::string, bool>& lockStates();
/// The entry of `name`, entered as locked when asked for the first time.
bool& lockState(const std::string& name);

/// Adds a callback run by refreshAllLocks (a live lock button registers itself); returns its handle.
int addLockRefresh(std::function<void()> refresh);
/// Drops the callback of `handle` (a lock button going away); unknown handles are ignored.
void removeLockRefresh(int handle);
/// Runs every registered refresh callback.
void refreshAllLocks();
/// Empties the table and refreshes every live lock button.
void clearLockStates();

} // namespace qn
