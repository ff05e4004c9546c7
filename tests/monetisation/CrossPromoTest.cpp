// Cross-promotion against a real HTTP server on the loopback address, the store and share links,
// and the shipped link settings.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "AdsTestSupport.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "monetisation/CrossPromoBanner.h"
#include "monetisation/CrossPromoData.h"
#include "monetisation/LinksSettings.h"
#include "monetisation/URLsManager.h"
#include "monetisation/VexSocialButtons.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/LoopbackServer.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic {
namespace {

// A 3 x 2 RGB picture.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12,
    0x16, 0xf1, 0x4d, 0x00, 0x00, 0x00, 0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xc0, 0x00, 0xc1, 0x70, 0x16, 0x00, 0x3b, 0xd8, 0x05, 0xfb, 0xde, 0x10, 0x37,
    0x65, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// The length is passed because the bytes contain zeros; a string built from the pointer alone
// would stop at the first one and the server would send a cut-off picture.
const std::string kPicture(reinterpret_cast<const char*>(kPng), sizeof kPng);

// Fixture for the tests that open links or download something. SetUp puts the shared static state
// into a known condition and swaps the URL launcher for a recorder, so a test checks opened_
// instead of starting a browser.
class LinksTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The list and pictures come from a server on this machine.
        engine::Http::AllowPrivateHosts(true);
        // The expected values build on this identifier: its middle part becomes "pelagic" in the
        // list path, and list lines naming it count as this app. Tests that need another
        // identifier set it before loading their scene.
        engine::AppInfo::SetPackageIdentifier("com.pelagic.game");
        // This flag is static and outlives a scene. If an earlier test left it true, banners with
        // onceShow would stay hidden here.
        CrossPromoData::isCrossShowed = false;
        // Returns success, so the calling code carries on as if the page had opened. It captures
        // this, which is why TearDown has to replace it.
        engine::UrlOpener::SetLauncher([this](const std::string& url) -> engine::Result<void> {
            opened_.push_back(url);
            return engine::Ok();
        });
    }
    void TearDown() override {
        // Downloads still running must not land in the next test.
        StepUntil([] { return engine::Http::InFlight() == 0; });
        // One more frame after the last download ends, so code waiting on that result can run
        // while the scene still exists.
        Step();
        GameTest::TearDown();
        // The recorder points into this fixture, so it must be gone before the fixture is
        // destroyed. It stays in place through the base TearDown above, so a link opened there
        // would still be recorded.
        engine::UrlOpener::SetLauncher({});
        engine::AppInfo::SetPackageIdentifier("");
        CrossPromoData::isCrossShowed = false;
    }

    // Steps frames until `done` holds; a guard against hanging, not a measurement.
    bool StepUntil(const std::function<bool()>& done, double wall_seconds = 15) {
        // Real time is measured, not game time, because the servers answer in real time however
        // many frames are stepped. The steady clock is not moved by changes to the system time.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(wall_seconds);
        // The condition is tested before the first step, so one that already holds costs no frame.
        // It is also tested once more after the last step, before the deadline can end the wait.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Downloads are noticed only as frames advance. The short sleep after the frame keeps
            // the wait from spinning a processor core.
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Counts matching lines, not matches: a line holding the text twice adds one. It serves tests
    // that need an exact number, which LogContains cannot give.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const std::string& line : engine::Log::Lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // URLs handed to the launcher, oldest first. GoogleTest builds a new fixture for each test, so
    // the list starts empty, but it is not cleared within a test.
    std::vector<std::string> opened_;
};

// ---- CrossPromoBanner ------------------------------------------------------------------------

