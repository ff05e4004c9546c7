#include "engine/platform/Log.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/Assert.h"

namespace engine {
namespace {

constexpr size_t kMaxKeptLines = 4096;

struct LogState {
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
    if (level >= state.print_level) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (state.lines.size() >= kMaxKeptLines) {
        state.lines.erase(state.lines.begin(), state.lines.begin() + kMaxKeptLines / 2);
    }
    state.lines.emplace_back(message);
}

void Log::SetPrintLevel(LogLevel level) {
    State().print_level = level;
}
const std::vector<std::string>& Log::Lines() {
    return State().lines;
}
void Log::ClearLines() {
    State().lines.clear();
}

bool Log::Contains(std::string_view needle) {
    for (const std::string& line : State().lines) {
        if (line.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

void AssertFailed(const char* expr, const char* why, const char* file, int line) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%d\n", expr, why, file, line);
    std::abort();
}

}  // namespace engine
