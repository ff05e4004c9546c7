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
    // The largest bodies taken; a longer one is cut off and delivered as an error.
    static constexpr size_t kMaxTextBytes = 1024 * 1024;
    static constexpr size_t kMaxImageBytes = 8 * 1024 * 1024;

    // Whether hosts on this machine or a private network (loopback, 10/8, 172.16/12, 192.168/16,
    // link-local, unique-local) may be fetched: off in the game, so a list from the network
    // cannot point it at the player's own services; a development switch for local servers
    // (tests turn it on). Checked on the address connected to, redirects included.
    static void AllowPrivateHosts(bool allow);
    static bool PrivateHostsAllowed();
    // Whether an address written as text (IPv4 dotted, IPv6) is loopback, private, link-local,
    // unspecified or unique-local; text that is no address counts as private (refused).
    static bool IsPrivateAddress(const std::string& address);

    // Fetches `url` (http or https, up to a few redirects). A transfer error, a timeout (the
    // whole request, in seconds), a body past the cap, a private host or a status of 400 and
    // above is delivered as an error.
    static void GetText(std::string url, std::function<void(Result<std::string>)> done,
                        double timeout_seconds = kDefaultTimeoutSeconds);
    static void GetBytes(std::string url,
                         std::function<void(Result<std::vector<std::uint8_t>>)> done,
                         double timeout_seconds = kDefaultTimeoutSeconds);

    // Requests started and not yet handed to the main-thread queue.
    static int InFlight();

    // A reply as a session's recording keeps it: the request's number (requests are numbered
    // from 0 in the order they are made, since ResetRequests), and its body or its error. Replies
    // reach the main thread through MainThreadQueue::PostAfterOthers.
    struct Reply {
        uint64_t request = 0;
        bool ok = false;
        std::string body;  // the error's text when not ok
    };
    // Hears each reply on the main thread just before its callback gets it; empty: none.
    static void SetReplyListener(std::function<void(const Reply&)> listener);
    // A replay's network: nothing is sent, and DeliverRecorded gives the request of that number
    // its recorded reply at the next Pump.
    static void SetReplaying(bool replaying);
    static void DeliverRecorded(Reply reply);
    // Numbers the next request 0 again and forgets the requests a replay still waits on.
    static void ResetRequests();
};

}  // namespace engine
