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
    // "<scheme>://<something>" without control characters are accepted; anything else is
    // refused with an error and nothing is started.
    static Result<void> OpenURL(std::string_view url);

    // Replaces what starts the system handler, so tests record links instead of opening them.
    // An empty launcher restores the real one.
    using Launcher = std::function<Result<void>(const std::string& url)>;
    static void SetLauncher(Launcher launcher);

    // The check OpenURL applies; an error says what is wrong.
    static Result<void> Validate(std::string_view url);
};

}  // namespace engine
