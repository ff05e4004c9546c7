/*
 * Runs asynchronous fetches, mostly against a loopback server, and checks how results and errors
 * come back. A test starts a request, then pumps the main-thread queue, directly or through
 * PumpUntil, until the callback has filled a local variable. Since callbacks run inside the pump
 * on the test's own thread, they can write those locals without a lock. The permission to fetch
 * from private hosts is shared by all requests, so the fixture grants it before each test and
 * withdraws it afterwards.
 */
#include "engine/platform/Http.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <atomic>
#include <map>
#include <optional>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/platform/MainThreadQueue.h"
#include "tests/testkit/LoopbackServer.h"

namespace engine {
namespace {

using testing::PumpUntil;

using testing::LoopbackServer;

class HttpTest : public ::testing::Test {
protected:
    // The servers here are on this machine, which only a development setting may fetch from.
    void SetUp() override {
        // Runs whatever is still queued, so that a test counting pending results starts from zero.
        MainThreadQueue::Pump();
        Http::AllowPrivateHosts(true);
    }
    void TearDown() override { Http::AllowPrivateHosts(false); }
};

TEST_F(HttpTest, RefusedConnectionIsDeliveredAsAnErrorOnlyByPump) {
    std::optional<Result<std::string>> got;
    Http::GetText("http://127.0.0.1:1/", [&](Result<std::string> r) { got = std::move(r); });
    // Wait for the worker without pumping: the result must sit in the queue.
    for (int i = 0; i < 10000 && MainThreadQueue::Pending() == 0; ++i) {
        // Gives up after 10000 sleeps of 1 ms, so a result that never comes fails the count below
        // instead of hanging the test.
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
    // The length of 11 is given because the data holds two zero bytes, which must reach the caller
    // of GetBytes unchanged.
    const std::string picture("\x89PNG\r\n\x1a\n\x00\x00\xff", 11);
    LoopbackServer server({
        {"/list.txt", LoopbackServer::Ok("pic.png;com.other.game\n")},
        {"/moved", "HTTP/1.1 302 Found\r\nLocation: /list.txt\r\nContent-Length: 0\r\n\r\n"},
        {"/pic.png", LoopbackServer::Ok(picture)},
        {"/missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno!"},
    });

    struct Case {
        const char* path;
        std::optional<std::string> body;  // nullopt: an error is expected
    };
    // The redirect is expected to yield the body of the page it points to. For the 404 the short
    // body "no!" is not delivered; the caller gets an error that names the status.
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
    // The server has no pages and holds requests for unknown ones, so no answer comes and the
    // request has to end by its own limit of 0.3.
    LoopbackServer server({}, LoopbackServer::Unknown::Hold);
    std::optional<Result<std::string>> got;
    Http::GetText(
        server.Url("/never"), [&](Result<std::string> r) { got = std::move(r); }, 0.3);
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok());
}

TEST_F(HttpTest, OtherSchemesAreRefusedThroughPumpToo) {
    std::optional<Result<std::string>> got;
    Http::GetText("file:///etc/hostname", [&](Result<std::string> r) { got = std::move(r); });
    // Even a refusal that needs no network does not call back from inside GetText.
    EXPECT_FALSE(got.has_value());
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok());
}

}  // namespace
// Issue 19, fault 13: a body past the cap is cut off, and without the development setting a
// host on this machine is refused, also when a redirect leads there.
TEST_F(HttpTest, BodiesAreCappedAndPrivateHostsRefused) {
    // One byte over the cap is the smallest body that must fail. The error text checked below
    // spells the cap out as 1048576, so changing kMaxTextBytes means changing that text too.
    LoopbackServer server({
        {"/huge", LoopbackServer::Ok(std::string(Http::kMaxTextBytes + 1, 'x'))},
        {"/list.txt", LoopbackServer::Ok("pic.png;com.other.game\n")},
    });
    std::optional<Result<std::string>> got;
    Http::GetText(server.Url("/huge"), [&](Result<std::string> r) { got = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
    ASSERT_FALSE(got->ok());
    EXPECT_NE(got->error().find("larger than 1048576 bytes"), std::string::npos) << got->error();

    // Withdrawn only now, because the request for the oversized body needed it. The first URL is a
    // page the server would deliver, so its failure shows the refusal and not a broken connection;
    // the others cover IPv6 loopback and a private IPv4 range.
    Http::AllowPrivateHosts(false);
    for (const std::string& url : {server.Url("/list.txt"), std::string("http://[::1]:1/"),
                                   std::string("http://10.0.0.1:1/")}) {
        SCOPED_TRACE(url);
        // Without the reset, PumpUntil would see the previous URL's result and return at once.
        got.reset();
        Http::GetText(
            url, [&](Result<std::string> r) { got = std::move(r); }, 2);
        ASSERT_TRUE(PumpUntil([&] { return got.has_value(); }));
        ASSERT_FALSE(got->ok());
        EXPECT_NE(got->error().find("is on this machine or a private network"), std::string::npos)
            << got->error();
    }
}

}  // namespace engine
