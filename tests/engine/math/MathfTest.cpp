// Scalar helpers: the game's rounding, angle arithmetic and easing toward a target.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(MathfRound, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        float expected;
    };
    // Two rows catch the shortcut floor(x + 0.5): in single precision 0.49999997 + 0.5 rounds up
    // to 1, and 8388609 + 0.5 to 8388610.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, -0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4999f, 2},
        {2.5001f, 3},
        {-2.5001f, -3},
        {0.49999997f, 0},
        {7, 7},
        {-7, -7},
        {1e9f, 1e9f},
        {8388609.0f, 8388609.0f},  // 2^23 + 1: odd, already an integer
        // The game multiplies in single precision: 5 x 0.9 is 4.5 and goes to 4, 5 x 1.1 to 6.
        {5 * 0.9f, 4},
        {5 * 1.1f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value);
        // All three functions have to agree on each row. The comparison treats -0 and 0 as equal,
        // so the sign of zero is checked after the loop.
        EXPECT_EQ(Mathf::Round(c.value), c.expected);
        EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.expected));
        EXPECT_EQ(Mathf::RoundHalfEven(static_cast<double>(c.value)),
                  static_cast<double>(c.expected));
    }
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.5f)));
    EXPECT_TRUE(std::signbit(Mathf::Round(-0.2f)));
    // At this size doubles are 1 apart, so adding 0.5 would already spoil an odd integer; it must
    // come back unchanged.
    EXPECT_EQ(Mathf::RoundHalfEven(4503599627370497.0), 4503599627370497.0);  // 2^52 + 1
    EXPECT_EQ(Mathf::RoundHalfEven(1234567.5), 1234568.0);
    EXPECT_TRUE(std::isnan(Mathf::Round(NAN)));
    EXPECT_EQ(Mathf::Round(Mathf::Infinity), Mathf::Infinity);
}

