#include "app/Client.h"

#include <algorithm>
#include <optional>

#include "app/DevOverlay.h"
#include "app/InputBindings.h"
#include "app/InputMapper.h"
#include "app/KeyControls.h"
#include "app/PauseControl.h"
#include "app/Renderer.h"
#include "engine/audio/Audio.h"
#include "engine/input/InputFeed.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"

namespace pelagic_app {

namespace {

// Fresh clocks, the seed, the data folder and the scene, as the headless runner starts a run.
engine::Result<void> StartGame(const ClientOptions& options) {
    if (!options.data_dir.empty())
        engine::DataFolder::Override(options.data_dir);
    engine::FrameLoop::Reset();
    engine::Random::InitState(options.seed);
    if (auto loaded = engine::Scene::Get().LoadSceneNow(options.scene); !loaded)
        return engine::Error{loaded.error()};
    return engine::Ok();
}

engine::Result<nlohmann::json> LoadScript(const std::string& file) {
    if (file.empty())
        return nlohmann::json::array();
    auto text = engine::ReadTextFile(file, engine::FileKind::Script);
    if (!text)
        return engine::Error{text.error()};
    return engine::HeadlessRunner::ParseScript(text.value(), file);
}

}  // namespace

engine::Result<std::unique_ptr<Client>> Client::Open(const WindowOptions& options) {
    auto window = Window::Open(options);
    if (!window)
        return engine::Error{window.error()};
    std::unique_ptr<Client> c(new Client());
    c->window_ = std::move(window.value());
    auto renderer = Renderer::Create();
    if (!renderer)
        return engine::Error{renderer.error()};
    c->renderer_ = std::move(renderer.value());
    return c;
}

Client::~Client() {
    if (output_fbo_ != 0)
        glDeleteFramebuffers(1, &output_fbo_);
    if (output_color_ != 0)
        glDeleteTextures(1, &output_color_);
    if (output_depth_ != 0)
        glDeleteRenderbuffers(1, &output_depth_);
    renderer_.reset();  // GL objects go while the context lives
}

void Client::Step(float dt) {
    engine::FrameLoop::Step(dt, dt);
    renderer_->Advance(dt);
}

void Client::EnsureOutput(int width, int height) {
    if (output_fbo_ != 0 && output_width_ == width && output_height_ == height)
        return;
    if (output_fbo_ != 0) {
        glDeleteFramebuffers(1, &output_fbo_);
        glDeleteTextures(1, &output_color_);
        glDeleteRenderbuffers(1, &output_depth_);
    }
    output_width_ = width;
    output_height_ = height;
    glGenFramebuffers(1, &output_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, output_fbo_);
    glGenTextures(1, &output_color_);
    glBindTexture(GL_TEXTURE_2D, output_color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, output_color_, 0);
    glGenRenderbuffers(1, &output_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, output_depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, output_depth_);
}

void Client::DrawOffscreen(int width, int height) {
    engine::Screen::width = width;
    engine::Screen::height = height;
    EnsureOutput(width, height);
    renderer_->Draw(width, height, output_fbo_);
}

Picture Client::RenderOffscreen(int width, int height) {
    DrawOffscreen(width, height);
    return Screenshot::Capture(output_fbo_, width, height);
}

engine::Result<void> Client::PlayLoop() {
    auto bindings = InputBindings::LoadForPlayer();
    if (!bindings)
        return engine::Error{bindings.error()};
    InputMapper input(std::move(bindings.value()));
    PauseControl pause(input.bindings());
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    const int failures_before = engine::RoutineScheduler::Get().failures();
    for (bool running = true; running;) {
        if (engine::Shutdown::StopRequested())
            break;
        int width = 1, height = 1;
        window_->DrawableSize(&width, &height);
        engine::Screen::width = std::max(1, width);
        engine::Screen::height = std::max(1, height);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    engine::InputFeed::ReleaseAll();
                    input.ReleaseAll();
                    pause.OnFocusLost();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    pause.OnFocusGained();
                }
                continue;
            }
            switch (input.Handle(e, window_->PixelScale(), height)) {
                case InputMapper::Action::Quit:
                    running = false;
                    break;
                case InputMapper::Action::TogglePause:
                    pause.OnPauseKey();
                    break;
                case InputMapper::Action::ToggleFullscreen:
                    window_->ToggleFullscreen();
                    break;
                case InputMapper::Action::PressContext:
                    PressContextButton(input.bindings().context);
                    break;
                case InputMapper::Action::None:
                    break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        // A long stall (a dragged window, a debugger) advances the game by a tenth of a second.
        const float frame = std::min(static_cast<float>(real), 0.1f);
        pause.Update();
        if (!pause.paused())
            MoveDiveSlider(input.bindings().dive, input.diveDirection(), frame);
        engine::FrameLoop::Step(frame, real);
        renderer_->Advance(frame);
        if (engine::DevBuild::IsDevelopment()) {
            const Renderer::Stats& drawn = renderer_->stats();
            renderer_->SetOverlay(
                DevOverlayLines({real * 1000.0, engine::FrameLoop::lastFixedSteps(),
                                 CountLiveCreatures(), drawn.meshes + drawn.uiDrawCalls}));
        }
        renderer_->Draw(width, height, 0);
        window_->Swap();
    }
    if (engine::RoutineScheduler::Get().failures() > failures_before)
        return engine::Error{"routines threw while playing (see the log)"};
    return engine::Ok();
}

