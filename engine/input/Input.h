// What the game reads of the player's hands: the named axes "Horizontal" and "Vertical", the
// pointer and touches, and keys. Everything here is latched once at the start of each frame
// (before any component runs), so a whole frame sees one consistent state; "Down" and "Up" mean
// "during the frames since the previous latch".
//
// An axis combines three sources and the one with the largest magnitude wins (the on-screen
// stick first on a tie, then keys, then the controller):
//   - the on-screen stick (`Joystick`), which writes SetStickAxis while it is dragged;
//   - keys: "Horizontal" is LeftArrow/A (-1) and RightArrow/D (+1), "Vertical" is DownArrow/S
//     and UpArrow/W. GetAxis eases the key value toward -1/0/1 (keyAxisSensitivity per second,
//     back to 0 at keyAxisGravity, snapping through 0 on a reversal); GetAxisRaw does not;
//   - the controller's left stick, with controllerDeadZone cut out and the rest rescaled to 0..1.
// SetAxisOverride pins an axis to a value whatever the sources say (scripts, tests).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/PointerSample.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Input {
public:
    static inline float keyAxisSensitivity = 3.0f;  // units per second toward a held key's value
    static inline float keyAxisGravity = 3.0f;      // units per second back to 0 once released
    static inline float controllerDeadZone = 0.2f;  // 0..1 of the stick's travel that reads as 0

    // -1..1. An axis nothing has set up reads 0 and logs a warning (once per name).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Pins the axis to `value` (clamped to -1..1) until cleared; unknown names are warned about
    // and ignored.
    static void SetAxisOverride(std::string_view name, float value);
    static void ClearAxisOverride(std::string_view name);
    static void ClearAxisOverrides();

    // The on-screen stick's value for an axis (-1..1; the stick writes 0 when released). A name
    // other than the two built-in axes becomes a stick-only axis.
    static void SetStickAxis(std::string_view name, float value);

    // The primary pointer: the mouse, or the first finger while any is down. Buttons 0 (primary),
    // 1 (secondary), 2 (middle); a finger counts as button 0.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);      // held at the latch
    static bool GetMouseButtonDown(int button);  // went down since the previous latch
    static bool GetMouseButtonUp(int button);    // went up since the previous latch

    // Fingers of this frame, in the order they touched down. A finger that lifted is reported
    // once more with phase Ended; one that touched and lifted between two frames is reported as
    // Began and, the frame after, as Ended.
    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKey();

    // The pointer reports fed since the previous latch, in order (the UI event system replays
    // them).
    static const std::vector<PointerSample>& frameSamples();

    // Forgets every source, override, latched state and warning (tests, the runner).
    static void Reset();
};

}  // namespace engine
