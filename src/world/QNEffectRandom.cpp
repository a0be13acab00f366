#include "world/QNEffectRandom.h"

#include <cmath>
#include <random>

namespace qn {
namespace {

// A fixed, portable generator: the same seed gives the same effects on every standard library.
std::minstd_rand& engine() {
    static std::minstd_rand generator(1u);
    return generator;
}

} // namespace

void seedEffectRandom(unsigned seed) {
    engine().seed(seed);
}

float effectRandomUnit() {
    std::minstd_rand& g = engine();
    const double span = (double)(g.max() - g.min()) + 1.0;
    const float unit = (float)((double)(g() - g.min()) / span);
    // The largest draws round up to 1 in float precision.
    return unit < 1.0f ? unit : std::nextafter(1.0f, 0.0f);
}

int effectRandomBelow(int n) {
    if (n <= 0) return 0;
    const int value = (int)(effectRandomUnit() * (float)n);
    return value < n ? value : n - 1;
}

} // namespace qn
