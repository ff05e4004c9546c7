// A one-thread HTTP server on 127.0.0.1 for tests that download: fixed raw responses by path.
// A path without a response gets a 404, or with Unknown::Hold is held open unanswered until the
// server stops (to test timeouts).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

// The constructor listens and starts the thread, so Url can be used as soon as it returns. Serve
// handles one connection at a time. It reads responses_ and unknown_, which stay as constructed,
// and what it shares with the test while running is atomic: stop_ and the counts in hits_.
class LoopbackServer {
public:
    enum class Unknown { NotFound, Hold };

    explicit LoopbackServer(std::map<std::string, std::string> responses,
                            Unknown unknown = Unknown::NotFound)
        : responses_(std::move(responses)), unknown_(unknown) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0, so the system picks a free one and servers running side by side do not
        // collide; getsockname reads it back for Url.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, 8), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Every key exists before the thread starts, so the increment in Serve never inserts and
        // Hits can search the map meanwhile without a lock.
        for (const auto& entry : responses_)
            hits_[entry.first] = 0;  // the thread only counts
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The join comes before the closes because Serve uses listener_ and held_ until it
        // returns.
        stop_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // A 200 response carrying `body`.
    static std::string Ok(const std::string& body) {
        return fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                           body.size(), body);
    }
    // 200 responses for each path's body.
    static std::map<std::string, std::string> Bodies(std::map<std::string, std::string> bodies) {
        for (auto& entry : bodies)
            entry.second = Ok(entry.second);
        return bodies;
    }

    std::string Url(const std::string& path) const {
        return fmt::format("http://127.0.0.1:{}{}", port_, path);
    }
    // Requests answered so far, by path.
    int Hits(const std::string& path) const {
        // A path without a response has no entry and reads 0, even if it was requested.
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second.load();
    }

private:
    void Serve() {
        while (!stop_) {
            // The 20 ms limit brings an idle thread back to check stop_; accept alone would block
            // until a client came.
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[1024];
            // The headers may arrive in pieces, so this reads up to the blank line that ends them,
            // or until the connection closes or fails.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // "GET <path> HTTP/1.1"
            const size_t start = request.find(' ') + 1;
            // For "GET /a.json HTTP/1.1" start is 4 and the next space is at 11, which gives the 7
            // characters "/a.json". Keys in responses_ therefore begin with a slash.
            const std::string path = request.substr(start, request.find(' ', start) - start);
            auto response = responses_.find(path);
            if (response == responses_.end()) {
                if (unknown_ == Unknown::Hold) {
                    // The client keeps waiting while the thread goes on to others; the destructor
                    // closes it.
                    held_.push_back(client);
                    continue;
                }
                static const std::string kNotFound =
                    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(client, kNotFound.data(), kNotFound.size(), MSG_NOSIGNAL);
            } else {
                // Counted before the send, so a test that has its reply already sees the hit.
                ++hits_[path];
                ::send(client, response->second.data(), response->second.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    std::map<std::string, std::string> responses_;
    Unknown unknown_;
    std::map<std::string, std::atomic<int>> hits_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace engine::testing