// A disabled canvas "Promo" with the banner "Banner" (image, button, CrossPromoBanner) under it.
std::string BannerScene(const std::string& list_url, const std::string& fields) {
    // Doubled braces come out as single ones in the JSON. The list address goes in as an argument,
    // and fmt does not scan arguments again, so a "{0}/{1}" inside it reaches the banner intact to
    // be filled in there. Extra fields are passed without a leading comma; one is added only when
    // there are some.
    return fmt::format(R"({{"objects": [
  {{"name": "Promo", "components": [{{"type": "Canvas", "enabled": false}}], "children": [
    {{"name": "Banner", "components": [
      {{"type": "RectTransform", "sizeDelta": [600, 200]}},
      {{"type": "Image"}},
      {{"type": "Button", "onClick": [{{"target": {{"ref": "Promo/Banner", "component": "CrossPromoBanner"}},
                                       "method": "BtnBanner"}}]}},
      {{"type": "CrossPromoBanner", "bannerServerURL": "{0}", "uiBannerImg": {{"ref": "Promo/Banner", "component": "Image"}},
        "delay": 0.05{1}{2}}}
    ]}}
  ]}}
]}})",
                       list_url, fields.empty() ? "" : ", ", fields);
}

// One list text and the entries expected from it, in order. The name becomes part of the test
// name, so it must be unique in its suite and made of letters and digits.
struct ParseCase {
    const char* name;
    std::string text;
    bool remove_this_app;
    std::vector<std::vector<std::string>> entries;  // img, bundle, iosId
};

