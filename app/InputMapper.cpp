/*
 * Sorts each SDL event into input for the engine's feed, an Action for the caller, or both. Handle
 * is the entry point: keys pass through the remapping listener, the dive counters and the bindings
 * table in that order, and controller buttons are first offered to a screen with focus navigation.
 * State kept between events pairs presses with releases: the dive counts, the left mouse button,
 * the buttons taken as screen keys and the id of the one controller listened to.
 */
#include "app/InputMapper.h"

#include <algorithm>
#include <string>

#include "engine/input/InputFeed.h"
#include "engine/platform/Log.h"
#include "engine/ui/FocusNavigator.h"

namespace pelagic_app {

using engine::InputFeed;
using engine::Vector2;

namespace {

// The key a controller button gives a screen with focus navigation; None for the others.
engine::Key ScreenKeyFor(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return engine::Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return engine::Key::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return engine::Key::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return engine::Key::RightArrow;
        case SDL_CONTROLLER_BUTTON_A:
            return engine::Key::Return;
        case SDL_CONTROLLER_BUTTON_B:
            return engine::Key::Escape;
        // None sends the button on to the dive lists and the bindings in Handle.
        default:
            return engine::Key::None;
    }
}

}  // namespace

// The newest mapper becomes the live one, replacing any that was live before.
InputMapper::InputMapper(InputBindings bindings) : bindings_(std::move(bindings)) {
    live = this;
}

InputMapper::~InputMapper() {
    // A mapper built later may have taken over, and its registration must survive this one's end.
    if (live == this)
        live = nullptr;
    // The pointer is tested rather than the id, because AdoptController sets an id without opening
    // a device.
    if (controller_ != nullptr)
        SDL_GameControllerClose(controller_);
}

// The scan runs in scancode order and stops at the first match, so with both "W" (26) and "Up"
// (82) giving the action the answer is "W". An action without a key gives an empty string.
std::string InputMapper::KeyOf(engine::Key action) const {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (bindings_.keys[code] == action)
            return SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    }
    return {};
}

// Listening ends before anything can fail, so one press finishes it whether it was remapped,
// cancelled or refused.
void InputMapper::RemapTo(SDL_Scancode code) {
    const engine::Key action = listening_;
    listening_ = engine::Key::None;
    if (code == SDL_SCANCODE_ESCAPE)
        return;  // the player changed their mind
    // SDL returns an empty name for a scancode it cannot name. Remap stores keys by name, so such
    // a key cannot be bound.
    const std::string name = SDL_GetScancodeName(code);
    if (name.empty())
        return;
    if (auto remapped = InputBindings::Remap(action, name); !remapped) {
        engine::Log::Error("the key could not be remapped: {}", remapped.error());
        return;
    }
    // The table is read back from the file just written, so play and file agree. Only the keyboard
    // table is taken over, and the other bindings stay as they were.
    auto reloaded = InputBindings::LoadForPlayer();
    if (reloaded)
        bindings_.keys = reloaded.value().keys;
}

// Counting instead of keeping a flag lets two keys overlap: with R and PageUp held the count is 2,
// and letting one go leaves 1, so the rise goes on. The floor of 0 absorbs a release whose press
// was not counted or was dropped by ReleaseAll. A code in both lists counts as up.
template <class T>
bool InputMapper::TrackDive(T code, const std::vector<T>& up, const std::vector<T>& down,
                            bool pressed) {
    int* held = nullptr;
    if (std::find(up.begin(), up.end(), code) != up.end())
        held = &dive_up_;
    else if (std::find(down.begin(), down.end(), code) != down.end())
        held = &dive_down_;
    if (held == nullptr)
        return false;
    *held = std::max(0, *held + (pressed ? 1 : -1));
    return true;
}

// Actions fire on the press only. If one game key serves several of them, pause wins over full
// screen and full screen over context. Handle filters out Key::None first, so an unset context key
// cannot match here.
InputMapper::Action InputMapper::ForGameKey(engine::Key key, bool pressed) {
    if (!pressed)
        return Action::None;
    if (key == bindings_.pause)
        return Action::TogglePause;
    if (key == bindings_.fullscreen)
        return Action::ToggleFullscreen;
    if (key == bindings_.context.key)
        return Action::PressContext;
    return Action::None;
}

