/*
 * Fetches text and bytes over HTTP on detached worker threads and hands the results back through
 * the main thread queue. GetText and GetBytes both call Start, which numbers the request and wraps
 * the caller's callback in a Delivery; the worker runs Fetch and posts that Delivery. In a replay
 * no worker starts: the Delivery waits under its number until DeliverRecorded brings the recorded
 * reply. Numbers follow the order of Start calls, so a replay must make its requests in the
 * recorded order, counting from the same point.
 */
#include "engine/platform/Http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;

// Workers that have not yet posted their result; requests waiting in a replay are not counted.
std::atomic<int> g_in_flight{0};

void InitCurlOnce() {
    static std::once_flag once;
    // Never cleaned up: a detached request may still be running when the process exits.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

// Read whenever a socket is opened, so a change also affects requests already running.
std::atomic<bool> g_allow_private{false};

struct Body {
    std::string bytes;
    size_t cap = 0;
    bool over_cap = false;
};

// Curl calls this for each piece of the body. A piece that would pass the cap is dropped whole:
// with a cap of 10 and 8 bytes held, 2 more fit but 3 end the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    if (body->bytes.size() + size * count > body->cap) {
        body->over_cap = true;
        return 0;  // curl stops the transfer
    }
    body->bytes.append(data, size * count);
    return size * count;
}

// Loopback, private, link-local, unspecified or unique-local, for IPv4 and IPv6 (mapped too).
bool IsPrivateAddressText(const char* text) {
    unsigned char v6[16] = {};
    in_addr v4{};
    if (::inet_pton(AF_INET, text, &v4) == 1) {
        // Host byte order puts the network part in the top bits, so a shift leaves just the prefix
        // to compare. The last test keeps ten bits, 100 * 4 + 1 = 401, the block shared behind
        // carrier NAT.
        const uint32_t a = ntohl(v4.s_addr);
        return (a >> 24) == 127 || (a >> 24) == 10 || (a >> 24) == 0 || (a >> 20) == 0xAC1 ||
               (a >> 16) == 0xC0A8 || (a >> 16) == 0xA9FE || (a >> 22) == (100 << 2 | 1);
    }
    if (::inet_pton(AF_INET6, text, v6) != 1)
        return true;  // not an address we can judge: refused
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    // The last four bytes of a mapped address are an IPv4 address and must meet the IPv4 rules.
    // The recursion ends there, as the inner text is plain IPv4.
    if (std::memcmp(v6, kMapped, 12) == 0) {
        char inner[INET_ADDRSTRLEN];
        ::inet_ntop(AF_INET, v6 + 12, inner, sizeof inner);
        return IsPrivateAddressText(inner);
    }
    static const unsigned char kAny[16] = {};
    unsigned char loopback[16] = {};
    loopback[15] = 1;
    // The masks drop bits that vary within a range: a first byte of 0xfc or 0xfd is unique-local,
    // and 0xfe followed by 0x80 to 0xbf is link-local.
    return std::memcmp(v6, kAny, 16) == 0 || std::memcmp(v6, loopback, 16) == 0 ||
           (v6[0] & 0xfe) == 0xfc || (v6[0] == 0xfe && (v6[1] & 0xc0) == 0x80);
}

// Opens each connection's socket (the first and every redirect's) only to an address the game
// may reach: the check is on the address actually connected to, after the name lookup.
curl_socket_t OpenCheckedSocket(void* refused, curlsocktype, struct curl_sockaddr* address) {
    // Stays empty for a family other than IPv4 or IPv6, which the check below then refuses as
    // unreadable.
    char text[INET6_ADDRSTRLEN] = {};
    if (address->family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr, text,
                    sizeof text);
    } else if (address->family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr,
                    text, sizeof text);
    }
    if (!g_allow_private.load() && IsPrivateAddressText(text)) {
        *static_cast<std::string*>(refused) = text;
        // Curl treats this as a failed connection; the noted address lets Fetch give the real
        // reason.
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype, address->protocol);
}

// Runs on the worker thread; touches nothing but its own handle.
Result<std::string> Fetch(const std::string& url, double timeout_seconds, size_t max_bytes) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return Error{"cannot start an HTTP request"};
    Body body;
    body.cap = max_bytes;
    std::string refused_address;
    char error_text[CURL_ERROR_SIZE] = {};
    // At least 1 ms, because curl takes 0 to mean no time limit; 2.5 seconds becomes 2500.
    long timeout_ms = std::lround(std::fmax(timeout_seconds, 0.001) * 1000.0);

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl sees only the first URL, so redirects to other schemes have to be stopped here.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout_ms);
    // Worker threads must not get curl's SIGALRM-based name-lookup timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Pelagic");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenCheckedSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &refused_address);

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must come before the cleanup, which frees the handle. Without a response the status is 0.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // This and the cap are tested before curl's own code, which would report only a failed
    // connection or write. One refused address fails the request even if curl then got through at
    // another.
    if (!refused_address.empty()) {
        return Error{fmt::format("GET {} refused: {} is on this machine or a private network", url,
                                 refused_address)};
    }
    if (body.over_cap)
        return Error{
            fmt::format("GET {} refused: the body is larger than {} bytes", url, max_bytes)};
    if (code != CURLE_OK) {
        return Error{fmt::format("GET {} failed: {}", url,
                                 error_text[0] != '\0' ? error_text : curl_easy_strerror(code))};
    }
    if (status >= 400)
        return Error{fmt::format("GET {} failed: HTTP status {}", url, status)};
    return std::move(body.bytes);
}

