// Which physical keys and controller buttons the client reports as which game keys, and the
// client's own keys (pause, full screen). Read from assets/settings/bindings.json:
//   {"keys": {"W": "W", "Up": "UpArrow", ...},        SDL key names -> game key names
//    "buttons": {"a": "Space", "start": "Escape"},     SDL controller button names -> game keys
//    "actions": {"pause": "Escape", "fullscreen": "F11"},  game keys the client acts on
//    "dive": {"slider": "HUD/DiveSlider", "perSecond": 0.5,   a slider held up or down
//             "upKeys": ["R", "PageUp"], "downKeys": [...],    by SDL key names
//             "upButtons": ["dpup"], "downButtons": [...]},    and controller button names
//    "context": {"key": "E", "buttons": ["HUD/SleepButton"]}}  the game key that presses the
//                                                              first shown button of the list
// Keys and buttons not listed are not reported. The window's close button quits.
#pragma once

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "engine/platform/Result.h"

namespace pelagic_app {

struct InputBindings {
    static constexpr const char* kFile = "settings/bindings.json";

    std::array<engine::Key, SDL_NUM_SCANCODES> keys{};
    std::array<engine::Key, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    engine::Key pause = engine::Key::Escape;
    engine::Key fullscreen = engine::Key::F11;

    struct Dive {
        std::string slider;      // scene path of a Slider; empty: no dive keys
        float perSecond = 0.5f;  // value change a second while held
        std::vector<SDL_Scancode> upKeys, downKeys;
        std::vector<SDL_GameControllerButton> upButtons, downButtons;
    } dive;
    struct Context {
        engine::Key key = engine::Key::None;
        std::vector<std::string> buttons;  // scene paths of Buttons, in order of preference
    } context;

    engine::Key KeyFor(SDL_Scancode code) const {
        return code >= 0 && code < SDL_NUM_SCANCODES ? keys[code] : engine::Key::None;
    }

    // `file` names the text in messages: "<file>: <JSON pointer>: <what was expected>".
    static engine::Result<InputBindings> Parse(const std::string& text, const std::string& file);
    // The bindings file under the assets folder.
    static engine::Result<InputBindings> Load();

    // The player's own bindings, "bindings.json" in the data folder (written by Remap), when
    // there is one; the assets' otherwise. A player's file that does not read gives the assets'
    // bindings and an error in the log naming the file and what is wrong (the file is left as
    // it is).
    static constexpr const char* kPlayerFile = "bindings.json";
    static engine::Result<InputBindings> LoadForPlayer();
    // Moves `game_key` to the SDL key `sdl_key_name` in the player's file (made from the assets'
    // one the first time): every key that gave `game_key` before is unbound, the new key gives
    // it. Fails, writing nothing, on an unknown key name or an unreadable file.
    static engine::Result<void> Remap(engine::Key game_key, const std::string& sdl_key_name);
};

}  // namespace pelagic_app
