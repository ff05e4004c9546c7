/*
 * Writes incoming events into the raw half of InputState, which the next latch turns into what the
 * game reads. Buttons and keys go through RawButton::Set, which remembers presses and releases,
 * while pointer and finger reports are also queued as samples in call order.
 */
#include "engine/input/InputFeed.h"

#include <algorithm>

#include "engine/input/InputState.h"

namespace engine {
namespace {
InputState& S() {
    return InputState::Get();
}
}  // namespace

void InputFeed::SetPointer(Vector2 position, bool pressed) {
    InputState& s = S();
    s.raw_mouse_position = position;
    s.raw_mouse[0].Set(pressed);
    s.pending_samples.push_back({PointerSample::kMouse, position, pressed});
}

// Button 0 goes through SetPointer because the primary button also needs a sample; the other
// buttons queue none.
void InputFeed::SetMouseButton(int button, bool down) {
    if (button == 0) {
        SetPointer(S().raw_mouse_position, down);
        return;
    }
    if (button < 0 || button >= InputState::kMouseButtons)
        return;
    S().raw_mouse[button].Set(down);
}

void InputFeed::SetTouch(int finger_id, Vector2 position, bool down) {
    InputState& s = S();
    // The live entry of this finger; a lifted one waiting to report Ended does not count.
    auto it =
        std::find_if(s.raw_touches.begin(), s.raw_touches.end(),
                     [&](const InputState::RawTouch& t) { return t.id == finger_id && t.down; });
    // A finger id that lifts and touches again before the latch gets a second entry, so both
    // touches are reported.
    if (it == s.raw_touches.end()) {
        if (!down)
            return;  // lifting a finger that is not down
        InputState::RawTouch t;
        t.id = finger_id;
        t.position = position;
        t.latched_position = position;
        s.raw_touches.push_back(t);
    } else {
        it->position = position;
        it->down = down;
    }
    s.pending_samples.push_back({finger_id, position, down});
}

void InputFeed::SetKey(Key key, bool down) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= kKeyCount)
        return;
    S().raw_keys[k].Set(down);
}

void InputFeed::SetControllerAxis(ControllerAxis axis, float value) {
    const int a = static_cast<int>(axis);
    if (a < 0 || a >= kControllerAxisCount)
        return;
    // Kept as given; ControllerValue clamps it to -1..1 when an axis reads it.
    S().raw_controller[a] = value;
}

void InputFeed::ReleaseAll() {
    InputState& s = S();
    for (auto& key : s.raw_keys)
        key.Set(false);
    for (int b = 1; b < InputState::kMouseButtons; ++b)
        s.raw_mouse[b].Set(false);
    // Checked first so that no release sample is queued when the button was not held.
    if (s.raw_mouse[0].down)
        SetPointer(s.raw_mouse_position, false);
    for (auto& t : s.raw_touches) {
        if (t.down) {
            // The entry stays in the list until a latch has reported it as Ended.
            t.down = false;
            s.pending_samples.push_back({t.id, t.position, false});
        }
    }
    s.raw_controller.fill(0.0f);
}

}  // namespace engine
