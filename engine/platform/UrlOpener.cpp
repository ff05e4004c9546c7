#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include <fmt/format.h>

extern char** environ;

namespace engine {
namespace {

struct OpenerState {
    std::mutex mutex;
    UrlOpener::Launcher launcher;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    }
    return true;
}

// xdg-open, with the URL as its single argument; the child is reaped off the main thread.
Result<void> SpawnSystemOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return Error{fmt::format("cannot start {}: {}", program, std::strerror(rc))};
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return Ok();
}

}  // namespace

Result<void> UrlOpener::Validate(std::string_view url) {
    for (char c : url) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return Error{"URL contains a control character"};
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos)
        return Error{fmt::format("URL has no scheme: {}", url)};
    std::string_view scheme = url.substr(0, colon);
    if (!SameLetters(scheme, "http") && !SameLetters(scheme, "https") &&
        !SameLetters(scheme, "market")) {
        return Error{fmt::format("URL scheme not allowed: {}", url)};
    }
    std::string_view rest = url.substr(colon + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//") {
        return Error{fmt::format("URL has nothing after its scheme: {}", url)};
    }
    return Ok();
}

Result<void> UrlOpener::OpenURL(std::string_view url) {
    Result<void> valid = Validate(url);
    if (!valid.ok())
        return valid;
    Launcher launcher;
    {
        OpenerState& state = State();
        std::lock_guard lock(state.mutex);
        launcher = state.launcher;
    }
    std::string text(url);
    if (launcher)
        return launcher(text);
    static SpawnBudget budget;
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    bool allowed = false;
    {
        std::lock_guard lock(State().mutex);
        allowed = budget.Take(now);
    }
    if (!allowed)
        return Error{fmt::format("not opened, links are opened at most every {} s: {}",
                                 SpawnBudget::kSecondsPerSpawn, text)};
    return SpawnSystemOpener(text);
}

bool UrlOpener::SpawnBudget::Take(double now) {
    if (started_)
        tokens_ = std::min(kBurst, tokens_ + (now - last_) / kSecondsPerSpawn);
    started_ = true;
    last_ = now;
    if (tokens_ < 1.0)
        return false;
    tokens_ -= 1.0;
    return true;
}

void UrlOpener::SetLauncher(Launcher launcher) {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    state.launcher = std::move(launcher);
}

}  // namespace engine
