// Turns the window system's events into the engine's input feed: the mouse and fingers become
// the pointer and touches (y flipped to grow upward, in drawable pixels), keys and controller
// buttons become game keys through the bindings, and the first controller's left stick feeds
// the axes. It also says when the player closed the window, asked to pause or to switch full
// screen, or pressed the context key, and which way the held dive keys push. While it lives it is
// the settings screen's key remapping: after Listen the next key pressed (Escape: none) is
// remapped in the player's bindings file and played with at once. While a screen with focus
// navigation is up, the d-pad, A and B are its arrow keys, Return and Escape instead of the dive
// and the bound game keys.
#pragma once

#include <SDL.h>

#include <array>

#include "app/InputBindings.h"
#include "core/KeyRemapping.h"

namespace pelagic_app {

class InputMapper final : public pelagic::KeyRemapping {
public:
    enum class Action { None, Quit, TogglePause, ToggleFullscreen, PressContext };

    explicit InputMapper(InputBindings bindings);
    ~InputMapper() override;
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // `pixel_scale`: drawable pixels per window coordinate; the drawable's size in pixels (a
    // width of 0: the event's window is asked).
    Action Handle(const SDL_Event& event, float pixel_scale, int drawable_height,
                  int drawable_width = 0);
    // The controller played with (its joystick instance), or -1 for none.
    SDL_JoystickID controllerId() const { return controller_id_; }
    // Plays with the controller of a recording, which is not plugged in here.
    void AdoptController(SDL_JoystickID id) { controller_id_ = id; }
    // +1 while only dive-up keys or buttons are held, -1 for only dive-down ones, else 0.
    int diveDirection() const { return (dive_up_ > 0 ? 1 : 0) - (dive_down_ > 0 ? 1 : 0); }
    // Forgets held dive keys (the window lost focus and will not hear them come up).
    void ReleaseAll() { dive_up_ = dive_down_ = 0; }
    const InputBindings& bindings() const { return bindings_; }

    std::string KeyOf(engine::Key action) const override;
    void Listen(engine::Key action) override { listening_ = action; }
    engine::Key listening() const override { return listening_; }

private:
    InputBindings bindings_;
    SDL_GameController* controller_ = nullptr;
    SDL_JoystickID controller_id_ = -1;
    bool mouse_down_ = false;
    int dive_up_ = 0, dive_down_ = 0;  // dive keys and buttons held
    engine::Key listening_ = engine::Key::None;
    // Controller buttons held down as screen keys (the d-pad, A and B while a screen with
    // focus navigation is up), so their release goes the same way.
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> screen_held_{};
    void RemapTo(SDL_Scancode code);
    // Counts a dive key or button going down or up; true when it is one.
    template <class T>
    bool TrackDive(T code, const std::vector<T>& up, const std::vector<T>& down, bool pressed);
    Action ForGameKey(engine::Key key, bool pressed);
};

}  // namespace pelagic_app
