#include "engine/platform/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/platform/MainThreadQueue.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;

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

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Runs on the worker thread; touches nothing but its own handle.
Result<std::string> Fetch(const std::string& url, double timeout_seconds) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return Error{"cannot start an HTTP request"};
    std::string body;
    char error_text[CURL_ERROR_SIZE] = {};
    long timeout_ms = std::lround(std::fmax(timeout_seconds, 0.001) * 1000.0);

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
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

    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        return Error{fmt::format("GET {} failed: {}", url,
                                 error_text[0] != '\0' ? error_text : curl_easy_strerror(code))};
    }
    if (status >= 400)
        return Error{fmt::format("GET {} failed: HTTP status {}", url, status)};
    return body;
}

template <class T, class Convert>
void Start(std::string url, std::function<void(Result<T>)> done, double timeout_seconds,
           Convert convert) {
    InitCurlOnce();
    g_in_flight.fetch_add(1);
    std::thread([url = std::move(url), done = std::move(done), timeout_seconds, convert]() mutable {
        Result<T> result =
            Error{fmt::format("GET {} refused: only http and https are fetched", url)};
        if (IsHttpUrl(url)) {
            Result<std::string> fetched = Fetch(url, timeout_seconds);
            if (fetched.ok()) {
                result = convert(std::move(fetched).value());
            } else {
                result = Error{fetched.error()};
            }
        }
        MainThreadQueue::Post([done = std::move(done), result = std::move(result)]() mutable {
            if (done)
                done(std::move(result));
        });
        g_in_flight.fetch_sub(1);
    }).detach();
}

}  // namespace

void Http::GetText(std::string url, std::function<void(Result<std::string>)> done,
                   double timeout_seconds) {
    Start<std::string>(std::move(url), std::move(done), timeout_seconds,
                       [](std::string body) { return body; });
}

void Http::GetBytes(std::string url, std::function<void(Result<std::vector<std::uint8_t>>)> done,
                    double timeout_seconds) {
    Start<std::vector<std::uint8_t>>(
        std::move(url), std::move(done), timeout_seconds,
        [](std::string body) { return std::vector<std::uint8_t>(body.begin(), body.end()); });
}

int Http::InFlight() {
    return g_in_flight.load();
}

}  // namespace engine
