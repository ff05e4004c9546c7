// Rotation conventions of the world and the quaternion operations built on them.
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestSupport.h"

namespace engine {
namespace {

using pelagic_test::AnglesNear;
using pelagic_test::SameRotation;
using pelagic_test::VecNear;

TEST(RotationConventions, PositiveAnglesTurnForwardRightForwardDownAndRightUp) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Each row makes a quarter turn and so fixes a sign: if a rotation went the other way, the
    // result would be the opposite direction.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},  // yaw right
        {{90, 0, 0}, Vector3::forward, Vector3::down},   // pitch nose down
        {{0, 0, 90}, Vector3::right, Vector3::up},       // roll
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{90, 0, 0}, Vector3::up, Vector3::forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler << " * " << c.input);
        EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.input, c.expected, 1e-6f));
        EXPECT_EQ(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(RotationConventions, EulerAppliesZThenXThenY) {
    const Quaternion yaw = Quaternion::AngleAxis(45, Vector3::up);
    const Quaternion pitch = Quaternion::AngleAxis(30, Vector3::right);
    const Quaternion roll = Quaternion::AngleAxis(60, Vector3::forward);
    // In a product the rightmost factor acts first, so yaw * pitch * roll turns about z, then x,
    // then y. The reversed product has to differ by more than a degree, which shows that these
    // angles do tell the orders apart.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 45, 60), yaw * pitch * roll, 1e-3f));
    EXPECT_FALSE(SameRotation(Quaternion::Euler(30, 45, 60), roll * pitch * yaw, 1.0f));

    // `a * b` rotates by b first: pitch down, then yaw right, sends forward down-and-right...
    const Quaternion down_then_right = Quaternion::Euler(0, 90, 0) * Quaternion::Euler(45, 0, 0);
    // Pitching 45 degrees takes forward to (0, -h, h); yawing 90 then carries the z part over to
    // x, which gives (h, -h, 0).
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(VecNear(down_then_right * Vector3::forward, Vector3(h, -h, 0)));
    // ...and composing is the same as rotating twice.
    const Vector3 v(0.3f, -1.2f, 2.5f);
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 75, 5);
    EXPECT_TRUE(VecNear((a * b) * v, a * (b * v)));
}

TEST(QuaternionEulerAngles, ReadBackInZeroTo360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    // Pitch comes back within 90 degrees of level, so 120 reads as 60 with y and z turned by 180.
    // Looking straight down, y and z merge as 30 - 20 = 10; straight up, as 30 + 20 = 50.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{10, 370, -10}, {10, 10, 350}},
        {{-80, -170, 179}, {280, 190, 179}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch past the vertical reads as turned round
        // Straight down or up: y and z turn about the same axis, z reads 0.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Euler" << c.euler);
        const Quaternion q = Quaternion::Euler(c.euler);
        const Vector3 angles = q.eulerAngles();
        EXPECT_TRUE(AnglesNear(angles, c.expected, 2e-3f));
        // AnglesNear ignores whole turns and would take -30 for 330, so the range is checked on
        // its own.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q));
    }
}

TEST(QuaternionLookRotation, FacesTheDirectionAndKeepsUpInItsPlane) {
    const Vector3 directions[] = {
        Vector3::forward,    Vector3::right, Vector3::back,  Vector3::left,  {1, 1, 1},
        {0.3f, -0.5f, 0.8f}, {0.01f, 1, 0},  {0, -1, 0.02f}, {-4, 0.5f, -3},
    };
    for (const Vector3& d : directions) {
        SCOPED_TRACE(::testing::Message() << "direction " << d);
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(q * Vector3::forward, d.normalized()));
        const Vector3 up = q * Vector3::up;
        // The cross product is normal to the plane through d and world up; a zero dot product puts
        // the rotated up in that plane, so there is no roll. An upside-down result would pass this
        // too, hence the next check.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(d, Vector3::up).normalized()), 0.0f, 1e-4f);
        EXPECT_GT(up.y, 0.0f);  // not upside down
        EXPECT_TRUE(VecNear(q * Vector3::right, Vector3::Cross(Vector3::up, d).normalized()));
    }
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0)));
    // The given up is not perpendicular to forward. The part of (0, 0, 1) at right angles to (1,
    // 0, 1) is (-0.5, 0, 0.5), the direction in which a roll of 90 and a yaw of 45 send up.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 1}, Vector3::forward),
                             Quaternion::Euler(0, 45, 90)));
}

TEST(QuaternionLookRotation, DegenerateInputsStillGiveValidRotations) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    // Straight down along world up: pitched nose down, as Euler(90, 0, 0).
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0)));
    // With forward and up parallel, or up zero, the roll is undefined; the test asks for a unit
    // rotation that faces forward and leaves the roll open.
    const Vector3 parallel[][2] = {
        {Vector3::up, Vector3::up},           {{0, 5, 0}, Vector3::down},
        {Vector3::forward, Vector3::forward}, {{1, 2, 3}, {2, 4, 6}},
        {{1, 2, 3}, Vector3::zero},
    };
    for (const auto& [forward, up] : parallel) {
        SCOPED_TRACE(::testing::Message() << "forward " << forward << " up " << up);
        const Quaternion q = Quaternion::LookRotation(forward, up);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(q * Vector3::forward, forward.normalized()));
    }
}

