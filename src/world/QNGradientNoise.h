#pragma once
// One-dimensional gradient noise, the source of the camera shake's wobble: smooth, within
// [-1, 1], and 0 at every whole number.

namespace qn {

/// The noise at `x` (0 for a value that is not finite). Its 256 gradients in [-1, 1) and its
/// shuffled permutation are drawn with rand() on the first call, so the first shake of a run
/// takes its share of the random sequence at that moment.
float noise1(float x);

} // namespace qn
