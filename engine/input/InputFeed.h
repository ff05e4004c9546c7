// How input gets in: the desktop client calls these from its window-system events and the
// headless runner from its script. Calls may come at any time between frames; the frame start
// latches them into what Input reports. Main thread only.
#pragma once

#include "engine/input/ControllerAxis.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputFeed {
public:
    // The mouse: position in screen pixels from the bottom-left corner and whether the primary
    // button is held. Every call is one pointer sample for the UI, so feed moves as they come.
    static void SetPointer(Vector2 position, bool pressed);
    // Secondary (1) and middle (2) buttons; 0 is the same as SetPointer at the last position.
    static void SetMouseButton(int button, bool down);
    // A finger: `down` while it touches (moves included), false once when it lifts.
    static void SetTouch(int finger_id, Vector2 position, bool down);
    static void SetKey(Key key, bool down);
    // -1..1 (triggers 0..1), stick y up.
    static void SetControllerAxis(ControllerAxis axis, float value);
    // Lifts every key, button and finger, centres the controller (the window lost focus).
    static void ReleaseAll();
};

}  // namespace engine
