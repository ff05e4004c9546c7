// The part of the client's frame the game's state depends on: the window's size, its events
// through the input mapper and the pause control, the held dive keys and the game's own frame on
// the frame's real seconds. The window's loop plays its frames through it, recording each one when
// asked, and the headless replay plays a recording's frames through the same steps, so the two
// reach the same state. What the renderer does with a frame is not part of it.
#pragma once

#include <SDL.h>

#include <optional>

#include "app/InputBindings.h"
#include "app/InputMapper.h"
#include "app/PauseControl.h"
#include "engine/runner/Recording.h"

namespace engine {
class SessionRecorder;
}

namespace pelagic_app {

// The drawable's size in pixels and the drawable pixels per window coordinate.
struct Viewport {
    int width = 1;
    int height = 1;
    float pixelScale = 1;
    bool operator==(const Viewport&) const = default;
};

// An SDL event as a recording keeps it; none for events the game does nothing with (key
// repeats, the mouse a finger drives, window events other than focus, the wheel...). A newly
// plugged controller is recorded once the mapper has taken it (ControllerAdopted).
std::optional<engine::RecordedEvent> RecordableEvent(const SDL_Event& event);
// The SDL event a recorded one stands for (Resize, ControllerAdopted and HttpReply have
// none: zeros).
SDL_Event ToSdlEvent(const engine::RecordedEvent& event);

class ClientFrames {
public:
    // `recorder`, when given, hears every frame; `start` is the viewport the recording began at.
    ClientFrames(InputBindings bindings, Viewport start,
                 engine::SessionRecorder* recorder = nullptr);

    // The frame's start: the screen takes the viewport's size.
    void BeginFrame(Viewport viewport);
    // One event of the window system; the window does what the returned action asks of it
    // (Quit, ToggleFullscreen).
    InputMapper::Action Handle(const SDL_Event& event);
    // One event of a recording, as Handle would have heard it.
    void Replay(const engine::RecordedEvent& event);
    // The game's frame for `real_seconds` of wall-clock time; returns the game seconds stepped.
    float EndFrame(double real_seconds);

    const InputBindings& bindings() const { return input_.bindings(); }

private:
    InputMapper input_;
    PauseControl pause_;
    Viewport viewport_;
    engine::SessionRecorder* recorder_;
    bool first_ = true;
};

}  // namespace pelagic_app
