// Analog inputs of a game controller, each -1..1 (triggers 0..1), sticks with y up.
#pragma once

namespace engine {

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kControllerAxisCount = static_cast<int>(ControllerAxis::Count);

}  // namespace engine
