// A one-thread HTTP server on 127.0.0.1 for the cross-promotion tests: fixed responses by path,
// and a 404 for every other path.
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

namespace pelagic::testing {

// The constructor binds, listens and starts the thread, so a test can send requests as soon as the
// object exists. Requests are answered one after another on that thread, with one connection per
// request. The bodies do not change after construction, and the hit counters are atomic, so the
// test thread may read them while the server runs.
class LoopbackServer {
public:
    explicit LoopbackServer(std::map<std::string, std::string> bodies)
        : bodies_(std::move(bodies)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The address is zeroed and the port stays 0, which asks the system for a free port, so
        // tests do not compete for a fixed one. The port actually chosen is read back after the
        // bind.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, 8), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (const auto& entry : bodies_)
            hits_[entry.first] = 0;  // the server thread only touches existing entries
        // The thread starts last, when the socket is listening and a counter exists for every
        // body.
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loop, the join waits for it, and only then is the
    // socket closed, so the thread does not poll a closed descriptor.
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listener_);
    }
    // The thread holds a pointer to this object, so a copy could not share it.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The path is appended directly after the port and therefore has to begin with a slash.
    std::string Url(const std::string& path) const {
        return fmt::format("http://127.0.0.1:{}{}", port_, path);
    }
    // Requests answered so far, by path.
    int Hits(const std::string& path) const {
        // A find instead of an index keeps the map unchanged, so an unknown path reads as 0
        // without gaining an entry.
        auto it = hits_.find(path);
        return it == hits_.end() ? 0 : it->second.load();
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to its stop flag when no client connects, so
            // an idle server ends soon after the destructor sets it.
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[1024];
            // A request may arrive in several pieces, so reading goes on until the blank line that
            // ends the headers. A request body is not waited for.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // "GET <path> HTTP/1.1"
            const size_t start = request.find(' ') + 1;
            // For "GET /a HTTP/1.1" the start is 4 and the next space is at 6, which gives the two
            // characters "/a". A connection that sent nothing gives an empty path.
            const std::string path = request.substr(start, request.find(' ', start) - start);
            std::string response;
            auto body = bodies_.find(path);
            if (body == bodies_.end()) {
                response =
                    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                // The count goes up before the reply is sent, so a client that holds the reply
                // already finds its request counted.
                ++hits_[path];
                response = fmt::format(
                    "HTTP/1.1 200 OK\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                    body->second.size(), body->second);
            }
            ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::map<std::string, std::string> bodies_;
    std::map<std::string, std::atomic<int>> hits_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace pelagic::testing
