// The desktop build's house-ad service behind the ads manager: an early show request resumes
// through the failure report, a loaded ad closes through its own control, a rewarded one counts
// down before its reward, banners sit where they were asked.
#include <gtest/gtest.h>

#include <memory>

#include "AdsTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetisation/LocalAdService.h"
#include "monetisation/VexAdsManager.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic {
namespace {

using engine::Time;
using testing::CallbackLog;

void RecordInterstitial() {
    CallbackLog::calls.push_back("interstitial");
}
void RecordReward() {
    CallbackLog::calls.push_back("reward");
}
void RecordClosed() {
    CallbackLog::calls.push_back("closed");
}

constexpr const char* kClosePath = "LocalAdService/HouseAd/CloseButton";

// Each test runs against a real LocalAdService placed in AdMediationSdk, with a scene that holds
// only the ads manager node. The service gets its time from the Step calls, so a test decides by
// stepping whether an ad has loaded, counted down or timed out. Time scale, audio volume and the
// callback log are global, and the tests read them to see whether the game is stopped.
class LocalAdServiceTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto service = std::make_unique<LocalAdService>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It
        // serves for service calls that do not go through the manager, such as bannerObject.
        service_ = service.get();
        // The service is installed before the scene is loaded, so that the manager's start already
        // meets it.
        AdMediationSdk::Install(std::move(service));
        // Resumed() compares the volume with exactly 1, so each test has to begin from that value.
        engine::AudioListener::volume = 1.0f;
        CallbackLog::calls.clear();
        LoadScene(testing::SceneOf({testing::ManagerNode(
            "Ads", R"("maxInterstitialId": "inter", "maxRewardedId": "rew", "maxBannerId": "ban",
                      "isNeedBanner": true, "isUsedAppLovinMaxSDK": true)")}));
        Step(2);  // Start, then the service's start-up report
    }
    // The base class tears down first, while the service is still installed; only then is the
    // service taken out. The volume is global and is put back last, so a test that ends during an
    // ad does not leave the next one muted.
    void TearDown() override {
        GameTest::TearDown();
        AdMediationSdk::Install(nullptr);
        engine::AudioListener::volume = 1.0f;
    }
    VexAdsManager* manager() const { return VexAdsManager::Instance.get(); }
    // Paused and Resumed each need both values, so they are not opposites. With a time scale of 0
    // and a volume of 1 both return false, which is why the lose screen test compares the two
    // values itself.
    bool Paused() const { return Time::timeScale == 0.0f && engine::AudioListener::volume == 0.0f; }
    bool Resumed() const {
        return Time::timeScale == 1.0f && engine::AudioListener::volume == 1.0f;
    }

    LocalAdService* service_ = nullptr;
    // As a member it is constructed before SetUp and destroyed after TearDown, so it covers the
    // scene load and the whole teardown as well.
    testing::ScopedDevBuild release_{false};
};

// Only the two steps of SetUp have passed, too few for an ad to load. Each show request stops the
// game at once, and the failure report that arrives within the next step starts it again. Neither
// the interstitial callback nor the reward and closed callbacks may run on this path.
TEST_F(LocalAdServiceTest, ShowingBeforeAnAdIsLoadedResumesAtOnceThroughTheFailureReport) {
    ASSERT_FALSE(VexAdsManager::IsAvailableInterstitial());
    ASSERT_FALSE(VexAdsManager::IsAvailableRewarded());
    manager()->ShowInterstitial(engine::Delegate<>::Function<&RecordInterstitial>());
    EXPECT_TRUE(Paused());
    Step();
    EXPECT_TRUE(Resumed());

    manager()->ShowRewarded(engine::Delegate<>::Function<&RecordReward>(),
                            engine::Delegate<>::Function<&RecordClosed>());
    EXPECT_TRUE(Paused());
    Step();
    EXPECT_TRUE(Resumed());
    EXPECT_TRUE(CallbackLog::calls.empty());
    // The ad object exists from the start and is only switched off, so the lookup finds it even
    // though nothing was shown.
    EXPECT_FALSE(Find("LocalAdService/HouseAd")->activeSelf());
}

// The ad is used up at the moment it is shown, and a new one has to load after the close. The
// first 1.5 seconds cover the first load, and the same wait at the end covers the second.
TEST_F(LocalAdServiceTest, ALoadedInterstitialShowsUntilItsCloseControlIsPressed) {
    StepSeconds(1.5f);
    ASSERT_TRUE(VexAdsManager::IsAvailableInterstitial());
    manager()->ShowInterstitial(engine::Delegate<>::Function<&RecordInterstitial>());
    EXPECT_TRUE(Find("LocalAdService/HouseAd")->activeSelf());
    EXPECT_FALSE(Get<engine::Text>("LocalAdService/HouseAd/Message")->text.empty());
    EXPECT_FALSE(VexAdsManager::IsAvailableInterstitial()) << "a shown ad is used up";

    // Three seconds is well short of the six after which an ad closes by itself, so a game still
    // paused here shows that the ad waits for its button.
    StepSeconds(3.0f);
    EXPECT_TRUE(Paused()) << "the ad ended without being closed";
    ASSERT_TRUE(engine::testing::Tap(kClosePath));
    Step();
    EXPECT_TRUE(Resumed());
    // The exact comparison also proves that the callback ran once and not a second time.
    EXPECT_EQ(CallbackLog::calls, std::vector<std::string>{"interstitial"});
    EXPECT_FALSE(Find("LocalAdService/HouseAd")->activeSelf());

    StepSeconds(1.5f);
    EXPECT_TRUE(VexAdsManager::IsAvailableInterstitial()) << "the next ad was not loaded";
}

// The show stops the game's time, so the limit can only run out on a clock that ignores the time
// scale. The two waits put the limit between 5.8 and 6.1 seconds. Closing by itself has to have
// the same effects as the button: the game resumes, the ad object goes off and the callback runs
// once.
TEST_F(LocalAdServiceTest, AHouseAdNobodyClosesClosesItselfAfterSixSecondsOfTheUnscaledClock) {
    StepSeconds(1.5f);
    manager()->ShowInterstitial(engine::Delegate<>::Function<&RecordInterstitial>());
    StepSeconds(5.8f);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Find("LocalAdService/HouseAd")->activeSelf());
    StepSeconds(0.3f);
    EXPECT_TRUE(Resumed()) << "a headless run would wait for a player forever";
    EXPECT_FALSE(Find("LocalAdService/HouseAd")->activeSelf());
    EXPECT_EQ(CallbackLog::calls, std::vector<std::string>{"interstitial"});
}

// Requests made while an ad is up are refused, and a refusal normally ends in a resume. Here that
// resume must not happen, because the pause belongs to the ad still on screen. The refused
// requests must not replace the stored callback either, so neither "reward" nor "closed" may
// appear in the log.
TEST_F(LocalAdServiceTest, ARequestWhileAnAdIsUpKeepsThatAdAndItsPause) {
    StepSeconds(1.5f);
    manager()->ShowInterstitial(engine::Delegate<>::Function<&RecordInterstitial>());
    ASSERT_TRUE(Paused());
    // A level-up and a death in the same moment ask twice.
    manager()->ShowInterstitial();
    manager()->ShowRewarded(engine::Delegate<>::Function<&RecordReward>(),
                            engine::Delegate<>::Function<&RecordClosed>());
    // A failure report needs one step to arrive, as the test without a loaded ad shows. Three
    // steps leave room for the reports of both refused requests.
    Step(3);
    EXPECT_TRUE(Paused()) << "the refusal of the second ad ended the first one's pause";
    EXPECT_TRUE(Find("LocalAdService/HouseAd")->activeSelf());
    ASSERT_TRUE(engine::testing::Tap(kClosePath));
    Step();
    EXPECT_TRUE(Resumed());
    EXPECT_EQ(CallbackLog::calls, std::vector<std::string>{"interstitial"})
        << "the first request's callback is the one that runs";
}

// The manager has to return to the time scale it found when the ad was shown, not simply to 1. The
// scale was 0 and stays 0, while the volume was 1 and comes back to 1. Resumed() does not fit
// here, since it demands a time scale of 1.
TEST_F(LocalAdServiceTest, AGamePausedWhenTheAdCameStaysPausedWhenItCloses) {
    StepSeconds(1.5f);
    Time::timeScale = 0.0f;  // the lose screen is up
    manager()->ShowInterstitial();
    ASSERT_TRUE(engine::testing::Tap(kClosePath));
    Step();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
}

// Each row uses just one of the two ways to turn house ads off, so each is shown to be enough
// without the other.
struct HouseAdsOffCase {
    const char* name;
    bool no_ads_switch;  // --no-ads
    int stored_setting;  // Settings.HouseAds; -1 leaves the key out
};

class HouseAdsOffTest : public LocalAdServiceTest,
                        public ::testing::WithParamInterface<HouseAdsOffCase> {
protected:
    void TearDown() override {
        // The switch is static and would otherwise stay on for the tests that run later in the
        // same process.
        LocalAdService::switchedOff = false;
        LocalAdServiceTest::TearDown();
    }
};

TEST_P(HouseAdsOffTest, NothingShowsAndTheGameNeverStops) {
    const HouseAdsOffCase& c = GetParam();
    // SetUp has already started the service, so both the switch and the setting must work on a
    // running service. They are set before the 1.5 seconds in which an ad would otherwise load.
    LocalAdService::switchedOff = c.no_ads_switch;
    if (c.stored_setting >= 0)
        engine::KeyValueStore::Default().SetInt(LocalAdService::kHouseAdsKey, c.stored_setting);
    StepSeconds(1.5f);
    EXPECT_FALSE(VexAdsManager::IsAvailableInterstitial());
    manager()->ShowInterstitial();
    Step();
    EXPECT_TRUE(Resumed());
    EXPECT_FALSE(Find("LocalAdService/HouseAd")->activeSelf());
}

// The case name becomes part of the test name, where googletest accepts only letters, digits and
// underscores, so the names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Off, HouseAdsOffTest,
                         ::testing::Values(HouseAdsOffCase{"NoAdsSwitch", true, -1},
                                           HouseAdsOffCase{"PlayersSetting", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// One row per moment of closing, with the callbacks expected in the order they run.
struct RewardedCase {
    const char* name;
    float close_after;  // real seconds after the show
    std::vector<std::string> callbacks;
};

class LocalRewardedTest : public LocalAdServiceTest,
                          public ::testing::WithParamInterface<RewardedCase> {};

// The two rows place the end of the countdown between 4.5 and 5.5 seconds after the show. The
// closed callback runs in both rows, and when the reward is earned it comes before the closed
// callback. Both times also lie below six seconds, so the close comes from the button and not from
// the time limit.
TEST_P(LocalRewardedTest, TheRewardComesOnlyAfterTheCountdown) {
    const RewardedCase& c = GetParam();
    StepSeconds(1.5f);
    ASSERT_TRUE(VexAdsManager::IsAvailableRewarded());
    manager()->ShowRewarded(engine::Delegate<>::Function<&RecordReward>(),
                            engine::Delegate<>::Function<&RecordClosed>());
    StepSeconds(c.close_after);
    ASSERT_TRUE(engine::testing::Tap(kClosePath));
    Step();
    EXPECT_EQ(CallbackLog::calls, c.callbacks);
    EXPECT_TRUE(Resumed());
}

INSTANTIATE_TEST_SUITE_P(Closes, LocalRewardedTest,
                         ::testing::Values(RewardedCase{"ClosedEarly", 4.5f, {"closed"}},
                                           RewardedCase{
                                               "WatchedToTheEnd", 5.5f, {"reward", "closed"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdServiceTest, ABannerAppearsAtTheBottomCentreAndGoesOnHide) {
    manager()->ShowBanner();
    StepSeconds(2.2f);
    // The lookup uses the banner id that SetUp gave the manager in the scene data.
    engine::GameObject* banner = service_->bannerObject("ban");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    auto* rt = banner->GetComponent<engine::RectTransform>();
    // An anchor of 0.5 across and 0 up is the middle of the bottom edge.
    EXPECT_EQ(rt->anchorMin.x, 0.5f);
    EXPECT_EQ(rt->anchorMin.y, 0.0f);
    manager()->HideBanner();
    Step();
    // Hiding must remove the banner from the lookup, not just deactivate it, so a null result is
    // expected.
    EXPECT_EQ(service_->bannerObject("ban"), nullptr);
}

}  // namespace
}  // namespace pelagic
