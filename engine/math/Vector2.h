// A 2D vector of floats: screen and UI positions, stick input, ground-plane offsets.
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/Assert.h"

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    float& operator[](int i) {
        PEL_ASSERT(i >= 0 && i < 2, "Vector2 index out of range");
        return i == 0 ? x : y;
    }
    float operator[](int i) const {
        PEL_ASSERT(i >= 0 && i < 2, "Vector2 index out of range");
        return i == 0 ? x : y;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length, or zero for vectors too short to have a direction.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Steps from current toward target by at most max_distance, never past it.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float max_distance) {
        Vector2 to(target.x - current.x, target.y - current.y);
        float dist = to.magnitude();
        if (dist <= max_distance || dist == 0.0f)
            return target;
        float s = max_distance / dist;
        return {current.x + to.x * s, current.y + to.y * s};
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        float cross = from.x * to.y - from.y * to.x;
        return std::atan2(std::abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Angle in degrees from `from` to `to`, positive counter-clockwise (x toward y), -180..180.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        float cross = from.x * to.y - from.y * to.x;
        return std::atan2(cross, Dot(from, to)) * Mathf::Rad2Deg;
    }
    static Vector2 ClampMagnitude(const Vector2& v, float max_length) {
        float sqr = v.sqrMagnitude();
        if (sqr <= max_length * max_length)
            return v;
        float s = max_length / std::sqrt(sqr);
        return {v.x * s, v.y * s};
    }
    // Component-wise product.
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
};

inline const Vector2 Vector2::zero{0, 0};
inline const Vector2 Vector2::one{1, 1};
inline const Vector2 Vector2::up{0, 1};
inline const Vector2 Vector2::down{0, -1};
inline const Vector2 Vector2::left{-1, 0};
inline const Vector2 Vector2::right{1, 0};

constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) {
    return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(const Vector2& v, float s) {
    return {v.x / s, v.y / s};
}

// Approximate: equal when the squared distance is below 1e-10 (positions a hundred-thousandth of
// a unit apart count as the same). Not transitive; use it for "has it arrived", not for sorting.
constexpr bool operator==(const Vector2& a, const Vector2& b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(const Vector2& a, const Vector2& b) {
    return !(a == b);
}

}  // namespace engine