engine::Result<void> RunWindowed(const ClientOptions& options, bool* no_window) {
    *no_window = false;
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    auto client = Client::Open(wo);
    if (!client) {
        *no_window = true;
        return engine::Error{client.error()};
    }
    if (!options.quiet)
        engine::Log::Info("pelagic: {}", client.value()->window().Describe());
    if (auto audio = engine::Audio::UseSdlBackend(); !audio)
        engine::Log::Warning("pelagic: no sound: {}", audio.error());
    auto result = StartGame(options);
    if (result) {
        result = client.value()->PlayLoop();
        // Closing the window, quitting or a SIGINT/SIGTERM ends the session: what was earned
        // since the last gold gain (items, play time, a resurrection's cost) is kept.
        engine::Shutdown::RunFinalSave();
    }
    engine::Scene::Get().Clear();
    engine::Audio::Shutdown();
    return result;
}

engine::Result<void> RunScreenshot(const ClientOptions& options) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = true;
    wo.vsync = false;
    auto client = Client::Open(wo);
    if (!client)
        return engine::Error{"cannot render offscreen: " + client.error()};
    auto script = LoadScript(options.script_file);
    if (!script)
        return engine::Error{script.error()};
    engine::Screen::width = options.width;
    engine::Screen::height = options.height;
    if (auto started = StartGame(options); !started)
        return started;
    const int failures_before = engine::RoutineScheduler::Get().failures();
    // The controls card shows the keys in pictures too.
    auto bindings = InputBindings::LoadForPlayer();
    std::optional<PauseControl> pause;
    if (bindings)
        pause.emplace(bindings.value());
    size_t next = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        if (pause)
            pause->Update();
        const nlohmann::json& actions = script.value();
        while (next < actions.size() && actions[next]["frame"].get<int>() <= frame) {
            if (auto r = engine::HeadlessRunner::RunAction(actions[next], next); !r)
                return r;
            ++next;
        }
        client.value()->Step(options.dt);
    }
    if (engine::DevBuild::IsDevelopment()) {
        Renderer& renderer = client.value()->renderer();
        renderer.Draw(options.width, options.height, 0);  // a first picture for the draw calls
        renderer.SetOverlay(DevOverlayLines(
            {options.dt * 1000.0, engine::FrameLoop::lastFixedSteps(), CountLiveCreatures(),
             renderer.stats().meshes + renderer.stats().uiDrawCalls}));
    }
    const Picture picture = client.value()->RenderOffscreen(options.width, options.height);
    if (auto written = Screenshot::WritePng(options.screenshot_file, picture); !written)
        return written;
    if (!options.dump_state_file.empty()) {
        const std::string text = engine::HeadlessRunner::DumpState().dump(2) + "\n";
        if (auto w = engine::WriteFileAtomically(options.dump_state_file, text); !w)
            return engine::Error{"cannot write the state dump: " + w.error()};
    }
    if (!options.quiet) {
        engine::Log::Info("pelagic: {} frames of scene \"{}\" drawn to {} ({}x{})", options.frames,
                          options.scene, options.screenshot_file, options.width, options.height);
    }
    if (engine::RoutineScheduler::Get().failures() > failures_before)
        return engine::Error{"routines threw (see the log)"};
    return engine::Ok();
}

}  // namespace pelagic_app
