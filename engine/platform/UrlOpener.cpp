/*
 * Checks a link and hands it to whatever opens it. OpenURL first runs Validate, which admits http,
 * https and market links and passes the web ones to CheckWebHost for their host and port. Then the
 * launcher takes the link when one is set; otherwise SpawnSystemOpener starts a process, provided
 * the SpawnBudget has a token left. The launcher and the budget share one mutex, which is released
 * before the link is launched.
 */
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

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>

#include "engine/platform/Http.h"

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

// Only `a` is lowered, so `b` must be given in lower case: "HTTPS" matches "https", but "https"
// does not match "HTTPS".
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
    // No shell parses this command, so characters such as & or ; stay part of the one argument.
    // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return Error{fmt::format("cannot start {}: {}", program, std::strerror(rc))};
    // Waiting for the child keeps it from staying a zombie. Its exit status is dropped, so Ok
    // means only that the opener was started. The loop repeats a wait that a signal interrupted.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return Ok();
}

bool IsHexDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    });
}
bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// A browser reads a host whose last label is a number ("127.1", "0x7f.1", "2130706433") as an
// IPv4 address, not as a name.
bool LooksLikeIPv4(std::string_view host) {
    const size_t dot = host.rfind('.');
    std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
    if (IsDigits(last))
        return true;
    return last.size() > 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
           (last.size() == 2 || IsHexDigits(last.substr(2)));
}

// The host of a web link may be reached from the game: a name that is not this machine's, or a
// public address. An error says why not.
Result<void> CheckWebHost(std::string_view url, std::string_view after_slashes) {
    // A backslash ends the authority too, because browsers read it as a slash in web links.
    std::string_view authority = after_slashes.substr(0, after_slashes.find_first_of("/?#\\"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return Error{fmt::format("URL host is not a whole IPv6 address: {}", url)};
        host = std::string(authority.substr(1, close - 1));
        port = authority.substr(close + 1);
        in6_addr v6{};
        if (host.find('%') != std::string::npos || ::inet_pton(AF_INET6, host.c_str(), &v6) != 1)
            return Error{fmt::format("URL host is not an IPv6 address: {}", url)};
        char text[INET6_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET6, &v6, text, sizeof text);
        // The parsed address is written back in one standard spelling, so "0:0:0:0:0:0:0:1" and
        // "::1" get the same private check.
        host = text;
        if (!Http::PrivateHostsAllowed() && Http::IsPrivateAddress(host))
            return Error{fmt::format("URL points at this machine or a private network: {}", url)};
    } else {
        const size_t colon = authority.find(':');
        host = std::string(authority.substr(0, colon));
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
        for (char& c : host)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A final dot only marks a fully qualified name. If it stayed, "localhost." would miss the
        // comparison below.
        if (!host.empty() && host.back() == '.')
            host.pop_back();
        if (host.empty())
            return Error{fmt::format("URL has no host: {}", url)};
        for (char c : host) {
            const auto byte = static_cast<unsigned char>(c);
            if (!(std::isalnum(byte) || c == '-' || c == '.' || c == '_' || byte >= 0x80))
                return Error{fmt::format("URL host has a character names do not: {}", url)};
        }
        bool private_host = host == "localhost" || host.ends_with(".localhost");
        if (!private_host && LooksLikeIPv4(host)) {
            in_addr v4{};
            if (::inet_aton(host.c_str(), &v4) == 0)
                return Error{fmt::format("URL host is not an IPv4 address: {}", url)};
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &v4, text, sizeof text);
            private_host = Http::IsPrivateAddress(text);
        }
        if (private_host && !Http::PrivateHostsAllowed())
            return Error{fmt::format("URL points at this machine or a private network: {}", url)};
    }
    // A missing port and a bare ":" both pass. After a bracketed host this also rejects text that
    // does not start with a colon, as in "[::1]x".
    if (!port.empty() && (port.front() != ':' || (port.size() > 1 && !IsDigits(port.substr(1)))))
        return Error{fmt::format("URL port is not a number: {}", url)};
    return Ok();
}

}  // namespace

Result<void> UrlOpener::Validate(std::string_view url) {
    // Runs before the other checks, so the errors that quote the URL never carry control
    // characters into a message.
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
    if (!SameLetters(scheme, "market"))
        return CheckWebHost(url, rest.substr(2));
    return Ok();
}

Result<void> UrlOpener::OpenURL(std::string_view url) {
    Result<void> valid = Validate(url);
    if (!valid.ok())
        return valid;
    Launcher launcher;
    {
        // The launcher is copied under the lock and called after its release, so it may itself
        // call SetLauncher without deadlocking.
        OpenerState& state = State();
        std::lock_guard lock(state.mutex);
        launcher = state.launcher;
    }
    std::string text(url);
    if (launcher)
        return launcher(text);
    // One budget serves all calls that reach this point; links given to a launcher have returned
    // already and cost no token. A token is taken before the spawn, so a failed start uses it up
    // too.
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

// Tokens accrue with elapsed time up to kBurst, and a launch costs one. The first call adds
// nothing, having no earlier time to measure from. Starting at 0 tokens, a call after half of
// kSecondsPerSpawn finds 0.5 and is refused; a call another half later finds 1.0, passes and
// leaves 0. A refused call loses no waiting time, since tokens_ is credited before last_ moves on.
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
