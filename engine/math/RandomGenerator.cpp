#include "engine/math/RandomGenerator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPow24 = 16777216.0f;
// Below this squared length a direction would be mostly rounding noise.
constexpr float kMinDirectionLengthSqr = 1e-4f;

}  // namespace

// Every conversion uses the top 24 bits, so each step is exact in a float and the result does
// not depend on the library's distributions.
float RandomGenerator::value() {
    return static_cast<float>(NextUInt32() >> 8) / (kTwoPow24 - 1.0f);
}

float RandomGenerator::Value01Exclusive() {
    return static_cast<float>(NextUInt32() >> 8) / kTwoPow24;
}

float RandomGenerator::Range(float min, float max) {
    float t = value();
    if (t == 1.0f)
        return max;
    float result = min + (max - min) * t;
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min)
        return min;
    // Lemire's multiply-and-reject: unbiased for every span up to 2^32 - 1.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    uint64_t product = static_cast<uint64_t>(NextUInt32()) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextUInt32()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<int64_t>(product >> 32));
}

Vector2 RandomGenerator::insideUnitCircle() {
    for (;;) {
        float x = value() * 2.0f - 1.0f;
        float y = value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f)
            return Vector2(x, y);
    }
}

Vector3 RandomGenerator::insideUnitSphere() {
    for (;;) {
        float x = value() * 2.0f - 1.0f;
        float y = value() * 2.0f - 1.0f;
        float z = value() * 2.0f - 1.0f;
        if (x * x + y * y + z * z <= 1.0f)
            return Vector3(x, y, z);
    }
}

Vector3 RandomGenerator::onUnitSphere() {
    for (;;) {
        float x = value() * 2.0f - 1.0f;
        float y = value() * 2.0f - 1.0f;
        float z = value() * 2.0f - 1.0f;
        float length_sqr = x * x + y * y + z * z;
        if (length_sqr <= 1.0f && length_sqr >= kMinDirectionLengthSqr) {
            float length = std::sqrt(length_sqr);
            return Vector3(x / length, y / length, z / length);
        }
    }
}

}  // namespace engine
