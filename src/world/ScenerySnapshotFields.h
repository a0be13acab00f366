#pragma once
// The world's scenery in the state snapshot: "backgrounds" (each background layer and where its
// tiles are) and "units" (where each unit is, how it turns and how fast it goes).

namespace qn {

void registerScenerySnapshotFields();

} // namespace qn
