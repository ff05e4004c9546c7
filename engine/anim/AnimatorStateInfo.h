// A snapshot of where an animator is in its current state, as game code and behaviours read it.
#pragma once

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    // The state's name; it points into the controller, which lives for the whole run. Empty when
    // the animator has no controller.
    std::string_view name;
    // Passes through the clip since the state was entered: 0.5 is half-way through the first
    // pass, 2.25 a quarter into the third. A clip that does not loop keeps counting past 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;           // clip seconds at speed 1
    float speed = 1.0f;            // the state's own playback rate
    float speedMultiplier = 1.0f;  // its speed parameter's value, 1 without one
    bool loop = false;

    bool IsName(std::string_view state_name) const { return !name.empty() && name == state_name; }
};

}  // namespace engine