class CrossPromoParseTest : public LinksTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(CrossPromoParseTest, ListLinesBecomeEntries) {
    const ParseCase& c = GetParam();
    // The address is only a filler, since the list text is handed straight to Init below. fmt
    // writes a bool as true or false, which is also valid JSON.
    LoadScene(BannerScene("http://127.0.0.1:1/{0}/{1}",
                          fmt::format(R"("removeThisApp": {})", c.remove_this_app)));
    auto* banner = Get<CrossPromoBanner>("Promo/Banner");
    banner->Init(c.text);
    // The entries are flattened into plain strings so that EXPECT_EQ can compare whole lists and
    // print both on a mismatch.
    std::vector<std::vector<std::string>> got;
    for (const CrossGame& g : banner->tempBase)
        got.push_back({g.img, g.bundle, g.iosId});
    EXPECT_EQ(got, c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, CrossPromoParseTest,
    ::testing::Values(
        ParseCase{
            "TwoPartsLeaveTheStoreIdEmpty", "a.png,com.x.y", false, {{"a.png", "com.x.y", ""}}},
        ParseCase{"CrLfLinesGiveNoEmptyEntries",
                  "a.png;com.x.y;123\r\nb.png,com.p.q\r\n\r\n",
                  false,
                  {{"a.png", "com.x.y", "123"}, {"b.png", "com.p.q", ""}}},
        ParseCase{
            "LinesWithOnePartAreSkipped", "junk\nc.png;com.c.d", false, {{"c.png", "com.c.d", ""}}},
        ParseCase{"ThisAppIsDroppedOnce",
                  "me.png;com.pelagic.game\r\nx.png;com.x.y\r\nme2.png;com.pelagic.game",
                  true,
                  {{"x.png", "com.x.y", ""}, {"me2.png", "com.pelagic.game", ""}}},
        ParseCase{"ThisAppStaysWhenNotAsked",
                  "me.png;com.pelagic.game",
                  false,
                  {{"me.png", "com.pelagic.game", ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The app's identifier has capitals while the list line has none, so the entry is dropped only if
// the identifier is lowered before comparing. GetCompanyName keeps the capitals, giving "Pelagic".
TEST_F(LinksTest, ThisAppIsMatchedInLowerCase) {
    engine::AppInfo::SetPackageIdentifier("Com.Pelagic.Game");
    LoadScene(BannerScene("http://127.0.0.1:1/{0}/{1}", R"("removeThisApp": true)"));
    auto* banner = Get<CrossPromoBanner>("Promo/Banner");
    EXPECT_EQ(banner->GetCompanyName(), "Pelagic");
    banner->Init("me.png;com.pelagic.game");
    EXPECT_TRUE(banner->tempBase.empty());
}

// Follows a banner from start to tap: list download, removal of this app, picture download, canvas
// switched on, store page opened, canvas switched off.
TEST_F(LinksTest, ServedListShowsTheOtherAppsPictureAndATapOpensItsStorePage) {
    // Two servers, so the list can name the picture by its server's address.
    engine::testing::LoopbackServer pictures(
        engine::testing::LoopbackServer::Bodies({{"/pic.png", kPicture}}));
    // The address template is filled with the company name in lower case and the platform, giving
    // /promo/pelagic/android.txt. The list's first line is this app and gets removed, which leaves
    // one candidate, so the outcome does not depend on how the banner chooses.
    engine::testing::LoopbackServer promo(engine::testing::LoopbackServer::Bodies(
        {{"/promo/pelagic/android.txt", "http://127.0.0.1:1/me.png;com.pelagic.game\r\n" +
                                            pictures.Url("/pic.png") +
                                            ";com.other.game;555\r\n"}}));
    LoadScene(BannerScene(promo.Url("/promo/{0}/{1}.txt"),
                          R"("showOnStart": true, "removeThisApp": true)"));
    auto* banner = Get<CrossPromoBanner>("Promo/Banner");
    auto* canvas = Get<engine::Canvas>("Promo");
    // The first frame starts the banner's coroutine. The check that it is running matters: without
    // it, the wait below would also pass for a coroutine that never started.
    Step();
    ASSERT_TRUE(banner->IsRunning("cr_ShowBanner"));
    ASSERT_TRUE(StepUntil([&] { return !banner->IsRunning("cr_ShowBanner"); }));

    // One hit on each path shows that neither the list nor the picture is fetched twice.
    EXPECT_EQ(promo.Hits("/promo/pelagic/android.txt"), 1);
    EXPECT_EQ(pictures.Hits("/pic.png"), 1);
    EXPECT_TRUE(canvas->enabled());
    // The link is built from the bundle name; the store id 555 from the same line plays no part in
    // it.
    EXPECT_EQ(banner->bannerAppURL, "market://details?id=com.other.game");
    const engine::Sprite* sprite = Get<engine::Image>("Promo/Banner")->sprite.get();
    ASSERT_NE(sprite, nullptr);
    // Size and channels match the 3 x 2 RGB picture, so the sprite was made from the served bytes
    // and is not some default image.
    EXPECT_EQ(sprite->texture()->width(), 3);
    EXPECT_EQ(sprite->texture()->height(), 2);
    EXPECT_EQ(sprite->texture()->channels(), 3);

    // The tap goes through the button's onClick entry to BtnBanner, so the wiring in the scene is
    // tested together with the method.
    ASSERT_TRUE(engine::testing::Tap("Promo/Banner"));
    EXPECT_EQ(opened_, std::vector<std::string>{"market://details?id=com.other.game"});
    EXPECT_FALSE(canvas->enabled());
}

// One way for the banner to end up with nothing to show.
struct NothingCase {
    const char* name;
    std::string list;  // body of the list; "404" serves none
};

class CrossPromoNothingTest : public LinksTest,
                              public ::testing::WithParamInterface<NothingCase> {};

TEST_P(CrossPromoNothingTest, NothingShowsAndTheCanvasStaysAsItWas) {
    const NothingCase& c = GetParam();
    // With the map left empty the server has no such path, so the download itself fails. An empty
    // list text is different: the path is served, with an empty body.
    std::map<std::string, std::string> bodies;
    if (c.list != "404")
        bodies["/promo/pelagic/android.txt"] = c.list;
    engine::testing::LoopbackServer server(engine::testing::LoopbackServer::Bodies(bodies));
    LoadScene(BannerScene(server.Url("/promo/{0}/{1}.txt"),
                          R"("showOnStart": true, "removeThisApp": true)"));
    auto* banner = Get<CrossPromoBanner>("Promo/Banner");
    Step();
    // Proves that the banner did try. Otherwise the checks below would hold just as well for a
    // banner that never ran.
    ASSERT_TRUE(banner->IsRunning("cr_ShowBanner"));
    ASSERT_TRUE(StepUntil([&] { return !banner->IsRunning("cr_ShowBanner"); }));
    EXPECT_FALSE(Get<engine::Canvas>("Promo")->enabled());
    // Must stay empty even when the list is good and only the picture fails, so the link may not
    // be left behind by a half-finished attempt.
    EXPECT_EQ(banner->bannerAppURL, "");
    EXPECT_EQ(Get<engine::Image>("Promo/Banner")->sprite.get(), nullptr);
}

// The cases stop the flow at successive points: no list, a list without lines, no entry left after
// removing this app, and an entry whose picture cannot be fetched.
INSTANTIATE_TEST_SUITE_P(
    Lists, CrossPromoNothingTest,
    ::testing::Values(NothingCase{"ListDownloadFails", "404"}, NothingCase{"ListIsEmpty", ""},
                      NothingCase{"OnlyThisApp", "me.png;com.pelagic.game\r\n"},
                      NothingCase{"PictureDownloadFails",
                                  "http://127.0.0.1:1/none.png;com.other.game\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two banners with onceShow start in the same scene. Whichever case runs, the first one claims the
// run and the second must not start its coroutine.
TEST_F(LinksTest, AShowOnceBannerShowsOnlyForTheFirstBannerOfTheRun) {
    struct Case {
        const char* name;
        bool first_shows_on_start;
    };
    for (const Case& c : {Case{"FirstShows", true}, Case{"FirstOnlyMarks", false}}) {
        SCOPED_TRACE(c.name);
        // The flag survives LoadScene, so without this reset the second round would begin with the
        // run already claimed.
        CrossPromoData::isCrossShowed = false;
        // The doubled braces around 0 leave "{0}" in the address for the banner to fill, while the
        // bare {} takes the first banner's showOnStart.
        LoadScene(fmt::format(
            R"({{"objects": [
              {{"name": "A", "components": [{{"type": "CrossPromoBanner", "onceShow": true,
                 "showOnStart": {}, "bannerServerURL": "http://127.0.0.1:1/{{0}}"}}]}},
              {{"name": "B", "components": [{{"type": "CrossPromoBanner", "onceShow": true,
                 "showOnStart": true, "bannerServerURL": "http://127.0.0.1:1/{{0}}"}}]}}]}})",
            c.first_shows_on_start));
        Step();
        // Holds in both rounds: the first banner sets the flag even when showOnStart is false and
        // it shows nothing itself.
        EXPECT_TRUE(CrossPromoData::isCrossShowed);
        EXPECT_EQ(Get<CrossPromoBanner>("A")->IsRunning("cr_ShowBanner"), c.first_shows_on_start);
        EXPECT_FALSE(Get<CrossPromoBanner>("B")->IsRunning("cr_ShowBanner"));
        // The scene gives B no delay, so this value comes from the component and not from the test
        // data.
        EXPECT_EQ(Get<CrossPromoBanner>("B")->delay, -1.0f);
        // Lets the first banner's download finish before the next round replaces the scene it
        // belongs to.
        StepUntil([] { return engine::Http::InFlight() == 0; });
    }
}

// The banner supplies values for {0} and {1} only, so {9} cannot be filled. That has to end in a
// log line, not in an exception or a visible canvas.
TEST_F(LinksTest, ABrokenListAddressIsLoggedAndShowsNothing) {
    LoadScene(BannerScene("http://127.0.0.1:1/{0}/{9}", R"("showOnStart": true)"));
    // Ten times the 0.05 second delay set by BannerScene, so the banner has had its turn before
    // the checks.
    StepSeconds(0.5f);
    EXPECT_TRUE(LogContains("is not a format"));
    EXPECT_FALSE(Get<engine::Canvas>("Promo")->enabled());
}

// ---- Share and store links -------------------------------------------------------------------

std::string SocialScene(const std::string& fields) {
    // The callers place the buttons 300 apart and each is 100 wide, so they do not overlap and a
    // tap reaches only the one meant.
    auto button = [](const char* name, int x) {
        return fmt::format(R"({{"name": "{0}", "components": [
          {{"type": "RectTransform", "anchoredPosition": [{1}, 0], "sizeDelta": [100, 100]}},
          {{"type": "Image"}}, {{"type": "Button"}}]}})",
                           name, x);
    };
    // The buttons arrive as finished JSON text. Their braces are safe from a second round of
    // formatting because fmt inserts arguments as they are.
    return fmt::format(R"({{"objects": [{{"name": "Social",
  "components": [{{"type": "Canvas"}}, {{"type": "VexSocialButtons",
    "privacyButton": {{"ref": "Social/Privacy", "component": "Button"}},
    "facebookButton": {{"ref": "Social/Facebook", "component": "Button"}},
    "vkButton": {{"ref": "Social/Vk", "component": "Button"}}{0}{1}}}],
  "children": [{2}, {3}, {4}]}}]}})",
                       fields.empty() ? "" : ", ", fields, button("Privacy", -300),
                       button("Facebook", 0), button("Vk", 300));
}

