// Vector equality, the left-handed cross product and the vector interpolators.
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestSupport.h"

namespace engine {
namespace {

using pelagic_test::VecNear;

TEST(VectorEquality, SquaredDistanceBelowOneTenBillionth) {
    struct Case {
        Vector3 offset;
        bool equal;
    };
    // The limit is a distance of 1e-5, squared to 1e-10. Three components of 0.6e-5 sum to
    // 1.08e-10 and differ; three of 0.5e-5 sum to 0.75e-10 and count as equal.
    const Case cases[] = {
        {{0, 0, 0}, true},
        {{0.9e-5f, 0, 0}, true},
        {{0, -0.9e-5f, 0}, true},
        {{1.1e-5f, 0, 0}, false},
        {{0, 0, -1.1e-5f}, false},
        // Each component alone would pass; together they are too far apart.
        {{0.6e-5f, 0.6e-5f, 0.6e-5f}, false},
        {{0.5e-5f, 0.5e-5f, 0.5e-5f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset);
        // Offsetting from zero keeps these tiny values intact; added to a large coordinate they
        // would be rounded away.
        EXPECT_EQ(Vector3::zero + c.offset == Vector3::zero, c.equal);
        EXPECT_EQ(Vector3::zero + c.offset != Vector3::zero, !c.equal);
    }
    EXPECT_EQ(Vector2(0.9e-5f, 0), Vector2::zero);
    EXPECT_NE(Vector2(0.8e-5f, -0.8e-5f), Vector2::zero);
}

TEST(VectorConventions, CrossAndSignedAngleMatchRotations) {
    // Operand order matters: swapping the two vectors flips the sign of the result.
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90);

    // Turning by the signed angle about the axis lands on the target.
    const Vector3 axis = Vector3(0.2f, 1, -0.3f).normalized();
    const Vector3 froms[] = {{1, 0, 0}, {0, 0, 1}, {-1, 0.5f, 2}};
    const Vector3 tos[] = {{0, 0, -1}, {-1, 0, 0.1f}, {3, 0, 1}};
    for (const Vector3& from_raw : froms) {
        for (const Vector3& to_raw : tos) {
            // Turning about the axis cannot change the part of a vector along it, so that part is
            // removed first; otherwise no turn might carry one vector onto the other.
            const Vector3 from = Vector3::ProjectOnPlane(from_raw, axis).normalized();
            const Vector3 to = Vector3::ProjectOnPlane(to_raw, axis).normalized();
            SCOPED_TRACE(::testing::Message() << from << " -> " << to);
            const float angle = Vector3::SignedAngle(from, to, axis);
            // This ties the sign of SignedAngle to the turning sense of AngleAxis: if only one of
            // them flipped, the result would miss the target.
            EXPECT_TRUE(VecNear(Quaternion::AngleAxis(angle, axis) * from, to));
        }
    }
}

TEST(VectorAngle, UnsignedDegreesAndZeroForZeroVectors) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right * 5), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180);
    // The cosine here is only 5e-7 below 1, about eight float steps, so an arc cosine of a float
    // dot product would miss this tolerance.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3(0, 0.001f, 1)), 0.0573f, 1e-4f);
    // A zero vector has no direction; the result must be 0, not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, Vector2(-1, -1)), 135);
}

TEST(VectorInterpolation, LerpAndSlerpClampT) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(-3, 0, 7);
    EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 2), b);
    // A quarter of the way: 1 - 1, 2 - 0.5 and 3 + 1. Unclamped at t = 2, the next check goes a
    // full b - a beyond b.
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(0, 1.5f, 4));
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), Vector3(-7, -2, 11));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 3), Vector2(2, 4));

    // Slerp turns the direction on the great circle and blends the lengths.
    const float h = std::sqrt(0.5f);
    // Halfway through the quarter turn is 45 degrees, where both components are h, and the lengths
    // 1 and 2 blend to 1.5.
    EXPECT_TRUE(VecNear(Vector3::Slerp(Vector3::forward, Vector3::right * 2, 0.5f),
                        Vector3(h, 0, h) * 1.5f));
    EXPECT_TRUE(
        VecNear(Vector3::Slerp(Vector3::forward, Vector3::right * 2, 7), Vector3::right * 2));
    EXPECT_TRUE(VecNear(Vector3::Slerp(Vector3::forward, Vector3::right, -1), Vector3::forward));
    // Opposite directions do not fix a plane to turn in, so only the length and the right angle to
    // the start are checked, not a particular vector.
    const Vector3 half_turn = Vector3::Slerp(Vector3::forward, Vector3::back, 0.5f);
    EXPECT_NEAR(half_turn.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half_turn, Vector3::forward), 0.0f, 1e-5f);
}

