#include "monetisation/VexAdsManager.h"

#include "core/IWhale.h"
#include "core/SceneMoments.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/AdsSettings.h"

namespace pelagic {
namespace {

// Real seconds: the ad service's timing has nothing to do with game time, and a load retry
// must not wait for a paused game.
constexpr float kLoadRetrySeconds = 3.0f;
constexpr float kBannerDelaySeconds = 2.0f;
// The time scale while a full-screen ad is up.
constexpr float kAdTimeScale = 0.0f;

}  // namespace

// A method registered by name that has an overload taking callbacks.
#define PEL_METHOD_NO_ARGS(r, name) \
    (r).Method(#name, static_cast<void (PelSelf::*)()>(&PelSelf::name))

PEL_REGISTER_COMPONENT(VexAdsManager)

void VexAdsManager::Reflect(engine::TypeBuilder<VexAdsManager>& r) {
    PEL_FIELD(r, isNeedBanner);
    PEL_FIELD(r, maxInterstitialId);
    PEL_FIELD(r, maxRewardedId);
    PEL_FIELD(r, maxBannerId);
    PEL_FIELD(r, maxBannerType);
    PEL_FIELD(r, isUsedAppLovinMaxSDK);
    PEL_METHOD_NO_ARGS(r, ShowInterstitial);
    PEL_METHOD_NO_ARGS(r, ShowRewarded);
    PEL_METHOD(r, ShowBanner);
    PEL_METHOD(r, CreateBanner);
    PEL_METHOD(r, HideBanner);
    PEL_METHOD(r, ShowFakeAd);
    PEL_METHOD(r, CloseFakeAd);
    PEL_METHOD(r, LoadMaxInterstitial);
    PEL_METHOD(r, LoadMaxRewardedAd);
}

void VexAdsManager::Awake() {
    if (Instance && Instance.get() != this) {
        // The manager from an earlier scene stays, with its callbacks and loaded ads.
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    // The engine routes pointer input to the UI itself, so there is no event-system object a
    // scene could lack.
    ApplySettings();
    // The game's moments with a full-screen ad, for every game scene of the run.
    whale_died_ = IWhale::Died.Connect(this, &VexAdsManager::OnWhaleDied);
    whale_ressurected_ = IWhale::Ressurected.Connect(this, &VexAdsManager::OnFullScreenMoment);
    level_up_ = SceneMoments::LevelUpShown.Connect(this, &VexAdsManager::OnFullScreenMoment);
    quest_completed_ =
        SceneMoments::QuestCompleted.Connect(this, &VexAdsManager::OnFullScreenMoment);
    scene_started_ =
        SceneMoments::GameSceneStarted.Connect(this, &VexAdsManager::OnFullScreenMoment);
    timed_break_ = SceneMoments::TimedAdBreak.Connect(this, &VexAdsManager::OnFullScreenMoment);

    engine::Transform* panel = transform()->Find("AdCanvas");
    if (panel == nullptr) {
        engine::Log::Error("VexAdsManager: no placeholder panel \"AdCanvas\" under {}",
                           gameObject()->path());
        return;
    }
    adCanvasGO = panel->gameObject();
    if (engine::Transform* text = panel->Find("FakeMessageText"))
        fakeAdevertText = text->gameObject()->GetComponent<engine::Text>();
    if (engine::Transform* button = panel->Find("CloseButton"))
        fakeAdevertButton = button->gameObject()->GetComponent<engine::Button>();
    if (!fakeAdevertText || !fakeAdevertButton) {
        engine::Log::Error(
            "VexAdsManager: the panel {} needs a Text \"FakeMessageText\" and a Button "
            "\"CloseButton\"",
            panel->gameObject()->path());
    }
    if (engine::Button* button = fakeAdevertButton.get())
        button->onClick.AddListener(this, &VexAdsManager::CloseFakeAd);
    panel->gameObject()->SetActive(false);
}

void VexAdsManager::OnDestroy() {
    if (duplicate_)
        return;
    if (engine::Button* button = fakeAdevertButton.get())
        button->onClick.RemoveListener(this, &VexAdsManager::CloseFakeAd);
    AdMediationSdk* sdk = AdMediationSdk::Installed();
    if (sdk == nullptr || sdk_serial_ == 0 || sdk->serial() != sdk_serial_)
        return;
    sdk->SdkInitialized.Unsubscribe(this, &VexAdsManager::OnSdkInitializedEvent);
    if (interstitial_bound_) {
        sdk->InterstitialLoaded.Unsubscribe(this, &VexAdsManager::OnInterstitialLoadedEvent);
        sdk->InterstitialLoadFailed.Unsubscribe(this, &VexAdsManager::OnInterstitialFailedEvent);
        sdk->InterstitialDisplayFailed.Unsubscribe(
            this, &VexAdsManager::InterstitialFailedToDisplayEvent);
        sdk->InterstitialHidden.Unsubscribe(this, &VexAdsManager::OnInterstitialDismissedEvent);
    }
    if (rewarded_bound_) {
        sdk->RewardedLoaded.Unsubscribe(this, &VexAdsManager::OnRewardedAdLoadedEvent);
        sdk->RewardedLoadFailed.Unsubscribe(this, &VexAdsManager::OnRewardedAdFailedEvent);
        sdk->RewardedDisplayFailed.Unsubscribe(this,
                                               &VexAdsManager::OnRewardedAdFailedToDisplayEvent);
        sdk->RewardedDisplayed.Unsubscribe(this, &VexAdsManager::OnRewardedAdDisplayedEvent);
        sdk->RewardedHidden.Unsubscribe(this, &VexAdsManager::OnRewardedAdDismissedEvent);
        sdk->RewardedReceivedReward.Unsubscribe(this,
                                                &VexAdsManager::OnRewardedAdReceivedRewardEvent);
    }
}

void VexAdsManager::ApplySettings() {
    AdsSettings environment_only;
    engine::Result<AdsSettings> loaded = AdsSettings::Load(&environment_only);
    if (!loaded)
        engine::Log::Error("VexAdsManager: {}", loaded.error());
    const AdsSettings& s = loaded ? loaded.value() : environment_only;
    // A scene that names its own ad units keeps them.
    if (maxInterstitialId.empty())
        maxInterstitialId = s.interstitialId;
    if (maxRewardedId.empty())
        maxRewardedId = s.rewardedId;
    if (maxBannerId.empty())
        maxBannerId = s.bannerId;
    sdk_key_ = s.sdkKey;
}

void VexAdsManager::Start() {
    if (duplicate_)
        return;
    if (isUsedAppLovinMaxSDK)
        InitAppLovinSDK();
}

void VexAdsManager::InitAppLovinSDK() {
    AdMediationSdk& sdk = AdMediationSdk::Current();
    sdk_serial_ = sdk.serial();
    sdk.SdkInitialized.Subscribe(this, &VexAdsManager::OnSdkInitializedEvent);
    sdk.SetSdkKey(sdk_key_);
    sdk.InitializeSdk();
}

void VexAdsManager::OnSdkInitializedEvent() {
    InitializeInterstitial();
    InitializeRewarded();
}

void VexAdsManager::InitializeInterstitial() {
    AdMediationSdk& sdk = AdMediationSdk::Current();
    if (!interstitial_bound_ && sdk.serial() == sdk_serial_) {
        sdk.InterstitialLoaded.Subscribe(this, &VexAdsManager::OnInterstitialLoadedEvent);
        sdk.InterstitialLoadFailed.Subscribe(this, &VexAdsManager::OnInterstitialFailedEvent);
        sdk.InterstitialDisplayFailed.Subscribe(this,
                                                &VexAdsManager::InterstitialFailedToDisplayEvent);
        sdk.InterstitialHidden.Subscribe(this, &VexAdsManager::OnInterstitialDismissedEvent);
        interstitial_bound_ = true;
    }
    LoadMaxInterstitial();
}

void VexAdsManager::InitializeRewarded() {
    AdMediationSdk& sdk = AdMediationSdk::Current();
    if (!rewarded_bound_ && sdk.serial() == sdk_serial_) {
        sdk.RewardedLoaded.Subscribe(this, &VexAdsManager::OnRewardedAdLoadedEvent);
        sdk.RewardedLoadFailed.Subscribe(this, &VexAdsManager::OnRewardedAdFailedEvent);
        sdk.RewardedDisplayFailed.Subscribe(this, &VexAdsManager::OnRewardedAdFailedToDisplayEvent);
        sdk.RewardedDisplayed.Subscribe(this, &VexAdsManager::OnRewardedAdDisplayedEvent);
        sdk.RewardedHidden.Subscribe(this, &VexAdsManager::OnRewardedAdDismissedEvent);
        sdk.RewardedReceivedReward.Subscribe(this, &VexAdsManager::OnRewardedAdReceivedRewardEvent);
        rewarded_bound_ = true;
    }
    LoadMaxRewardedAd();
}

bool VexAdsManager::CanShowFullScreen(const char* what) const {
    const AdMediationSdk* sdk = AdMediationSdk::Installed();
    const bool bound =
        std::string_view(what) == "interstitial" ? interstitial_bound_ : rewarded_bound_;
    if (bound && sdk != nullptr && sdk->serial() == sdk_serial_)
        return true;
    // Pausing now would wait for a report that cannot come: the service is not listened to.
    engine::Log::Warning("VexAdsManager: the ad service is not started; {} skipped", what);
    return false;
}

bool VexAdsManager::FullScreenUp(const char* what) const {
    if (!full_screen_up_)
        return false;
    // The service would refuse the second ad, and its failure report would end the pause of
    // the one on screen.
    engine::Log::Warning("VexAdsManager: a full-screen ad is already up; {} skipped", what);
    return true;
}

void VexAdsManager::PauseForAd() {
    found_time_scale_ = engine::Time::timeScale;
    found_volume_ = engine::AudioListener::volume;
    full_screen_up_ = true;
    engine::AudioListener::volume = 0.0f;
    engine::Time::timeScale = kAdTimeScale;
}

// A death the whale cannot buy back ends with an ad; one it can waits for the resurrection's.
void VexAdsManager::OnWhaleDied(bool can_ressurect) {
    if (!can_ressurect)
        ShowInterstitial();
}

void VexAdsManager::OnFullScreenMoment() {
    ShowInterstitial();
}

void VexAdsManager::ShowInterstitial(engine::Delegate<> callback) {
    if (!engine::DevBuild::IsDevelopment() && FullScreenUp("interstitial"))
        return;
    interstitialCompleted.Clear();
    if (callback)
        interstitialCompleted.Subscribe(callback);
    if (engine::DevBuild::IsDevelopment()) {
        if (callback)
            callback();
        ShowFakeAd("Interstitial Ads");
        return;
    }
    if (!CanShowFullScreen("interstitial"))
        return;
    PauseForAd();
    // Readiness is not asked: with nothing loaded the service reports a failure to display,
    // which resumes the game.
    AdMediationSdk::Current().ShowInterstitial(maxInterstitialId);
}

void VexAdsManager::ShowRewarded(engine::Delegate<> rewardCompleted,
                                 engine::Delegate<> rewardUnCompleted) {
    if (!engine::DevBuild::IsDevelopment() && FullScreenUp("rewarded video"))
        return;
    rewardComplited.Clear();
    if (rewardCompleted)
        rewardComplited.Subscribe(rewardCompleted);
    rewardUnComplited.Clear();
    if (rewardUnCompleted)
        rewardUnComplited.Subscribe(rewardUnCompleted);
    if (engine::DevBuild::IsDevelopment()) {
        if (rewardCompleted)
            rewardCompleted();
        ShowFakeAd("Rewarded Video Ads");
        return;
    }
    if (!CanShowFullScreen("rewarded video"))
        return;
    PauseForAd();
    AdMediationSdk::Current().ShowRewardedAd(maxRewardedId);
}

void VexAdsManager::Resume() {
    if (!full_screen_up_)
        return;
    full_screen_up_ = false;
    engine::AudioListener::volume = found_volume_;
    // A game that was paused when the ad came (the lose screen, a dialog) stays paused. But a
    // window that ended its own pause while the ad was up (a conversation closed, the whale
    // brought back) has already let the game go: giving back the pause found would freeze the
    // game with nothing on screen to end it.
    if (engine::Time::timeScale == kAdTimeScale)
        engine::Time::timeScale = found_time_scale_;
}

void VexAdsManager::ShowBanner() {
    if (!isNeedBanner)
        return;
    PEL_START_ROUTINE(cr_CreateBanner);
}

engine::Routine VexAdsManager::cr_CreateBanner() {
    co_await engine::WaitForSecondsRealtime{kBannerDelaySeconds};
    CreateBanner();
}

void VexAdsManager::CreateBanner() {
    AdMediationSdk& sdk = AdMediationSdk::Current();
    sdk.CreateBanner(maxBannerId, maxBannerType);
    sdk.ShowBanner(maxBannerId);
}

void VexAdsManager::HideBanner() {
    AdMediationSdk::Current().DestroyBanner(maxBannerId);
}

void VexAdsManager::ShowFakeAd(std::string message) {
    if (engine::GameObject* panel = adCanvasGO.get())
        panel->SetActive(true);
    if (engine::Text* text = fakeAdevertText.get())
        text->text = std::move(message);
}

void VexAdsManager::CloseFakeAd() {
    if (engine::GameObject* panel = adCanvasGO.get())
        panel->SetActive(false);
}

bool VexAdsManager::IsAvailableInterstitial() {
    const VexAdsManager* manager = Instance.get();
    return manager != nullptr && manager->IsAvailableInterstitialAds();
}

bool VexAdsManager::IsAvailableRewarded() {
    const VexAdsManager* manager = Instance.get();
    return manager != nullptr && manager->IsAvailableRewardedAds();
}

bool VexAdsManager::IsAvailableInterstitialAds() const {
    return AdMediationSdk::Current().IsInterstitialReady(maxInterstitialId);
}

bool VexAdsManager::IsAvailableRewardedAds() const {
    return AdMediationSdk::Current().IsRewardedAdReady(maxRewardedId);
}

void VexAdsManager::LoadMaxInterstitial() {
    AdMediationSdk::Current().LoadInterstitial(maxInterstitialId);
}

void VexAdsManager::LoadMaxRewardedAd() {
    AdMediationSdk::Current().LoadRewardedAd(maxRewardedId);
}

engine::Routine VexAdsManager::cr_RetryInterstitial() {
    co_await engine::WaitForSecondsRealtime{kLoadRetrySeconds};
    LoadMaxInterstitial();
}

engine::Routine VexAdsManager::cr_RetryRewarded() {
    co_await engine::WaitForSecondsRealtime{kLoadRetrySeconds};
    LoadMaxRewardedAd();
}

// ---- Ad service reports ---------------------------------------------------------------------

void VexAdsManager::OnInterstitialLoadedEvent(std::string /*adUnitId*/) {}

void VexAdsManager::OnInterstitialFailedEvent(std::string /*adUnitId*/, int /*errorCode*/) {
    PEL_START_ROUTINE(cr_RetryInterstitial);
}

void VexAdsManager::InterstitialFailedToDisplayEvent(std::string /*adUnitId*/, int /*errorCode*/) {
    Resume();
    LoadMaxInterstitial();
}

void VexAdsManager::OnInterstitialDismissedEvent(std::string /*adUnitId*/) {
    interstitialCompleted.Raise();
    Resume();
    LoadMaxInterstitial();
}

void VexAdsManager::OnRewardedAdLoadedEvent(std::string /*adUnitId*/) {}

void VexAdsManager::OnRewardedAdFailedEvent(std::string /*adUnitId*/, int /*errorCode*/) {
    PEL_START_ROUTINE(cr_RetryRewarded);
}

void VexAdsManager::OnRewardedAdFailedToDisplayEvent(std::string /*adUnitId*/, int /*errorCode*/) {
    Resume();
    LoadMaxRewardedAd();
}

void VexAdsManager::OnRewardedAdDisplayedEvent(std::string /*adUnitId*/) {}

// Runs the "closed" callback even after a reward: callers that care track the reward themselves.
void VexAdsManager::OnRewardedAdDismissedEvent(std::string /*adUnitId*/) {
    rewardUnComplited.Raise();
    Resume();
    LoadMaxRewardedAd();
}

void VexAdsManager::OnRewardedAdReceivedRewardEvent(std::string /*adUnitId*/, AdReward /*reward*/) {
    rewardComplited.Raise();
    Resume();
    LoadMaxRewardedAd();
}

}  // namespace pelagic
