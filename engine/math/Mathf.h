// Scalar helpers the game and the engine share: clamping, interpolation, angles in degrees,
// easing toward a target, and the game's rounding (halves go to the even neighbour).
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace engine {

namespace detail {
template <class... Ts>
struct MathfResultOf {
    static_assert((std::is_arithmetic_v<Ts> && ...), "Mathf works on numbers");
    using type =
        std::conditional_t<(std::is_integral_v<Ts> && ...), std::common_type_t<Ts...>, float>;
};
template <class... Ts>
using MathfResult = typename MathfResultOf<Ts...>::type;
}  // namespace detail

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal), as in "greater than zero at all". For a tolerance
    // use Approximately.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // All-integer arguments give an integer, any float among them makes the call a float one:
    // Max(0, hp - damage) and Clamp(speed, 0, 1) both do what they say.
    template <class A>
    static constexpr detail::MathfResult<A> Abs(A v) {
        using T = detail::MathfResult<A>;
        return T(v) < T(0) ? -T(v) : T(v);
    }
    template <class A, class B>
    static constexpr detail::MathfResult<A, B> Min(A a, B b) {
        using T = detail::MathfResult<A, B>;
        return T(a) < T(b) ? T(a) : T(b);
    }
    template <class A, class B>
    static constexpr detail::MathfResult<A, B> Max(A a, B b) {
        using T = detail::MathfResult<A, B>;
        return T(a) > T(b) ? T(a) : T(b);
    }
    template <class V, class A, class B>
    static constexpr detail::MathfResult<V, A, B> Clamp(V value, A min, B max) {
        using T = detail::MathfResult<V, A, B>;
        return T(value) < T(min) ? T(min) : (T(value) > T(max) ? T(max) : T(value));
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Steps from current toward target by at most max_delta, never past it.
    static constexpr float MoveTowards(float current, float target, float max_delta) {
        if (Abs(target - current) <= max_delta)
            return target;
        return current + Sign(target - current) * max_delta;
    }
    // 1 for zero and positive values (also for -0), -1 otherwise.
    static constexpr float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

    static float Sqrt(float v) { return std::sqrt(v); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float v) { return std::asin(v); }
    static float Acos(float v) { return std::acos(v); }
    static float Atan(float v) { return std::atan(v); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Exp(float v) { return std::exp(v); }
    static float Log(float v) { return std::log(v); }
    static float Floor(float v) { return std::floor(v); }
    static float Ceil(float v) { return std::ceil(v); }
    static float Pow(float base, float exponent) { return std::pow(base, exponent); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }

    // Nearest integer, halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> -0.
    // Independent of the floating-point rounding mode.
    static float Round(float v) { return RoundHalfEvenImpl(v, 8388608.0f); }  // 2^23
    static int RoundToInt(float v) { return static_cast<int>(Round(v)); }
    static double RoundHalfEven(double v) {
        return RoundHalfEvenImpl(v, 4503599627370496.0);  // 2^52
    }

    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Goes 0 -> length -> 0 as t grows.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f)
            delta -= 360.0f;
        return delta;
    }
    // Lerp for angles in degrees: takes the short way round; t clamped to 0..1.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float max_delta) {
        float delta = DeltaAngle(current, target);
        if (-max_delta < delta && delta < max_delta)
            return target;
        return MoveTowards(current, current + delta, max_delta);
    }
    // Equal within a relative 1e-6 (or a few denormals near zero).
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Critically damped spring toward target (never overshoots it). `velocity` is the caller's
    // state, carried from call to call; max_speed caps the speed; smooth_time is roughly the time
    // to reach the target, in seconds. A zero or negative delta_time changes nothing.
    static float SmoothDamp(float current, float target, float& velocity, float smooth_time,
                            float max_speed, float delta_time);
    static float SmoothDamp(float current, float target, float& velocity, float smooth_time,
                            float delta_time) {
        return SmoothDamp(current, target, velocity, smooth_time, Infinity, delta_time);
    }

    // Smooth Hermite step between 0 and 1 for t in 0..1, mapped onto from..to.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

private:
    // `integral_from`: magnitude from which every value of the type is already an integer.
    template <class T>
    static T RoundHalfEvenImpl(T v, T integral_from) {
        if (!(std::abs(v) < integral_from))
            return v;  // integral already, infinite or NaN
        T floor = std::floor(v);
        T diff = v - floor;  // exact below integral_from
        T r = floor;
        if (diff > T(0.5)) {
            r = floor + T(1);
        } else if (diff == T(0.5) && std::fmod(floor, T(2)) != T(0)) {
            r = floor + T(1);
        }
        return std::copysign(r, v);  // keeps -0 for small negatives
    }
};

inline float Mathf::SmoothDamp(float current, float target, float& velocity, float smooth_time,
                               float max_speed, float delta_time) {
    if (!(delta_time > 0.0f))
        return current;
    smooth_time = Max(0.0001f, smooth_time);
    float omega = 2.0f / smooth_time;
    float x = omega * delta_time;
    // Cheap approximation of exp(-x), good for the x range a frame gives.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float original_target = target;
    float max_change = max_speed * smooth_time;
    float change = Clamp(current - target, -max_change, max_change);
    target = current - change;
    float temp = (velocity + omega * change) * delta_time;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((original_target - current > 0.0f) == (result > original_target)) {
        result = original_target;
        velocity = (result - original_target) / delta_time;
    }
    return result;
}

}  // namespace engine