// An empty privacy string changes both expectations: one log line about the unknown account, and a
// tap that opens nothing.
struct PrivacyCase {
    const char* name;
    std::string identifier;
    std::string privacy;  // empty: unknown account
};

class PrivacyLinkTest : public LinksTest, public ::testing::WithParamInterface<PrivacyCase> {};

TEST_P(PrivacyLinkTest, PrivacyLinkComesFromThePublisherTable) {
    const PrivacyCase& c = GetParam();
    // Set before the scene loads, so that the component sees this identifier from the start.
    engine::AppInfo::SetPackageIdentifier(c.identifier);
    LoadScene(SocialScene(""));
    Step();
    // An exact count, so a warning repeated for the same component would fail the test too.
    EXPECT_EQ(LogCount("Brinewick.Utilites.VexSocialButtons: Unknown account"),
              c.privacy.empty() ? 1 : 0);
    // The tap itself must still succeed for an unknown account; the button is there and can be
    // pressed, but no page follows.
    ASSERT_TRUE(engine::testing::Tap("Social/Privacy"));
    if (c.privacy.empty()) {
        EXPECT_TRUE(opened_.empty());
    } else {
        EXPECT_EQ(opened_, std::vector<std::string>{c.privacy});
    }
}

// The shipped table's keys are ten characters long, so "com.pelagic.game" is found under
// "com.pelagi". "com.pelag" has only nine, which checks that a shorter identifier is handled as
// unknown.
INSTANTIATE_TEST_SUITE_P(Identifiers, PrivacyLinkTest,
                         ::testing::Values(PrivacyCase{"KnownPrefix", "com.pelagic.game",
                                                       "https://brinewick.example/privacy"},
                                           PrivacyCase{"SharedPage", "com.tidewater.app",
                                                       "https://tidepool.example/privacy"},
                                           PrivacyCase{"UnknownPrefix", "org.unknown.app", ""},
                                           PrivacyCase{"ShorterThanAPrefix", "com.pelag", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last two fields are the complete addresses expected from the two share buttons.
struct ShareCase {
    const char* name;
    std::string identifier;
    std::string fields;
    std::string facebook;
    std::string vk;
};

class ShareLinkTest : public LinksTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareLinkTest, ShareButtonsOpenPagesBuiltFromTheIdentifier) {
    const ShareCase& c = GetParam();
    engine::AppInfo::SetPackageIdentifier(c.identifier);
    LoadScene(SocialScene(c.fields));
    Step();
    // The order of the taps matters, because opened_ is compared as a sequence: Facebook first,
    // then VK.
    ASSERT_TRUE(engine::testing::Tap("Social/Facebook"));
    ASSERT_TRUE(engine::testing::Tap("Social/Vk"));
    EXPECT_EQ(opened_, (std::vector<std::string>{c.facebook, c.vk}));
}

// Title and description go only into the VK link, and a missing one leaves out its parameter
// altogether. Values are percent-encoded: "50% deeper" becomes 50%25%20deeper. An identifier of
// "com.pelagic.game&x=1" becomes com.pelagic.game%26x%3D1, so it stays one value.
INSTANTIATE_TEST_SUITE_P(
    Links, ShareLinkTest,
    ::testing::Values(
        ShareCase{"DescriptionWithoutTitle", "com.pelagic.game", R"("description": "Dive")",
                  "https://m.facebook.com/sharer.php?u=https://play.google.com/store/apps/"
                  "details?id=com.pelagic.game",
                  "https://vk.com/share.php?url=https://play.google.com/store/apps/"
                  "details?id=com.pelagic.game&description=Dive"},
        ShareCase{"TitleAndDescriptionEncoded", "com.pelagic.game",
                  R"("title": "Whale & Sea", "description": "50% deeper")",
                  "https://m.facebook.com/sharer.php?u=https://play.google.com/store/apps/"
                  "details?id=com.pelagic.game",
                  "https://vk.com/share.php?url=https://play.google.com/store/apps/"
                  "details?id=com.pelagic.game&title=Whale%20%26%20Sea&description=50%25%20deeper"},
        ShareCase{"IdentifierCannotAddParameters", "com.pelagic.game&x=1", "",
                  "https://m.facebook.com/sharer.php?u=https://play.google.com/store/apps/"
                  "details?id=com.pelagic.game%26x%3D1",
                  "https://vk.com/share.php?url=https://play.google.com/store/apps/"
                  "details?id=com.pelagic.game%26x%3D1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinksTest, StoreButtonsOpenTheirLinksAndSayWhichInADevelopmentBuild) {
    // Restores the earlier build flag when the test ends, also after a failed ASSERT, which
    // returns early.
    testing::ScopedDevBuild dev(true);
    // The scene sets only freeGamesURL. The game link must therefore come from the shipped
    // settings, while the scene's own value wins for the other.
    const LinksSettings links = LinksSettings::Load().value();
    LoadScene(R"({"objects": [{"name": "Links", "components": [{"type": "URLsManager",
                 "freeGamesURL": "https://example.org/free"}]}]})");
    ASSERT_NE(URLsManager::instance.get(), nullptr);
    URLsManager::instance->OpenGameURL();
    URLsManager::instance->OpenFreeGamesURL();
    EXPECT_EQ(opened_, (std::vector<std::string>{links.gameURL, "https://example.org/free"}));
    EXPECT_TRUE(LogContains("GameURL"));
    EXPECT_TRUE(LogContains("FreeGamesURL"));
}

