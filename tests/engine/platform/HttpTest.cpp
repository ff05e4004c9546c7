#include "engine/platform/Http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <atomic>
#include <map>
#include <optional>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {
namespace {

using testing::PumpUntil;

// A one-thread HTTP server on 127.0.0.1 answering fixed responses by path. A path without a
// response is held open without an answer until the server stops.
class TinyServer {
public:
    explicit TinyServer(std::map<std::string, std::string> responses)
        : responses_(std::move(responses)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(listener_, 8), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyServer() {
        stop_ = true;
        thread_.join();
        for (int fd : held_)
            ::close(fd);
        ::close(listener_);
    }

    std::string Url(const std::string& path) const {
        return fmt::format("http://127.0.0.1:{}{}", port_, path);
    }

    static std::string Ok(const std::string& body) {
        return fmt::format("HTTP/1.1 200 OK\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                           body.size(), body);
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0)
                continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                continue;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // "GET <path> HTTP/1.1"
            size_t start = request.find(' ') + 1;
            std::string path = request.substr(start, request.find(' ', start) - start);
            auto response = responses_.find(path);
            if (response == responses_.end()) {
                held_.push_back(client);
                continue;
            }
            ::send(client, response->second.data(), response->second.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::map<std::string, std::string> responses_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Pump(); }
};

TEST_F(HttpTest, RefusedConnectionIsDeliveredAsAnErrorOnlyByPump) {
    std::optional<Result<std::string>> got;
    Http::GetText("http://127.0.0.1:1/", [&](Result<std::string> r) { got = std::move(r); });
    // Wait for the worker without pumping: the result must sit in the queue.
    for (int i = 0; i < 10000 && MainThreadQueue::Pending() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(MainThreadQueue::Pending(), 1u);
    EXPECT_FALSE(got.has_value());
    MainThreadQueue::Pump();
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->ok());
    EXPECT_NE(got->error().find("127.0.0.1:1"), std::string::npos) << got->error();
}

TEST_F(HttpTest, ResponsesAreDeliveredByStatus) {
    const std::string picture("\x89PNG\r\n\x1a\n\x00\x00\xff", 11);
    TinyServer server({
        {"/list.txt", TinyServer::Ok("pic.png;com.other.game\n")},
        {"/moved", "HTTP/1.1 302 Found\r\nLocation: /list.txt\r\nContent-Length: 0\r\n\r\n"},
        {"/pic.png", TinyServer::Ok(picture)},
        {"/missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno!"},
    });

    struct Case {
        const char* path;
        std::optional<std::string> body;  // nullopt: an error is expected
    };
    const Case cases[] = {
        {"/list.txt", "pic.png;com.other.game\n"},
        {"/moved", "pic.png;com.other.game\n"},
        {"/missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<Result<std::string>> got;
        Http::GetText(server.Url(c.path), [&](Result<std::string> r) { got = std::move(r); });
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
        if (c.body) {
            ASSERT_TRUE(got->ok()) << got->error();
            EXPECT_EQ(got->value(), *c.body);
        } else {
            ASSERT_FALSE(got->ok());
            EXPECT_NE(got->error().find("404"), std::string::npos) << got->error();
        }
    }

    std::optional<Result<std::vector<std::uint8_t>>> bytes;
    Http::GetBytes(server.Url("/pic.png"), [&](auto r) { bytes = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return bytes.has_value(); }));
    ASSERT_TRUE(bytes->ok()) << bytes->error();
    EXPECT_EQ(bytes->value(), std::vector<std::uint8_t>(picture.begin(), picture.end()));
}

TEST_F(HttpTest, SilentServerTimesOut) {
    TinyServer server({});
    std::optional<Result<std::string>> got;
    Http::GetText(
        server.Url("/never"), [&](Result<std::string> r) { got = std::move(r); }, 0.3);
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok());
}

TEST_F(HttpTest, OtherSchemesAreRefusedThroughPumpToo) {
    std::optional<Result<std::string>> got;
    Http::GetText("file:///etc/hostname", [&](Result<std::string> r) { got = std::move(r); });
    EXPECT_FALSE(got.has_value());
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok());
}

}  // namespace
}  // namespace engine
