#pragma once
// The random source of cosmetic effects: the wave phases of trails and flags and the gradient
// table of the noise they and the camera shake share. It is kept apart from rand(), which chooses
// gameplay (level sections, drops, the random unlock), so adding or removing an effect never
// changes what a run meets. Seeded from the program's seed, a run stays reproducible.

namespace qn {

/// Restarts the effect source from `seed`. Until the first call it runs from a fixed seed.
void seedEffectRandom(unsigned seed);
/// A uniform value in [0, 1).
float effectRandomUnit();
/// A uniform whole number in [0, n); 0 when n is not positive.
int effectRandomBelow(int n);

} // namespace qn
