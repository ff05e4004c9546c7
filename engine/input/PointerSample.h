// One report of a pointer (the mouse's primary button or a finger) as the client fed it. The UI
// event system replays a frame's samples in order, so a press and a release fed between two
// frames still make a click.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

struct PointerSample {
    static constexpr int kMouse = -1;  // pointer id of the mouse; fingers use their own ids (>= 0)

    int pointerId = kMouse;
    Vector2 position;  // screen pixels from the bottom-left corner
    bool pressed = false;
};

}  // namespace engine
