/*
 * Applies window events to the game's input and pause state and steps the game, for live play and
 * for replay alike. A frame is one BeginFrame, then any number of Handle or Replay calls, then one
 * EndFrame. Handle first records an event and then acts on it; Replay turns most recorded events
 * back into SDL events and sends them through Handle, so both take the same path. RecordableEvent
 * and ToSdlEvent are therefore a pair: a field written by one must be read from the same place by
 * the other.
 */
#include "app/ClientFrames.h"

#include <algorithm>

#include "app/KeyControls.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/platform/Http.h"
#include "engine/runner/SessionRecorder.h"
#include "engine/time/FrameLoop.h"

namespace pelagic_app {

using engine::RecordedEvent;
using Type = engine::RecordedEvent::Type;

std::optional<RecordedEvent> RecordableEvent(const SDL_Event& e) {
    // The fields are shared between event types: a holds a scancode for keys, a position for the
    // mouse and a device id for controllers. A changed case here needs the same change in
    // ToSdlEvent.
    RecordedEvent r;
    switch (e.type) {
        case SDL_QUIT:
            r.type = Type::Quit;
            return r;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                r.type = Type::FocusLost;
                return r;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                r.type = Type::FocusGained;
                return r;
            }
            return std::nullopt;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat)
                return std::nullopt;
            r.type = e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
            r.a = static_cast<int32_t>(e.key.keysym.scancode);
            return r;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as a made-up mouse with this id. The finger events are kept
            // themselves, so keeping these as well would play one touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return std::nullopt;
            r.type = Type::MouseMotion;
            r.a = e.motion.x;
            r.b = e.motion.y;
            return r;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return std::nullopt;
            r.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
            r.button = e.button.button;
            r.a = e.button.x;
            r.b = e.button.y;
            return r;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            r.type = e.type == SDL_FINGERDOWN ? Type::FingerDown
                     : e.type == SDL_FINGERUP ? Type::FingerUp
                                              : Type::FingerMotion;
            r.id = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they go into the
            // floating-point x and y, while mouse positions go into the whole numbers a and b.
            r.x = e.tfinger.x;
            r.y = e.tfinger.y;
            return r;
        case SDL_CONTROLLERDEVICEREMOVED:
            r.type = Type::ControllerRemoved;
            r.a = e.cdevice.which;
            return r;
        case SDL_CONTROLLERAXISMOTION:
            r.type = Type::ControllerAxis;
            r.a = e.caxis.which;
            r.button = e.caxis.axis;
            // The 16-bit axis value fits into b with room to spare, so the cast back to Sint16 in
            // ToSdlEvent loses nothing.
            r.b = e.caxis.value;
            return r;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            r.type = e.type == SDL_CONTROLLERBUTTONDOWN ? Type::ControllerButtonDown
                                                        : Type::ControllerButtonUp;
            r.a = e.cbutton.which;
            r.button = e.cbutton.button;
            return r;
        default:
            return std::nullopt;
    }
}

SDL_Event ToSdlEvent(const RecordedEvent& r) {
    // Zeroing matters beyond the unused types: it leaves the key's repeat flag at 0 and the
    // mouse's id different from SDL_TOUCH_MOUSEID, so a replayed event does not look like one
    // RecordableEvent drops.
    SDL_Event e{};
    switch (r.type) {
        case Type::Resize:
        case Type::ControllerAdopted:
        case Type::HttpReply:
            break;
        case Type::Quit:
            e.type = SDL_QUIT;
            break;
        case Type::FocusLost:
        case Type::FocusGained:
            e.type = SDL_WINDOWEVENT;
            e.window.event = r.type == Type::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST
                                                       : SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case Type::KeyDown:
        case Type::KeyUp:
            e.type = r.type == Type::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = static_cast<SDL_Scancode>(r.a);
            break;
        case Type::MouseMotion:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = r.a;
            e.motion.y = r.b;
            break;
        case Type::MouseDown:
        case Type::MouseUp:
            e.type = r.type == Type::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = r.button;
            e.button.x = r.a;
            e.button.y = r.b;
            break;
        case Type::FingerDown:
        case Type::FingerMotion:
        case Type::FingerUp:
            e.type = r.type == Type::FingerDown ? SDL_FINGERDOWN
                     : r.type == Type::FingerUp ? SDL_FINGERUP
                                                : SDL_FINGERMOTION;
            e.tfinger.fingerId = static_cast<SDL_FingerID>(r.id);
            e.tfinger.x = r.x;
            e.tfinger.y = r.y;
            break;
        case Type::ControllerRemoved:
            e.type = SDL_CONTROLLERDEVICEREMOVED;
            e.cdevice.which = r.a;
            break;
        case Type::ControllerAxis:
            e.type = SDL_CONTROLLERAXISMOTION;
            e.caxis.which = r.a;
            e.caxis.axis = r.button;
            e.caxis.value = static_cast<Sint16>(r.b);
            break;
        case Type::ControllerButtonDown:
        case Type::ControllerButtonUp:
            e.type = r.type == Type::ControllerButtonDown ? SDL_CONTROLLERBUTTONDOWN
                                                          : SDL_CONTROLLERBUTTONUP;
            e.cbutton.which = r.a;
            e.cbutton.button = r.button;
            break;
    }
    return e;
}