TEST(MathfAngles, WrapAndTakeTheShortWayRound) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // DeltaAngle reports a half turn as +180, also from 540. LerpAngle adds the short difference
    // to its start without wrapping, 350 + 0.5 x 20 = 360, and clamps t, so t = 3 stops at 370.
    // MoveTowardsAngle, once in reach, returns the target as given, 10. PingPong(3, 2) runs up to
    // 2 and then one back to 1.
    const Case cases[] = {
        {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
        {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
        {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0, 180), 180},
        {"DeltaAngle(0, 540)", Mathf::DeltaAngle(0, 540), 180},
        {"DeltaAngle(-720, 90)", Mathf::DeltaAngle(-720, 90), 90},
        {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
        {"LerpAngle(350, 10, 3)", Mathf::LerpAngle(350, 10, 3), 370},
        {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
        {"MoveTowardsAngle(350, 10, 50)", Mathf::MoveTowardsAngle(350, 10, 50), 10},
        {"Repeat(-1, 360)", Mathf::Repeat(-1, 360), 359},
        {"Repeat(725, 360)", Mathf::Repeat(725, 360), 5},
        {"PingPong(3, 2)", Mathf::PingPong(3, 2), 1},
        {"PingPong(5, 2)", Mathf::PingPong(5, 2), 1},
        {"PingPong(-0.5, 2)", Mathf::PingPong(-0.5f, 2), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.actual, c.expected, 1e-4f);
    }
}

TEST(MathfInterpolation, ClampsWhereTheNameSaysSo) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // InverseLerp works with the ends swapped, (3.5 - 4) / (2 - 4) = 0.25, and gives 0 for equal
    // ends, where the formula would divide by zero. Sign counts both zeros as positive.
    const Case cases[] = {
        {"Lerp(2, 4, 1.5)", Mathf::Lerp(2, 4, 1.5f), 4},
        {"Lerp(2, 4, -1)", Mathf::Lerp(2, 4, -1), 2},
        {"LerpUnclamped(2, 4, 1.5)", Mathf::LerpUnclamped(2, 4, 1.5f), 5},
        {"InverseLerp(2, 4, 3)", Mathf::InverseLerp(2, 4, 3), 0.5f},
        {"InverseLerp(2, 4, 9)", Mathf::InverseLerp(2, 4, 9), 1},
        {"InverseLerp(4, 2, 3.5)", Mathf::InverseLerp(4, 2, 3.5f), 0.25f},
        {"InverseLerp(3, 3, 3)", Mathf::InverseLerp(3, 3, 3), 0},
        {"MoveTowards(1, 5, 1.5)", Mathf::MoveTowards(1, 5, 1.5f), 2.5f},
        {"MoveTowards(1, -5, 100)", Mathf::MoveTowards(1, -5, 100), -5},
        {"Clamp01(1.2)", Mathf::Clamp01(1.2f), 1},
        {"Sign(0)", Mathf::Sign(0), 1},
        {"Sign(-0)", Mathf::Sign(-0.0f), 1},
        {"Sign(-3)", Mathf::Sign(-3), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
    // Integer calls stay integers; one float argument makes the whole call a float one.
    static_assert(std::is_same_v<decltype(Mathf::Max(0, 3)), int>);
    // Checked while compiling: with an int result, Clamp(0.5f, 0, 1) would lose its fraction.
    static_assert(std::is_same_v<decltype(Mathf::Clamp(0.5f, 0, 1)), float>);
    EXPECT_EQ(Mathf::Max(0, -2.5f), 0.0f);
    EXPECT_EQ(Mathf::Min(1, 0.5f), 0.5f);
    EXPECT_EQ(Mathf::Clamp(0.25f, 0, 1), 0.25f);
    EXPECT_EQ(Mathf::Abs(-0.25), 0.25f);
    EXPECT_EQ(Mathf::Abs(-4), 4);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // The tolerance grows with the values: a gap of 0.5 counts as equal at a million, while 0.0001
    // does not at 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
}

TEST(MathfSmoothDamp, ReachesTheTargetWithoutPassingIt) {
    struct Case {
        float current;
        float target;
        float smooth_time;
        float max_speed;
    };
    const Case cases[] = {
        {0, 10, 0.3f, Mathf::Infinity},
        {10, -2, 0.1f, Mathf::Infinity},
        {0, 100, 0.5f, 5},  // capped: takes long, never faster than 5 per second
        {3, 3, 0.2f, Mathf::Infinity},
        {0, 1, 0, Mathf::Infinity},  // zero smooth time still moves
    };
    // Each case runs for 1800 frames, 30 seconds of game time; the capped one needs at least 100 /
    // 5 = 20 seconds.
    const float dt = 1.0f / 60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        float current = c.current;
        float velocity = 0;
        // Multiplying by the direction lets one check cover both rising and falling cases.
        const float direction = Mathf::Sign(c.target - c.current);
        for (int frame = 0; frame < 60 * 30; ++frame) {
            // SmoothDamp carries its speed in velocity, so the same variable has to live across
            // the frames of a case.
            const float next =
                Mathf::SmoothDamp(current, c.target, velocity, c.smooth_time, c.max_speed, dt);
            ASSERT_GE((c.target - next) * direction, 0.0f) << "passed the target";
            // With an infinite top speed this bound is infinite and limits nothing; the capped
            // case may move 5 / 60 per frame, plus a little for rounding.
            ASSERT_LE(std::abs(next - current), c.max_speed * dt * 1.001f);
            current = next;
        }
        EXPECT_NEAR(current, c.target, 1e-3f);
    }

    // Paused (no time passes): nothing moves, the carried velocity is kept.
    float velocity = 4;
    // With a time step of 0, a velocity worked out as distance over time would divide by zero;
    // starting on the target makes that 0 / 0, the NaN looked for below.
    EXPECT_EQ(Mathf::SmoothDamp(1, 10, velocity, 0.3f, 0), 1);
    EXPECT_EQ(velocity, 4);
    velocity = 4;
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 0.3f, 0), 10);
    EXPECT_FALSE(std::isnan(velocity));
}

}  // namespace
}  // namespace engine
