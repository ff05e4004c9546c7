// What scripted runs and tests can do to input and the UI. The input and UI modules fill these
// in at start-up, so the frame loop and the runner need not know them.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct ScriptHooks {
    // Sets a named input axis ("Horizontal", "Vertical") until set again.
    static inline std::function<void(const std::string& axis, float value)> setAxis;
    // Presses (down = true) or releases the UI control at a hierarchy path; false if there is none.
    static inline std::function<bool(const std::string& path, bool down)> pointer;
};

}  // namespace engine
