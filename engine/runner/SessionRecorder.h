// Records a played session as it goes (engine/runner/Recording.h has the format): the whole
// session into a file of the player's choice, and always the last few minutes into the data
// folder, rewritten every few seconds from a ring of one-second chunks by a thread of its own so
// the frame never waits on the disk. A crash (a fatal signal, std::terminate, an uncaught
// exception) writes out what the ring and the file still hold and says where they are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/runner/Recording.h"

namespace engine {

class SessionRecorder {
public:
    struct Options {
        std::filesystem::path file;      // the whole session; empty: none
        std::filesystem::path rolling;   // the last minutes; empty: none
        int chunkFrames = 60;            // frames of a ring chunk
        int chunks = 300;                // chunks the ring keeps (five minutes at 60 frames/s)
        size_t rollingBytes = 4u << 20;  // the most the ring holds; the oldest chunks go first
        int rewriteEveryFrames = 600;    // how often the rolling file is rewritten
    };

    // Where the rolling recording of a data folder is.
    static std::filesystem::path RollingFile(const std::filesystem::path& data_folder);

    // Starts recording: the file gets its start at once (an error when it cannot be created).
    static Result<std::unique_ptr<SessionRecorder>> Start(const RecordingStart& start,
                                                          Options options);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // One input event of the frame under way.
    void Add(const RecordedEvent& event);
    // Ends the frame under way, which took `real_seconds` on the wall clock.
    void EndFrame(double real_seconds);
    // Writes out the rest and stops; the destructor does it too.
    Result<void> Finish();

    uint64_t frames() const { return frames_; }

    // Fatal signals and std::terminate write out the live recorder's files and print where they
    // are, then end the process as they would have. Installed once; a no-op afterwards.
    static void InstallCrashReport();

private:
    SessionRecorder() = default;
    struct Snapshot {
        std::string header;
        std::vector<std::shared_ptr<const std::string>> chunks;
        std::string tail;
    };
    struct Slice {
        const char* data = nullptr;
        size_t size = 0;
    };

    void CloseChunk();
    Snapshot TakeSnapshot() const;
    void DrainFile();
    void WriterLoop();
    // Async-signal-safe: plain writes of what is already in memory.
    void WriteForCrash() noexcept;
    static void ReportCrash(const char* what, const char* detail) noexcept;
    static void OnFatalSignal(int signal);
    static void OnTerminate();

    static inline std::atomic<SessionRecorder*> live_{nullptr};

    Options options_;
    std::vector<RecordedEvent> events_;
    std::string frame_bytes_;
    uint64_t frames_ = 0;
    std::string crash_note_;  // where the files are, for the crash message

    // The whole session.
    int fd_ = -1;
    std::string file_buffer_;
    size_t file_written_ = 0;

    // The rolling ring: chunks oldest first from head_, the frame each starts at.
    std::string header_;
    size_t first_frame_offset_ = 0;  // where the start's first frame sits in header_
    std::vector<std::shared_ptr<const std::string>> ring_;
    std::vector<uint64_t> ring_first_;
    std::unique_ptr<Slice[]> slices_;
    size_t head_ = 0, count_ = 0, ring_bytes_ = 0;
    std::string current_;
    int current_frames_ = 0;
    uint64_t current_first_ = 0;
    int since_rewrite_ = 0;
    std::string rolling_path_;

    // The rolling file's writer.
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Snapshot> job_;
    bool stop_ = false;
    std::atomic<bool> crashed_{false};
    bool finished_ = false;
};

}  // namespace engine
