#pragma once
// One seed for every random source of the program: rand() (gameplay), the effects' own source and
// the particle systems' own stream. A run given the same seed meets the same sections and shows
// the same effects.

namespace qn {

/// Starts every random source from `seed`.
void seedRandomSources(unsigned seed);

} // namespace qn
