// The ads manager against a scripted ad service: pausing around full-screen ads, callbacks,
// retries, banners, the single surviving manager and the development-build placeholder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "AdsTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Log.h"
#include "engine/scene/Asset.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "monetisation/AdsSettings.h"
#include "monetisation/ScriptedAdSdk.h"
#include "monetisation/VexAdsManager.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic {
namespace {

using engine::Time;
using testing::CallbackLog;
using testing::ManagerNode;
using testing::SceneOf;

// Notes the call and whether the placeholder panel was active at that moment, which lets a test
// check the order of callback and panel. Without a panel in the scene the earlier reading stays.
// The delegate takes the function as a template argument and carries no state, so results go to
// the static CallbackLog.
void RecordInterstitial() {
    CallbackLog::calls.push_back("interstitial");
    if (auto* panel = engine::Scene::Get().FindPath("Ads/AdCanvas"))
        CallbackLog::panel_active_at_call = panel->activeSelf();
}
void RecordReward() {
    CallbackLog::calls.push_back("reward");
    if (auto* panel = engine::Scene::Get().FindPath("Ads/AdCanvas"))
        CallbackLog::panel_active_at_call = panel->activeSelf();
}
// Leaves the panel reading alone, so a close that follows a reward does not overwrite what the
// reward callback saw.
void RecordClosed() {
    CallbackLog::calls.push_back("closed");
}

engine::Delegate<> InterstitialCallback() {
    return engine::Delegate<>::Function<&RecordInterstitial>();
}
engine::Delegate<> RewardCallback() {
    return engine::Delegate<>::Function<&RecordReward>();
}
engine::Delegate<> ClosedCallback() {
    return engine::Delegate<>::Function<&RecordClosed>();
}

// A run of JSON fields without braces, meant to be spliced into a manager node. The three ids
// differ so that a call made for the wrong ad unit shows up in the counts.
constexpr const char* kIds =
    R"("maxInterstitialId": "inter", "maxRewardedId": "rew", "maxBannerId": "ban")";

// Gives each test a fresh scripted service in place of a real one. Tests drive it through sdk_:
// they report events as the service would, step a frame so that the manager handles them, and then
// count the calls the manager made.
class VexAdsManagerTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto sdk = std::make_unique<ScriptedAdSdk>();
        // The raw pointer has to be taken before the move, which leaves sdk empty. Install then
        // holds the service, and sdk_ is just a view of it.
        sdk_ = sdk.get();
        AdMediationSdk::Install(std::move(sdk));
        // The volume and the callback log are static and outlive a test, so they are reset here to
        // keep one test's ad from affecting the next.
        engine::AudioListener::volume = 1.0f;
        CallbackLog::calls.clear();
        CallbackLog::panel_active_at_call.reset();
    }
    void TearDown() override {
        GameTest::TearDown();
        // The service is removed after the base class has torn down, the reverse of SetUp. From
        // here on sdk_ must not be used.
        AdMediationSdk::Install(nullptr);
        engine::AudioListener::volume = 1.0f;
    }

    // A manager "Ads" with the service started and both kinds loaded.
    void LoadStartedManager(const std::string& extra_fields = "") {
        std::string fields = std::string(kIds) + R"(, "isUsedAppLovinMaxSDK": true)";
        // The comma is added only when there is something to follow it, as a trailing comma would
        // not be valid JSON.
        if (!extra_fields.empty())
            fields += ", " + extra_fields;
        LoadScene(SceneOf({ManagerNode("Ads", fields)}));
        Step();
        // Reports are held until the next frame, so each one needs a Step behind it. The manager
        // asks for its first ads while handling this report, which is why the loaded reports come
        // a step later.
        sdk_->ReportInitialized();
        Step();
        sdk_->ReportInterstitialLoaded("inter");
        sdk_->ReportRewardedLoaded("rew");
        Step();
    }
    // Read afresh on each call, because the instance changes when a scene is cleared and loaded
    // again. It is null while no manager exists.
    VexAdsManager* manager() const { return VexAdsManager::Instance.get(); }

    ScriptedAdSdk* sdk_ = nullptr;
    // As a member it is in force before SetUp and until after TearDown, so tests run as a release
    // build unless they open a scope of their own.
    testing::ScopedDevBuild release_{false};
};

