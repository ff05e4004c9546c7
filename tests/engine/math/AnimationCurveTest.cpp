// Keyframed curves: Hermite segments between keys, held ends, keys kept in time order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurveEvaluate, HermiteBetweenKeysAndHeldEnds) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        AnimationCurve curve;
        float t;
        float expected;
    };
    // A key lists time, value, in-tangent and out-tangent; the last two are 0 when left out, which
    // makes the curve flat at that key.
    const AnimationCurve slope_one({{0, 0, 1, 1}, {2, 2, 1, 1}});
    const AnimationCurve flat({{0, 2}, {4, 6}});
    // The left key's in-tangent and the right key's out-tangent must not matter.
    const AnimationCurve tangents({{0, 0, -5, 2}, {1, 1, 0, 7}});
    // The same tangents over a segment of length 2: half-way, the out-tangent adds 0.125 x 2 x 2 =
    // 0.5 to the 0.5 from the values, giving 1, where the length-1 curve above gives 0.25 + 0.5 =
    // 0.75.
    const AnimationCurve tangents_long({{0, 0, -5, 2}, {2, 1, 0, 7}});
    const AnimationCurve hill({{0, 0}, {1, 10}, {2, 0}});
    // An infinite tangent would turn the Hermite sum into infinity or NaN, so the segment has to
    // act as a step: 1 until the key at t = 1.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5}});
    // Linear with equal times has no length to divide by and reads its first value, 3, even after
    // that time. A NaN time is neither before nor after a key, since both comparisons are false,
    // yet it must still give a usable value.
    const Case cases[] = {
        {"slope 1 at 0.5", slope_one, 0.5f, 0.5f},
        {"slope 1 at 1", slope_one, 1, 1},
        {"slope 1 at 1.75", slope_one, 1.75f, 1.75f},
        {"before the first key", slope_one, -3, 0},
        {"after the last key", slope_one, 10, 2},
        {"flat tangents, midpoint is the average", flat, 2, 4},
        {"flat tangents, ease near the start", flat, 0.4f, 2 + 4 * (3 * 0.01f - 2 * 0.001f)},
        {"out-tangent 2 at 0.5", tangents, 0.5f, 0.75f},
        {"tangents scale with the segment's length", tangents_long, 1, 1},
        {"second segment of three", hill, 1.5f, 5},
        {"first segment of three", hill, 0.5f, 5},
        {"on the middle key", hill, 1, 10},
        {"infinite tangent holds the left value", step, 0.99f, 1},
        {"Linear", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1},
        {"Linear, held after", AnimationCurve::Linear(0, 0, 2, 4), 3, 4},
        {"Linear with one time", AnimationCurve::Linear(1, 3, 1, 9), 5, 3},
        {"Constant", AnimationCurve::Constant(0, 1, 3), 0.7f, 3},
        {"EaseInOut midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"EaseInOut slow start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.1f, 0.028f},
        {"no keys", AnimationCurve(), 0.5f, 0},
        {"one key", AnimationCurve({{3, 7}}), -100, 7},
        {"NaN time reads the first value", slope_one, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveKeys, StayInTimeOrder) {
    // The constructor sorts the keys; the value 10 below picks out the key given last, at t = 1.
    const AnimationCurve unsorted({{2, 0}, {0, 0}, {1, 10}});
    ASSERT_EQ(unsorted.length(), 3);
    EXPECT_EQ(unsorted.keys[0].time, 0);
    EXPECT_EQ(unsorted.keys[1].value, 10);
    EXPECT_FLOAT_EQ(unsorted.Evaluate(0.5f), 5);

    // Two keys at t = 1 make a jump: the curve climbs to 10 before it and falls from 20 after it.
    AnimationCurve added;
    added.AddKey(2, 0);
    added.AddKey(0, 0);
    added.AddKey(1, 10);
    added.AddKey(1, 20);  // same time: goes after the existing key
    ASSERT_EQ(added.length(), 4);
    EXPECT_EQ(added.keys[0].time, 0);
    EXPECT_EQ(added.keys[1].value, 10);
    EXPECT_EQ(added.keys[2].value, 20);
    EXPECT_EQ(added.keys[3].time, 2);
    EXPECT_FLOAT_EQ(added.Evaluate(0.5f), 5);   // toward the first key at t = 1
    EXPECT_FLOAT_EQ(added.Evaluate(1.5f), 10);  // from the second
}

}  // namespace
}  // namespace engine
