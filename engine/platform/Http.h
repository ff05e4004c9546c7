// HTTP downloads of text and images (the cross-promotion list and its pictures). Each request
// runs on a worker thread; its result is delivered on the main thread by MainThreadQueue::Pump,
// never inside the call and never between two Pumps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {

class Http {
public:
    static constexpr double kDefaultTimeoutSeconds = 10;

    // Fetches `url` (http or https, up to a few redirects). A transfer error, a timeout (the
    // whole request, in seconds) or a status of 400 and above is delivered as an error.
    static void GetText(std::string url, std::function<void(Result<std::string>)> done,
                        double timeout_seconds = kDefaultTimeoutSeconds);
    static void GetBytes(std::string url,
                         std::function<void(Result<std::vector<std::uint8_t>>)> done,
                         double timeout_seconds = kDefaultTimeoutSeconds);

    // Requests started and not yet handed to the main-thread queue.
    static int InFlight();
};

}  // namespace engine
