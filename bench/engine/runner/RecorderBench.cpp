// What recording a session costs the frame: SessionRecorder::EndFrame with a frame's events,
// into the whole-session file and the rolling ring (its rewrite every 600 frames handed to its
// own thread, and the snapshot for it taken on the frame's thread, are inside the average).
// Reports the bytes a frame adds to the recording.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "engine/runner/Recording.h"
#include "engine/runner/SessionRecorder.h"

namespace {

std::filesystem::path Folder() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("pelagic-bench-recorder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// state.range(0): events a frame (a mouse motion each, the commonest event); range(1): 1 with
// the whole-session file beside the rolling recording.
void BM_RecordFrame(benchmark::State& state) {
    const auto folder = Folder();
    engine::RecordingStart start;
    start.store = {{"GoldCurrent", int32_t{500}}, {"MissionLevel", int32_t{3}}};
    engine::SessionRecorder::Options o;
    o.rolling = engine::SessionRecorder::RollingFile(folder);
    if (state.range(1) != 0)
        o.file = folder / "session.rec";
    auto recorder = engine::SessionRecorder::Start(start, o);
    if (!recorder) {
        state.SkipWithError(recorder.error().c_str());
        return;
    }
    engine::RecordedEvent motion;
    motion.type = engine::RecordedEvent::Type::MouseMotion;
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            motion.a = i;
            recorder.value()->Add(motion);
        }
        recorder.value()->EndFrame(1.0 / 60.0);
    }
    (void)recorder.value()->Finish();
    state.counters["bytes/frame"] = 8 + 2 + 9 * static_cast<double>(state.range(0));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_RecordFrame)
    ->ArgsProduct({{0, 2, 8}, {0, 1}})
    ->ArgNames({"events", "file"})
    ->Iterations(216000);  // an hour at 60 frames a second, inside the file's cap

}  // namespace

BENCHMARK_MAIN();
