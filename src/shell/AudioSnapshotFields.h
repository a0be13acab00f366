#pragma once
// The snapshot's "audio" field: the background track playing, how many tracks and how many effect
// sounds were started.

namespace qn {

/// Registers the audio field with the snapshot (again is harmless: it keeps its place).
void registerAudioSnapshotFields();

} // namespace qn