// A store button whose link in the content points at the player's own machine opens nothing in
// the game (the development build may, for a local test server); the refusal is logged.
TEST_F(LinksTest, AStoreButtonLinkedToThisMachineOpensNothing) {
    // Undoes the permission given in SetUp, to get the behaviour of the game.
    engine::Http::AllowPrivateHosts(false);
    LoadScene(R"({"objects": [
      {"name": "Links", "components": [{"type": "URLsManager",
        "gameURL": "https://example.org/game", "freeGamesURL": "http://127.1:8080/admin"}]},
      {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
        {"name": "FreeGames", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": {"ref": "/Links", "component": "URLsManager"},
                                          "method": "OpenFreeGamesURL"}]}]}]}]})");
    Step();
    // The tap succeeds because the button and its wiring work; the refusal comes later, when the
    // link is about to be opened.
    ASSERT_TRUE(engine::testing::Tap("Menu/FreeGames"));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(LogContains("this machine or a private network"));

    // The same button opens the same link once private hosts are allowed. This shows that the
    // address rule stopped it before, not a broken scene, and that the setting is read at the time
    // of the tap.
    engine::Http::AllowPrivateHosts(true);
    ASSERT_TRUE(engine::testing::Tap("Menu/FreeGames"));
    EXPECT_EQ(opened_, std::vector<std::string>{"http://127.1:8080/admin"});
}

