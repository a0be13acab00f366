#pragma once
// One-dimensional gradient noise, the source of the camera shake's wobble and of the waves of
// trails and flags: smooth, within [-1, 1], and 0 at every whole number.

namespace qn {

/// The noise at `x` (0 for a value that is not finite). Its 256 gradients in [-1, 1) and its
/// shuffled permutation are drawn from the effect source on the first call, never from rand():
/// whether a shake or a wave comes first, gameplay draws stay the same.
float noise1(float x);

} // namespace qn
