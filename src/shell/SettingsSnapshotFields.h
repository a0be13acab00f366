#pragma once
// The snapshot's "settings" field: the settings store's flags, selected character, inventory and
// the lock-state table.

namespace qn {

/// Registers the "settings" field with the snapshot (again is harmless: it keeps its place).
void registerSettingsSnapshotFields();

} // namespace qn