TEST(QuaternionFromToRotation, TurnsOneDirectionOntoAnother) {
    // For opposite directions the cross product is zero and gives no axis, so some perpendicular
    // axis has to be chosen; the test accepts whichever turns one onto the other.
    const Vector3 pairs[][2] = {
        {Vector3::forward, Vector3::right}, {{1, 2, 3}, {-3, 0.5f, 2}},
        {Vector3::up, {0, 10, 0}},          // same direction
        {Vector3::forward, Vector3::back},  // opposite
        {{1, 1, 0}, {-2, -2, 0}},           {Vector3::right, Vector3::left},
    };
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(::testing::Message() << from << " -> " << to);
        const Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(q * from.normalized(), to.normalized()));
        // The turn must be no larger than the angle between the two directions, which rules out an
        // added twist about the target.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(from, to), 1e-2f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionInterpolation, SlerpAndLerpGoTheShortWayAndClampT) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    const Quaternion b_negated{-b.x, -b.y, -b.z, -b.w};  // the same rotation
    struct Case {
        float t;
        Quaternion expected;
    };
    const Case cases[] = {
        {0.5f, Quaternion::Euler(0, 45, 0)},
        {0.25f, Quaternion::Euler(0, 22.5f, 0)},
        {-1.0f, a},
        {0.0f, a},
        {1.0f, b},
        {2.0f, b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << c.t);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, c.t), c.expected));
        // The dot product of a and b_negated is negative. Blending them as they stand would go the
        // long way round, 270 degrees, and put the half-way point at -135 instead of 45.
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b_negated, c.t), c.expected));
        // Lerp differs from Slerp in speed only, so it agrees at the ends and half-way.
        if (c.t <= 0 || c.t >= 0.5f) {
            // At t = 0.25 Lerp lags behind, at about 21.6 degrees where Slerp has 22.5, so that
            // row is left out.
            EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, c.t), c.expected));
            EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b_negated, c.t), c.expected));
        }
    }
    const Quaternion lerped = Quaternion::Lerp(a, b, 0.3f);
    // A plain blend at 0.3 would have a squared length of about 0.88, so Lerp has to normalise its
    // result.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -45, 0)));
}

TEST(QuaternionRotateTowards, StepsByAtMostTheGivenDegrees) {
    const Quaternion from = Quaternion::Euler(0, 0, 0);
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200), to));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(to, to, 5), to));

    // Small steps every frame must arrive: the angle stays exact below a degree.
    Quaternion q = Quaternion::Euler(10, -60, 5);
    const Quaternion target = Quaternion::Euler(-20, 100, 0);
    int steps = 0;
    // The loop waits for an angle of exactly 0. Two rotations are at most 180 degrees apart, 3600
    // steps of 0.05, so reaching the cap of 10000 means the steps have stalled.
    while (Quaternion::Angle(q, target) > 0.0f && steps < 10000) {
        q = Quaternion::RotateTowards(q, target, 0.05f);
        ++steps;
    }
    EXPECT_LT(steps, 10000);
    // An angle taken from the arc cosine of a float dot product would read 0 here: the cosine of
    // the half angle, 0.005 degrees, is about 1 - 3.8e-9 and rounds to 1.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 0.01f, 0)), 0.01f,
                1e-4f);
}

TEST(QuaternionIdentity, NegatedAndInverseCompareAsRotations) {
    const Quaternion q = Quaternion::Euler(25, -130, 70);
    // Equality is by rotation, so q equals its negative, while one degree of yaw, as below, is
    // enough to be unequal.
    EXPECT_EQ(q, (Quaternion{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
    EXPECT_NE(q, Quaternion::Euler(25, -129, 70));
    EXPECT_TRUE(VecNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3)));
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
    // Scaled to unit length this is (0, h, 0, h) with h = sqrt(0.5), the sine and cosine of half
    // of 90 degrees.
    EXPECT_EQ((Quaternion{0, 2, 0, 2}).normalized(), Quaternion::Euler(0, 90, 0));
}

TEST(QuaternionGlm, ConversionKeepsComponents) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const glm::quat g = ToGlm(q);
    // glm's constructor takes w first by default, while Quaternion lists it last, so x and w
    // reveal a copy made by position. They are compared directly because == would also accept the
    // negated quaternion.
    EXPECT_EQ(g.x, q.x);
    EXPECT_EQ(g.w, q.w);
    EXPECT_EQ(FromGlm(g), q);
    EXPECT_EQ(FromGlm(ToGlm(Vector3(1, 2, 3))), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine
