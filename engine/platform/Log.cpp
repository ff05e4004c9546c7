/*
 * Keeps one process-wide log state behind a mutex. Write prints a message when its level reaches
 * the threshold, then appends it to the tail that Lines, ClearLines and Contains work on; the
 * threshold affects stderr only. The handler for failed assertions also lives here, but it
 * bypasses that state.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/platform/Assert.h"

namespace engine {
namespace {

constexpr size_t kMaxKeptLines = 4096;

// Worker threads may log too (HTTP, the ads stand-in), so every access holds the lock.
struct LogState {
    std::mutex mutex;
    LogLevel print_level = LogLevel::Info;
    std::vector<std::string> lines;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (level >= state.print_level) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    // At 4096 kept lines the oldest 2048 go in one erase, so the tail holds 2049 once the new line
    // is added. Dropping half at a time avoids shifting the whole vector on every write.
    if (state.lines.size() >= kMaxKeptLines) {
        state.lines.erase(state.lines.begin(), state.lines.begin() + kMaxKeptLines / 2);
    }
    state.lines.emplace_back(message);
}

void Log::SetPrintLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().print_level = level;
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(State().mutex);
    return State().lines;
}

void Log::ClearLines() {
    std::lock_guard lock(State().mutex);
    State().lines.clear();
}

bool Log::Contains(std::string_view needle) {
    std::lock_guard lock(State().mutex);
    for (const std::string& line : State().lines) {
        if (line.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

// Takes no log lock, so an assertion that fails while the mutex is held still prints and aborts
// instead of deadlocking.
void AssertFailed(const char* expr, const char* why, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", expr, why, file, line);
    std::abort();
}

}  // namespace engine
