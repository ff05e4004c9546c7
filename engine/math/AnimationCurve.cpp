/*
 * Samples keyframed float curves and builds the common shapes. Evaluate finds its segment by
 * binary search, so it relies on keys being in time order: the constructor sorts, AddKey inserts
 * in place, and the factories go through the constructor.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool KeyTimeLess(float t, const Keyframe& key) {
    return t < key.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> key_list) : keys(std::move(key_list)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
    keys.insert(std::upper_bound(keys.begin(), keys.end(), key.time, KeyTimeLess), key);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty())
        return 0.0f;
    // Written as negations so that a NaN time reads as the first value.
    if (!(t > keys.front().time))
        return keys.front().value;
    // A time equal to the last key's returns here, so the search below cannot end past the last
    // key. A curve with one key never gets further than this.
    if (!(t < keys.back().time))
        return keys.back().value;
    // keys[i - 1].time <= t < keys[i].time, so the segment has a positive length.
    auto right = std::upper_bound(keys.begin(), keys.end(), t, KeyTimeLess);
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    // Has to come before the blend, where at s = 0 an infinite slope would be multiplied by zero
    // and give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
        return k0.value;
    const float dt = k1.time - k0.time;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s in 0..1. The slopes are per unit of time, so they are scaled by dt
    // below. With keys (0, 0) and (2, 10) and flat tangents, t = 1 gives s = 0.5, h01 = 0.5 and
    // the value 5.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1)
        return AnimationCurve({Keyframe{t0, v0}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, 0.0f, slope}, Keyframe{t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe{t0, v}, Keyframe{t1, v}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1)
        return AnimationCurve({Keyframe{t0, v0}});
    return AnimationCurve({Keyframe{t0, v0}, Keyframe{t1, v1}});
}

}  // namespace engine
