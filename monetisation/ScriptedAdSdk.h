// An ad service driven by a test: it records every request (with the real-clock time it came)
// and reports only what the test tells it to, delivered between frames like a real service's.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "monetisation/AdMediationSdk.h"

namespace pelagic {

class ScriptedAdSdk final : public AdMediationSdk {
public:
    struct Call {
        std::string op;  // the request's name: "InitializeSdk", "LoadInterstitial", ...
        std::string ad_unit_id;
        double real_time = 0;  // engine real clock when it was made
        BannerPosition position = BannerPosition::BottomCenter;  // CreateBanner only
    };

    std::vector<Call> calls;
    std::string sdk_key;          // the last key passed
    std::set<std::string> ready;  // ad units the readiness questions answer true for

    int Count(std::string_view op, std::string_view ad_unit_id = {}) const;
    // Times of the calls named `op`, in order.
    std::vector<double> Times(std::string_view op) const;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& ad_unit_id) override;
    bool IsInterstitialReady(const std::string& ad_unit_id) override;
    void ShowInterstitial(const std::string& ad_unit_id) override;
    void LoadRewardedAd(const std::string& ad_unit_id) override;
    bool IsRewardedAdReady(const std::string& ad_unit_id) override;
    void ShowRewardedAd(const std::string& ad_unit_id) override;
    void CreateBanner(const std::string& ad_unit_id, BannerPosition position) override;
    void ShowBanner(const std::string& ad_unit_id) override;
    void DestroyBanner(const std::string& ad_unit_id) override;

    // Reports, delivered at the start of the next frame.
    void ReportInitialized();
    void ReportInterstitialLoaded(const std::string& ad_unit_id);
    void ReportInterstitialLoadFailed(const std::string& ad_unit_id, int error_code);
    void ReportInterstitialDisplayFailed(const std::string& ad_unit_id, int error_code);
    void ReportInterstitialHidden(const std::string& ad_unit_id);
    void ReportRewardedLoaded(const std::string& ad_unit_id);
    void ReportRewardedLoadFailed(const std::string& ad_unit_id, int error_code);
    void ReportRewardedDisplayFailed(const std::string& ad_unit_id, int error_code);
    void ReportRewardedDisplayed(const std::string& ad_unit_id);
    void ReportRewardedHidden(const std::string& ad_unit_id);
    void ReportRewardReceived(const std::string& ad_unit_id, AdReward reward);

private:
    void Record(std::string op, const std::string& ad_unit_id = {},
                BannerPosition position = BannerPosition::BottomCenter);
};

}  // namespace pelagic
