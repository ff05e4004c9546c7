// A seeded uniform random source whose sequence is the same on every platform and standard
// library for the same seed: Mersenne Twister words turned into numbers by our own arithmetic.
// For components that keep their own stream; shared draws go through Random.
#pragma once

#include <cstdint>
#include <random>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomGenerator {
public:
    static constexpr uint32_t kDefaultSeed = 5489u;

    explicit RandomGenerator(uint32_t seed = kDefaultSeed) : words_(seed) {}
    void Seed(uint32_t seed) { words_.seed(seed); }

    uint32_t NextUInt32() { return static_cast<uint32_t>(words_()); }
    // In [0, 1], both ends included (steps of 1 / (2^24 - 1)).
    float value();
    // In [0, 1) (steps of 2^-24).
    float Value01Exclusive();
    // Between min and max, both included; the ends may come in either order.
    float Range(float min, float max);
    // In [min, max), without bias; min when max <= min.
    int Range(int min, int max);
    // A point of the unit disc (boundary included), uniform over its area.
    Vector2 insideUnitCircle();
    // A direction, uniform over the sphere, of length 1.
    Vector3 onUnitSphere();
    // A point of the unit ball (boundary included), uniform over its volume.
    Vector3 insideUnitSphere();

private:
    std::mt19937 words_;
};

}  // namespace engine
