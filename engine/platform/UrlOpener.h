// Opens a web or store link with the system's handler (xdg-open), never through a shell.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

class UrlOpener {
public:
    // Hands a checked URL to the system. Only http, https and market links of the form
    // "<scheme>://<something>" without control characters are accepted, and a web link only to
    // a named host or a public address: one on this machine or a private network (localhost,
    // 127.0.0.1, 10.x, 192.168.x, [::1], 2130706433 ...) is refused unless
    // Http::AllowPrivateHosts is on (the development build). Anything refused returns an error
    // and nothing is started.
    static Result<void> OpenURL(std::string_view url);

    // Replaces what starts the system handler, so tests record links instead of opening them.
    // An empty launcher restores the real one.
    using Launcher = std::function<Result<void>(const std::string& url)>;
    static void SetLauncher(Launcher launcher);

    // The check OpenURL applies; an error says what is wrong.
    static Result<void> Validate(std::string_view url);

    // How often the system handler may be started: a burst of kBurst, then one every
    // kSecondsPerSpawn (a button pressed in a loop, or a script, must not spawn a process a call).
    class SpawnBudget {
    public:
        static constexpr double kBurst = 3;
        static constexpr double kSecondsPerSpawn = 2;
        // Takes one start at `now` (seconds on a steady clock); false when none is left.
        bool Take(double now);

    private:
        double tokens_ = kBurst;
        double last_ = 0;
        bool started_ = false;
    };
};

}  // namespace engine
