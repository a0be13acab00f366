#pragma once

namespace qn {
/// Adds the snapshot's "labels": one {"name", "text"} for each label a person can see.
void registerLabelSnapshotFields();
} // namespace qn
