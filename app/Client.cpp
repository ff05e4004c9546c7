/*
 * Runs the game against an SDL window and an OpenGL renderer, either live or as a fixed number of
 * offscreen frames ending in a PNG. A live session first captures its starting state for the
 * recording, then starts the game, loops over frames until a quit or a stop request, and finally
 * saves and closes the recording. Screenshots step the game by a constant dt and feed it scripted
 * actions instead of window events. Both paths share StartGame and rely on global engine state
 * such as the screen size, the data folder and the clocks, which must be set before the scene
 * loads.
 */
#include "app/Client.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/ClientFrames.h"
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
#include "engine/platform/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/runner/Recording.h"
#include "engine/runner/SessionRecorder.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"

namespace pelagic_app {

namespace {

// Fresh clocks, the seed, the data folder and the scene, as the headless runner starts a run.
engine::Result<void> StartGame(const ClientOptions& options) {
    // The folder, clocks and seed are settled before the scene loads, so that objects waking up
    // during the load already see them. An empty data_dir leaves the folder as it was.
    if (!options.data_dir.empty())
        engine::DataFolder::Override(options.data_dir);
    engine::FrameLoop::Reset();
    engine::Random::InitState(options.seed);
    if (auto loaded = engine::Scene::Get().LoadSceneNow(options.scene); !loaded)
        return engine::Error{loaded.error()};
    return engine::Ok();
}

// What the session starts from, for its recording: the switches, the window and the data
// folder as the game is about to read it.
engine::RecordingStart SessionStart(const ClientOptions& options, Viewport viewport) {
    engine::RecordingStart s;
    s.seed = options.seed;
    s.scene = options.scene;
    s.width = viewport.width;
    s.height = viewport.height;
    s.pixelScale = viewport.pixelScale;
    s.tutorial = options.tutorial;
    s.noAds = options.no_ads;
    s.development = engine::DevBuild::IsDevelopment();
    const engine::KeyValueStore& store = engine::KeyValueStore::Default();
    s.store = store.Values();
    s.storeFiles = store.Files();
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty range, and the
    // recording starts with no folder files instead of throwing here.
    for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !engine::IsRecordableFolderFile(name))
            continue;
        auto bytes = engine::ReadFileBytes(entry.path(), engine::FileKind::Save);
        // An unreadable file costs the recording that one file, not the whole session.
        if (!bytes) {
            engine::Log::Warning("pelagic: the recording starts without {}: {}", name,
                                 bytes.error());
            continue;
        }
        s.folderFiles.emplace_back(name, std::move(bytes.value()));
    }
    // Directory iteration has no fixed order, so the files are sorted by name to give the same
    // folder the same list.
    std::sort(s.folderFiles.begin(), s.folderFiles.end());
    return s;
}

engine::Result<nlohmann::json> LoadScript(const std::string& file) {
    // No script becomes an empty array, so RunScreenshot can loop over the actions without a
    // special case.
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
    // The constructor is private, which rules out make_unique. The window is opened before the
    // renderer because GL calls need its context; if the renderer then fails, returning destroys
    // the client and its window too.
    std::unique_ptr<Client> c(new Client());
    c->window_ = std::move(window.value());
    auto renderer = Renderer::Create();
    if (!renderer)
        return engine::Error{renderer.error()};
    c->renderer_ = std::move(renderer.value());
    return c;
}

Client::~Client() {
    // A name of 0 means EnsureOutput never made the object. The deletions stand in the
    // destructor's body because window_ is destroyed only after the body has run.
    if (output_fbo_ != 0)
        glDeleteFramebuffers(1, &output_fbo_);
    if (output_color_ != 0)
        glDeleteTextures(1, &output_color_);
    if (output_depth_ != 0)
        glDeleteRenderbuffers(1, &output_depth_);
    renderer_.reset();  // GL objects go while the context lives
}

void Client::Step(float dt) {
    // The game's time and the real time get the same dt, so the wall clock has no part in this
    // step and equal inputs can give equal runs.
    engine::FrameLoop::Step(dt, dt);
    renderer_->Advance(dt);
}

