// A keyframed curve of one float over time: the whale's jump velocities and rotations, fades,
// anything authored as a shape in the scene files.
#pragma once

#include <vector>

namespace engine {

// One key of a curve. Tangents are slopes (value per unit of time) on each side of the key; an
// infinite tangent holds the left key's value until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// Between two neighbouring keys the curve is the cubic Hermite spline through their values with
// the left key's outTangent and the right key's inTangent. Outside the keys it holds the end
// values; with no keys it is 0.
class AnimationCurve {
public:
    // Sorted by time. Code that edits the vector directly keeps it sorted.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    // Sorts the keys by time (keys with the same time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> key_list);

    float Evaluate(float t) const;
    int length() const { return static_cast<int>(keys.size()); }
    // Inserts a key with flat tangents after any keys at the same time.
    void AddKey(float time, float value) { AddKey(Keyframe{time, value}); }
    void AddKey(const Keyframe& key);

    // A straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);
    // From (t0, v0) to (t1, v1), starting and ending with zero slope; a single key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

}  // namespace engine
