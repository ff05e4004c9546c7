// The one place the game asks for advertising: full-screen interstitials, rewarded videos and
// banners through the installed ad service. While a full-screen ad is up the game is paused
// (time scale 0, audio silent) until the service reports the ad hidden or failed to show; then
// time and audio are put back as the ad found them, so a game already paused stays paused (unless
// something set the time scale while the ad was up: that setting stands). One
// full-screen ad at a time: a request while one is up is skipped.
// Development builds never show real ads: the request's callback runs at once and a placeholder
// panel names the ad that would have shown, with the game clock running.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "monetisation/AdMediationSdk.h"

namespace engine {
class Button;
class Routine;
class Text;
}  // namespace engine

namespace pelagic {

class VexAdsManager final : public engine::Component {
    PEL_COMPONENT(VexAdsManager)
public:
    // Declared for the ad service's older options; no operation uses them.
    enum class BannerPositionEnum { BottomCenter = 0, TopCenter = 1 };
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };

    // The manager kept through scene loads; none before the first one wakes.
    static inline engine::Handle<VexAdsManager> Instance;

    // Scene-set: whether ShowBanner creates a banner at all.
    bool isNeedBanner{};
    // Ad-unit identifiers. Scene-set; left empty, they come from assets/settings/ads.json (or
    // its environment variables) at wake-up.
    std::string maxInterstitialId;
    std::string maxRewardedId;
    std::string maxBannerId;
    // Where a banner is placed.
    BannerPosition maxBannerType = BannerPosition::BottomCenter;
    // Scene-set: when false the ad service is never started, and a show request that could never
    // be answered leaves the game running.
    bool isUsedAppLovinMaxSDK{};

    // The placeholder panel: the child "AdCanvas", and its children "CloseButton" and
    // "FakeMessageText". Found at wake-up.
    engine::Handle<engine::GameObject> adCanvasGO;
    engine::Handle<engine::Button> fakeAdevertButton;
    engine::Handle<engine::Text> fakeAdevertText;

    // The request callbacks; each show request replaces its own (an empty delegate clears it).
    engine::Event<VexAdsManager> rewardComplited;    // the player earned the reward
    engine::Event<VexAdsManager> rewardUnComplited;  // a rewarded video was closed
    engine::Event<VexAdsManager> interstitialCompleted;

    // Shows a full-screen ad; `callback` runs when it is closed.
    void ShowInterstitial(engine::Delegate<> callback);
    void ShowInterstitial() { ShowInterstitial(engine::Delegate<>{}); }
    void ShowRewarded(engine::Delegate<> rewardCompleted, engine::Delegate<> rewardUnCompleted);
    void ShowRewarded() { ShowRewarded(engine::Delegate<>{}, engine::Delegate<>{}); }

    // Creates the banner 2 s later, when banners are wanted at all.
    void ShowBanner();
    void CreateBanner();
    void HideBanner();

    void ShowFakeAd(std::string message);
    void CloseFakeAd();

    // Whether the ad service holds an ad of that kind ready (false without a manager).
    static bool IsAvailableInterstitial();
    static bool IsAvailableRewarded();
    bool IsAvailableInterstitialAds() const;
    bool IsAvailableRewardedAds() const;

    void LoadMaxInterstitial();
    void LoadMaxRewardedAd();

    // Ad service reports (bound once the service is up).
    void OnInterstitialLoadedEvent(std::string adUnitId);
    void OnInterstitialFailedEvent(std::string adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(std::string adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(std::string adUnitId);
    void OnRewardedAdLoadedEvent(std::string adUnitId);
    void OnRewardedAdFailedEvent(std::string adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(std::string adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(std::string adUnitId);
    void OnRewardedAdDismissedEvent(std::string adUnitId);
    void OnRewardedAdReceivedRewardEvent(std::string adUnitId, AdReward reward);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitAppLovinSDK();
    void OnSdkInitializedEvent();
    void InitializeInterstitial();
    void InitializeRewarded();
    void ApplySettings();
    // Stops time and audio for a full-screen ad, remembering what it found.
    void PauseForAd();
    // Back from a full-screen ad: time and audio as the ad found them, except a time scale set
    // by someone else meanwhile. Only the first report that ends an ad resumes.
    void Resume();
    // Whether a full-screen ad is up already (logged as skipping `what`).
    bool FullScreenUp(const char* what) const;
    // A release-build show request only pauses when a report can end the pause.
    bool CanShowFullScreen(const char* what) const;

    // The moments of play with a full-screen ad.
    void OnWhaleDied(bool can_ressurect);
    void OnFullScreenMoment();

    engine::Routine cr_RetryInterstitial();
    engine::Routine cr_RetryRewarded();
    engine::Routine cr_CreateBanner();

    bool duplicate_ = false;   // a later copy, destroying itself
    std::string sdk_key_;      // secret: never logged
    uint64_t sdk_serial_ = 0;  // the service the handlers are bound to; 0 before that
    bool interstitial_bound_ = false;
    bool rewarded_bound_ = false;
    bool full_screen_up_ = false;  // between a show request and the report that ends it
    float found_time_scale_ = 1.0f;
    float found_volume_ = 1.0f;
    engine::Connection whale_died_;
    engine::Connection whale_ressurected_;
    engine::Connection level_up_;
    engine::Connection quest_completed_;
    engine::Connection scene_started_;
    engine::Connection timed_break_;
};

}  // namespace pelagic
