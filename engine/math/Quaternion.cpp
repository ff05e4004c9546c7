/*
 * Builds, blends, measures and reads back rotations held as float quaternions. The builders and
 * Slerp widen their input to double, compute there and finish in FromD, which normalises and
 * narrows once; Inverse, Lerp, Normalize and ToAngleAxis work in float. Input too short to give a
 * direction yields the identity, or zero angles from eulerAngles. Since q and -q are the same
 * rotation, the blends flip one input when needed to take the shorter way. Euler and eulerAngles
 * share one rotation order and have to change together.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Intermediate results are kept in double so that chains (Euler -> quaternion -> Euler) come
// back to the authored degrees.
struct DQuat {
    double x = 0, y = 0, z = 0, w = 1;
};

struct DVec {
    double x = 0, y = 0, z = 0;
};

DQuat Mul(const DQuat& a, const DQuat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

DQuat ToD(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// Normalises in double before narrowing, so callers may pass unnormalised results such as the one
// from FromToD. A length near zero becomes the identity instead of a division by zero.
Quaternion FromD(const DQuat& q) {
    double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len < 1e-30)
        return Quaternion::identity;
    return {static_cast<float>(q.x / len), static_cast<float>(q.y / len),
            static_cast<float>(q.z / len), static_cast<float>(q.w / len)};
}

DVec ToD(const Vector3& v) {
    return {v.x, v.y, v.z};
}
double Dot(const DVec& a, const DVec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
DVec Cross(const DVec& a, const DVec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const DVec& v) {
    return std::sqrt(Dot(v, v));
}
DVec Scaled(const DVec& v, double s) {
    return {v.x * s, v.y * s, v.z * s};
}

// Unit vector at right angles to the unit vector v.
DVec AnyPerpendicular(const DVec& v) {
    // Picks an axis that v is not close to, so the cross product cannot vanish: its length stays
    // above about 0.43 in either case.
    DVec axis = std::abs(v.x) < 0.9 ? DVec{1, 0, 0} : DVec{0, 1, 0};
    DVec p = Cross(v, axis);
    return Scaled(p, 1.0 / Length(p));
}

DQuat AxisAngleD(double radians, const DVec& unit_axis) {
    // A quaternion carries half the angle: 90 degrees about y gives y = w = sin 45 = 0.707.
    double s = std::sin(radians * 0.5);
    return {unit_axis.x * s, unit_axis.y * s, unit_axis.z * s, std::cos(radians * 0.5)};
}

DQuat FromToD(const DVec& from_unit, const DVec& to_unit) {
    double d = Dot(from_unit, to_unit);
    // For opposite vectors the cross product and 1 + d both go to zero and the axis is lost. Any
    // perpendicular axis will do for the half turn, which has w = 0.
    if (d < -1.0 + 1e-9) {
        DVec axis = AnyPerpendicular(from_unit);
        return {axis.x, axis.y, axis.z, 0.0};
    }
    DVec c = Cross(from_unit, to_unit);
    // From forward to right, d = 0 and c = (0, 1, 0), so (0, 1, 0, 1) normalises to a yaw of 90
    // degrees.
    return {c.x, c.y, c.z, 1.0 + d};  // half-way quaternion, normalised by the caller
}

// Rotation whose matrix has the unit, orthogonal columns r, u, f.
DQuat FromBasis(const DVec& r, const DVec& u, const DVec& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    // Each branch takes one component from the diagonal, with s four times that component, and
    // divides by s for the others. Choosing by the trace and the largest diagonal entry keeps s
    // well away from zero. A half turn about y has trace -1 and m11 = 1, so it takes the third
    // branch with s = 4 and y = 1.
    const double trace = m00 + m11 + m22;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        return {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    }
    if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        return {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    }
    if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        return {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    }
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    return {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
}

// Degrees wrapped into [0, 360).
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    float f = static_cast<float>(d);
    // A tiny negative angle such as -1e-9 becomes just under 360 in double but rounds to 360 as a
    // float, which would break the half-open range.
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const DQuat qx = AxisAngleD(x * kDeg2Rad, {1, 0, 0});
    const DQuat qy = AxisAngleD(y * kDeg2Rad, {0, 1, 0});
    const DQuat qz = AxisAngleD(z * kDeg2Rad, {0, 0, 1});
    // Read from right to left: z is applied first, then x, then y. Reordering these products would
    // change the meaning of every set of angles passed in.
    return FromD(Mul(qy, Mul(qx, qz)));
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    DVec a = ToD(axis);
    double len = Length(a);
    // The axis may have any length, but one near zero has no direction to turn about.
    if (len < 1e-12)
        return identity;
    return FromD(AxisAngleD(degrees * kDeg2Rad, Scaled(a, 1.0 / len)));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    DVec f = ToD(forward);
    double f_len = Length(f);
    if (f_len < 1e-12)
        return identity;
    f = Scaled(f, 1.0 / f_len);
    // Up cross forward gives right in this left-handed frame: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    // Swapping the operands would mirror the basis.
    DVec r = Cross(ToD(up), f);
    double r_len = Length(r);
    // r_len is up_len times the sine of the angle between up and forward, so comparing the two
    // tests the angle whatever the length of up.
    double up_len = Length(ToD(up));
    // Parallel (or zero) up: no plane to keep up in.
    if (r_len <= 1e-6 * up_len || up_len < 1e-12)
        return FromD(FromToD({0, 0, 1}, f));
    r = Scaled(r, 1.0 / r_len);
    // Already a unit vector, since f and r are unit and perpendicular. It replaces the caller's
    // up, so forward is met exactly and up only as nearly as that allows.
    DVec u = Cross(f, r);
    return FromD(FromBasis(r, u, f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    DVec a = ToD(from);
    DVec b = ToD(to);
    double la = Length(a);
    double lb = Length(b);
    if (la < 1e-12 || lb < 1e-12)
        return identity;
    return FromD(FromToD(Scaled(a, 1.0 / la), Scaled(b, 1.0 / lb)));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // The conjugate over the squared length inverts quaternions that are not unit length too. The
    // negated test also sends NaN to the identity.
    float sqr = Dot(q, q);
    if (!(sqr > 0.0f))
        return identity;
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    DQuat qa = ToD(a);
    DQuat qb = ToD(b);
    double d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    if (d < 0.0) {  // the short way round
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    double wa;
    double wb;
    // Close to parallel, sin(theta) nears zero and the division below loses precision. Linear
    // weights are nearly the same there, and FromD restores the length.
    if (d > 0.9999) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(std::min(d, 1.0));
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return FromD({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                  qa.w * wa + qb.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Blends the components directly, so unlike Slerp the turning speed is not constant in t.
    // Flipping b when the dot product is negative takes the short way round.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Normalize(
        {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float max_degrees_delta) {
    float angle = Angle(from, to);
    // Avoids dividing by a zero angle below.
    if (angle == 0.0f)
        return to;
    // The share of the turn allowed in this step: 90 degrees apart with a limit of 30 gives t =
    // 1/3. The cap at 1 prevents overshoot, while a negative limit gives a negative t and turns
    // away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, max_degrees_delta / angle));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation conj(a) * b; atan2 stays exact for small angles where acos does not.
    DQuat d = Mul({-double(a.x), -double(a.y), -double(a.z), double(a.w)}, ToD(b));
    // v and d.w both scale with the input lengths, so their ratio gives the angle without
    // normalising. Taking the absolute value of w treats q and -q alike and keeps the result in
    // 0..180.
    double v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return static_cast<float>(2.0 * std::atan2(v, std::abs(d.w)) * kRad2Deg);
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float len = std::sqrt(Dot(q, q));
    if (len < 1e-12f)
        return identity;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

Vector3 Quaternion::eulerAngles() const {
    DQuat q = ToD(*this);
    double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (len < 1e-30)
        return Vector3::zero;
    q = {q.x / len, q.y / len, q.z / len, q.w / len};
    // Rotation matrix entries; R = Ry * Rx * Rz gives
    //   m12 = -sin x, (m02, m22) = cos x (sin y, cos y), (m10, m11) = cos x (sin z, cos z).
    const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
    const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
    const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
    const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
    // Taken as non-negative, so pitch is solved within -90..90 before wrapping. Euler(100, 0, 0)
    // therefore reads back as about (80, 180, 180), the same rotation in other angles.
    const double cos_x = std::sqrt(m02 * m02 + m22 * m22);
    double ex = std::atan2(-m12, cos_x);
    double ey;
    double ez;
    if (cos_x > 1e-5) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: y and z turn about the same axis; give it all to y.
        ez = 0.0;
        // With z fixed at 0, m00 = cos y and m20 = -sin y. Euler(90, 50, 20) comes back as about
        // (90, 30, 0).
        ey = std::atan2(-m20, m00);
    }
    return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the sign with w >= 0 keeps the angle within 0..180: 270 degrees about up is
    // reported as 90 about down.
    if (q.w < 0.0f)
        q = {-q.x, -q.y, -q.z, -q.w};
    float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    // Without a rotation there is no axis to recover, so a fixed unit vector avoids dividing by
    // zero.
    axis = s > 1e-7f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right;
}

}  // namespace engine
