// Turns the window system's events into the engine's input feed: the mouse and fingers become
// the pointer and touches (y flipped to grow upward, in drawable pixels), keys and controller
// buttons become game keys through the bindings, and the first controller's left stick feeds
// the axes. It also says when the player asked to quit or to switch full screen.
#pragma once

#include <SDL.h>

#include "app/InputBindings.h"

namespace pelagic_app {

class InputMapper {
public:
    enum class Action { None, Quit, ToggleFullscreen };

    explicit InputMapper(InputBindings bindings) : bindings_(std::move(bindings)) {}
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // `pixel_scale`: drawable pixels per window coordinate; `drawable_height` in pixels.
    Action Handle(const SDL_Event& event, float pixel_scale, int drawable_height);

private:
    InputBindings bindings_;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controller_id_ = -1;
    bool mouse_down_ = false;
};

}  // namespace pelagic_app
