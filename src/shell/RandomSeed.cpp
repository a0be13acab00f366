#include "shell/RandomSeed.h"

#include <cstdlib>

#include "framework/CCParticleSystem.h"
#include "world/QNEffectRandom.h"

namespace qn {

void seedRandomSources(unsigned seed) {
    std::srand(seed);
    // Effects draw from their own sources, so adding one never changes the sections a run meets.
    seedEffectRandom(seed);
    cocos2d::CCParticleSystem::seedRandom(seed);
}

} // namespace qn