void Client::EnsureOutput(int width, int height) {
    // The target is kept while the size stays the same, so repeated offscreen draws allocate
    // nothing. Another size deletes all three objects and builds them again, as the color and
    // depth storage must match in size.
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
    // The texture has a single level. GL's default minifying filter expects mipmaps and would
    // leave it incomplete for sampling, so a filter without them is set.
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

engine::Result<void> Client::PlayLoop(engine::SessionRecorder* recorder,
                                      const FrameHook& before_frame) {
    auto bindings = InputBindings::LoadForPlayer();
    if (!bindings)
        return engine::Error{bindings.error()};
    int width = 1, height = 1;
    window_->DrawableSize(&width, &height);
    ClientFrames frames(std::move(bindings.value()), {width, height, window_->PixelScale()},
                        recorder);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    // Taken just before the loop, so the first frame's time does not include loading the scene or
    // the bindings.
    Uint64 last = SDL_GetPerformanceCounter();
    // The count is compared with its value at the end, so failures from before the loop, such as
    // during the scene's start, do not make this session fail.
    const int failures_before = engine::RoutineScheduler::Get().failures();
    bool running = true;
    for (int n = 0; running; ++n) {
        // A stop request is looked at only between frames, so a frame that has begun is also
        // simulated, recorded and drawn.
        if (engine::Shutdown::StopRequested())
            break;
        window_->DrawableSize(&width, &height);
        frames.BeginFrame({width, height, window_->PixelScale()});
        // The hook runs before the queue is polled, so events it pushes are handled in this same
        // frame.
        if (before_frame)
            before_frame(n);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (frames.Handle(e)) {
                case InputMapper::Action::Quit:
                    // Quitting does not break out at once: the remaining events and EndFrame still
                    // run, so the recording gets a complete last frame that holds the quit event.
                    running = false;
                    break;
                case InputMapper::Action::ToggleFullscreen:
                    window_->ToggleFullscreen();
                    break;
                default:
                    break;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real = static_cast<double>(now - last) / static_cast<double>(frequency);
        last = now;
        // EndFrame may return less than the time passed. The renderer moves by the returned amount
        // to stay in step with the game: after a stall of 3 seconds both advance by 0.1.
        const float frame = frames.EndFrame(real);
        renderer_->Advance(frame);
        if (engine::DevBuild::IsDevelopment()) {
            // These counts come from the previous Draw, because the overlay has to be set before
            // this frame is drawn.
            const Renderer::Stats& drawn = renderer_->stats();
            renderer_->SetOverlay(
                DevOverlayLines({real * 1000.0, engine::FrameLoop::lastFixedSteps(),
                                 CountLiveCreatures(), drawn.meshes + drawn.uiDrawCalls}));
        }
        // BeginFrame raised its own copy of the size to at least 1, so the raw size is raised
        // again here. Framebuffer 0 is the window's own.
        renderer_->Draw(std::max(1, width), std::max(1, height), 0);
        window_->Swap();
    }
    if (engine::RoutineScheduler::Get().failures() > failures_before)
        return engine::Error{"routines threw while playing (see the log)"};
    return engine::Ok();
}

engine::Result<void> PlaySession(Client& client, const ClientOptions& options,
                                 const FrameHook& before_frame) {
    // StartGame makes the same override, but SessionStart and RollingFile read the folder before
    // that, so it has to be in place already.
    if (!options.data_dir.empty())
        engine::DataFolder::Override(options.data_dir);
    int width = 1, height = 1;
    client.window().DrawableSize(&width, &height);
    const Viewport viewport{std::max(1, width), std::max(1, height), client.window().PixelScale()};
    std::unique_ptr<engine::SessionRecorder> recorder;
    // The listener below hears for the recorder only while the recorder lives.
    struct NetworkUnheard {
        // Declared after the recorder, this object is destroyed before it. On an early return,
        // too, the listener is gone before the recorder its raw pointer refers to.
        ~NetworkUnheard() { engine::Http::SetReplyListener({}); }
    } network_unheard;
    if (!options.record_file.empty() || options.rolling_recording) {
        engine::SessionRecorder::Options ro;
        ro.file = options.record_file;
        if (options.rolling_recording)
            ro.rolling = engine::SessionRecorder::RollingFile(engine::DataFolder::Path());
        // The starting state is captured before StartGame, while the store and the folder's files
        // are still as the game will find them.
        auto started = engine::SessionRecorder::Start(SessionStart(options, viewport), ro);
        if (!started)
            return engine::Error{started.error()};
        recorder = std::move(started.value());
        engine::SessionRecorder::InstallCrashReport();
        // The network's replies are part of the session: they come when they come.
        engine::Http::SetReplyListener([rec = recorder.get()](const engine::Http::Reply& reply) {
            // The reply is packed into general fields: the request's number in id, success as 1 or
            // 0 in button and the body in text. ClientFrames::Replay unpacks the same fields, so
            // the two must change together.
            engine::RecordedEvent e;
            e.type = engine::RecordedEvent::Type::HttpReply;
            e.id = static_cast<int64_t>(reply.request);
            e.button = reply.ok ? 1 : 0;
            e.text = reply.body;
            rec->Add(e);
        });
    }
    engine::Http::ResetRequests();
    // The UI lays out for the window from the scene's first wake-up on.
    engine::Screen::width = viewport.width;
    engine::Screen::height = viewport.height;
    if (auto started = StartGame(options); !started)
        return started;
    auto result = client.PlayLoop(recorder.get(), before_frame);
    // The listener goes before Finish, so no reply can be added to a recording that is already
    // being closed.
    engine::Http::SetReplyListener({});
    // Closing the window, quitting or a SIGINT/SIGTERM ends the session: what was earned
    // since the last gold gain (items, play time, a resurrection's cost) is kept.
    engine::Shutdown::RunFinalSave();
    if (recorder) {
        // A recording that cannot be finished is only logged, so the session keeps its own result
        // and the state dump is still written.
        if (auto finished = recorder->Finish(); !finished)
            engine::Log::Warning("pelagic: {}", finished.error());
    }
    // The dump is made after the final save and only when the loop ended without an error.
    if (result && !options.dump_state_file.empty()) {
        const std::string text = engine::HeadlessRunner::DumpState().dump(2) + "\n";
        if (auto w = engine::WriteFileAtomically(options.dump_state_file, text); !w)
            return engine::Error{"cannot write the state dump: " + w.error()};
    }
    return result;
}

engine::Result<void> RunWindowed(const ClientOptions& options, bool* no_window) {
    *no_window = false;
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    // Any failure of Open sets no_window, so a renderer that cannot be created also lets the
    // caller play headless. Later failures leave it false.
    auto client = Client::Open(wo);
    if (!client) {
        *no_window = true;
        return engine::Error{client.error()};
    }
    if (!options.quiet)
        engine::Log::Info("pelagic: {}", client.value()->window().Describe());
    // Sound is optional: without a working backend the game plays on with a warning.
    if (auto audio = engine::Audio::UseSdlBackend(); !audio)
        engine::Log::Warning("pelagic: no sound: {}", audio.error());
    auto result = PlaySession(*client.value(), options);
    // The scene is emptied before sound shuts down and while the client still exists, so its
    // objects go while the services they may use are up.
    engine::Scene::Get().Clear();
    engine::Audio::Shutdown();
    return result;
}

engine::Result<void> RunScreenshot(const ClientOptions& options) {
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    // The window stays hidden and serves only to provide a GL context. Waiting for the display's
    // refresh would just slow the run down.
    wo.hidden = true;
    wo.vsync = false;
    auto client = Client::Open(wo);
    if (!client)
        return engine::Error{"cannot render offscreen: " + client.error()};
    // The script is parsed before the game starts, so a bad file ends the run before any frame.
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
    // Bindings that fail to load are no error here: pause stays empty and the frames run without
    // it.
    std::optional<PauseControl> pause;
    if (bindings)
        pause.emplace(bindings.value());
    size_t next = 0;
    for (int frame = 0; frame < options.frames; ++frame) {
        if (pause)
            pause->Update();
        const nlohmann::json& actions = script.value();
        // The cursor only moves forward, so actions need ascending frames. With frames 0, 5 and 5,
        // the first runs at frame 0 and the other two in file order at frame 5; one placed after
        // them with frame 3 would also wait until 5. Actions numbered options.frames or higher do
        // not run.
        while (next < actions.size() && actions[next]["frame"].get<int>() <= frame) {
            if (auto r = engine::HeadlessRunner::RunAction(actions[next], next); !r)
                return r;
            ++next;
        }
        // Stepping comes after the actions, so an action for frame 5 already affects the
        // simulation of frame 5.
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
    // Checked last, so the picture and the state dump exist for finding out what went wrong even
    // when a routine threw.
    if (engine::RoutineScheduler::Get().failures() > failures_before)
        return engine::Error{"routines threw (see the log)"};
    return engine::Ok();
}

}  // namespace pelagic_app