InputMapper::Action InputMapper::Handle(const SDL_Event& e, float pixel_scale, int drawable_height,
                                        int drawable_width) {
    // Window coordinates grow downward from the top. With a scale of 2 and a drawable height of
    // 1600, the point (50, 100) becomes (100, 1400).
    auto to_screen = [&](int x, int y) {
        return Vector2(static_cast<float>(x) * pixel_scale,
                       static_cast<float>(drawable_height) - static_cast<float>(y) * pixel_scale);
    };
    switch (e.type) {
        case SDL_QUIT:
            return Action::Quit;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats must be dropped before TrackDive, or a held key would raise its count many
            // times and a single release would not bring it back to 0.
            if (e.key.repeat)
                return Action::None;
            const bool down = e.type == SDL_KEYDOWN;
            // The chosen press is used up here, so it neither dives nor reaches the game as input.
            if (down && listening_ != engine::Key::None) {
                RemapTo(e.key.keysym.scancode);
                return Action::None;
            }
            // A dive key need not appear in the key table, so it is counted before the lookup can
            // return. The result is not used: a key may both dive and report a game key.
            TrackDive(e.key.keysym.scancode, bindings_.dive.upKeys, bindings_.dive.downKeys, down);
            const engine::Key key = bindings_.KeyFor(e.key.keysym.scancode);
            if (key == engine::Key::None)
                return Action::None;
            InputFeed::SetKey(key, down);
            return ForGameKey(key, down);
        }
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are skipped because the finger
            // cases below already report them. Motion passes on the remembered button state to
            // keep a drag pressed.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                InputFeed::SetPointer(to_screen(e.motion.x, e.motion.y), mouse_down_);
            return Action::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return Action::None;  // fingers come as touches
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouse_down_ = down;
                InputFeed::SetPointer(to_screen(e.button.x, e.button.y), down);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                InputFeed::SetMouseButton(1, down);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                InputFeed::SetMouseButton(2, down);
            }
            return Action::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const float height = static_cast<float>(drawable_height);
            int ww = drawable_width, wh = 0;
            // Only the width is taken from the window, and the height still comes from the caller.
            if (ww <= 0) {
                if (SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID))
                    SDL_GL_GetDrawableSize(w, &ww, &wh);
            }
            // With a drawable of 1200 by 800, a finger at (0.5, 0.25) lands on (600, 600).
            const Vector2 p(e.tfinger.x * static_cast<float>(ww), height - e.tfinger.y * height);
            // SDL finger ids are 64 bits wide. Keeping the low 31 bits gives an int that is never
            // negative, and the same finger keeps the same value from down to up.
            InputFeed::SetTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), p,
                                e.type != SDL_FINGERUP);
            return Action::None;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One controller is used at a time, and later ones are ignored while an id is set. In
            // this event `which` is a device index, but the other controller events carry an
            // instance id, so that is the one stored. If opening fails the id stays -1 and the
            // next device is tried.
            if (controller_id_ == -1) {
                controller_ = SDL_GameControllerOpen(e.cdevice.which);
                if (controller_ != nullptr)
                    controller_id_ =
                        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
            }
            return Action::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_id_ != -1 && e.cdevice.which == controller_id_) {
                if (controller_ != nullptr)
                    SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                controller_id_ = -1;
                // No more motion events will come from this controller, so without the zeros the
                // last stick position would stay in the feed.
                for (int a = 0; a < engine::kControllerAxisCount; ++a)
                    InputFeed::SetControllerAxis(static_cast<engine::ControllerAxis>(a), 0);
            }
            return Action::None;
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.which != controller_id_)
                return Action::None;
            // The range is -32768 to 32767, so full negative travel divides to slightly below -1
            // and is clamped.
            const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    InputFeed::SetControllerAxis(engine::ControllerAxis::LeftX, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's sticks grow downward
                    InputFeed::SetControllerAxis(engine::ControllerAxis::LeftY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    InputFeed::SetControllerAxis(engine::ControllerAxis::RightX, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    InputFeed::SetControllerAxis(engine::ControllerAxis::RightY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    InputFeed::SetControllerAxis(engine::ControllerAxis::LeftTrigger, v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    InputFeed::SetControllerAxis(engine::ControllerAxis::RightTrigger, v);
                    break;
                default:
                    break;
            }
            return Action::None;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (e.cbutton.which != controller_id_ || e.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX)
                return Action::None;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            const engine::Key screen_key = ScreenKeyFor(button);
            // A press asks whether a focus screen is up, but a release asks how its press was
            // treated. If A closes the screen, AnyLive is already false when A comes up, yet
            // screen_held_ still sends the release to Return and the key does not stick. Returning
            // here also keeps B's Escape from toggling pause.
            if (screen_key != engine::Key::None &&
                (down ? engine::FocusNavigator::AnyLive() : screen_held_[button])) {
                screen_held_[button] = down;
                InputFeed::SetKey(screen_key, down);
                return Action::None;
            }
            TrackDive(button, bindings_.dive.upButtons, bindings_.dive.downButtons, down);
            const engine::Key key = bindings_.buttons[e.cbutton.button];
            if (key == engine::Key::None)
                return Action::None;
            InputFeed::SetKey(key, down);
            return ForGameKey(key, down);
        }
        default:
            return Action::None;
    }
}

}  // namespace pelagic_app
