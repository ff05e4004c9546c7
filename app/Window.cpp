/*
 * Opens an SDL window with a current OpenGL 3.3 core context and owns both until destruction. Open
 * runs in a fixed order: subsystems, driver check, context attributes, window, context, version
 * check, swap interval. Once the Window object exists, a failing step just returns, and the
 * destructor releases whatever was made so far. The remaining methods work on the handles that
 * Open stored.
 */
#include "app/Window.h"

#include <epoxy/gl.h>

namespace pelagic_app {

engine::Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        // Controllers are optional; try video alone before giving up.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return engine::Error{std::string("cannot start SDL video: ") + SDL_GetError()};
    }
    // Without a display SDL falls back to drivers that show nothing; a window to play in needs
    // a real one.
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!options.hidden && (driver == "offscreen" || driver == "dummy")) {
        // No Window object exists yet, so its destructor cannot shut the subsystems down; this
        // path has to do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        return engine::Error{"SDL found no display, only its \"" + driver + "\" video driver"};
    }
    // These must be set before the window is created, because SDL picks the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // Hidden wins over fullscreen: a hidden window is neither resizable nor fullscreen, whatever
    // the options ask.
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.hidden)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Window> w(new Window());
    w->fullscreen_ = options.fullscreen && !options.hidden;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (w->window_ == nullptr)
        return engine::Error{std::string("cannot open a window: ") + SDL_GetError()};
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr)
        return engine::Error{std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError()};
    // Epoxy reports major * 10 + minor, so 3.3 is 33. It asks the current context, so this has to
    // follow the context's creation.
    if (epoxy_gl_version() < 33)
        return engine::Error{"OpenGL 3.3 is needed, the driver offers " +
                             std::to_string(epoxy_gl_version() / 10) + "." +
                             std::to_string(epoxy_gl_version() % 10)};
    // Late swap tearing where the driver has it, else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    // Set explicitly, since the interval a new context starts with depends on the platform.
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    return w;
}

// The context goes before the window it was made for. The null checks serve an Open that failed
// partway.
Window::~Window() {
    if (context_ != nullptr)
        SDL_GL_DeleteContext(context_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void Window::DrawableSize(int* width, int* height) const {
    SDL_GL_GetDrawableSize(window_, width, height);
}

// Taken from the widths alone: 2560 drawable pixels across a 1280-wide window give 2. A zero width
// gives 1 instead of a division by zero.
float Window::PixelScale() const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

// Desktop fullscreen covers the screen without changing the display mode; 0 returns to a normal
// window.
void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string Window::Describe() const {
    // glGetString can return null, for instance without a current context; a question mark then
    // takes its place.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("OpenGL ") + (version ? version : "?") + " on " +
           (renderer ? renderer : "?");
}

}  // namespace pelagic_app
