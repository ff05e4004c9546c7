// Tolerant comparisons for the math tests, with readable failure messages.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Math.h"

namespace engine {

// The printers sit in namespace engine, that of the types they print, because gtest finds them
// through argument-dependent lookup; elsewhere a failure message could show raw bytes.
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

namespace pelagic_test {

inline ::testing::AssertionResult VecNear(const engine::Vector3& actual,
                                          const engine::Vector3& expected,
                                          float tolerance = 1e-4f) {
    // One distance for the whole vector, not a limit per component: being off by 1e-4 on two axes
    // is 1.41e-4 and fails at the default. A NaN distance fails too, since its comparison is
    // false.
    if (engine::Vector3::Distance(actual, expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual << " is not within " << tolerance << " of " << expected;
}

// Each component the same angle, modulo 360.
inline ::testing::AssertionResult AnglesNear(const engine::Vector3& actual,
                                             const engine::Vector3& expected,
                                             float tolerance = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // DeltaAngle takes the short way round, so 359.9995 and 0 are 0.0005 apart and pass. The
        // first component over the limit ends the check.
        if (std::abs(engine::Mathf::DeltaAngle(actual[i], expected[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << actual << " is not within " << tolerance << " degrees of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Same rotation (q and -q alike), within `degrees`.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual,
                                               const engine::Quaternion& expected,
                                               float degrees = 1e-2f) {
    // Kept in a variable so that the message can report how far off the rotation is, in degrees.
    float angle = engine::Quaternion::Angle(actual, expected);
    if (angle <= degrees)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is " << angle << " degrees from " << expected;
}

}  // namespace pelagic_test