// pause_ is built from input_'s bindings, so input_ must stay declared before it in the class:
// members are initialized in declaration order, whatever the order in this list.
ClientFrames::ClientFrames(InputBindings bindings, Viewport start,
                           engine::SessionRecorder* recorder)
    : input_(std::move(bindings)),
      pause_(input_.bindings()),
      viewport_(start),
      recorder_(recorder) {}

void ClientFrames::BeginFrame(Viewport viewport) {
    // An empty drawable, 0 by 0, is treated as 1 by 1. The raised size is also the one compared
    // and recorded, so a replay sees the same numbers.
    viewport.width = std::max(1, viewport.width);
    viewport.height = std::max(1, viewport.height);
    // The first frame says its size too, so the replay starts from the one the loop saw.
    if (recorder_ != nullptr && (first_ || !(viewport == viewport_))) {
        RecordedEvent r;
        r.type = Type::Resize;
        r.a = viewport.width;
        r.b = viewport.height;
        // The scale may be a fraction, so it travels in x; Replay passes a, b and x back in this
        // order.
        r.x = viewport.pixelScale;
        recorder_->Add(r);
    }
    // Handle converts positions with this stored viewport, so BeginFrame has to run before the
    // frame's events.
    viewport_ = viewport;
    first_ = false;
    engine::Screen::width = viewport.width;
    engine::Screen::height = viewport.height;
}

InputMapper::Action ClientFrames::Handle(const SDL_Event& e) {
    if (recorder_ != nullptr) {
        // Recording comes before acting, so a controller adoption caused by this event lands after
        // it in the recording.
        if (auto r = RecordableEvent(e))
            recorder_->Add(*r);
    }
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The key-up of a key held now may go to another window, so everything held is let go,
            // in the engine's feed and in the mapper, before the pause control hears of the loss.
            engine::InputFeed::ReleaseAll();
            input_.ReleaseAll();
            pause_.OnFocusLost();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            pause_.OnFocusGained();
        }
        return InputMapper::Action::None;
    }
    // The id is remembered to notice a change made by the mapper. Going from -1 to 3 records an
    // adoption of 3; going from 3 to -1 records nothing here, as the removal was already recorded
    // as its own event.
    const SDL_JoystickID controller = input_.controllerId();
    const InputMapper::Action action =
        input_.Handle(e, viewport_.pixelScale, viewport_.height, viewport_.width);
    if (recorder_ != nullptr && input_.controllerId() != controller &&
        input_.controllerId() != -1) {
        RecordedEvent r;
        r.type = Type::ControllerAdopted;
        r.a = input_.controllerId();
        recorder_->Add(r);
    }
    // Pausing and the context button are carried out here, so they also work in a replay. Quit and
    // ToggleFullscreen are left to the caller, who owns the window.
    switch (action) {
        case InputMapper::Action::TogglePause:
            pause_.OnPauseKey();
            break;
        case InputMapper::Action::PressContext:
            PressContextButton(input_.bindings().context);
            break;
        default:
            break;
    }
    return action;
}

void ClientFrames::Replay(const RecordedEvent& r) {
    switch (r.type) {
        case Type::Resize:
            BeginFrame({r.a, r.b, r.x});
            break;
        case Type::ControllerAdopted:
            // The event that announces a new controller is not recorded, so the mapper is given
            // the recorded id directly, and later events carrying that id can match it.
            input_.AdoptController(r.a);
            break;
        case Type::HttpReply:
            // Handed over where the session's came: after the frame's other queued tasks.
            engine::Http::DeliverRecorded({static_cast<uint64_t>(r.id), r.button != 0, r.text});
            break;
        default:
            Handle(ToSdlEvent(r));
            break;
    }
}

float ClientFrames::EndFrame(double real_seconds) {
    // A long stall (a dragged window, a debugger) advances the game by a tenth of a second.
    const float frame = std::min(static_cast<float>(real_seconds), 0.1f);
    // Updated before the test below, so the dive slider follows the pause state of this frame, not
    // of the last one.
    pause_.Update();
    if (!pause_.paused())
        MoveDiveSlider(input_.bindings().dive, input_.diveDirection(), frame);
    // Both times are passed on: after a stall of 2 seconds the game gets 0.1 and the real time
    // stays 2. The recorder also keeps the full value, and a replay reaches the same 0.1 by
    // passing it through this method.
    engine::FrameLoop::Step(frame, real_seconds);
    // The frame is closed after the step, so events recorded during the step still belong to it.
    if (recorder_ != nullptr)
        recorder_->EndFrame(real_seconds);
    return frame;
}

}  // namespace pelagic_app
