// Pelagic: the whale game. Plays in a window; without a display, or with --headless, it runs the
// game headless and prints what it does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "app/Client.h"
#include "app/CommandLine.h"
#include "app/Replay.h"
#include "app/SaveCommands.h"
#include "autopilot/AutopilotRun.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Http.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"
#include "engine/runner/Recording.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneLoader.h"
#include "monetisation/LocalAdService.h"
#include "quests/TutorialController.h"

namespace {
// Held until the process ends.
std::optional<engine::InstanceLock> instance_lock;
// The fresh data folder of a replay that was given none, removed at its end.
std::filesystem::path replay_folder;

engine::Result<std::filesystem::path> MakeReplayFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pelagic-replay-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return engine::Error{"cannot make a data folder for the replay: " +
                             std::string(std::strerror(errno))};
    return std::filesystem::path(pattern);
}

// The exit status of a run a signal stopped, as a shell reports a process the signal killed.
int ExitStatus() {
    const int signal = engine::Shutdown::StopSignal();
    return signal != 0 ? 128 + signal : 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = pelagic_app::ParseCommandLine(args);
    if (!parsed) {
        std::fprintf(stderr, "pelagic: %s\n%s", parsed.error().c_str(), pelagic_app::Usage());
        return 2;
    }
    pelagic_app::CommandLine& cl = parsed.value();
    if (cl.mode == pelagic_app::CommandLine::Mode::Help) {
        std::fputs(pelagic_app::Usage(), stdout);
        return 0;
    }
    if (cl.mode == pelagic_app::CommandLine::Mode::SaveDump ||
        cl.mode == pelagic_app::CommandLine::Mode::SaveWrite) {
        return pelagic_app::RunSaveTool(cl);
    }
    // A replay plays with the switches its session had.
    std::optional<engine::Recording> replay;
    if (!cl.replay_file.empty()) {
        auto read = engine::ReadRecording(cl.replay_file);
        if (!read) {
            std::fprintf(stderr, "pelagic: %s\n", read.error().c_str());
            return 1;
        }
        replay.emplace(std::move(read.value()));
        cl.dev = replay->start.development;
        cl.dev_set = true;
        cl.no_ads = replay->start.noAds;
    }
    if (!cl.assets_dir.empty())
        engine::Assets::SetRoot(cl.assets_dir);
    if (cl.dev_set)
        engine::DevBuild::SetDevelopment(cl.dev);
    // Local servers (a cross-promotion list on this machine) only in a development build.
    engine::Http::AllowPrivateHosts(engine::DevBuild::IsDevelopment());
    if (cl.no_ads)
        pelagic::LocalAdService::switchedOff = true;
    // A player's window shows the first mission's tutorial, and the autopilot, which plays as a
    // player does, reads it too; scripted and headless runs play from their first frame unless
    // asked.
    pelagic::TutorialController::shownOnFirstMission =
        cl.tutorial || cl.mode == pelagic_app::CommandLine::Mode::Autopilot ||
        (cl.mode == pelagic_app::CommandLine::Mode::Play && cl.screenshot_file.empty());
    if (replay)
        pelagic::TutorialController::shownOnFirstMission = replay->start.tutorial;
    if (auto layers = engine::Layers::Reload(); !layers) {
        std::fprintf(stderr, "pelagic: %s\n", layers.error().c_str());
        return 1;
    }

    if (cl.mode != pelagic_app::CommandLine::Mode::CheckContent) {
        // Both the window and the headless runner end cleanly on SIGINT and SIGTERM (saving
        // the progress); and only one game plays on a data folder at a time.
        engine::Shutdown::CatchStopSignals();
        // A replay without a folder of its own plays in a fresh one, never on the player's saves.
        if (replay && cl.headless.data_dir.empty()) {
            auto folder = MakeReplayFolder();
            if (!folder) {
                std::fprintf(stderr, "pelagic: %s\n", folder.error().c_str());
                return 1;
            }
            replay_folder = folder.value();
            cl.headless.data_dir = replay_folder.string();
        }
        if (!cl.headless.data_dir.empty())
            engine::DataFolder::Override(cl.headless.data_dir);
        auto lock = engine::InstanceLock::Acquire(engine::DataFolder::Path());
        if (!lock) {
            std::fprintf(stderr, "pelagic: %s\n", lock.error().c_str());
            return 1;
        }
        instance_lock.emplace(std::move(lock.value()));
    }

    if (cl.mode == pelagic_app::CommandLine::Mode::CheckContent) {
        auto checked = engine::SceneLoader::CheckAllContent();
        if (!checked) {
            std::fprintf(stderr, "pelagic check-content: %s\n", checked.error().c_str());
            return 1;
        }
        std::printf("pelagic check-content: %d files under %s are valid\n", checked.value(),
                    engine::Assets::Root().c_str());
        return 0;
    }

    if (cl.mode == pelagic_app::CommandLine::Mode::Autopilot) {
        pelagic::AutopilotOptions options;
        options.seed = cl.headless.seed;
        options.dt = cl.headless.dt;
        options.data_dir = cl.headless.data_dir;
        options.dump_state_file = cl.headless.dump_state_file;
        options.step_budget = cl.step_budget;
        options.start_mission = cl.start_mission;
        options.last_mission = cl.last_mission;
        options.quiet = cl.headless.quiet;
        options.trace = cl.trace;
        options.side_quests = cl.side_quests;
        pelagic::AutopilotRun run(options);
        if (auto r = run.Run(); !r) {
            engine::Log::Error("{}", r.error());
            return 1;
        }
        return ExitStatus();
    }

    if (replay) {
        pelagic_app::ReplayOptions options;
        options.file = cl.replay_file;
        options.dump_state_file = cl.headless.dump_state_file;
        options.quiet = cl.headless.quiet;
        auto played = pelagic_app::WriteRecordedStart(replay->start);
        if (played)
            played = pelagic_app::RunReplay(*replay, options);
        if (!replay_folder.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(replay_folder, ec);
        }
        if (!played) {
            std::fprintf(stderr, "pelagic: %s: %s\n", cl.replay_file.c_str(),
                         played.error().c_str());
            return 1;
        }
        return ExitStatus();
    }

    // ---- Window client (app/Client) --------------------------------------------------------
    if (cl.mode != pelagic_app::CommandLine::Mode::CheckContent &&
        (cl.mode == pelagic_app::CommandLine::Mode::Play || !cl.screenshot_file.empty())) {
        pelagic_app::ClientOptions client;
        // A player's window opens at the menu; pictures and headless runs keep the runner's
        // default, the sea itself, so scripts and tools start where they always did.
        client.scene = cl.headless.scene;
        if (!cl.scene_set && cl.mode == pelagic_app::CommandLine::Mode::Play &&
            cl.screenshot_file.empty())
            client.scene = "menu";
        client.seed = cl.headless.seed;
        client.dt = cl.headless.dt;
        client.frames = cl.headless.frames;
        client.script_file = cl.headless.script_file;
        client.data_dir = cl.headless.data_dir;
        client.width = cl.window_width;
        client.height = cl.window_height;
        client.fullscreen = cl.fullscreen;
        client.screenshot_file = cl.screenshot_file;
        client.dump_state_file = cl.headless.dump_state_file;
        client.quiet = cl.headless.quiet;
        client.record_file = cl.record_file;
        client.tutorial = pelagic::TutorialController::shownOnFirstMission;
        client.no_ads = cl.no_ads;
        if (!client.screenshot_file.empty()) {
            if (auto r = pelagic_app::RunScreenshot(client); !r) {
                engine::Log::Error("{}", r.error());
                return 1;
            }
            return 0;
        }
        bool no_window = false;
        auto played = pelagic_app::RunWindowed(client, &no_window);
        if (played)
            return ExitStatus();
        if (!no_window) {
            engine::Log::Error("{}", played.error());
            return 1;
        }
        // On the run's own stream and at once, so it comes before what the run prints.
        std::fprintf(stderr,
                     "pelagic: no display to open a window on (%s); playing headless instead\n",
                     played.error().c_str());
        std::fflush(stderr);
    }
    // ---- end of window client ------------------------------------------------------------------
    engine::HeadlessRunner runner(cl.headless);
    if (auto r = runner.Run(); !r) {
        engine::Log::Error("{}", r.error());
        return 1;
    }
    return ExitStatus();
}
