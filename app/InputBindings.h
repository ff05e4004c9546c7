// Which physical keys and controller buttons the client reports as which game keys, and the
// client's own keys (quit, full screen). Read from assets/settings/bindings.json:
//   {"keys": {"W": "W", "Up": "UpArrow", ...},        SDL key names -> game key names
//    "buttons": {"a": "Space", "start": "Escape"},     SDL controller button names -> game keys
//    "actions": {"quit": "Escape", "fullscreen": "F11"}}  game keys the client acts on
// Keys and buttons not listed are not reported.
#pragma once

#include <SDL.h>

#include <array>
#include <string>

#include "engine/input/Key.h"
#include "engine/platform/Result.h"

namespace pelagic_app {

struct InputBindings {
    static constexpr const char* kFile = "settings/bindings.json";

    std::array<engine::Key, SDL_NUM_SCANCODES> keys{};
    std::array<engine::Key, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    engine::Key quit = engine::Key::Escape;
    engine::Key fullscreen = engine::Key::F11;

    engine::Key KeyFor(SDL_Scancode code) const {
        return code >= 0 && code < SDL_NUM_SCANCODES ? keys[code] : engine::Key::None;
    }

    // `file` names the text in messages: "<file>: <JSON pointer>: <what was expected>".
    static engine::Result<InputBindings> Parse(const std::string& text, const std::string& file);
    // The bindings file under the assets folder.
    static engine::Result<InputBindings> Load();
};

}  // namespace pelagic_app