TEST_F(VexAdsManagerTest, StartsTheServiceWithItsKeyAndLoadsBothKindsOnceItIsUp) {
    // A long run of one letter will not turn up in a log line by chance, so the search at the end
    // finds the key and nothing else.
    const std::string key(86, 'k');
    // The variable must be set before the scene loads, since the manager passes the key on during
    // its first frame.
    testing::ScopedEnv env(AdsSettings::kSdkKeyVariable, key);
    LoadScene(
        SceneOf({ManagerNode("Ads", std::string(kIds) + R"(, "isUsedAppLovinMaxSDK": true)")}));
    Step();
    // Exactly two calls in this order: the key has to be in place before the service is
    // initialised.
    ASSERT_EQ(sdk_->calls.size(), 2u);
    EXPECT_EQ(sdk_->calls[0].op, "SetSdkKey");
    EXPECT_EQ(sdk_->calls[1].op, "InitializeSdk");
    EXPECT_EQ(sdk_->sdk_key, key);

    Step(3);  // nothing is loaded before the service says it is up
    EXPECT_EQ(sdk_->Count("LoadInterstitial") + sdk_->Count("LoadRewardedAd"), 0);
    sdk_->ReportInitialized();
    EXPECT_EQ(sdk_->Count("LoadInterstitial"), 0) << "reports wait for the next frame";
    Step();
    EXPECT_EQ(sdk_->Count("LoadInterstitial", "inter"), 1);
    EXPECT_EQ(sdk_->Count("LoadRewardedAd", "rew"), 1);
    for (const std::string& line : engine::Log::Lines())
        EXPECT_EQ(line.find(key), std::string::npos) << "the key reached the log: " << line;
}

TEST_F(VexAdsManagerTest, WithoutTheServiceAShowRequestLeavesTheGameRunning) {
    // The fields leave out isUsedAppLovinMaxSDK, so the service is never started. A show request
    // must then neither pause nor mute, because no end-of-ad report would come to undo it.
    LoadScene(SceneOf({ManagerNode("Ads", kIds)}));
    Step();
    EXPECT_TRUE(sdk_->calls.empty());
    manager()->ShowInterstitial(InterstitialCallback());
    manager()->ShowRewarded(RewardCallback(), ClosedCallback());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(sdk_->Count("ShowInterstitial") + sdk_->Count("ShowRewardedAd"), 0);
    EXPECT_TRUE(LogContains("the ad service is not started"));
}

// How a full-screen ad ends, and what the game sees until then and after.
struct EndCase {
    const char* name;
    bool rewarded;
    std::vector<std::string> reports;  // "hidden", "failed", "reward", in order
    // The entries expected in CallbackLog, in order. The list is empty when the ad fails to show:
    // the game resumes but is told nothing.
    std::vector<std::string> callbacks;
};

class FullScreenEndTest : public VexAdsManagerTest,
                          public ::testing::WithParamInterface<EndCase> {};

