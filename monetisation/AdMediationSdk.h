// What the game needs of an ad-mediation service: a key, start-up, full-screen interstitials and
// rewarded videos by ad-unit identifier, banners, and the reports of each. The desktop build
// installs the local house-ad service; tests install a scripted one. Reports are delivered on
// the main thread between frames, never inside the request that causes them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace pelagic {

// Where a banner sits, in the mediation service's own order.
enum class BannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    BottomLeft = 4,
    BottomCenter = 5,
    BottomRight = 6
};
PEL_ENUM(BannerPosition, TopLeft, TopCenter, TopRight, Centered, BottomLeft, BottomCenter,
         BottomRight)

// What a finished rewarded video grants.
struct AdReward {
    std::string label;
    int amount = 0;
};

class AdMediationSdk {
public:
    AdMediationSdk();
    virtual ~AdMediationSdk() = default;
    AdMediationSdk(const AdMediationSdk&) = delete;
    AdMediationSdk& operator=(const AdMediationSdk&) = delete;

    // The service in use; a LocalAdService is installed on first use when none is.
    static AdMediationSdk& Current();
    // The service in use, or null when none has been installed yet.
    static AdMediationSdk* Installed();
    // Replaces the service (null clears it). Reports the old one had not delivered yet are
    // dropped.
    static void Install(std::unique_ptr<AdMediationSdk> sdk);

    // Passed before InitializeSdk. Secret: implementations never log or show it.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Starts the service; SdkInitialized is reported once it is up.
    virtual void InitializeSdk() = 0;

    virtual void LoadInterstitial(const std::string& ad_unit_id) = 0;
    virtual bool IsInterstitialReady(const std::string& ad_unit_id) = 0;
    // Shows the loaded interstitial; with none ready, InterstitialDisplayFailed is reported.
    virtual void ShowInterstitial(const std::string& ad_unit_id) = 0;

    virtual void LoadRewardedAd(const std::string& ad_unit_id) = 0;
    virtual bool IsRewardedAdReady(const std::string& ad_unit_id) = 0;
    // Shows the loaded rewarded video; with none ready, RewardedDisplayFailed is reported.
    virtual void ShowRewardedAd(const std::string& ad_unit_id) = 0;

    virtual void CreateBanner(const std::string& ad_unit_id, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& ad_unit_id) = 0;
    virtual void DestroyBanner(const std::string& ad_unit_id) = 0;

    // Reports, each carrying the ad-unit identifier it is about (error codes are the service's).
    engine::Event<AdMediationSdk> SdkInitialized;
    engine::Event<AdMediationSdk, std::string> InterstitialLoaded;
    engine::Event<AdMediationSdk, std::string, int> InterstitialLoadFailed;
    engine::Event<AdMediationSdk, std::string, int> InterstitialDisplayFailed;
    engine::Event<AdMediationSdk, std::string> InterstitialHidden;
    engine::Event<AdMediationSdk, std::string> RewardedLoaded;
    engine::Event<AdMediationSdk, std::string, int> RewardedLoadFailed;
    engine::Event<AdMediationSdk, std::string, int> RewardedDisplayFailed;
    engine::Event<AdMediationSdk, std::string> RewardedDisplayed;
    engine::Event<AdMediationSdk, std::string> RewardedHidden;
    engine::Event<AdMediationSdk, std::string, AdReward> RewardedReceivedReward;

    // Tells this service apart from one installed later at the same address.
    uint64_t serial() const { return serial_; }

    // Called once a frame while installed, so a service can keep its own clock.
    virtual void Tick() {}

protected:
    // Queues `report` for the next delivery of the main-thread queue; it is dropped if this
    // service is no longer the installed one by then.
    void Deliver(std::function<void()> report) const;
    // The reports belong to this interface; a service raises one through this.
    template <class... Args, class... Values>
    static void Report(engine::Event<AdMediationSdk, Args...>& report, Values&&... values) {
        report.Raise(std::forward<Values>(values)...);
    }

private:
    uint64_t serial_;
};

}  // namespace pelagic
