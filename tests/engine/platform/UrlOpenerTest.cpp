/*
 * Feeds URLs to UrlOpener::OpenURL and checks which get through and which come back as errors. The
 * fixture swaps the launcher, which is shared static state, for one that records the URL, so no
 * browser starts and what arrived can be compared with what was sent. One test empties the
 * launcher again to reach the system opener, and the last drives the spawn budget directly with
 * made-up times.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/Http.h"

namespace engine {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::SetLauncher([this](const std::string& url) -> Result<void> {
            opened_.push_back(url);
            return Ok();
        });
    }
    // The recording launcher captures this, so it must be gone before the fixture is; an empty
    // function puts the system opener back.
    void TearDown() override { UrlOpener::SetLauncher({}); }
    std::vector<std::string> opened_;
};

TEST_F(UrlOpenerTest, OnlyWebAndStoreLinksReachTheLauncher) {
    const char* accepted[] = {
        "http://example.com/",     "https://example.com/privacy?lang=en&x=1",
        "HTTPS://EXAMPLE.COM",     "market://details?id=com.pelagic.game",
        "https://example.com/a b",
    };
    // Refusals cover other schemes, control characters, a missing scheme, http without its two
    // slashes, and a leading dash, which a command-line opener could take for an option.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "http://x\n",
        "https://example.com/\x1b[2J",
        "http://x\x7f",
        "ftp://example.com/",
        "mailto:someone@example.com",
        "example.com",
        "",
        "http:",
        "http:example.com",
        "-http://example.com",
    };
    for (const char* url : accepted) {
        SCOPED_TRACE(url);
        Result<void> result = UrlOpener::OpenURL(url);
        EXPECT_TRUE(result.ok()) << result.error();
    }
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(UrlOpener::OpenURL(url).ok());
    }
    EXPECT_EQ(opened_.size(), std::size(accepted));
    if (opened_.size() == std::size(accepted)) {
        for (size_t i = 0; i < opened_.size(); ++i)
            EXPECT_EQ(opened_[i], accepted[i]);
    }
}

// A link from content or the network must not send the player's browser to a service on their
// own machine or network, however the address is spelled; the development build may.
TEST_F(UrlOpenerTest, WebLinksToThisMachineOrAPrivateNetworkAreRefused) {
    const char* refused[] = {
        "http://localhost/",
        "http://LOCALHOST.:8080/admin",
        "https://app.localhost/",
        "http://127.0.0.1/",
        "http://127.1/",
        "http://2130706433/",
        "http://0x7f.0.0.1/",
        "http://0177.0.0.1/",
        "http://0.0.0.0:631/",
        "http://10.1.2.3/",
        "http://172.16.0.1/",
        "http://192.168.1.1/router",
        "http://169.254.169.254/latest/meta-data",
        "http://user:pw@127.0.0.1/",
        "http://[::1]/",
        "http://[::ffff:127.0.0.1]/",
        "http://[fd00::1]/",
        "http://[fe80::1%25eth0]/",
        "http://1.2.3.999/",
        "http://%31%32%37.0.0.1/",
        "https:///path",
        "http://example.com:80x/",
    };
    // In the last three a loopback address stands outside the host: as leading labels of a longer
    // name, in the query, and after a backslash, where the host has to end at example.com.
    const char* accepted[] = {
        "https://example.com:443/a",
        "https://user@example.com/",
        "http://93.184.216.34/",
        "http://[2606:2800:220:1:248:1893:25c8:1946]/",
        "https://127.0.0.1.example.com/",
        "https://example.com/?next=http://127.0.0.1/",
        "https://example.com\\@127.0.0.1/",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(UrlOpener::OpenURL(url).ok());
    }
    for (const char* url : accepted) {
        SCOPED_TRACE(url);
        Result<void> result = UrlOpener::OpenURL(url);
        EXPECT_TRUE(result.ok()) << result.error();
    }
    EXPECT_EQ(opened_.size(), std::size(accepted));

    // The switch is static and outlives the test, so it is turned off again below. It lifts the
    // private-host refusal but not the one for a malformed address such as 1.2.3.999.
    Http::AllowPrivateHosts(true);
    EXPECT_TRUE(UrlOpener::OpenURL("http://localhost:8080/").ok());
    EXPECT_TRUE(UrlOpener::OpenURL("http://[::1]/").ok());
    EXPECT_FALSE(UrlOpener::OpenURL("http://1.2.3.999/").ok());
    Http::AllowPrivateHosts(false);
}

TEST_F(UrlOpenerTest, LauncherFailureIsReturned) {
    UrlOpener::SetLauncher([](const std::string&) -> Result<void> { return Error{"no browser"}; });
    Result<void> result = UrlOpener::OpenURL("https://example.com/");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "no browser");
}

TEST_F(UrlOpenerTest, SystemOpenerMissingFromThePathIsAnError) {
    UrlOpener::SetLauncher({});
    // PATH will name this empty folder, so xdg-open cannot be found whatever the machine has
    // installed. Declared first, the folder outlives the changed PATH.
    TempDir empty;
    ScopedEnv path("PATH", empty.path().string());
    Result<void> result = UrlOpener::OpenURL("https://example.com/");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("xdg-open"), std::string::npos) << result.error();
}

}  // namespace
// Issue 19, fault 13: the system handler is not started once per call without end: a burst of
// three, then one every two seconds.
TEST(UrlSpawnBudgetTest, TheSystemHandlerStartsAtMostAtTheBudgetsPace) {
    UrlOpener::SpawnBudget budget;
    struct Step {
        double at;
        bool allowed;
    };
    // The steps fit a store of 3 starts that regains 0.5 a second: 0.10 is left after 100.2, 0.5
    // at 101.0 is too little, 1.15 at 102.3 allows one. By 110.0 it would hold 4.0 but stops at 3,
    // so the fourth call there is refused.
    const Step steps[] = {{100.0, true},  {100.1, true}, {100.2, true},  {100.3, false},
                          {101.0, false}, {102.3, true}, {102.4, false}, {110.0, true},
                          {110.0, true},  {110.0, true}, {110.0, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        EXPECT_EQ(budget.Take(step.at), step.allowed);
    }
}

}  // namespace engine
