// Internal to engine/input: what the feed has been told since the last frame start (raw) and
// what Input reports for the current frame (latched). Game code uses Input and InputFeed.
#pragma once

#include <array>
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/ControllerAxis.h"
#include "engine/input/Key.h"
#include "engine/input/PointerSample.h"
#include "engine/input/Touch.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 3;

    static InputState& Get();

    // Turns the raw state into this frame's state; `dt` (unscaled seconds) eases the key axes.
    void Latch(float dt);
    void Reset() { *this = InputState(); }

    // ---- Raw, written by InputFeed ----
    struct RawButton {
        bool down = false;
        bool pressed_since_latch = false;
        bool released_since_latch = false;
        void Set(bool value);
    };
    struct RawTouch {
        int id = 0;
        Vector2 position;
        Vector2 latched_position;
        bool down = true;
        bool reported = false;  // reported as Began at least once
        bool ended = false;     // reported as Ended: gone after this latch
    };
    Vector2 raw_mouse_position;
    std::array<RawButton, kMouseButtons> raw_mouse{};
    std::array<RawButton, kKeyCount> raw_keys{};
    std::array<float, kControllerAxisCount> raw_controller{};
    std::vector<RawTouch> raw_touches;  // in touch-down order
    std::vector<PointerSample> pending_samples;

    // ---- Latched, read by Input ----
    Vector2 mouse_position;
    std::array<bool, kMouseButtons> mouse_held{};
    std::array<bool, kMouseButtons> mouse_down{};
    std::array<bool, kMouseButtons> mouse_up{};
    std::bitset<kKeyCount> keys_held;
    std::bitset<kKeyCount> keys_down;
    std::bitset<kKeyCount> keys_up;
    std::array<float, kControllerAxisCount> controller{};
    std::vector<Touch> touches;
    std::vector<PointerSample> samples;

    // ---- Axes ----
    struct KeyAxis {
        const char* name;
        Key negative[2];
        Key positive[2];
        ControllerAxis controller;
        float smoothed = 0;  // the eased key value
    };
    std::array<KeyAxis, 2> key_axes{{
        {"Horizontal", {Key::LeftArrow, Key::A}, {Key::RightArrow, Key::D}, ControllerAxis::LeftX},
        {"Vertical", {Key::DownArrow, Key::S}, {Key::UpArrow, Key::W}, ControllerAxis::LeftY},
    }};
    std::map<std::string, float, std::less<>> stick;
    std::map<std::string, float, std::less<>> overrides;
    std::set<std::string, std::less<>> warned;

    const KeyAxis* FindKeyAxis(std::string_view name) const;
    float KeyValue(const KeyAxis& axis) const;  // -1, 0 or 1 from the held keys
    float ControllerValue(const KeyAxis& axis) const;
    bool IsKnownAxis(std::string_view name) const;
    void WarnUnknown(std::string_view name);
};

}  // namespace engine
