/*
 * Turns, projects and eases vectors. Slerp and RotateTowards split each vector into a length and a
 * unit direction, treat the two separately, and rebuild the result from the start direction and a
 * perpendicular to it in the plane of the turn. Inputs too short to have a direction fall back to
 * straight-line movement. SmoothDamp keeps its state in the caller's velocity, so the same
 * variable must be passed back on every step.
 */
#include "engine/math/Vector3.h"

namespace engine {
namespace {

// Below this length a vector has no usable direction.
constexpr float kMinDirectionLength = 1e-6f;

// Some unit vector at right angles to the unit vector v (for turning through 180 degrees, where
// every plane through v is equally short). Prefers turning over the top for horizontal v.
Vector3 AnyPerpendicular(const Vector3& v) {
    // Crossing with a nearly parallel axis would give almost zero, so a v close to the x axis uses
    // up instead. For v = forward the result is Cross(forward, right) = up.
    Vector3 axis = std::abs(v.x) < 0.9f ? Vector3::right : Vector3::up;
    return Vector3::Cross(v, axis).normalized();
}

// Unit vector in the plane of the unit vectors a and b, at right angles to a, on b's side.
Vector3 PerpendicularToward(const Vector3& a, const Vector3& b, float cos_angle) {
    Vector3 perp = b - a * cos_angle;
    // When a and b are parallel or opposite, nothing is left of b once its part along a is
    // removed, so any perpendicular will do.
    if (perp.sqrMagnitude() < 1e-12f)
        return AnyPerpendicular(a);
    return perp.normalized();
}

}  // namespace

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float max_distance) {
    Vector3 to = target - current;
    float dist = to.magnitude();
    // The zero test keeps a negative max_distance from reaching the division with dist = 0.
    if (dist <= max_distance || dist == 0.0f)
        return target;
    return current + to * (max_distance / dist);
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float len_a = a.magnitude();
    float len_b = b.magnitude();
    if (len_a < kMinDirectionLength || len_b < kMinDirectionLength)
        return LerpUnclamped(a, b, t);
    Vector3 dir_a = a / len_a;
    Vector3 dir_b = b / len_b;
    float len = len_a + (len_b - len_a) * t;
    float cos_angle = Mathf::Clamp(Dot(dir_a, dir_b), -1.0f, 1.0f);
    // atan2 of sine and cosine stays accurate near 0 and 180 degrees, where acos would lose small
    // angles.
    float angle = std::atan2(Cross(dir_a, dir_b).magnitude(), cos_angle);
    if (angle < 1e-5f)
        return LerpUnclamped(dir_a, dir_b, t).normalized() * len;
    Vector3 perp = PerpendicularToward(dir_a, dir_b, cos_angle);
    float turn = angle * t;
    return (dir_a * std::cos(turn) + perp * std::sin(turn)) * len;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target,
                               float max_radians_delta, float max_magnitude_delta) {
    float len_a = current.magnitude();
    float len_b = target.magnitude();
    if (len_a < kMinDirectionLength || len_b < kMinDirectionLength) {
        return MoveTowards(current, target, max_magnitude_delta);
    }
    Vector3 dir_a = current / len_a;
    Vector3 dir_b = target / len_b;
    float len = Mathf::MoveTowards(len_a, len_b, max_magnitude_delta);
    float cos_angle = Mathf::Clamp(Dot(dir_a, dir_b), -1.0f, 1.0f);
    float angle = std::atan2(Cross(dir_a, dir_b).magnitude(), cos_angle);
    if (angle <= max_radians_delta || angle < 1e-5f)
        return dir_b * len;
    Vector3 perp = PerpendicularToward(dir_a, dir_b, cos_angle);
    return (dir_a * std::cos(max_radians_delta) + perp * std::sin(max_radians_delta)) * len;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& on_normal) {
    float sqr = Dot(on_normal, on_normal);
    // Negated so that a NaN length also returns zero.
    if (!(sqr > Mathf::Epsilon))
        return zero;
    return on_normal * (Dot(v, on_normal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& plane_normal) {
    // A zero normal leaves v unchanged, as Project then returns zero.
    return v - Project(v, plane_normal);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smooth_time, float max_speed, float delta_time) {
    if (!(delta_time > 0.0f))
        return current;
    smooth_time = Mathf::Max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * delta_time;
    // Approximates exp(-x) without calling it: at x = 1 this is 1 / 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the offset is what limits the speed; an infinite max_speed leaves it whole.
    Vector3 change = ClampMagnitude(current - target, max_speed * smooth_time);
    Vector3 clamped_target = current - change;
    Vector3 temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    Vector3 result = clamped_target + (change + temp) * decay;
    // Arrived and would pass the real target: stop on it.
    if (Dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = zero;
    }
    return result;
}

}  // namespace engine
