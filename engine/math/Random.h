// The game's shared random stream (spawn positions, loot rolls, idle motion). Headless runs seed
// it through InitState so the same seed and inputs give the same game. Main thread only.
#pragma once

#include <cstdint>

#include "engine/math/RandomGenerator.h"

namespace engine {

class Random {
public:
    // Restarts the stream; until the first call it runs from RandomGenerator::kDefaultSeed.
    static void InitState(uint32_t seed) { Generator().Seed(seed); }
    // In [0, 1], both ends included.
    static float value() { return Generator().value(); }
    // In [0, 1).
    static float Value01Exclusive() { return Generator().Value01Exclusive(); }
    // Between min and max, both included.
    static float Range(float min, float max) { return Generator().Range(min, max); }
    // In [min, max); min when max <= min.
    static int Range(int min, int max) { return Generator().Range(min, max); }
    static Vector2 insideUnitCircle() { return Generator().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Generator().onUnitSphere(); }
    static Vector3 insideUnitSphere() { return Generator().insideUnitSphere(); }

    static RandomGenerator& Generator();
};

}  // namespace engine
