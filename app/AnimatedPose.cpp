/*
 * Turns an animator's current state into a pose for drawing: Of finds the animator and reads its
 * state, and ForState maps the state's name to numbers without keeping anything between calls.
 */
#include "app/AnimatedPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/scene/GameObject.h"

namespace pelagic_app {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLungeLength = 0.25f;
constexpr float kEatPitch = 0.35f;

// 0 at the start and end of a one-shot clip, 1 half-way.
float Bump(float normalizedTime) {
    // The clamp stops a clip that has run past its end from giving a negative sine: 0.5 gives 1,
    // while 1.3 counts as 1 and gives about 0.
    return std::sin(kPi * std::clamp(normalizedTime, 0.0f, 1.0f));
}

}  // namespace

AnimatedPose AnimatedPose::ForState(std::string_view state, float normalizedTime, float speed) {
    AnimatedPose pose;
    const float beat = std::clamp(speed, 0.0f, 4.0f);
    if (state == "Death") {
        pose.swayRate = 0.0f;
    } else if (state.starts_with("Attack")) {
        pose.swayRate = 2.0f;
        pose.lunge = kLungeLength * Bump(normalizedTime);
    } else if (state == "Eat") {
        pose.swayRate = 0.5f;
        pose.pitch = kEatPitch * Bump(normalizedTime);
    } else if (state == "Swim" || state == "Chase") {
        // At speed 1 this gives 1.4 for Swim and 2.1 for Chase; the 0.4 keeps the tail moving at
        // speed 0.
        pose.swayRate = (state == "Chase" ? 1.5f : 1.0f) * (0.4f + beat);
    } else if (state == "Idle") {
        pose.swayRate = 0.5f;
    }
    return pose;
}

AnimatedPose AnimatedPose::Of(const engine::GameObject& go) {
    const engine::Animator* animator = go.GetComponent<engine::Animator>();
    if (animator == nullptr && go.transform()->parent() != nullptr)
        animator = go.transform()->parent()->gameObject()->GetComponent<engine::Animator>();
    // The parent is tried only when the object has no animator, so its own disabled one gives the
    // resting pose.
    if (animator == nullptr || !animator->hasController() || !animator->isActiveAndEnabled())
        return {};
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    return ForState(info.name, info.normalizedTime, info.speedMultiplier);
}

}  // namespace pelagic_app
