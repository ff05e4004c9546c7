/*
 * Holds the one input state and turns raw input into per-frame values. InputSystem calls Latch at
 * the start of a frame; it copies buttons, keys and controller, then builds the touches, lets them
 * act as mouse button 0, hands over the queued samples and last eases the key axes, which need the
 * keys just latched. Input's axis reads then combine these values through FindKeyAxis, KeyValue
 * and ControllerValue.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/runner/ScriptHooks.h"
#include "engine/scene/EngineSystem.h"
#include "engine/time/Time.h"

namespace engine {

// Built on first use, so it is ready whatever the order in which static objects start up.
InputState& InputState::Get() {
    static InputState state;
    return state;
}

// Repeating the current value leaves no edge. A press and release before the latch sets both flags
// and leaves down false.
void InputState::RawButton::Set(bool value) {
    if (value && !down)
        pressed_since_latch = true;
    if (!value && down)
        released_since_latch = true;
    down = value;
}

namespace {

// Edges since the last latch: a tap fed entirely between two frames is both down and up.
void LatchButton(InputState::RawButton& raw, bool& held, bool& went_down, bool& went_up) {
    held = raw.down;
    went_down = raw.pressed_since_latch;
    went_up = raw.released_since_latch;
    raw.pressed_since_latch = false;
    raw.released_since_latch = false;
}

}  // namespace

void InputState::Latch(float dt) {
    mouse_position = raw_mouse_position;
    for (int b = 0; b < kMouseButtons; ++b) {
        LatchButton(raw_mouse[b], mouse_held[b], mouse_down[b], mouse_up[b]);
    }
    for (int k = 0; k < kKeyCount; ++k) {
        bool held = false, down = false, up = false;
        LatchButton(raw_keys[k], held, down, up);
        keys_held[k] = held;
        keys_down[k] = down;
        keys_up[k] = up;
    }
    controller = raw_controller;

    // Fingers. A finger fed down and up between two latches is still seen as Began first.
    const bool any_before = std::any_of(touches.begin(), touches.end(), [](const Touch& t) {
        return t.phase != TouchPhase::Ended;
    });
    touches.clear();
    for (RawTouch& raw : raw_touches) {
        Touch t;
        t.fingerId = raw.id;
        t.position = raw.position;
        // A tap between two latches has down already false here: it is Began now and Ended at the
        // next latch.
        if (!raw.reported) {
            t.phase = TouchPhase::Began;
            raw.reported = true;
        } else {
            t.deltaPosition = raw.position - raw.latched_position;
            if (!raw.down) {
                t.phase = TouchPhase::Ended;
                // Only marked here, because erasing would disturb the loop over raw_touches.
                raw.ended = true;
            } else {
                const bool moved = t.deltaPosition.x != 0 || t.deltaPosition.y != 0;
                t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        raw.latched_position = raw.position;
        touches.push_back(t);
    }
    std::erase_if(raw_touches, [](const RawTouch& raw) { return raw.ended; });
    // Fingers stand in for the primary mouse button: down with the first, up with the last.
    const bool any_after = std::any_of(touches.begin(), touches.end(),
                                       [](const Touch& t) { return t.phase != TouchPhase::Ended; });
    if (!touches.empty()) {
        mouse_position = touches.front().position;
        if (any_after)
            mouse_held[0] = true;
        // Edges compare with the previous frame, so a second finger joining the first gives no new
        // press.
        if (!any_before && any_after)
            mouse_down[0] = true;
        if (any_before && !any_after)
            mouse_up[0] = true;
    }

    // The swap keeps both buffers' memory for reuse; the clear then drops the samples of the frame
    // before.
    samples.swap(pending_samples);
    pending_samples.clear();

    for (KeyAxis& axis : key_axes) {
        const float target = KeyValue(axis);
        if (target != 0) {
            // With sensitivity 3 and dt 0.1, a value of 0.9 turned toward -1 goes to 0 and then to
            // -0.3 in this one latch.
            if (axis.smoothed != 0 && Mathf::Sign(axis.smoothed) != Mathf::Sign(target)) {
                axis.smoothed = 0;
            }
            axis.smoothed =
                Mathf::MoveTowards(axis.smoothed, target, Input::keyAxisSensitivity * dt);
        } else {
            axis.smoothed = Mathf::MoveTowards(axis.smoothed, 0, Input::keyAxisGravity * dt);
        }
    }
}

const InputState::KeyAxis* InputState::FindKeyAxis(std::string_view name) const {
    for (const KeyAxis& axis : key_axes) {
        if (name == axis.name)
            return &axis;
    }
    return nullptr;
}

float InputState::KeyValue(const KeyAxis& axis) const {
    auto held = [&](const Key(&keys)[2]) {
        return keys_held[static_cast<int>(keys[0])] || keys_held[static_cast<int>(keys[1])];
    };
    // Opposite keys held together cancel: 1 - 1 = 0, so the axis eases back to 0.
    return (held(axis.positive) ? 1.0f : 0.0f) - (held(axis.negative) ? 1.0f : 0.0f);
}

float InputState::ControllerValue(const KeyAxis& axis) const {
    const float v = Mathf::Clamp(controller[static_cast<int>(axis.controller)], -1.0f, 1.0f);
    // Capped below 1 so that the division further down is never by zero.
    const float dead = Mathf::Clamp(Input::controllerDeadZone, 0.0f, 0.99f);
    const float magnitude = std::abs(v);
    if (magnitude <= dead)
        return 0;
    // With a dead zone of 0.2, -0.6 gives -(0.6 - 0.2) / 0.8 = -0.5, and full travel still gives
    // 1.
    return Mathf::Sign(v) * (magnitude - dead) / (1.0f - dead);
}

bool InputState::IsKnownAxis(std::string_view name) const {
    return FindKeyAxis(name) != nullptr || stick.find(name) != stick.end();
}

void InputState::WarnUnknown(std::string_view name) {
    if (warned.insert(std::string(name)).second) {
        Log::Warning("input axis \"{}\" is not set up; it reads 0", name);
    }
}

namespace {

// Latches input before anything else of the frame runs; the UI event system comes right after.
class InputSystem final : public EngineSystem {
public:
    int order() const override { return -200; }
    void OnFrameStart() override { InputState::Get().Latch(Time::unscaledDeltaTime); }
};
PEL_REGISTER_SYSTEM(InputSystem);

// The flag exists for its initialiser, which installs the hook during static start-up. Scripted
// axes are overrides, so they stay pinned until cleared.
[[maybe_unused]] const bool script_axis_hook_installed = [] {
    ScriptHooks::setAxis = [](const std::string& axis, float value) {
        Input::SetAxisOverride(axis, value);
    };
    return true;
}();

}  // namespace

}  // namespace engine