// What delivers a reply to its request on the main thread.
using Delivery = std::function<void(bool ok, std::string body)>;

// The mutex guards all the other fields. Callbacks are taken out under it but run after it is
// released, so they may start requests or replace the listener without deadlock.
struct Requests {
    std::mutex mutex;
    uint64_t next = 0;
    bool replaying = false;
    std::map<uint64_t, Delivery> waiting;  // a replay's requests, by number
    std::function<void(const Http::Reply&)> listener;
};
Requests& TheRequests() {
    static Requests* requests = new Requests;  // a detached worker may outlive exit
    return *requests;
}

// `convert` turns the raw body into the caller's type; it runs only for a successful reply, right
// before `done`.
template <class T, class Convert>
void Start(std::string url, std::function<void(Result<T>)> done, double timeout_seconds,
           size_t max_bytes, Convert convert) {
    Requests& requests = TheRequests();
    uint64_t number = 0;
    bool replaying = false;
    {
        std::lock_guard lock(requests.mutex);
        number = requests.next++;
        replaying = requests.replaying;
    }
    // `body` carries the content when `ok` is true and the error text otherwise, so one Reply can
    // record either outcome.
    Delivery deliver = [number, done = std::move(done), convert](bool ok,
                                                                 std::string body) mutable {
        std::function<void(const Http::Reply&)> listener;
        {
            std::lock_guard lock(TheRequests().mutex);
            listener = TheRequests().listener;
        }
        // Runs before the body is moved away below, and also for requests made without a callback.
        if (listener)
            listener(Http::Reply{number, ok, body});
        if (!done)
            return;
        if (ok)
            done(convert(std::move(body)));
        else
            done(Error{std::move(body)});
    };
    if (replaying) {
        std::lock_guard lock(requests.mutex);
        requests.waiting.emplace(number, std::move(deliver));
        return;
    }
    InitCurlOnce();
    g_in_flight.fetch_add(1);
    std::thread([url = std::move(url), deliver = std::move(deliver), timeout_seconds,
                 max_bytes]() mutable {
        // Other schemes keep this error and take the same route as a reply, so `done` is not
        // called from inside Start.
        Result<std::string> fetched =
            Error{fmt::format("GET {} refused: only http and https are fetched", url)};
        if (IsHttpUrl(url))
            fetched = Fetch(url, timeout_seconds, max_bytes);
        const bool ok = fetched.ok();
        std::string body = ok ? std::move(fetched).value() : fetched.error();
        MainThreadQueue::PostAfterOthers(
            [deliver = std::move(deliver), ok, body = std::move(body)]() mutable {
                deliver(ok, std::move(body));
            });
        // Lowered only after the post, so a count of zero means the finished replies are already
        // queued, though perhaps not yet delivered.
        g_in_flight.fetch_sub(1);
    }).detach();
}

}  // namespace

void Http::GetText(std::string url, std::function<void(Result<std::string>)> done,
                   double timeout_seconds) {
    Start<std::string>(std::move(url), std::move(done), timeout_seconds, kMaxTextBytes,
                       [](std::string body) { return body; });
}

void Http::GetBytes(std::string url, std::function<void(Result<std::vector<std::uint8_t>>)> done,
                    double timeout_seconds) {
    Start<std::vector<std::uint8_t>>(
        std::move(url), std::move(done), timeout_seconds, kMaxImageBytes,
        [](std::string body) { return std::vector<std::uint8_t>(body.begin(), body.end()); });
}

void Http::AllowPrivateHosts(bool allow) {
    g_allow_private.store(allow);
}

bool Http::PrivateHostsAllowed() {
    return g_allow_private.load();
}

bool Http::IsPrivateAddress(const std::string& address) {
    return IsPrivateAddressText(address.c_str());
}

int Http::InFlight() {
    return g_in_flight.load();
}

// The listener is looked up at delivery, so a new one also hears requests started earlier. An
// empty function turns it off.
void Http::SetReplyListener(std::function<void(const Reply&)> listener) {
    std::lock_guard lock(TheRequests().mutex);
    TheRequests().listener = std::move(listener);
}

// Affects only requests started afterwards; live ones still finish over the network.
void Http::SetReplaying(bool replaying) {
    std::lock_guard lock(TheRequests().mutex);
    TheRequests().replaying = replaying;
}

void Http::DeliverRecorded(Reply reply) {
    Delivery deliver;
    {
        std::lock_guard lock(TheRequests().mutex);
        auto it = TheRequests().waiting.find(reply.request);
        if (it != TheRequests().waiting.end()) {
            // Taken out of the map so that a request is answered once; a second reply with its
            // number ends in the warning below.
            deliver = std::move(it->second);
            TheRequests().waiting.erase(it);
        }
    }
    if (!deliver) {
        Log::Warning("replay: the recording answers request {}, which this run has not made",
                     reply.request);
        return;
    }
    // Queued like a live reply, so callbacks run from the same place in both modes.
    MainThreadQueue::PostAfterOthers(
        [deliver = std::move(deliver), ok = reply.ok, body = std::move(reply.body)]() mutable {
            deliver(ok, std::move(body));
        });
}

// Numbering restarts at 0, and requests still waiting are dropped without their callbacks being
// called. Workers already running keep their old numbers and still deliver.
void Http::ResetRequests() {
    std::lock_guard lock(TheRequests().mutex);
    TheRequests().next = 0;
    TheRequests().waiting.clear();
}

}  // namespace engine
