// The SDL window and its OpenGL 3.3 core context. A hidden window serves offscreen rendering
// (screenshots, tests, benchmarks): run with SDL_VIDEODRIVER=offscreen where there is no display.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/Result.h"

namespace pelagic_app {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // offscreen rendering: never shown
    bool vsync = true;
    std::string title = "Pelagic";
};

class Window {
public:
    // Starts SDL's video (and controller) subsystems and makes the context current. Fails with
    // SDL's reason when there is no display or no OpenGL 3.3.
    static engine::Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    // The drawable's size in pixels (differs from the window's size on high-density screens).
    void DrawableSize(int* width, int* height) const;
    // Drawable pixels per window coordinate (mouse positions come in window coordinates).
    float PixelScale() const;
    void Swap();
    void ToggleFullscreen();
    // "OpenGL 4.5 (Core Profile) Mesa ... llvmpipe", for logs.
    std::string Describe() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace pelagic_app
