#include "world/QNGradientNoise.h"

#include <cmath>
#include <utility>

#include "world/QNEffectRandom.h"

namespace qn {
namespace {

struct GradientTable {
    static constexpr int kSize = 256;
    // Doubled (plus two) so a lattice index and its successor never need wrapping twice.
    int permutation[kSize * 2 + 2];
    float gradients[kSize * 2 + 2];

    GradientTable() {
        for (int i = 0; i < kSize; ++i) {
            permutation[i] = i;
            gradients[i] = (float)(effectRandomBelow(kSize * 2) - kSize) / kSize;
        }
        for (int i = kSize - 1; i > 0; --i) {
            const int j = effectRandomBelow(kSize);
            std::swap(permutation[i], permutation[j]);
        }
        for (int i = 0; i < kSize + 2; ++i) {
            permutation[kSize + i] = permutation[i];
            gradients[kSize + i] = gradients[i];
        }
    }

    float at(float x) const {
        if (!std::isfinite(x)) return 0.0f;
        // Shifted so small negative inputs land on the same lattice arithmetic as positive ones.
        const float t = x + 4096.0f;
        const int whole = (int)std::floor(t);
        const int b0 = whole & (kSize - 1), b1 = (b0 + 1) & (kSize - 1);
        const float r0 = t - (float)whole, r1 = r0 - 1.0f;
        const float s = r0 * r0 * (3.0f - 2.0f * r0);
        const float u = r0 * gradients[permutation[b0]], v = r1 * gradients[permutation[b1]];
        return u + s * (v - u);
    }
};

} // namespace

float noise1(float x) {
    static const GradientTable table;
    return table.at(x);
}

} // namespace qn
