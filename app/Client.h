// The desktop client: a window, the renderer and the frame loop on the wall clock, or the same
// offscreen on the deterministic clock for screenshots, tests and benchmarks.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Screenshot.h"
#include "app/Window.h"
#include "engine/platform/Result.h"

namespace engine {
class SessionRecorder;
}

namespace pelagic_app {

class Renderer;

struct ClientOptions {
    std::string scene = "game";
    uint32_t seed = 1;
    float dt = 1.0f / 60.0f;  // screenshots: seconds a frame on the deterministic clock
    int frames = 600;         // screenshots: frames before the picture is taken
    std::string script_file;  // screenshots: a headless script run along the frames
    std::string data_dir;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string screenshot_file;
    std::string dump_state_file;  // the state after the last frame (the session's end), as JSON
    bool quiet = false;
    // Play: the whole session's input into this file (--record), and always the last minutes
    // into the data folder's recordings/last.rec.
    std::string record_file;
    bool rolling_recording = true;
    // The switches the session plays with, for its recording (the caller sets them).
    bool tutorial = false;
    bool no_ads = false;
};

// Called before each frame's events are read, with the frame's number (tests push their input).
using FrameHook = std::function<void(int frame)>;

class Client {
public:
    // A window (hidden for offscreen work) with the renderer ready.
    static engine::Result<std::unique_ptr<Client>> Open(const WindowOptions& options);
    ~Client();

    // One frame of the game on the deterministic clock, and the renderer's motion with it.
    void Step(float dt);
    // Draws the current state into an offscreen picture of `width` x `height` and reads it back.
    // Also sets the engine's Screen size, so the UI lays out for that picture.
    Picture RenderOffscreen(int width, int height);
    // Draws the current state into the offscreen picture without reading it back (benchmarks).
    void DrawOffscreen(int width, int height);
    Renderer& renderer() { return *renderer_; }
    Window& window() { return *window_; }

    // Plays in the window on the wall clock until the player quits, recording each frame into
    // `recorder` when there is one.
    engine::Result<void> PlayLoop(engine::SessionRecorder* recorder = nullptr,
                                  const FrameHook& before_frame = {});

private:
    Client() = default;
    void EnsureOutput(int width, int height);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    GLuint output_fbo_ = 0, output_color_ = 0, output_depth_ = 0;
    int output_width_ = 0, output_height_ = 0;
};

// A whole session in `client`'s window: the game starts, is played (and recorded) until the
// player quits, saves, and writes the state dump when asked.
engine::Result<void> PlaySession(Client& client, const ClientOptions& options,
                                 const FrameHook& before_frame = {});
// `pelagic`: plays the scene in a window. Fails before the game starts when no window can be
// opened (`*no_window` is then true: the caller may play headless instead).
engine::Result<void> RunWindowed(const ClientOptions& options, bool* no_window);
// `pelagic --screenshot out.png`: runs `frames` frames offscreen and writes the last picture.
engine::Result<void> RunScreenshot(const ClientOptions& options);

}  // namespace pelagic_app
