/*
 * Holds the single generator behind Random's static calls, built on first use.
 */
#include "engine/math/Random.h"

namespace engine {

RandomGenerator& Random::Generator() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace engine
