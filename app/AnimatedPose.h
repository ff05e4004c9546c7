// Procedural motion from an animator's current state: the tail beats faster with "Speed", an
// "Attack*" state lunges the body forward and back, "Eat" nods the head down, a dead creature's
// tail goes still. The renderer applies the pose on top of the object's transform.
#pragma once

#include <string_view>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace pelagic_app {

struct AnimatedPose {
    float swayRate = 1.0f;  // multiplies the shape's tail-beat speed
    float lunge = 0.0f;     // forward shift, in the shape's unit-box lengths
    float pitch = 0.0f;     // nose-down turn, radians

    // `normalizedTime`: passes through the state's clip; `speed`: its speed parameter's value.
    static AnimatedPose ForState(std::string_view state, float normalizedTime, float speed);
    // The pose of the animator on `go` or, failing that, on its parent (the whale's model is a
    // child of the object that animates). No animator: the resting pose.
    static AnimatedPose Of(const engine::GameObject& go);
};

}  // namespace pelagic_app