// Needs no scene or launcher, so it uses no fixture and reads the settings just as they ship.
TEST(LinksSettingsTest, ShippedLinksAreUsable) {
    engine::Result<LinksSettings> loaded = LinksSettings::Load();
    ASSERT_TRUE(loaded) << loaded.error();
    const LinksSettings& links = loaded.value();
    // Adding or removing a publisher means changing this number as well.
    EXPECT_EQ(links.privacyPages.size(), 8u);
    for (const auto& [prefix, page] : links.privacyPages) {
        SCOPED_TRACE(prefix);
        // The keys share one length, which the identifiers in the privacy tests rely on; a key of
        // another length fails here.
        EXPECT_EQ(prefix.size(), 10u);
        EXPECT_TRUE(engine::UrlOpener::Validate(page));
    }
    // Both placeholders must be present, since the banner fills in the company name and the
    // platform to find its list.
    EXPECT_NE(links.crossPromoListUrl.find("{0}"), std::string::npos);
    EXPECT_NE(links.crossPromoListUrl.find("{1}"), std::string::npos);
    for (const std::string& url : {links.storeAppPage, links.facebookSharePage, links.vkSharePage,
                                   links.gameURL, links.freeGamesURL}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(engine::UrlOpener::Validate(url));
    }
}

}  // namespace
}  // namespace pelagic
