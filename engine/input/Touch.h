// One finger on the screen during a frame, as Input::GetTouch reports it.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;       // stable while the finger stays down; the client's id
    Vector2 position;       // screen pixels from the bottom-left corner
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
