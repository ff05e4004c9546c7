/*
 * Checks the random generator by the exact bits it produces and by the bounds and spread of its
 * draws. The bit checks feed one fixed cycle of draws through a hash, so two generators, or a
 * generator and a pinned constant, can be compared by a single number. Fixed seeds make a failure
 * repeat from run to run.
 */
#include "engine/math/Random.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>

namespace engine {
namespace {

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 are equal under == but differ
// here.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// FNV-1a over the bits of a fixed mix of every draw, so any change in a conversion shows.
uint64_t SequenceHash(RandomGenerator& random, int rounds) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](uint32_t word) {
        // Shifts take the low byte first whatever the machine's byte order, so the hash is
        // portable.
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((word >> shift) & 0xff)) * 1099511628211ull;
        }
    };
    for (int i = 0; i < rounds; ++i) {
        // All draws come from one generator in sequence, so adding, removing or reordering one
        // changes the hash that the pinned test expects.
        mix(Bits(random.value()));
        mix(Bits(random.Value01Exclusive()));
        mix(Bits(random.Range(-3.5f, 12.25f)));
        mix(static_cast<uint32_t>(random.Range(-20, 1000)));
        Vector2 disc = random.insideUnitCircle();
        mix(Bits(disc.x));
        mix(Bits(disc.y));
        Vector3 direction = random.onUnitSphere();
        mix(Bits(direction.x));
        mix(Bits(direction.y));
        mix(Bits(direction.z));
        Vector3 ball = random.insideUnitSphere();
        mix(Bits(ball.x));
        mix(Bits(ball.y));
        mix(Bits(ball.z));
    }
    return hash;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
    RandomGenerator a(99);
    RandomGenerator b(99);
    RandomGenerator other(100);
    const uint64_t first = SequenceHash(a, 500);
    EXPECT_EQ(first, SequenceHash(b, 500));
    EXPECT_NE(first, SequenceHash(other, 500));

    // The shared stream is the same generator, restarted by InitState.
    Random::InitState(99);
    RandomGenerator c(99);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Bits(Random::value()), Bits(c.value()));
    // The loop above used up 100 draws, so the shared stream must be restarted to match a fresh
    // generator's first draw.
    Random::InitState(99);
    EXPECT_EQ(Bits(Random::Range(0.0f, 1.0f)), Bits(RandomGenerator(99).Range(0.0f, 1.0f)));
}

// A headless replay recorded on one machine must replay on another: this value may change only
// together with a deliberate change of the conversions.
TEST(RandomTest, SequenceForAFixedSeedIsPinned) {
    RandomGenerator random(12345);
    EXPECT_EQ(SequenceHash(random, 1000), 0xe0209e804698db7aull);
}

TEST(RandomTest, IntegerRangeIncludesMinAndNeverReturnsMax) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {
        {0, 10}, {-5, 5}, {7, 8}, {-3, -1}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 2, INT_MAX}};
    RandomGenerator random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("[{}, {})", c.min, c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            seen.insert(value);
        }
        // With at most 10 possible values, 2000 draws practically cannot miss one, so the count
        // must equal the width: {-3, -1} yields 2 values, -3 and -2.
        EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<int64_t>(c.max) - c.min));
    }
    for (int i = 0; i < 2000; ++i) {
        // This width, 2^32 - 1, does not fit in an int.
        int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_NE(value, INT_MAX);
    }
    // An empty or reversed integer range returns min, whereas the float overload below accepts
    // reversed bounds and draws between them.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
}

TEST(RandomTest, FloatDrawsStayInTheirRanges) {
    RandomGenerator random(2);
    for (int i = 0; i < 20000; ++i) {
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float e = random.Value01Exclusive();
        ASSERT_GE(e, 0.0f);
        ASSERT_LT(e, 1.0f);
        float r = random.Range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
        float reversed = random.Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, CircleAndSpherePointsLieWhereTheySay) {
    RandomGenerator random(3);
    double mean_x = 0;
    for (int i = 0; i < 20000; ++i) {
        Vector2 disc = random.insideUnitCircle();
        ASSERT_LE(disc.x * disc.x + disc.y * disc.y, 1.0f);
        Vector3 direction = random.onUnitSphere();
        float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                 direction.z * direction.z);
        ASSERT_NEAR(length, 1.0f, 1e-5f);
        Vector3 ball = random.insideUnitSphere();
        ASSERT_LE(ball.x * ball.x + ball.y * ball.y + ball.z * ball.z, 1.0f);
        // For even directions x has variance 1/3, so the mean of 20000 draws deviates by about
        // 0.004; the 0.02 tolerance is nearly five times that.
        mean_x += direction.x;
    }
    // Directions cover the sphere evenly, not one side of it.
    EXPECT_NEAR(mean_x / 20000, 0.0, 0.02);
}

}  // namespace
}  // namespace engine
