/*
 * Puts a recorded session's start into a data folder, then plays its frames back in order.
 * WriteRecordedStart fills the folder and the key-value store; RunReplay comes after it and loads
 * the scene and the input bindings. RunReplay sets screen size, frame loop, random seed and
 * network replay, all engine-wide state, before the scene loads, so that the scene's own start
 * already runs under them. Both functions stop at their first error and return it.
 */
#include "app/Replay.h"

#include <filesystem>

#include "app/ClientFrames.h"
#include "app/InputBindings.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Http.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Shutdown.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

namespace pelagic_app {

engine::Result<void> WriteRecordedStart(const engine::RecordingStart& start) {
    const std::filesystem::path folder = engine::DataFolder::Path();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The lock file is the one entry allowed here; the first other entry ends the function and
        // is named in the message.
        if (entry.path().filename() == engine::InstanceLock::kFileName)
            continue;
        // The recorded start replaces whatever is there: never a player's own progress.
        return engine::Error{"the replay needs a data folder of its own, and " + folder.string() +
                             " already holds " + entry.path().filename().string()};
    }
    // A folder that cannot be opened gives an end iterator, so the loop body never runs and only
    // ec tells this case from an empty folder.
    if (ec)
        return engine::Error{"cannot read the data folder " + folder.string() + ": " +
                             ec.message()};
    // Each name is checked before it is joined to the folder path. An error midway leaves the
    // earlier files in place, so a second call on the same folder stops at the check above.
    for (const auto& [name, bytes] : start.folderFiles) {
        if (!engine::IsRecordableFolderFile(name))
            return engine::Error{"the recording holds a file \"" + name + "\" it may not write"};
        if (auto w = engine::WriteFileAtomically(folder / name, bytes); !w)
            return engine::Error{w.error()};
    }
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    for (const auto& [key, value] : start.store) {
        // Anything that is not an int32_t has to be a string, as std::get throws for another type.
        if (const int32_t* number = std::get_if<int32_t>(&value))
            store.SetInt(key, *number);
        else
            store.SetString(key, std::get<std::string>(value));
    }
    for (const auto& [name, bytes] : start.storeFiles)
        store.SetFile(name, bytes);
    if (auto flushed = store.Flush(); !flushed)
        return engine::Error{"cannot write the recorded progress: " + flushed.error()};
    return engine::Ok();
}

engine::Result<void> RunReplay(const engine::Recording& recording, const ReplayOptions& options) {
    const engine::RecordingStart& start = recording.start;
    if (start.firstFrame != 0) {
        engine::Log::Warning(
            "replay: {} starts at frame {} of its session, not at its start: its frames play "
            "from a fresh start of the scene and will not end where the session did",
            options.file, start.firstFrame);
    }
    engine::Screen::width = start.width;
    engine::Screen::height = start.height;
    engine::FrameLoop::Reset();
    engine::Random::InitState(start.seed);
    // The network answers as it answered the session, from the recording.
    engine::Http::ResetRequests();
    engine::Http::SetReplaying(true);
    // A local object's destructor switches replaying off on each way out from here, early error
    // returns included. It runs at the end of the function, so the final save still happens with
    // replaying on.
    struct NetworkBack {
        ~NetworkBack() { engine::Http::SetReplaying(false); }
    } network_back;
    if (auto loaded = engine::Scene::Get().LoadSceneNow(start.scene); !loaded)
        return engine::Error{loaded.error()};
    auto bindings = InputBindings::LoadForPlayer();
    if (!bindings)
        return engine::Error{bindings.error()};
    const Viewport viewport{start.width, start.height, start.pixelScale};
    ClientFrames frames(std::move(bindings.value()), viewport);
    // Read after the scene has loaded, so the difference taken at the end leaves out failures
    // counted before the first frame.
    const int failures_before = engine::RoutineScheduler::Get().failures();
    size_t played = 0;
    for (const engine::RecordedFrame& frame : recording.frames) {
        // A stop request ends playback but not the function: the final save, the dump and the
        // summary still follow, with `played` holding the frames really run.
        if (engine::Shutdown::StopRequested())
            break;
        // Events go in before EndFrame closes their frame, which is given the recorded seconds and
        // not a measured time.
        for (const engine::RecordedEvent& event : frame.events)
            frames.Replay(event);
        frames.EndFrame(frame.realSeconds);
        ++played;
    }
    // As the window's session ended.
    engine::Shutdown::RunFinalSave();
    // Dumped after the final save, so the text includes whatever that save changed.
    if (!options.dump_state_file.empty()) {
        const std::string text = engine::HeadlessRunner::DumpState().dump(2) + "\n";
        if (auto w = engine::WriteFileAtomically(options.dump_state_file, text); !w)
            return engine::Error{"cannot write the state dump: " + w.error()};
    }
    if (!options.quiet) {
        engine::Log::Info("replay: {} frames of {} played, {:.1f} s of game time", played,
                          options.file, engine::Time::timeAsDouble);
    }
    // Checked last, so a run with failed routines still leaves its dump and summary. With 3
    // failures before and 5 now, the error reports 2.
    const int failures = engine::RoutineScheduler::Get().failures() - failures_before;
    if (failures > 0)
        return engine::Error{std::to_string(failures) + " routines threw (see the log)"};
    return engine::Ok();
}

}  // namespace pelagic_app