// Runs one ad from request to end. It checks the pause over 30 frames, plays the case's reports,
// and then checks that clock, sound, callbacks and the next load are as expected one frame later.
TEST_P(FullScreenEndTest, GameIsPausedAndSilentUntilTheAdIsGoneThenBothAreBack) {
    const EndCase& c = GetParam();
    LoadStartedManager();
    const std::string id = c.rewarded ? "rew" : "inter";
    const char* load_op = c.rewarded ? "LoadRewardedAd" : "LoadInterstitial";
    // LoadStartedManager has already caused one load of each kind, so the check further down
    // counts from here. With a reward followed by a close, two reports take the total from 1 to 3.
    const int loads_before = sdk_->Count(load_op);

    if (c.rewarded) {
        manager()->ShowRewarded(RewardCallback(), ClosedCallback());
    } else {
        manager()->ShowInterstitial(InterstitialCallback());
    }
    EXPECT_EQ(sdk_->Count(c.rewarded ? "ShowRewardedAd" : "ShowInterstitial", id), 1);
    EXPECT_EQ(sdk_->Count("IsInterstitialReady") + sdk_->Count("IsRewardedAdReady"), 0)
        << "readiness is not asked before showing";

    // Taken after the request. Thirty frames at time scale 0 must leave it exactly equal, hence
    // the comparison without tolerance.
    const float game_time = Time::time;
    Step(30);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(Time::time, game_time) << "game time ran during the ad";

    // The reports are queued without a step between them, so a reward and the close after it are
    // handled in the same frame and must still call back in that order.
    for (const std::string& report : c.reports) {
        if (report == "hidden") {
            c.rewarded ? sdk_->ReportRewardedHidden(id) : sdk_->ReportInterstitialHidden(id);
        } else if (report == "failed") {
            c.rewarded ? sdk_->ReportRewardedDisplayFailed(id, -24)
                       : sdk_->ReportInterstitialDisplayFailed(id, -24);
        } else {
            sdk_->ReportRewardReceived(id, AdReward{"coins", 5});
        }
    }
    Step();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(CallbackLog::calls, c.callbacks);
    EXPECT_EQ(sdk_->Count(load_op, id), loads_before + static_cast<int>(c.reports.size()))
        << "every close, failure to show and reward asks for the next ad";
    Step(5);
    EXPECT_GT(Time::time, game_time);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FullScreenEndTest,
    ::testing::Values(EndCase{"InterstitialHidden", false, {"hidden"}, {"interstitial"}},
                      EndCase{"InterstitialFailedToDisplay", false, {"failed"}, {}},
                      EndCase{"RewardedHidden", true, {"hidden"}, {"closed"}},
                      EndCase{"RewardedFailedToDisplay", true, {"failed"}, {}},
                      EndCase{"RewardReceived", true, {"reward"}, {"reward"}},
                      EndCase{
                          "RewardThenHidden", true, {"reward", "hidden"}, {"reward", "closed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VexAdsManagerTest, EndingAnAdPutsBackTheTimeScaleItFound) {
    // However the ad ends, a game paused behind it (the lose screen, a dialog) stays paused and
    // a running one runs on.
    const char* const ends[] = {"hidden", "failed", "reward"};
    // Six rounds, two starting time scales with three ways to end. The scale is set after loading
    // and before the request, as that is the value the manager has to remember.
    for (float found : {0.0f, 1.0f}) {
        for (const char* end : ends) {
            SCOPED_TRACE(::testing::Message() << "found " << found << ", " << end);
            LoadStartedManager();
            Time::timeScale = found;
            if (std::string(end) == "reward") {
                manager()->ShowRewarded();
                sdk_->ReportRewardReceived("rew", AdReward{"coins", 5});
                // Two reports end this ad. The second must not disturb what the first put back, so
                // the scale has to equal the found value after both.
                sdk_->ReportRewardedHidden("rew");
            } else {
                manager()->ShowInterstitial();
                std::string(end) == "hidden" ? sdk_->ReportInterstitialHidden("inter")
                                             : sdk_->ReportInterstitialDisplayFailed("inter", -24);
            }
            // The reports are still waiting for the next frame, so the game stays paused even in
            // the rounds that began at scale 1.
            EXPECT_EQ(Time::timeScale, 0.0f);
            Step();
            EXPECT_EQ(Time::timeScale, found);
            EXPECT_EQ(engine::AudioListener::volume, 1.0f);
            // A manager survives an ordinary scene load and makes a later one destroy itself.
            // Clearing the scene lets the next round start with a manager of its own.
            engine::Scene::Get().Clear();
        }
    }
}

TEST_F(VexAdsManagerTest, EachShowRequestReplacesItsCallbackANullOneIncluded) {
    LoadStartedManager();
    manager()->ShowInterstitial(InterstitialCallback());
    sdk_->ReportInterstitialHidden("inter");
    Step();
    // This request passes no callback. Had the first one been kept, the second close would add
    // another "interstitial" to the log, which must hold a single entry.
    manager()->ShowInterstitial();
    sdk_->ReportInterstitialHidden("inter");
    Step();
    EXPECT_EQ(CallbackLog::calls, std::vector<std::string>{"interstitial"});
    EXPECT_EQ(Time::timeScale, 1.0f);
}

struct RetryCase {
    const char* name;
    float time_scale;  // the game's clock during the failures
};

class LoadRetryTest : public VexAdsManagerTest, public ::testing::WithParamInterface<RetryCase> {};

// Plays a service that fails three loads of each kind and checks when the manager asks again. Both
// kinds run side by side, so a retry counter or timer shared between them would spoil the counts.
TEST_P(LoadRetryTest, ThreeLoadFailuresGiveThreeRetriesThreeSecondsApart) {
    LoadStartedManager();
    // The paused case sets the scale to 0 and expects the same spacing, so the wait between
    // retries has to run on unscaled time.
    Time::timeScale = GetParam().time_scale;
    const float dt = 1.0f / 60.0f;
    // Like a service without ads to give: every load fails as soon as it is asked for, three
    // times in a row for each kind.
    size_t inter_seen = 0;
    size_t rew_seen = 0;
    // Twenty seconds of frames. Three retries take about nine, which leaves some eleven seconds
    // for an unwanted fourth to appear.
    for (int frame = 0; frame < 20 * 60; ++frame) {
        const size_t inter = sdk_->Times("LoadInterstitial").size();
        const size_t rew = sdk_->Times("LoadRewardedAd").size();
        // A count that has grown since the last frame means a new load, and it is failed at once.
        // Both seen counts start at 0, so the load made by LoadStartedManager is the first to
        // fail. The fourth load gets no answer.
        if (inter > inter_seen && inter <= 3)
            sdk_->ReportInterstitialLoadFailed("inter", 204);
        if (rew > rew_seen && rew <= 3)
            sdk_->ReportRewardedLoadFailed("rew", 204);
        inter_seen = inter;
        rew_seen = rew;
        Step(1, dt);
    }
    for (const char* op : {"LoadInterstitial", "LoadRewardedAd"}) {
        SCOPED_TRACE(op);
        const std::vector<double> times = sdk_->Times(op);
        // The assertion stops the test on a wrong count, so the loop below compares the three gaps
        // it is meant to.
        ASSERT_EQ(times.size(), 4u) << "the first load and exactly three retries";
        for (size_t i = 1; i < times.size(); ++i) {
            // The failure report itself arrives a frame after the load.
            EXPECT_NEAR(times[i] - times[i - 1], 3.0 + dt, 1.5 * dt) << "retry " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, LoadRetryTest,
                         ::testing::Values(RetryCase{"WhilePlaying", 1.0f},
                                           RetryCase{"WhilePaused", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VexAdsManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsCallbacksAndAds) {
    LoadStartedManager();
    // Marks the first manager's unit as ready. The availability check near the end is true only if
    // it still asks about "inter" and not about the second manager's "other".
    sdk_->ready.insert("inter");
    // The ad is left open while the next scene loads, so the pause and the pending callback both
    // have to outlast the change.
    manager()->ShowInterstitial(InterstitialCallback());
    VexAdsManager* first = manager();

    LoadScene(SceneOf({ManagerNode(
        "Ads2",
        R"("maxInterstitialId": "other", "maxRewardedId": "other", "isUsedAppLovinMaxSDK": true)")}));
    // Several frames give the second manager time to start, notice the first and be removed.
    Step(3);
    EXPECT_EQ(Find("Ads2"), nullptr) << "the later manager did not destroy itself";
    ASSERT_NE(Find("Ads"), nullptr) << "the first manager did not survive the scene load";
    EXPECT_EQ(manager(), first);
    EXPECT_NE(Find("Ads/AdCanvas"), nullptr);
    EXPECT_EQ(sdk_->Count("InitializeSdk"), 1);
    EXPECT_EQ(sdk_->Count("SetSdkKey"), 1);
    // Still the single load from the start: the open ad has not ended, and the second manager must
    // not have asked for one.
    EXPECT_EQ(sdk_->Count("LoadInterstitial"), 1);
    EXPECT_EQ(sdk_->Count("LoadInterstitial", "other"), 0);
    EXPECT_TRUE(VexAdsManager::IsAvailableInterstitial());

    // The close arrives after the scene change, yet it must reach the callback given before it and
    // set the clock running again.
    sdk_->ReportInterstitialHidden("inter");
    Step();
    EXPECT_EQ(CallbackLog::calls, std::vector<std::string>{"interstitial"});
    EXPECT_EQ(Time::timeScale, 1.0f);
}

struct BannerCase {
    const char* name;
    std::string fields;
    bool created;
    // Compared only when a banner is created. The NotWanted case has to fill it in but does not
    // use it.
    BannerPosition position;
};

class BannerTest : public VexAdsManagerTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, ShowBannerCreatesItTwoSecondsLaterWhenBannersAreWanted) {
    const BannerCase& c = GetParam();
    LoadStartedManager(c.fields);
    manager()->ShowBanner();
    // The two waits, 1.9 s and then 0.2 s, bracket the two-second delay: nothing at 1.9 s, a
    // banner by 2.1 s.
    StepSeconds(1.9f);
    EXPECT_EQ(sdk_->Count("CreateBanner"), 0) << "created before 2 s";
    StepSeconds(0.2f);
    if (!c.created) {
        // Waits on to 5.1 s in all, so that a banner which merely came late would be caught too.
        StepSeconds(3.0f);
        EXPECT_EQ(sdk_->Count("CreateBanner") + sdk_->Count("ShowBanner"), 0);
        return;
    }
    ASSERT_EQ(sdk_->Count("CreateBanner", "ban"), 1);
    EXPECT_EQ(sdk_->Count("ShowBanner", "ban"), 1);
    for (const auto& call : sdk_->calls) {
        if (call.op == "CreateBanner") {
            EXPECT_EQ(call.position, c.position);
        }
    }
    // Hiding destroys the banner at the service, so showing one again means creating it again.
    manager()->HideBanner();
    EXPECT_EQ(sdk_->Count("DestroyBanner", "ban"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Banners, BannerTest,
    ::testing::Values(
        BannerCase{"NotWanted", R"("isNeedBanner": false)", false, BannerPosition::BottomCenter},
        BannerCase{"BottomCentreByDefault", R"("isNeedBanner": true)", true,
                   BannerPosition::BottomCenter},
        BannerCase{"AtTheScenePosition", R"("isNeedBanner": true, "maxBannerType": "TopLeft")",
                   true, BannerPosition::TopLeft}),
    [](const auto& info) { return std::string(info.param.name); });

// One kind of ad in a development build. The message is the exact text the placeholder panel must
// show, and the callbacks are those due by the time the show request returns.
struct DebugCase {
    const char* name;
    bool rewarded;
    const char* message;
    std::vector<std::string> callbacks;
};

class DebugBuildTest : public VexAdsManagerTest, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugBuildTest, CallbackRunsFirstThenThePlaceholderShowsWithTheClockRunning) {
    const DebugCase& c = GetParam();
    // Overrides the fixture's release_ for the length of this test. Being a local, it ends before
    // the fixture's own scope does.
    testing::ScopedDevBuild debug(true);
    LoadStartedManager();
    // Counted after the start, because the service is initialised and loads ads in a debug build
    // as well. Only the show request must not reach it.
    const size_t calls_before = sdk_->calls.size();
    ASSERT_FALSE(Find("Ads/AdCanvas")->activeSelf()) << "the panel starts hidden";

    if (c.rewarded) {
        manager()->ShowRewarded(RewardCallback(), ClosedCallback());
    } else {
        manager()->ShowInterstitial(InterstitialCallback());
    }
    EXPECT_EQ(CallbackLog::calls, c.callbacks);
    // The reading is reset in SetUp, and an unset value does not equal false. The check therefore
    // also fails if no callback looked at the panel.
    EXPECT_EQ(CallbackLog::panel_active_at_call, false) << "the callback ran after the panel";
    EXPECT_TRUE(Find("Ads/AdCanvas")->activeSelf());
    EXPECT_EQ(Get<engine::Text>("Ads/AdCanvas/FakeMessageText")->text, c.message);
    EXPECT_EQ(sdk_->calls.size(), calls_before) << "the ad service was asked in a debug build";

    const float game_time = Time::time;
    // Unlike a real ad, the placeholder neither pauses nor mutes, so game time must move on while
    // the panel is open.
    Step(10);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_GT(Time::time, game_time);

    ASSERT_TRUE(engine::testing::Tap("Ads/AdCanvas/CloseButton"));
    EXPECT_FALSE(Find("Ads/AdCanvas")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DebugBuildTest,
    ::testing::Values(DebugCase{"Interstitial", false, "Interstitial Ads", {"interstitial"}},
                      DebugCase{"Rewarded", true, "Rewarded Video Ads", {"reward"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Where the ad units and the key come from ------------------------------------------------

class AdsSettingsTest : public VexAdsManagerTest {
protected:
    void SetUp() override {
        VexAdsManagerTest::SetUp();
        original_root_ = engine::Assets::Root();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        root_ = std::filesystem::temp_directory_path() /
                ("pelagic-ads-settings-" + std::to_string(::getpid()));
        // Opening an output file does not create missing folders, so settings has to exist before
        // WriteSettings runs.
        std::filesystem::create_directories(root_ / "settings");
        engine::Assets::SetRoot(root_);
    }
    void TearDown() override {
        // The root goes back before the folder is deleted, so that it does not point at a folder
        // that is gone.
        engine::Assets::SetRoot(original_root_);
        std::filesystem::remove_all(root_);
        VexAdsManagerTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk on
    // return. Call this before loading the scene that reads it.
    void WriteSettings(const std::string& text) {
        std::ofstream(root_ / AdsSettings::kFile) << text;
    }

    std::filesystem::path original_root_;
    std::filesystem::path root_;
};

// Each value tests one step of the order. The banner id is given in all three places and the scene
// wins, the rewarded id and the key are in the environment and the file and the environment wins,
// and the interstitial id is left to the file.
TEST_F(AdsSettingsTest, SceneValuesWinThenTheEnvironmentThenTheSettingsFile) {
    WriteSettings(R"({"sdkKey": "file-key", "interstitialId": "file-inter",
                      "rewardedId": "file-rew", "bannerId": "file-ban"})");
    testing::ScopedEnv key(AdsSettings::kSdkKeyVariable, "env-key");
    testing::ScopedEnv rewarded(AdsSettings::kRewardedVariable, "env-rew");
    testing::ScopedEnv banner(AdsSettings::kBannerVariable, "env-ban");
    // Holds the variable unset, so that a value in the environment of whoever runs the tests
    // cannot hide the one from the file.
    testing::ScopedEnv interstitial(AdsSettings::kInterstitialVariable, std::nullopt);
    LoadScene(SceneOf(
        {ManagerNode("Ads", R"("maxBannerId": "scene-ban", "isUsedAppLovinMaxSDK": true)")}));
    Step();
    EXPECT_EQ(manager()->maxInterstitialId, "file-inter");
    EXPECT_EQ(manager()->maxRewardedId, "env-rew");
    EXPECT_EQ(manager()->maxBannerId, "scene-ban");
    EXPECT_EQ(sdk_->sdk_key, "env-key");
}

TEST_F(AdsSettingsTest, ABrokenSettingsFileIsLoggedAndTheEnvironmentStillApplies) {
    // The JSON is well formed but the id is a number, so the error must name the field. The value
    // from the environment has to be used all the same.
    WriteSettings(R"({"interstitialId": 7})");
    testing::ScopedEnv interstitial(AdsSettings::kInterstitialVariable, "env-inter");
    LoadScene(SceneOf({ManagerNode("Ads", "")}));
    Step();
    EXPECT_TRUE(LogContains("settings/ads.json: /interstitialId: expected a string"));
    EXPECT_EQ(manager()->maxInterstitialId, "env-inter");
}

// Built on VexAdsManagerTest and not AdsSettingsTest, so the asset root stays as it is and the
// real prefab and settings file are read.
TEST_F(VexAdsManagerTest, TheShippedPrefabFindsItsPanelAndTakesTheShippedAdUnits) {
    testing::ScopedEnv interstitial(AdsSettings::kInterstitialVariable, std::nullopt);
    LoadScene(R"({"objects": [{"prefab": "prefabs/monetisation/VexAdsManager.json"}]})");
    Step();
    ASSERT_NE(manager(), nullptr);
    EXPECT_FALSE(LogContains("VexAdsManager:")) << "the prefab's panel was not found";
    EXPECT_FALSE(Find("VexAdsManager/AdCanvas")->activeSelf());
    EXPECT_FALSE(manager()->maxInterstitialId.empty());
    // The scene text sets no fields, so the prefab itself must switch the service on.
    EXPECT_EQ(sdk_->Count("InitializeSdk"), 1);
}

}  // namespace
}  // namespace pelagic
