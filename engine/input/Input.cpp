/*
 * Answers the game's input questions from the state that InputState latched, without touching the
 * raw feed. GetAxis and GetAxisRaw share ReadAxis and differ only in the key value it takes.
 * Overrides and stick values do not wait for the latch: they are written straight into the shared
 * state and show in the next read.
 */
#include "engine/input/Input.h"

#include <cmath>

#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

InputState& S() {
    return InputState::Get();
}

// The source with the largest magnitude; earlier ones win ties.
float Strongest(float stick, float keys, float controller) {
    float best = stick;
    if (std::abs(keys) > std::abs(best))
        best = keys;
    if (std::abs(controller) > std::abs(best))
        best = controller;
    return best;
}

// An override wins outright. Otherwise a stick-only axis gives its stick value, and a key axis
// gives the strongest of its three sources: stick 0.5, keys -1 and controller 0.3 read as -1.
float ReadAxis(std::string_view name, bool raw) {
    InputState& s = S();
    if (auto it = s.overrides.find(name); it != s.overrides.end())
        return it->second;
    float stick = 0;
    const bool has_stick = [&] {
        auto it = s.stick.find(name);
        if (it == s.stick.end())
            return false;
        stick = it->second;
        return true;
    }();
    const InputState::KeyAxis* axis = s.FindKeyAxis(name);
    if (axis == nullptr) {
        // A stick that was set once, even to 0, makes the name known, so nothing is logged.
        if (!has_stick)
            s.WarnUnknown(name);
        return stick;
    }
    const float keys = raw ? s.KeyValue(*axis) : axis->smoothed;
    return Strongest(stick, keys, s.ControllerValue(*axis));
}

bool ValidButton(int button) {
    return button >= 0 && button < InputState::kMouseButtons;
}
// Out-of-range keys share slot 0, which InputFeed::SetKey never presses, so they read as not held.
int KeyIndex(Key key) {
    const int k = static_cast<int>(key);
    return (k > 0 && k < kKeyCount) ? k : 0;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    return ReadAxis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return ReadAxis(name, true);
}

void Input::SetAxisOverride(std::string_view name, float value) {
    InputState& s = S();
    // A stick-only axis can be pinned only after SetStickAxis has created it.
    if (!s.IsKnownAxis(name)) {
        s.WarnUnknown(name);
        return;
    }
    auto it = s.overrides.find(name);
    if (it == s.overrides.end())
        it = s.overrides.emplace(std::string(name), 0.0f).first;
    it->second = Mathf::Clamp(value, -1.0f, 1.0f);
}

void Input::ClearAxisOverride(std::string_view name) {
    InputState& s = S();
    if (auto it = s.overrides.find(name); it != s.overrides.end())
        s.overrides.erase(it);
}

void Input::ClearAxisOverrides() {
    S().overrides.clear();
}

void Input::SetStickAxis(std::string_view name, float value) {
    InputState& s = S();
    auto it = s.stick.find(name);
    if (it == s.stick.end())
        it = s.stick.emplace(std::string(name), 0.0f).first;
    it->second = Mathf::Clamp(value, -1.0f, 1.0f);
}

Vector2 Input::mousePosition() {
    return S().mouse_position;
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && S().mouse_held[button];
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && S().mouse_down[button];
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && S().mouse_up[button];
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    PEL_ASSERT(index >= 0 && index < static_cast<int>(touches.size()),
               "Input::GetTouch index out of range");
    // If execution goes on past the assertion, a bad index gets a default Touch instead of reading
    // outside the vector.
    if (index < 0 || index >= static_cast<int>(touches.size()))
        return {};
    return touches[static_cast<size_t>(index)];
}

bool Input::GetKey(Key key) {
    return S().keys_held[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
    return S().keys_down[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return S().keys_up[KeyIndex(key)];
}
bool Input::anyKey() {
    // A finger counts too, since the latch turns it into button 0.
    return S().keys_held.any() || S().mouse_held[0] || S().mouse_held[1] || S().mouse_held[2];
}

// The reference stays the same, but the next latch replaces what it holds.
const std::vector<PointerSample>& Input::frameSamples() {
    return S().samples;
}

void Input::Reset() {
    S().Reset();
}

}  // namespace engine