TEST(VectorTowards, MoveAndRotateNeverOvershoot) {
    // The target is 5 away, so a step of 1 covers a fifth of (3, 4, 0).
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {3, 4, 0}, 1), Vector3(0.6f, 0.8f, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, {3, 4, 0}, 50), Vector3(3, 4, 0));
    // Already at the target there is no direction to move in, and the point must come back
    // unchanged.
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, 1), Vector2(1, 1));

    const float h = std::sqrt(0.5f);
    // The two limits act separately: the angle stops at 45 of the 90 degrees, while the length
    // grows by 0.5 from 1 towards 3.
    EXPECT_TRUE(
        VecNear(Vector3::RotateTowards(Vector3::forward, Vector3::right * 3, Mathf::PI / 4, 0.5f),
                Vector3(h, 0, h) * 1.5f));
    EXPECT_TRUE(VecNear(Vector3::RotateTowards(Vector3::forward, Vector3::right * 3, 10, 10),
                        Vector3::right * 3));
    // Any turning plane is acceptable for opposite vectors, so only the angle turned is checked,
    // converted from radians to degrees.
    const Vector3 from_behind = Vector3::RotateTowards(Vector3::forward, Vector3::back, 0.1f, 0);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, from_behind), 0.1f * Mathf::Rad2Deg, 1e-3f);
}

TEST(VectorSmoothDamp, ApproachesWithoutPassingAndStandsStillWhenPaused) {
    const Vector3 target(10, 0, -5);
    Vector3 current = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    float last_distance = Vector3::Distance(current, target);
    for (int frame = 0; frame < 200; ++frame) {
        // The same velocity variable goes into every call, because the smoothing carries its speed
        // from frame to frame.
        const Vector3 next = Vector3::SmoothDamp(current, target, velocity, 0.3f, 20, 0.02f);
        EXPECT_LE(Vector3::Distance(next, current), 20 * 0.02f + 1e-4f);  // speed cap
        current = next;
        const float distance = Vector3::Distance(current, target);
        EXPECT_LE(distance, last_distance);
        // The path starts at zero, so target is also the direction of travel, and this dot product
        // turns negative once the point has passed it.
        EXPECT_GE(Vector3::Dot(target - current, target), -1e-5f);  // never past the target
        last_distance = distance;
    }
    // 200 frames of 0.02 make 4 seconds, over thirteen times the 0.3 smoothing time.
    EXPECT_TRUE(VecNear(current, target, 1e-3f));

    Vector3 paused_velocity(1, 2, 3);
    // A zero time step must leave both position and velocity as they were.
    EXPECT_EQ(Vector3::SmoothDamp({1, 1, 1}, target, paused_velocity, 0.3f, 0), Vector3(1, 1, 1));
    EXPECT_EQ(paused_velocity, Vector3(1, 2, 3));
}

TEST(VectorHelpers, ProjectReflectClampAndConversions) {
    // The vector projected onto need not be unit length: the dot product 10 over the squared
    // length 25, times 5, gives 2.
    EXPECT_EQ(Vector3::Project({1, 2, 3}, {0, 5, 0}), Vector3(0, 2, 0));
    EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 6, 8}, 5), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 0.6f, 0.8f}, 5), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector2::ClampMagnitude({6, 8}, 5), Vector2(3, 4));
    // Too short to give a reliable direction, this vector normalizes to zero rather than to (1, 0,
    // 0).
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero);
    EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
}

}  // namespace
}  // namespace engine
